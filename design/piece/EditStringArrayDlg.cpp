/*
 * Lets the user edit a wxArrayString owned by the caller, using a text field and a multi-select
 * list box. SetArray stores the pointer and copies the strings into the list box. Add and Delete
 * change only the list box, and update-UI handlers enable each button. OK copies the list box back
 * into the caller's array. Create must run before SetArray, because SetArray fills the list only
 * when both controls exist.
 */
#include "design/piece/EditStringArrayDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "shell/IconResource.h"

wxIMPLEMENT_DYNAMIC_CLASS(CEditStringArrayDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CEditStringArrayDlg, wxDialog)
    EVT_BUTTON(ID_ADD, CEditStringArrayDlg::OnAdd)
    EVT_UPDATE_UI(ID_ADD, CEditStringArrayDlg::OnUpdateAdd)
    EVT_BUTTON(ID_DELETE, CEditStringArrayDlg::OnDelete)
    EVT_UPDATE_UI(ID_DELETE, CEditStringArrayDlg::OnUpdateDelete)
    EVT_BUTTON(wxID_OK, CEditStringArrayDlg::OnOK)
wxEND_EVENT_TABLE()

CEditStringArrayDlg::CEditStringArrayDlg() = default;

CEditStringArrayDlg::CEditStringArrayDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CEditStringArrayDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style)
{
    // Blocks command events from rising past the dialog to its parent; the extra style is set
    // before the window itself is created.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    FinishDialogLayout(this);
    return true;
}

void CEditStringArrayDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_text = new wxTextCtrl(this, ID_TEXT, wxString(), wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    top->Add(m_text, 0, wxEXPAND | wxALL, 5);
    // wxLB_EXTENDED lets several entries be selected at once with Shift and Ctrl, which OnDelete
    // handles.
    m_list = new wxListBox(this, ID_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED);
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    wxButton* add = new wxButton(this, ID_ADD, _("&Add"));
    // Add is the default button, so Enter adds the typed text instead of pressing OK.
    add->SetDefault();
    buttons->Add(add, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, ID_DELETE, _("&Delete")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void CEditStringArrayDlg::SetArray(wxArrayString* names)
{
    m_names = names;
    // Before CreateControls has run, only the pointer is kept and the list box is not filled.
    if (!m_text || !m_list)
        return;
    m_text->Clear();
    m_list->Clear();
    // A null or empty array leaves both controls empty.
    if (names && !names->IsEmpty())
        m_list->Append(*names);
}

void CEditStringArrayDlg::OnAdd(wxCommandEvent&)
{
    m_list->Append(m_text->GetValue());
}

void CEditStringArrayDlg::OnUpdateAdd(wxUpdateUIEvent& event)
{
    const wxString text = m_text->GetValue();
    event.Enable(!text.empty() && m_list->FindString(text, false) == wxNOT_FOUND);
}

void CEditStringArrayDlg::OnDelete(wxCommandEvent&)
{
    wxArrayInt selected;
    // Selections are read again after each deletion because later indices drop by one. For
    // example, with entries 1 and 3 selected, deleting 1 turns the other into 2, and the next pass
    // deletes it.
    while (m_list->GetSelections(selected) > 0)
        m_list->Delete(unsigned(selected[0]));
}

void CEditStringArrayDlg::OnUpdateDelete(wxUpdateUIEvent& event)
{
    wxArrayInt selected;
    event.Enable(m_list->GetSelections(selected) > 0);
}

void CEditStringArrayDlg::OnOK(wxCommandEvent& event)
{
    if (m_names)
    {
        m_names->Clear();
        // The caller's array is rebuilt in list order, and the case-sensitive Index drops repeats
        // that match letter for letter.
        for (unsigned i = 0; i < m_list->GetCount(); ++i)
            if (m_names->Index(m_list->GetString(i), true) == wxNOT_FOUND)
                m_names->Add(m_list->GetString(i));
    }
    // Skip lets the default wxID_OK handling end the modal loop.
    event.Skip();
}
