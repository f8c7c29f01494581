#pragma once

#include <wx/display.h>
#include <wx/icon.h>
#include <wx/string.h>

// The window icon that the dialogs of both programs take: "GARMENTICON" is
// the main window's icon (its bundle's icon at the system's size, or its
// first icon when it has none of that size). There are no icon resources
// besides: any other name, and a main window without an icon, give no icon
// (not IsOk()).
wxIcon GetIconResource(const wxString& name);

class wxDialog;

// What a dialog does once its controls are made: it takes the icon
// "GARMENTICON" (when there is one), the size its sizer asks for as its
// least size, and its place in the middle of its parent.
void FinishDialogLayout(wxDialog* dialog);

class wxGrid;

// Widens each column of the grid to show its caption whole (never
// narrower than it was), makes the caption row and the row captions' column
// tall and wide enough for theirs, and lets the grid ask for the width of
// all its columns, so that the dialog holding it is made wide enough.
void ShowColumnCaptions(wxGrid* grid);

class wxWindow;

// The display that shows the window (the first one when none does), for
// placing it on the screen.
wxDisplay DisplayOf(const wxWindow* window);
