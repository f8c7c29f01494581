#include "shell/GarmentFileSelector.h"

#include <wx/filedlg.h>

#include "shell/CompleteSaveName.h"
#include "shell/FileDialogFolder.h"
#include "shell/GarmentPreviewPanel.h"

namespace {
wxWindow* MakePreview(wxWindow* dialog)
{
    return new CGarmentPreviewPanel(dialog);
}
} // namespace

wxString GarmentFileSelector(bool open, const wxString& title, const wxString& folder, const wxString& file,
                             const wxString& extension, const wxString& filter, wxWindow* parent, ESaveExtension how)
{
    // A name saved is asked about once it has its extension.
    const long style = open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : wxFD_SAVE;
    // Without a folder of the caller's, the one last used for the kind.
    wxFileDialog dialog(parent, title, folder.empty() ? CFileDialogFolder::Get(extension) : folder, file, filter,
                        style);
    dialog.SetExtraControlCreator(&MakePreview);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    const wxString path = dialog.GetPath();
    CFileDialogFolder::Remember(extension, path);
    return open ? path : CompleteSaveName(path, extension, parent, how);
}
