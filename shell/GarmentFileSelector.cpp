#include "shell/GarmentFileSelector.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "platform/MessageBox.h"
#include "shell/FileDialogFolder.h"
#include "shell/GarmentPreviewPanel.h"

namespace {
wxWindow* MakePreview(wxWindow* dialog)
{
    return new CGarmentPreviewPanel(dialog);
}
} // namespace

wxString GarmentFileSelector(bool open, const wxString& title, const wxString& folder, const wxString& file,
                             const wxString& extension, const wxString& filter, wxWindow* parent)
{
    const long style = open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // Without a folder of the caller's, the one last used for the kind.
    wxFileDialog dialog(parent, title, folder.empty() ? CFileDialogFolder::Get(extension) : folder, file, filter,
                        style);
    dialog.SetExtraControlCreator(&MakePreview);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    wxString path = dialog.GetPath();
    CFileDialogFolder::Remember(extension, path);
    wxString ext = extension;
    if (ext.StartsWith(wxS(".")))
        ext.Remove(0, 1);
    if (!open && !ext.empty() && !wxFileName(path).HasExt())
    {
        path += wxS(".") + ext;
        // The dialog asked about the name as it was typed; this one is
        // replaced only when the user agrees.
        if (wxFileName::Exists(path) &&
            ShowMessageBox(wxString::Format(_("The file \"%s\" exists already. Replace it?"), path),
                           _("Information"), wxYES_NO | wxICON_QUESTION, parent) != wxYES)
            return wxString();
    }
    return path;
}
