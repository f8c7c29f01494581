/*
 * Lays out six picture buttons in a row, then six radio buttons in the same order, then a
 * sew-length row that also holds OK and Cancel. Clicking a picture sets its radio button through
 * Choose, and the Mirror and Solid pictures also move the focus into the length. Update-UI events
 * enable the length only while Apeak, Solid or Mirror is set. SetCornerType and GetCornerType
 * convert between the enum values and the buttons.
 */
#include "design/piece/EdgeCornerDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/param/ProgramBitmap.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolDialog.h"

wxIMPLEMENT_DYNAMIC_CLASS(CEdgeCornerDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CEdgeCornerDlg, wxDialog)
    EVT_BUTTON(CEdgeCornerDlg::ID_TURNOVER_PICTURE, CEdgeCornerDlg::OnTurnOverPicture)
    EVT_BUTTON(CEdgeCornerDlg::ID_APEAK_PICTURE, CEdgeCornerDlg::OnApeakPicture)
    EVT_BUTTON(CEdgeCornerDlg::ID_MIRROR_PICTURE, CEdgeCornerDlg::OnMirrorPicture)
    EVT_BUTTON(CEdgeCornerDlg::ID_SOLID_PICTURE, CEdgeCornerDlg::OnSolidPicture)
    EVT_BUTTON(CEdgeCornerDlg::ID_EXTEND_PICTURE, CEdgeCornerDlg::OnExtendPicture)
    EVT_BUTTON(CEdgeCornerDlg::ID_NOANGLE_PICTURE, CEdgeCornerDlg::OnNoAnglePicture)
    EVT_UPDATE_UI(CEdgeCornerDlg::ID_SEW_LENGTH, CEdgeCornerDlg::OnSewLengthUpdateUI)
wxEND_EVENT_TABLE()

CEdgeCornerDlg::CEdgeCornerDlg() = default;

