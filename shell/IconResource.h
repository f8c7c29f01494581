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
// least size, widened to show its title whole (FitTitle), and its place in
// the middle of its parent.
void FinishDialogLayout(wxDialog* dialog);

// Widens the dialog, and its least size, to the width its title bar needs
// to show the title whole: the title in the bold system font, which title
// bars use, with room at either end for a title-bar button (the close
// button at one, its match at the other for a title in the middle). A
// dialog as wide already, or one without a title bar, is left as it is. A
// longer title in another language widens the dialog as much.
// A dialog with a sizer is widened through it: the sizer asks for that
// width from then on and fits the dialog, now and again when it shows (the
// toolkit measures its controls anew then), so that the dialog is as tall
// as its rows need at that width. It is never larger than the work area of
// its screen, and once shown it is moved into that area if it grew out.
void FitTitle(wxDialog* dialog);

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
