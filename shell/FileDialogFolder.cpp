#include "shell/FileDialogFolder.h"

#include <map>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace {
std::map<wxString, wxString>& Kept()
{
    static std::map<wxString, wxString> kept;
    return kept;
}

wxString Key(const wxString& kind)
{
    wxString key = kind.Lower();
    if (key.StartsWith(wxS(".")))
        key.Remove(0, 1);
    return key;
}
} // namespace

wxString CFileDialogFolder::Get(const wxString& kind)
{
    const auto kept = Kept().find(Key(kind));
    if (kept != Kept().end() && wxFileName::DirExists(kept->second))
        return kept->second;
    const wxString documents = wxStandardPaths::Get().GetDocumentsDir();
    if (!documents.empty() && wxFileName::DirExists(documents))
        return documents;
    return wxGetHomeDir();
}

void CFileDialogFolder::Remember(const wxString& kind, const wxString& chosen)
{
    if (chosen.empty())
        return;
    const wxString folder = wxFileName(chosen).GetPath();
    if (!folder.empty())
        Kept()[Key(kind)] = folder;
}

void CFileDialogFolder::Forget()
{
    Kept().clear();
}
