#include "shell/AppDialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/numdlg.h>
#include <wx/sizer.h>

#include "shell/AppFont.h"
#include "shell/IconResource.h"

bool CreateAppDialog(wxDialog& dialog, wxWindow* parent, wxWindowID id, const wxString& caption,
                     const wxPoint& pos, const wxSize& size, long style, const wxString& name)
{
    dialog.SetFont(CAppFont::Make());
    dialog.SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    return dialog.wxDialog::Create(parent, id, caption, pos, size, style, name);
}

bool CreateToolDialog(wxDialog& dialog, wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                      const wxSize& size, long style, const std::function<void()>& createControls)
{
    if (!CreateAppDialog(dialog, parent, id, caption, pos, size, style))
        return false;
    createControls();
    FinishDialogLayout(&dialog);
    return true;
}

void AddOkCancelButtons(wxWindow* dialog, wxSizer* row, int flags, int border)
{
    wxButton* ok = new wxButton(dialog, wxID_OK, _("&OK"));
    ok->SetDefault();
    row->Add(ok, 0, flags, border);
    row->Add(new wxButton(dialog, wxID_CANCEL, _("&Cancel")), 0, flags, border);
}

long GetNumberFromUser(const wxString& message, const wxString& prompt, const wxString& caption, long value,
                       long min, long max, wxWindow* parent)
{
    wxNumberEntryDialog dialog(parent, message, prompt, caption, value, min, max);
    FitTitle(&dialog);
    dialog.Centre(wxBOTH);
    return dialog.ShowModal() == wxID_OK ? dialog.GetValue() : -1;
}
