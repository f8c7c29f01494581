#pragma once

#include <wx/gdicmn.h>

class wxToolBar;

// How a tool bar fits its window, through the toolkit's own bar.

// Keeps the bar's overflow arrow whole once the bar is too narrow for its
// tools, so that the arrow always opens the menu of the tools off the bar.
// Connected once however often it is asked for.
void KeepOverflowArrowWhole(wxToolBar* bar);

// Gives the bar's buttons the padding in pixels on either side of their
// labels in place of the theme's, for a bar of text buttons that the
// theme's padding would make wider than the screen.
void SetToolLabelPadding(wxToolBar* bar, int pixels);

// Where the toolkit has put the tool at the position (separators counted),
// in the bar's coordinates; for a tool off the bar, the overflow arrow that
// lists it. Empty when neither is on the screen.
wxRect ToolRect(wxToolBar* bar, int pos);
