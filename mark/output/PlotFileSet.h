#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

// The plot files that one "Write file" of the cut dialog writes into a
// folder: "<name>-<material>-<n>.<ext>", n counted from 1 for each material.
//
// A new set replaces an earlier one whole. Its files are written under
// hidden names beside the earlier ones and take their own names only once
// all of them are written; then the files of the earlier set that were not
// written again are deleted, so that no page of an earlier, longer run is
// left beside the new set. Until then the earlier set is as it was, and a
// set not published is deleted.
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
    // written again. False when a file could not take its name: the files
    // not yet published are deleted and no earlier file is (those published
    // before it then stand among the earlier set's).
    bool Publish(const wxArrayString& earlier);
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
