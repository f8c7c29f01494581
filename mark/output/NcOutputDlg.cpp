/*
 * Edits the three settings of an NC export in a dialog. CreateControls builds the two number
 * fields, the knife radio box and the buttons, and ties each control to a member through a
 * validator. It then loads the members from the [Output] settings and pushes them into the
 * controls. On OK the validators check the fields and copy the controls back into the members;
 * only after both succeed are the three values written back and the dialog closed. Until then the
 * getters return what was loaded.
 */
#include "mark/output/NcOutputDlg.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

#include "platform/Translated.h"
#include "shell/AppDialog.h"
#include "shell/IconResource.h"
#include "garvel/foundation/Setting.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(CNcOutputDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CNcOutputDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CNcOutputDlg::OnOK)
wxEND_EVENT_TABLE()

namespace {
// The numeric filter of the toolkit, telling a refused text through our
// message box rather than the toolkit's own.
class CNumericValidator : public wxTextValidator
{
public:
    // wxFILTER_NUMERIC makes the base class keep non-numeric characters out while typing and find
    // a refused text when checked; this class only changes how the refusal is shown.
    explicit CNumericValidator(wxString* value) : wxTextValidator(wxFILTER_NUMERIC, value) {}
    // The toolkit stores a copy of the validator in the control, so Clone must return this class;
    // a base-class copy would bring back the toolkit's own message.
    wxObject* Clone() const override { return new CNumericValidator(*this); }

    bool Validate(wxWindow* parent) override
    {
        wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(GetWindow());
        // A field that is missing or disabled is let through unchecked, so a disabled field never
        // blocks OK.
        if (!field || !field->IsEnabled())
            return true;
        // IsValid returns the toolkit's text saying why the value is refused, or an empty string
        // when it is accepted.
        const wxString problem = IsValid(field->GetValue());
        if (problem.empty())
            return true;
        // Focus moves to the refused field first, so after the message the user can type the
        // correction straight away.
        field->SetFocus();
        ShowMessageBox(problem, _("Validation conflict"), wxOK | wxICON_EXCLAMATION, parent);
        return false;
    }
};
} // namespace

CNcOutputDlg::CNcOutputDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CNcOutputDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style)
{
    // When the window cannot be made, no controls are built and false is returned to the caller.
    if (!CreateAppDialog(*this, parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    // Size hints are set after the controls exist, so the dialog's minimum size fits every row.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    FitTitle(this);
    Centre(wxBOTH);
    return true;
}

void CNcOutputDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* values = new wxBoxSizer(wxHORIZONTAL);
    top->Add(values, 0, wxEXPAND | wxALL, 5);
    values->Add(new wxStaticText(this, wxID_STATIC, Translated("抬刀高度")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxTextCtrl* lift = new wxTextCtrl(this, ID_LIFT, wxEmptyString, wxDefaultPosition, wxSize(60, -1), 0,
                                      CNumericValidator(&m_lift), wxS("lift"));
    values->Add(lift, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    values->Add(new wxStaticText(this, wxID_STATIC, Translated("毫米")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    values->Add(new wxStaticText(this, wxID_STATIC, Translated("刻刀直径")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxTextCtrl* diameter = new wxTextCtrl(this, ID_DIAMETER, wxEmptyString, wxDefaultPosition, wxSize(60, -1), 0,
                                          CNumericValidator(&m_diameter), wxS("diameter"));
    values->Add(diameter, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    values->Add(new wxStaticText(this, wxID_STATIC, Translated("毫米")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* knife = new wxBoxSizer(wxHORIZONTAL);
    top->Add(knife, 0, wxEXPAND | wxALL, 5);
    const wxString kinds[] = {Translated("铣刀"), Translated("刻刀")};
    m_knifeTypeBox = new wxRadioBox(this, ID_KNIFE_TYPE, Translated("选择当前刀"), wxDefaultPosition, wxDefaultSize, 2,
                                    kinds, 1, wxRA_SPECIFY_ROWS, wxGenericValidator(&m_knifeType), wxS("knife"));
    m_knifeTypeBox->SetForegroundColour(*wxBLUE);
    knife->Add(m_knifeTypeBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxStaticText* note = new wxStaticText(this, wxID_STATIC,
                                          Translated("注意：将按当前排料单的幅宽和自动分页\n长度进行分床导出，"
                                               "如果没有设置分页长\n度，则只当一床导出！"));
    note->SetForegroundColour(*wxRED);
    knife->Add(note, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_OK, Translated("确定(&O)")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, Translated("取消(&C)")), 0, wxALL, 5);

    // This selection is replaced by TransferDataToWindow below, which sets the box from
    // m_knifeType.
    m_knifeTypeBox->SetSelection(0);
    // The validators point at these members, so they must be loaded before TransferDataToWindow
    // for the stored values to appear; the literals are used when a key is absent.
    m_lift = CSetting::GetIniString(wxS("Output"), wxS("Z-UP"), wxS("10.0"));
    m_diameter = CSetting::GetIniString(wxS("Output"), wxS("DIAMETER"), wxS("4.0"));
    // Example: a stored KnifeType of 5 is reset to 0 below, so the radio box never gets an index
    // it does not have.
    m_knifeType = CSetting::GetIniInt(wxS("Output"), wxS("KnifeType"), 0);
    // A stored kind beyond the two knives shows the first.
    if (m_knifeType < 0 || m_knifeType > 1)
        m_knifeType = 0;
    TransferDataToWindow();
}

void CNcOutputDlg::OnOK(wxCommandEvent&)
{
    // Validate runs before the transfer, so a refused number keeps the dialog open and writes
    // nothing; the transfer then copies the field texts and the radio selection into the members.
    if (!Validate() || !TransferDataFromWindow())
        return;
    // The lift and diameter are stored as the text typed, not as parsed numbers.
    CSetting::SetIniString(wxS("Output"), wxS("Z-UP"), m_lift);
    CSetting::SetIniString(wxS("Output"), wxS("DIAMETER"), m_diameter);
    CSetting::SetIniInt(wxS("Output"), wxS("KnifeType"), m_knifeType);
    EndModal(wxID_OK);
}
