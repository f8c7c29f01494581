#pragma once

#include <wx/string.h>

class wxWindow;

// The name that a dialog's "&Write file" writes its plot file under, chosen
// in the save dialog "Choose plotter file name" ("Plotter.plt" at first, in
// the folder last chosen for plot files), ".plt" added to a name typed
// without extension. The dialog asks nothing: with askReplace, a file that
// the name replaces is asked about once it has its extension
// (CompleteSaveName); without it the caller asks about the files it writes
// beside the name (the cut dialog's pages). Empty when cancelled or not to
// be replaced.
wxString AskPlotFileName(wxWindow* parent, bool askReplace = true);
