#pragma once

#include <wx/combobox.h>

// A combo box whose list holds fragments of a value: picking an entry adds
// it to the text typed so far instead of replacing it, so that "10+" and
// the pick of a size-table row "A" give "10+A". Picking an entry while the
// text is itself one of the entries replaces it. Setting the value by
// program or clearing the box starts the accumulation afresh.
class CAccComboBox : public wxComboBox
{
public:
    CAccComboBox(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, int n = 0,
                 const wxString choices[] = nullptr, long style = 0, const wxValidator& validator = wxDefaultValidator,
                 const wxString& name = wxComboBoxNameStr);
    CAccComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
                 const wxArrayString& choices, long style = 0, const wxValidator& validator = wxDefaultValidator,
                 const wxString& name = wxComboBoxNameStr);

    void SetValue(const wxString& text) override;
    // Empties the list and the accumulated text.
    void Clear() override;

    const wxString& GetAccumulated() const { return m_accumulated; }

private:
    void BindEvents();
    void OnText(wxCommandEvent& event);
    void OnPicked(wxCommandEvent& event);
    void OnCloseUp(wxCommandEvent& event);
    // Shows the accumulated text without a text event of its own.
    void ShowAccumulated();

    wxString m_accumulated;
    bool m_showing = false;
};
