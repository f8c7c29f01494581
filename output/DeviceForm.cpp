/*
 * Turns a field table into a two-column grid of labels and controls, then moves values between a
 * record and those controls as the texts of FieldToText and FieldFromText. Build must run first:
 * it fills m_rows with a pointer to each field and its control, and Show and Take walk those rows
 * in the same order, casting each control back to the class that Build chose for its kind. Take
 * stops at the first text FieldFromText refuses, reports the field's label and focuses its
 * control; ShowInvalidValue then puts that label in a message box.
 */
#include "output/DeviceForm.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "output/CutConfig.h"
#include "platform/MessageBox.h"

void CDeviceForm::Build(wxWindow* parent, wxSizer* sizer, const DeviceFields& fields)
{
    // Two columns, 8 pixels apart across and 4 down; column 1, the controls, takes all the extra
    // width.
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, wxSize(8, 4));
    grid->AddGrowableCol(1, 1);
    for (const DeviceField& f : fields)
    {
        const wxString name = wxString::FromAscii(f.key);
        wxWindow* control = nullptr;
        switch (f.kind)
        {
        case FieldKind::Flag:
            control = new wxCheckBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                     wxDefaultValidator, name);
            break;
        case FieldKind::Choice:
        case FieldKind::IntChoice:
        {
            wxArrayString items;
            for (const char* c : f.choices)
                items.push_back(f.kind == FieldKind::Choice ? wxGetTranslation(wxString::FromAscii(c))
                                                            : wxString::FromAscii(c));
            control = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, items, 0,
                                   wxDefaultValidator, name);
            break;
        }
        case FieldKind::Model:
            // Lists the models as CUTCONFIG::GetModels returns them when the form is built; the
            // field holds the index into this list.
            control = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, CUTCONFIG::GetModels(), 0,
                                   wxDefaultValidator, name);
            break;
        case FieldKind::Port:
        {
            wxArrayString ports;
            // COM1 to COM15 are offered, but the drop-down combo box also accepts a typed path.
            for (int i = 1; i <= 15; ++i)
                ports.push_back(wxString::Format(wxS("COM%d"), i));
            control = new wxComboBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1), ports,
                                     wxCB_DROPDOWN, wxDefaultValidator, name);
            break;
        }
        // Int, Float and Text fields all get a plain text box.
        default:
            control = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(160, -1), 0,
                                     wxDefaultValidator, name);
            break;
        }
        grid->Add(new wxStaticText(parent, wxID_ANY, wxGetTranslation(wxString::FromAscii(f.label))), 0,
                  wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 1, wxEXPAND);
        // The row keeps a pointer into `fields`, so the table must outlive the form; Show and Take
        // cast `control` by this field's kind.
        m_rows.push_back(Row{&f, control});
    }
    sizer->Add(grid, 1, wxEXPAND | wxALL, 5);
}

void CDeviceForm::Show(const void* record)
{
    for (const Row& r : m_rows)
    {
        const wxString text = FieldToText(record, *r.field);
        switch (r.field->kind)
        {
        case FieldKind::Flag:
            // Anything but "1" leaves the box cleared.
            static_cast<wxCheckBox*>(r.control)->SetValue(text == wxS("1"));
            break;
        case FieldKind::Choice:
        case FieldKind::Model:
        {
            long i = 0;
            wxChoice* choice = static_cast<wxChoice*>(r.control);
            // An index that does not parse or lies outside the list selects the first entry, e.g.
            // index 7 with five models shows entry 0, and Take will then write 0 back unless the
            // user picks another.
            choice->SetSelection(text.ToLong(&i) && i >= 0 && i < long(choice->GetCount()) ? int(i) : 0);
            break;
        }
        case FieldKind::IntChoice:
            // Selects the entry whose text equals the number; a stored value that is none of the
            // choices matches nothing and leaves the selection as it was.
            static_cast<wxChoice*>(r.control)->SetStringSelection(text);
            break;
        case FieldKind::Port:
            static_cast<wxComboBox*>(r.control)->SetValue(text);
            break;
        default:
            // ChangeValue rather than SetValue, so filling the box sends no text-changed event.
            static_cast<wxTextCtrl*>(r.control)->ChangeValue(text);
            break;
        }
    }
}

bool CDeviceForm::Take(void* record, wxString& bad) const
{
    for (const Row& r : m_rows)
    {
        wxString text;
        switch (r.field->kind)
        {
        case FieldKind::Flag:
            text = static_cast<wxCheckBox*>(r.control)->GetValue() ? wxS("1") : wxS("0");
            break;
        case FieldKind::Choice:
        case FieldKind::Model:
            // The selection as a decimal index; with nothing selected wxChoice gives wxNOT_FOUND,
            // -1, and the field's own check decides on it.
            text = wxString::Format(wxS("%d"), static_cast<wxChoice*>(r.control)->GetSelection());
            break;
        case FieldKind::IntChoice:
            text = static_cast<wxChoice*>(r.control)->GetStringSelection();
            break;
        case FieldKind::Port:
            text = static_cast<wxComboBox*>(r.control)->GetValue();
            break;
        default:
            text = static_cast<wxTextCtrl*>(r.control)->GetValue();
            break;
        }
        // Fields before this one are already in the record; the rows after it are not read.
        if (!FieldFromText(record, *r.field, text))
        {
            bad = wxGetTranslation(wxString::FromAscii(r.field->label));
            // Focus goes to the refused control so the user lands on the value to mend.
            r.control->SetFocus();
            return false;
        }
    }
    return true;
}

void ShowInvalidValue(wxWindow* parent, const wxString& label)
{
    ShowMessageBox(wxString::Format(_("Invalid value: %s"), label), _("Information"), wxOK | wxICON_INFORMATION,
                   parent);
}