CEdgeCornerDlg::CEdgeCornerDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CEdgeCornerDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style)
{
    // CreateControls runs inside CreateToolDialog through the callback.
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

wxBitmap CEdgeCornerDlg::GetBitmapResource(const wxString& name)
{
    // A missing picture file still yields a button, just without an image.
    return ProgramBitmapOrBlank(name);
}

void CEdgeCornerDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* pictures = new wxBoxSizer(wxHORIZONTAL);
    top->Add(pictures, 0, wxEXPAND | wxALL, 5);
    // Listed in the same order as the radio buttons below, so each picture sits in the same
    // position as its button.
    const struct
    {
        int id;
        const char* file;
    } pictureList[] = {{ID_TURNOVER_PICTURE, "XPM/turnover.xpm"}, {ID_APEAK_PICTURE, "XPM/apeak.xpm"},
                       {ID_MIRROR_PICTURE, "XPM/mirror2.xpm"},    {ID_SOLID_PICTURE, "XPM/solid.xpm"},
                       {ID_EXTEND_PICTURE, "XPM/extend.xpm"},     {ID_NOANGLE_PICTURE, "XPM/default.xpm"}};
    for (const auto& picture : pictureList)
        pictures->Add(new wxBitmapButton(this, picture.id, GetBitmapResource(wxString::FromUTF8(picture.file))), 1,
                      wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* radios = new wxBoxSizer(wxHORIZONTAL);
    top->Add(radios, 0, wxEXPAND | wxALL, 5);
    // The toolkit keeps one button of a group set: a hidden first button
    // holds that state while none of the six is set.
    m_none = new wxRadioButton(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_none->SetValue(true);
    m_none->Hide();
    // Buttons made without wxRB_GROUP join the group that m_none started, so setting any one
    // clears the others, m_none included.
    auto radio = [&](int id, const wxString& label) {
        wxRadioButton* button = new wxRadioButton(this, id, label);
        radios->Add(button, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return button;
    };
    m_turnOver = radio(ID_TURNOVER, _("TurnOver"));
    m_apeak = radio(ID_APEAK, _("Apeak"));
    m_mirror = radio(ID_MIRROR, _("Mirror"));
    m_solid = radio(ID_SOLID, _("Solid"));
    m_extend = radio(ID_EXTEND, _("Extend"));
    m_noAngle = radio(ID_NOANGLE, _("NoAngle"));

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);
    wxBoxSizer* last = new wxBoxSizer(wxHORIZONTAL);
    top->Add(last, 0, wxEXPAND | wxALL, 5);
    last->Add(new wxStaticText(this, wxID_STATIC, _("SewLength")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_sewLength = new wxTextCtrl(this, ID_SEW_LENGTH, _("1"), wxDefaultPosition, wxSize(50, -1));
    InstallInchInputHook(m_sewLength);
    last->Add(m_sewLength, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The unit text is set once, when the controls are made.
    m_unit = new wxStaticText(this, wxID_STATIC, GarmentUnitName());
    last->Add(m_unit, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    last->AddStretchSpacer();
    // The stretch spacer pushes OK and Cancel to the right end of the sew-length row.
    AddOkCancelButtons(this, last);
}

void CEdgeCornerDlg::SetCornerType(unsigned long type)
{
    // Setting any button clears m_none, so after this call the "none set" state cannot come back;
    // 0, 1, 7 and any other value all set NoAngle.
    switch (type)
    {
    case TurnOver:
        m_turnOver->SetValue(true);
        break;
    case Apeak:
        m_apeak->SetValue(true);
        break;
    case Solid:
        m_solid->SetValue(true);
        break;
    case Mirror:
        m_mirror->SetValue(true);
        break;
    case Extend:
        m_extend->SetValue(true);
        break;
    default:
        m_noAngle->SetValue(true);
        break;
    }
}

unsigned long CEdgeCornerDlg::GetCornerType() const
{
    // When only the hidden m_none is set, the result is NoAngle, the same as an explicit NoAngle
    // choice.
    if (m_turnOver->GetValue())
        return TurnOver;
    if (m_apeak->GetValue())
        return Apeak;
    if (m_solid->GetValue())
        return Solid;
    if (m_mirror->GetValue())
        return Mirror;
    if (m_extend->GetValue())
        return Extend;
    return NoAngle;
}

void CEdgeCornerDlg::Choose(wxRadioButton* button, bool focusLength)
{
    // SetValue sends no event, so the update-UI pass that enables the length has not run yet.
    button->SetValue(true);
    if (!focusLength)
        return;
    // Enabled here so SetFocus and SelectAll work at once, without waiting for the next update-UI
    // pass.
    m_sewLength->Enable();
    m_sewLength->SetFocus();
    m_sewLength->SelectAll();
}

void CEdgeCornerDlg::OnTurnOverPicture(wxCommandEvent& /*event*/)
{
    Choose(m_turnOver, false);
}

void CEdgeCornerDlg::OnApeakPicture(wxCommandEvent& /*event*/)
{
    Choose(m_apeak, false);
}

void CEdgeCornerDlg::OnMirrorPicture(wxCommandEvent& /*event*/)
{
    // Mirror and Solid move the focus into the length; the Apeak picture only sets its button.
    Choose(m_mirror, true);
}

void CEdgeCornerDlg::OnSolidPicture(wxCommandEvent& /*event*/)
{
    Choose(m_solid, true);
}

void CEdgeCornerDlg::OnExtendPicture(wxCommandEvent& /*event*/)
{
    Choose(m_extend, false);
}

void CEdgeCornerDlg::OnNoAnglePicture(wxCommandEvent& /*event*/)
{
    Choose(m_noAngle, false);
}

void CEdgeCornerDlg::OnSewLengthUpdateUI(wxUpdateUIEvent& event)
{
    // While TurnOver, Extend, NoAngle or no type is set, the field is disabled but keeps its text.
    event.Enable(m_mirror->GetValue() || m_solid->GetValue() || m_apeak->GetValue());
}
