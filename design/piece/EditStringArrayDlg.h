#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxListBox;
class wxTextCtrl;

// Edits one of the name lists of the settings database in place: a text
// is typed and added, selected entries are deleted, and OK writes the
// entries back into the list (an entry already there, letter for letter,
// is not written twice). &Add is disabled for an empty text and for one
// the list already holds in any case. Cancel leaves the list alone.
// The main window makes it with id 10216 and gives it its title and list.
class CEditStringArrayDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CEditStringArrayDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_EDITSTRINGARRAYDLG = 10216,
        ID_TEXT = 10217,
        ID_LIST = 10218,
        ID_ADD = 10219,
        ID_DELETE = 10220
    };
    static constexpr long DefaultStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER;

    CEditStringArrayDlg();
    CEditStringArrayDlg(wxWindow* parent, wxWindowID id = ID_EDITSTRINGARRAYDLG,
                        const wxString& caption = _("Edit list"), const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxSize(400, 300), long style = DefaultStyle);
    bool Create(wxWindow* parent, wxWindowID id = ID_EDITSTRINGARRAYDLG,
                const wxString& caption = _("Edit list"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = DefaultStyle);
    void CreateControls();

    // The list to edit (the caller's); its entries fill the list box.
    void SetArray(wxArrayString* names);
    wxArrayString* GetArray() const { return m_names; }

    wxTextCtrl* GetTextField() const { return m_text; }
    wxListBox* GetListBox() const { return m_list; }

private:
    void OnAdd(wxCommandEvent& event);
    void OnUpdateAdd(wxUpdateUIEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnUpdateDelete(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_text = nullptr;
    wxListBox* m_list = nullptr;
    wxArrayString* m_names = nullptr;
};
