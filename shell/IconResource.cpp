#include "shell/IconResource.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

wxIcon GetIconResource(const wxString& name)
{
    if (name != wxS("GARMENTICON") || !wxTheApp)
        return wxNullIcon;
    const wxTopLevelWindow* main = dynamic_cast<wxTopLevelWindow*>(wxTheApp->GetTopWindow());
    if (!main || main->GetIcons().IsEmpty())
        return wxNullIcon;
    // The system's icon size, or else the first icon there is.
    const wxIcon icon = main->GetIcons().GetIcon(wxDefaultSize);
    return icon.IsOk() ? icon : main->GetIcons().GetIconByIndex(0);
}

void FinishDialogLayout(wxDialog* dialog)
{
    const wxIcon icon = GetIconResource(wxS("GARMENTICON"));
    if (icon.IsOk())
        dialog->SetIcon(icon);
    if (dialog->GetSizer())
        dialog->GetSizer()->SetSizeHints(dialog);
    dialog->Centre(wxBOTH);
}

wxDisplay DisplayOf(const wxWindow* window)
{
    const int display = wxDisplay::GetFromWindow(window);
    return wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display));
}
