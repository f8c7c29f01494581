#pragma once

#include <wx/grid.h>

// The editor of a tick cell in the output dialogs' grids, whose cells hold
// "1" (ticked) or "0". The toolkit's own editor takes an empty cell for
// "not ticked" and refuses a "0" with an assertion, so every tick editor of
// the program reads and writes "1" and "0".
wxGridCellBoolEditor* NewTickEditor();

// A left click on a tick cell of the grid, handed over by the grid's
// cell-left-click handler: the cell becomes the current one and its tick
// turns at once, with the grid's cell-changing and cell-changed events, as
// if the editor had done it. The toolkit's own grid only makes a cell
// current on a click and turns its tick on a second one, through an
// editor that shows over the cell meanwhile. Whether the click was taken
// (false for a cell that is no tick cell, is read-only, or for a click
// that extends a selection): when it was, the event must not be skipped.
bool TickOnClick(wxGrid* grid, const wxGridEvent& click);
