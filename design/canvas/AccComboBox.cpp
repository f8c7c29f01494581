/*
 * Keeps m_accumulated, the typed text plus every entry picked since, apart from what the edit
 * field shows. Text events record typing, pick events add the entry and show the sum, and closing
 * the list shows the sum again with all of it selected. m_showing is set around each change the
 * class makes to the field itself, so OnText does not take that text for typing. SetValue and
 * Clear start the sum afresh from their own text.
 */
#include "design/canvas/AccComboBox.h"

CAccComboBox::CAccComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                           const wxSize& size, int n, const wxString choices[], long style,
                           const wxValidator& validator, const wxString& name)
    : wxComboBox(parent, id, value, pos, size, n, choices, style, validator, name)
{
    BindEvents();
}

CAccComboBox::CAccComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                           const wxSize& size, const wxArrayString& choices, long style,
                           const wxValidator& validator, const wxString& name)
    : wxComboBox(parent, id, value, pos, size, choices, style, validator, name)
{
    BindEvents();
}

void CAccComboBox::BindEvents()
{
    Bind(wxEVT_TEXT, &CAccComboBox::OnText, this);
    Bind(wxEVT_COMBOBOX, &CAccComboBox::OnPicked, this);
    Bind(wxEVT_COMBOBOX_CLOSEUP, &CAccComboBox::OnCloseUp, this);
}

void CAccComboBox::SetValue(const wxString& text)
{
    m_accumulated = text;
    m_showing = true;
    wxComboBox::SetValue(text);
    m_showing = false;
}

void CAccComboBox::Clear()
{
    m_accumulated.clear();
    m_showing = true;
    wxComboBox::Clear();
    m_showing = false;
}

void CAccComboBox::OnText(wxCommandEvent& event)
{
    event.Skip();
    if (m_showing)
        return;
    // A pick puts the entry into the edit field first, with the entry
    // selected; the pick itself follows and decides what is shown. Typing
    // leaves no entry selected.
    const int picked = GetSelection();
    // During a pick the field briefly holds the picked entry alone; storing it would lose the
    // typed prefix.
    if (picked != wxNOT_FOUND && GetValue() == GetString(picked))
        return;
    m_accumulated = GetValue();
}

void CAccComboBox::OnPicked(wxCommandEvent& event)
{
    event.Skip();
    const int picked = GetSelection();
    if (picked == wxNOT_FOUND)
        return;
    const wxString entry = GetString(picked);
    // The search ignores case. When the text so far is itself an entry (say "A"), picking "B"
    // gives "B", while "10+" gives "10+B".
    if (FindString(m_accumulated, false) != wxNOT_FOUND)
        m_accumulated = entry;
    else
        m_accumulated += entry;
    ShowAccumulated();
    SetInsertionPointEnd();
}

void CAccComboBox::OnCloseUp(wxCommandEvent& event)
{
    event.Skip();
    // The control may have left the bare entry in the field; this puts the sum back.
    ShowAccumulated();
    SelectAll();
}

void CAccComboBox::ShowAccumulated()
{
    if (GetValue() == m_accumulated)
        return;
    m_showing = true;
    ChangeValue(m_accumulated);
    m_showing = false;
}
