#include "shell/CompleteSaveName.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include "platform/MessageBox.h"

namespace {
wxString Completed(const wxString& chosen, const wxString& ext, ESaveExtension how)
{
    wxFileName name(chosen);
    switch (how)
    {
    case ESaveExtension::IfNone:
        return name.HasExt() ? chosen : chosen + wxS(".") + ext;
    case ESaveExtension::UnlessThere:
        return chosen.Lower().EndsWith(wxS(".") + ext.Lower()) ? chosen : chosen + wxS(".") + ext;
    case ESaveExtension::InPlaceOfOther:
        if (!name.HasExt())
            return chosen + wxS(".") + ext;
        if (name.GetExt().Lower() == ext.Lower())
            return chosen;
        name.SetExt(ext);
        return name.GetFullPath();
    }
    return chosen;
}

// A file (not a folder) that writing the path would replace.
bool Replaced(const wxString& path)
{
    return wxFileName::Exists(path) && !wxFileName::DirExists(path);
}
} // namespace

wxString SaveNameWithExtension(const wxString& chosen, const wxString& extension, ESaveExtension how)
{
    wxString ext = extension;
    if (ext.StartsWith(wxS(".")))
        ext.Remove(0, 1);
    if (chosen.empty() || ext.empty())
        return chosen;
    return Completed(chosen, ext, how);
}

wxString CompleteSaveName(const wxString& chosen, const wxString& extension, wxWindow* parent, ESaveExtension how,
                          const std::function<wxArrayString(const wxString&)>& alongside)
{
    if (chosen.empty())
        return chosen;
    const wxString path = SaveNameWithExtension(chosen, extension, how);
    wxArrayString files;
    files.Add(path);
    if (alongside)
        for (const wxString& other : alongside(path))
            files.Add(other);
    wxArrayString there;
    for (const wxString& file : files)
        if (Replaced(file))
            there.Add(file);
    if (there.empty())
        return path;
    const wxString question =
        there.size() == 1 ? wxString::Format(_("File \"%s\" is existed ! Will you overwrite it ?"), there[0])
                          : wxString::Format(_("These files exist already:\n%s\nWill you overwrite them ?"),
                                             wxJoin(there, '\n', 0));
    if (ShowMessageBox(question, _("Information"), wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION, parent) != wxYES)
        return wxString();
    return path;
}
