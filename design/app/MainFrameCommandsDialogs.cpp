/*
 * Builds a generic dialog and two dialogs that only pass their arguments on to it. The base
 * constructor applies the running app's font, blocks event propagation to parents, creates the
 * window and lays out a fixed message above OK and Cancel. It fits to its content only when no
 * size is given, then centres.
 */
#include "design/app/MainFrameCommandsDialogs.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "design/app/DesignApp.h"

CPlaceholderDlg::CPlaceholderDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style)
{
    if (CDesignApp* app = CDesignApp::Running())
        SetFont(app->GetAppFont());
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_STATIC, _("This dialog is not available yet.")), 1, wxALL, 10);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    // With the header's default 400 by 300 size, Fit is skipped and that size is kept.
    if (size == wxDefaultSize)
        Fit();
    Centre();
}

CTemplateOptionDlg::CTemplateOptionDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                       const wxSize& size, long style)
    : CPlaceholderDlg(parent, id, caption, pos, size, style)
{
}

COutputDlg::COutputDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
    : CPlaceholderDlg(parent, id, caption, pos, size, style)
{
}
