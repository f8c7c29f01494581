#include "design/grading/SingleYardGridDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "design/grading/SingleYardGridWnd.h"

CSingleYardGridDlg::CSingleYardGridDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, caption, pos, size, style)
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    m_gridWnd = new CSingleYardGridWnd(this, wxID_ANY, wxDefaultPosition, wxSize(200, 100));
    sizer->Add(m_gridWnd, 1, wxEXPAND | wxALL, 5);
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(sizer);
}
