#include "design/tools/LabelFlagDlg.h"

#include <cstring>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/ColourPicker.h"
#include "design/tools/ColourPickerEvent.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolDialog.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/foundation/Setting.h"
#include "garvel/foundation/Unit.h"
#include "garvel/piece/LabelFlag.h"

wxIMPLEMENT_DYNAMIC_CLASS(CLabelFlagDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CLabelFlagDlg, wxDialog)
    EVT_TEXT(CLabelFlagDlg::ID_LABEL, CLabelFlagDlg::OnLabelText)
    wx__DECLARE_EVT1(wxEVT_COMMAND_COLOUR_CHANGED, CLabelFlagDlg::ID_COLOUR,
                     wxCommandEventHandler(CLabelFlagDlg::OnColourChanged))
    EVT_TEXT(CLabelFlagDlg::ID_ANGLE, CLabelFlagDlg::OnAngleText)
    EVT_TEXT(CLabelFlagDlg::ID_HEIGHT, CLabelFlagDlg::OnHeightText)
    EVT_BUTTON(wxID_OK, CLabelFlagDlg::OnOK)
    EVT_UPDATE_UI(wxID_OK, CLabelFlagDlg::OnUpdateOK)
    EVT_BUTTON(wxID_CANCEL, CLabelFlagDlg::OnCancel)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
uint32_t ToColorRef(const wxColour& c)
{
    return uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16;
}
} // namespace

CLabelFlagDlg::CLabelFlagDlg() = default;

CLabelFlagDlg::CLabelFlagDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CLabelFlagDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CLabelFlagDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* row1 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row1, 0, wxEXPAND | wxALL, 5);
    row1->Add(new wxStaticText(this, wxID_STATIC, _("Label text")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_labelText = new wxTextCtrl(this, ID_LABEL, wxEmptyString, wxDefaultPosition, wxSize(200, -1));
    row1->Add(m_labelText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* row2 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row2, 0, wxEXPAND | wxALL, 5);
    m_colourPicker = new Picker::wxColourPicker(this, ID_COLOUR);
    m_colourPicker->SetMinSize(wxSize(80, -1));
    row2->Add(m_colourPicker, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row2->Add(new wxStaticText(this, wxID_STATIC, _("Angle1")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_angleText = new wxTextCtrl(this, ID_ANGLE, _("0"), wxDefaultPosition, wxSize(50, -1));
    row2->Add(m_angleText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row2->Add(new wxStaticText(this, wxID_STATIC, _("Degree")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row2->Add(new wxStaticText(this, wxID_STATIC, _("Height1")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_heightText = new wxTextCtrl(this, ID_HEIGHT, _("1"), wxDefaultPosition, wxSize(50, -1));
    InstallInchInputHook(m_heightText);
    row2->Add(m_heightText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_unitLabel = new wxStaticText(this, wxID_STATIC, _("CM"));
    row2->Add(m_unitLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);

    wxBoxSizer* row4 = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row4, 0, wxEXPAND | wxALL, 5);
    row4->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    AddOkCancelButtons(this, row4);

    m_unitLabel->SetLabel(GarmentUnitName());
}

void CLabelFlagDlg::SetLabelFlag(CLabelFlag* flag, CDesignWnd* canvas)
{
    m_flag = flag;
    m_canvas = canvas;
    if (!m_flag)
        return;
    // Each field's handler runs as if typed, so the flag takes the height
    // and angle as the fields show them.
    m_labelText->SetValue(m_flag->GetLabel());
    m_heightText->SetValue(CNumberText::Fixed(double(m_flag->GetHeight()), 1));
    m_angleText->SetValue(CNumberText::Fixed(double(m_flag->GetAngle()), 2));
    const uint32_t colour = m_flag->GetColor();
    m_colourPicker->SetColour(wxColour(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255));
    m_snapshot.Destroy();
    m_flag->Save(&m_snapshot);
}

void CLabelFlagDlg::Rerender()
{
    if (m_canvas)
        m_canvas->Render(true);
}

void CLabelFlagDlg::OnLabelText(wxCommandEvent& event)
{
    if (!m_flag || event.GetString() == m_flag->GetLabel())
        return;
    m_flag->SetLabel(event.GetString());
    Rerender();
}

void CLabelFlagDlg::OnAngleText(wxCommandEvent& event)
{
    if (!m_flag)
        return;
    const float angle = CUnit::StringToFloat(event.GetString());
    if (angle == m_flag->GetAngle())
        return;
    m_flag->SetAngle(angle);
    Rerender();
}

void CLabelFlagDlg::OnHeightText(wxCommandEvent& event)
{
    if (!m_flag)
        return;
    float height = CUnit::StringToFloat(event.GetString());
    if (height < MinHeight)
        height = MinHeight;
    if (height > MaxHeight)
        height = MaxHeight;
    if (height == m_flag->GetHeight())
        return;
    m_flag->SetHeight(height);
    Rerender();
}

void CLabelFlagDlg::OnColourChanged(wxCommandEvent& event)
{
    const Picker::wxColourPickerEvent* picked = dynamic_cast<Picker::wxColourPickerEvent*>(&event);
    if (!m_flag || !picked)
        return;
    const uint32_t colour = ToColorRef(picked->GetColour());
    if (colour == m_flag->GetColor())
        return;
    m_flag->SetColor(colour);
    Rerender();
}

void CLabelFlagDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    event.Enable(m_labelText && !m_labelText->GetValue().empty());
}

void CLabelFlagDlg::OnOK(wxCommandEvent& event)
{
    if (m_flag && m_snapshot.GetLength() > 0)
    {
        CMemFile now;
        m_flag->Save(&now);
        m_modified = now.GetLength() != m_snapshot.GetLength() ||
                     memcmp(now.GetData(), m_snapshot.GetData(), size_t(now.GetLength())) != 0;
        m_snapshot.Destroy();
        CSetting::SetLabelHeight(m_flag->GetHeight());
    }
    event.Skip();
}

void CLabelFlagDlg::OnCancel(wxCommandEvent& event)
{
    if (m_flag && m_snapshot.GetLength() > 0)
    {
        m_snapshot.SeekToBegin();
        m_flag->Load(&m_snapshot);
        m_snapshot.Destroy();
    }
    event.Skip();
}
