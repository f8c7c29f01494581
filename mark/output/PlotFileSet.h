#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "platform/FileSet.h"

// The plot files that one "Write file" of the cut dialog writes into a
// folder: "<name>-<material>-<n>.<ext>", n counted from 1 for each material,
// the material as the file names show it (CMaterialFileName). A new set
// replaces an earlier one whole (CFileSet).
class CPlotFileSet : public CFileSet
{
public:
    // The chosen name split into folder, name and extension (empty for
    // none).
    CPlotFileSet(const wxString& folder, const wxString& name, const wxString& ext);

    // A material of the run, as the file names show it.
    void AddMaterial(const wxString& material);
    // The files of the set in the folder now, as full paths, material by
    // material and by number: the files named "<name>-<material>-<n>.<ext>",
    // in any letter case (on a memory stick or a share one name), for a
    // material of the run and a number n from 1 written without leading
    // zeros. Other files are none of the set's.
    wxArrayString FindExisting() const;
    // The path of the material's n-th file.
    wxString GetPath(const wxString& material, int n) const;

private:
    wxString m_folder, m_name, m_ext;
    wxArrayString m_materials;
};
