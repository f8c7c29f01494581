#include "design/tools/InchInputHook.h"

#include <memory>

#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

namespace {
const char* const Fractions[] = {"1/2",  "1/4",  "3/4",  "1/8",   "3/8",   "5/8",   "7/8",  "1/16",
                                 "3/16", "5/16", "7/16", "9/16", "11/16", "13/16", "15/16"};
constexpr int FractionCount = int(sizeof(Fractions) / sizeof(Fractions[0]));
// The eighths make the first column.
constexpr int FirstColumnCount = 7;
} // namespace

CInchInputHook::CInchInputHook(wxWindow* control) : m_control(control) {}

wxString CInchInputHook::FractionLabel(int fractionId)
{
    const int index = fractionId - FirstFractionId;
    if (index < 0 || index >= FractionCount)
        return wxString();
    return wxString::FromAscii(Fractions[index]);
}

int CInchInputHook::FractionOfMenuId(int menuId)
{
    const int index = menuId - MenuFirstId;
    if (index < 0 || index >= FractionCount)
        return -1;
    return FirstFractionId + index;
}

void CInchInputHook::OnKeyDown(wxKeyEvent& event)
{
    const bool field = dynamic_cast<wxTextCtrl*>(m_control) || dynamic_cast<wxComboBox*>(m_control);
    if (event.GetUnicodeKey() != ',' || event.GetModifiers() != wxMOD_NONE || !field)
    {
        event.Skip();
        return;
    }
    // The comma is not typed: the menu takes its place. Taken as the key
    // goes down, before the field sees it: by the time the character comes
    // the field would have put it in place of its selected text.
    wxMenu menu;
    for (int i = 0; i < FractionCount; ++i)
    {
        if (i == FirstColumnCount)
            menu.Break();
        menu.Append(MenuFirstId + i, wxString::FromAscii(Fractions[i]));
    }
    menu.Bind(wxEVT_MENU, &CInchInputHook::OnFractionSelected, this, MenuFirstId, MenuFirstId + FractionCount - 1);
    m_control->PopupMenu(&menu, 0, m_control->GetSize().y);
}

void CInchInputHook::OnFractionSelected(wxCommandEvent& event)
{
    const wxString label = FractionLabel(FractionOfMenuId(event.GetId()));
    if (label.empty())
    {
        event.Skip();
        return;
    }
    if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(m_control))
        text->AppendText(wxS("'") + label);
    else if (wxComboBox* combo = dynamic_cast<wxComboBox*>(m_control))
    {
        combo->SetValue(combo->GetValue() + wxS("'") + label);
        combo->SetInsertionPointEnd();
    }
}

void InstallInchInputHook(wxWindow* control)
{
    if (!control)
        return;
    // The handler goes with the control's own event table, so the hook is
    // deleted with the control.
    std::shared_ptr<CInchInputHook> hook = std::make_shared<CInchInputHook>(control);
    control->Bind(wxEVT_KEY_DOWN, [hook](wxKeyEvent& event) { hook->OnKeyDown(event); });
}
