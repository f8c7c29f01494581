#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

// The plot files that one "Write file" of the cut dialog writes into a
// folder: "<name>-<material>-<n>.<ext>", n counted from 1 for each material,
// the material as the file names show it (CMaterialFileName).
//
// A new set replaces an earlier one whole. Its files are written under
// hidden names beside the earlier ones. Before any of them takes its own
// name every name is checked (a folder in its place fails the set) and each
// earlier file that is to be replaced is kept under a hidden name too (a
// second link to it; where the file system has no links, it moves there just
// before the new file takes its name); then the new files take their names,
// file by file. Once all have taken their names the kept earlier files and
// the files of the earlier set that were not written again are deleted, so
// that no page of an earlier, longer run is left beside the new set. A set
// that fails on the way is taken back: the new files are deleted and each
// earlier file gets its own name back, so that the earlier set is as it was
// (an earlier file that cannot get its name back stays, whole, under its
// hidden name).
class CPlotFileSet
{
public:
    // The chosen name split into folder, name and extension (empty for
    // none).
    CPlotFileSet(const wxString& folder, const wxString& name, const wxString& ext);
    // Deletes the files written and not published.
    ~CPlotFileSet();
    CPlotFileSet(const CPlotFileSet&) = delete;
    CPlotFileSet& operator=(const CPlotFileSet&) = delete;

    // A material of the run, as the file names show it.
    void AddMaterial(const wxString& material);
    // The files of the set in the folder now, as full paths, material by
    // material and by number: the files named "<name>-<material>-<n>.<ext>"
    // exactly, for a material of the run and a number n from 1 written
    // without leading zeros. Other files are none of the set's.
    wxArrayString FindExisting() const;
    // The path of the material's n-th file.
    wxString GetPath(const wxString& material, int n) const;

    // Makes the hidden file beside the path into which its page is written;
    // empty when none can be made.
    wxString Stage(const wxString& path);
    // Gives every file written its own name, replacing the file of that
    // name, then deletes the files of earlier (FindExisting's answer) not
    // written again. False when the set could not be published whole: then
    // no file of the set is left and every earlier file is as it was (see
    // above for the one that cannot get its name back), and
    // failed is the path of the file that could not take its name, reason
    // why (the system's words, empty when not known).
    bool Publish(const wxArrayString& earlier, wxString& failed, wxString& reason);
    // Deletes the files written and not published.
    void Discard();

private:
    struct Staged
    {
        wxString temp, path;
    };

    wxString m_folder, m_name, m_ext;
    wxArrayString m_materials;
    std::vector<Staged> m_staged;
};
