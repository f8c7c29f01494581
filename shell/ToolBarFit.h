#pragma once

class wxToolBar;

// How a tool bar fits its window, through the toolkit's own bar.

// Keeps the bar's overflow arrow whole once the bar is too narrow for its
// tools, so that the arrow always opens the menu of the tools off the bar.
// Connected once however often it is asked for.
void KeepOverflowArrowWhole(wxToolBar* bar);

