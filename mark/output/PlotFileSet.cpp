/*
 * Names the plot files of one output as "<name>-<material>-<n>" in one folder, with the given
 * extension. Materials are held once each, in the order added. FindExisting collects, for each
 * material, the paths Numbered returns for that prefix.
 */
#include "mark/output/PlotFileSet.h"

#include <wx/filename.h>

CPlotFileSet::CPlotFileSet(const wxString& folder, const wxString& name, const wxString& ext)
    : m_folder(folder), m_name(name), m_ext(ext)
{
}

void CPlotFileSet::AddMaterial(const wxString& material)
{
    // Names are compared exactly, with letter case; adding a name already held changes nothing.
    if (m_materials.Index(material) == wxNOT_FOUND)
        m_materials.Add(material);
}

wxArrayString CPlotFileSet::FindExisting() const
{
    // An empty extension gives no dot at all; "plt" gives ".plt".
    const wxString suffix = m_ext.empty() ? wxString() : wxS(".") + m_ext;
    wxArrayString paths;
    for (const wxString& material : m_materials)
        for (const wxString& path : Numbered(m_folder, m_name + wxS("-") + material + wxS("-"), suffix))
            paths.Add(path);
    return paths;
}

wxString CPlotFileSet::GetPath(const wxString& material, int n) const
{
    // Example: name "coat", material "Cloth", n 3 and ext "plt" give "<folder>/coat-Cloth-3.plt".
    return wxFileName(m_folder, wxString::Format(wxS("%s-%s-%d"), m_name, material, n), m_ext).GetFullPath();
}
