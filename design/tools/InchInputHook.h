#pragma once

#include <wx/event.h>

class wxWindow;

// Lengths in inches are typed as whole inches and a fraction joined by an
// apostrophe (5'3/8). A comma typed into a hooked text field or combo box
// opens a menu of the usual fractions instead of being typed; the chosen one
// is appended with its apostrophe. The hook lives as long as its control.
class CInchInputHook : public wxEvtHandler
{
public:
    // The fractions as they are known to the rest of the program (the
    // first is "1/2", the last "15/16"); the menu itself carries ids from
    // MenuFirstId on, since menus take ids below 32767 only.
    static constexpr int FirstFractionId = 60700;
    static constexpr int LastFractionId = 60714;
    static constexpr int MenuFirstId = 30700;

    explicit CInchInputHook(wxWindow* control);

    // The label of a fraction id (FirstFractionId...), empty for any other.
    static wxString FractionLabel(int fractionId);
    // The fraction id of a menu item id, -1 for an id outside the menu.
    static int FractionOfMenuId(int menuId);

    // The comma key, pressed without Shift, Ctrl or Alt.
    void OnKeyDown(wxKeyEvent& event);
    void OnFractionSelected(wxCommandEvent& event);

    wxWindow* GetControl() const { return m_control; }

private:
    wxWindow* m_control;
};

// Hooks the control; called once, right after the control is made.
void InstallInchInputHook(wxWindow* control);
