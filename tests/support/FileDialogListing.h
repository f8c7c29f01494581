#pragma once

#include <wx/arrstr.h>

class wxFileDialog;

// The names a file dialog on the screen lists in its folder, sorted: the
// files its filter takes, and every folder. Read from the toolkit's own
// list, as the user sees it. The chooser reads its folder in its own time;
// until then the list is empty or partial.
wxArrayString FileDialogListing(wxFileDialog* dialog);
