#pragma once

#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxToolBar;

// Where a user finds each tool of a tool bar (separators left out), in the
// bar's order: on the bar, whole and inside its window, or else as an entry
// of the bar's overflow menu (the arrow at its end).
struct ToolPlace
{
    int id = 0;
    // A control on the bar that is hidden now offers nothing to reach.
    bool shown = true;
    bool onBar = false;
    bool inMenu = false;
    wxString menuLabel;
    bool menuEnabled = false;
};
std::vector<ToolPlace> ToolPlaces(wxToolBar* bar);

// Chooses the tool's entry of the overflow menu as a click on it does;
// false where the tool offers none.
bool ChooseOverflowEntry(wxToolBar* bar, int id);

// Whether the toolkit shows the tool pressed: what the user sees, which
// may differ from what the bar was last told.
bool ShownPressed(wxToolBar* bar, int id);

// The tool's button on the screen; empty when the bar has no such button.
wxRect ToolOnScreen(wxToolBar* bar, int id);

// The overflow arrow on the screen; empty while the bar shows none.
wxRect OverflowArrow(wxToolBar* bar);

// The entries of the overflow menu while it is open on the screen.
struct MenuEntry
{
    wxString label;
    wxRect screen;
};
std::vector<MenuEntry> OverflowMenu(wxToolBar* bar);
