/*
 * A dialog that asks where a placement's edge lines go. CreateToolDialog is given CreateControls
 * to build the three fields and the buttons. The caller then reads the fields back through the
 * getters. Two update-UI handlers keep Line Dist enabled only for more than one line, and OK
 * enabled only while IsInputValid holds. OnOkClick runs the same test again before it closes the
 * dialog with wxID_OK.
 */
#include "mark/canvas/EdgeLineDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "shell/ShellFrame.h"

wxIMPLEMENT_DYNAMIC_CLASS(CEdgeLineDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CEdgeLineDlg, wxDialog)
    EVT_UPDATE_UI(CEdgeLineDlg::ID_LINE_DIST, CEdgeLineDlg::OnLineDistUpdateUI)
    EVT_UPDATE_UI(CEdgeLineDlg::ID_OK, CEdgeLineDlg::OnOkUpdateUI)
    EVT_BUTTON(CEdgeLineDlg::ID_OK, CEdgeLineDlg::OnOkClick)
wxEND_EVENT_TABLE()

CEdgeLineDlg::CEdgeLineDlg() = default;

CEdgeLineDlg::CEdgeLineDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CEdgeLineDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style)
{
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CEdgeLineDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // Three columns: label, field, unit. Each row adds exactly three items in that order, so a new
    // row needs all three.
    wxFlexGridSizer* grid = new wxFlexGridSizer(3, 0, 0);
    top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    const auto label = [this, grid](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    label(_("Left Dist:"));
    m_leftDist = new wxTextCtrl(this, ID_LEFT_DIST, wxEmptyString, wxDefaultPosition, wxSize(60, -1));
    grid->Add(m_leftDist, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(_("CM"));
    label(_("Line Dist:"));
    // The starting 10.00 stays disabled by OnLineDistUpdateUI until the count goes above 1.
    m_lineDist = new wxTextCtrl(this, ID_LINE_DIST, wxS("10.00"), wxDefaultPosition, wxSize(60, -1));
    grid->Add(m_lineDist, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(_("CM"));
    label(_("LineCount:"));
    // The spin range keeps the count between 1 and 100; it starts at 1.
    m_lineCount = new wxSpinCtrl(this, ID_LINE_COUNT, wxS("1"), wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, 1, 100, 1);
    grid->Add(m_lineCount, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    top->Add(new wxStaticLine(this, ID_LINE, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxButton* ok = new wxButton(this, ID_OK, _("&OK"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_CANCEL, _("&Cancel")), 0, wxALL, 5);
    // Enter and Escape are tied to these ids rather than to wxID_OK and wxID_CANCEL.
    SetAffirmativeId(ID_OK);
    SetEscapeId(ID_CANCEL);
}

float CEdgeLineDlg::ReadNumber(const wxString& text)
{
    double value = 0;
    // Leading blanks are removed first, so " 12.5cm" gives 12.5; text with no leading number gives
    // 0.
    return CShellFrame::LeadingNumber(text.Strip(wxString::leading), value) ? float(value) : 0.0f;
}

bool CEdgeLineDlg::IsInputValid() const
{
    // A dialog made by the default constructor has no fields, and nothing in it can be confirmed.
    if (!m_leftDist || !m_lineDist || !m_lineCount)
        return false;
    const int count = m_lineCount->GetValue();
    // With count 3, Left Dist "5" and Line Dist "0", the result is false. With count 1 the same
    // fields pass, because the distance is unused. A negative Line Dist passes.
    return count > 0 && ReadNumber(m_leftDist->GetValue()) > 0 &&
           (count == 1 || ReadNumber(m_lineDist->GetValue()) != 0);
}

void CEdgeLineDlg::OnLineDistUpdateUI(wxUpdateUIEvent& event)
{
    // The null test covers a dialog whose controls were never made.
    event.Enable(m_lineCount && m_lineCount->GetValue() > 1);
}

void CEdgeLineDlg::OnOkUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(IsInputValid());
}

void CEdgeLineDlg::OnOkClick(wxCommandEvent&)
{
    // A click that reaches a disabled OK (by an event, not the mouse) is
    // refused as the button's state says.
    if (IsInputValid())
        EndDialog(wxID_OK);
}
