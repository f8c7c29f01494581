#pragma once

#include <wx/grid.h>

// The editor of a tick cell in the output dialogs' grids, whose cells hold
// "1" (ticked) or "0". The toolkit's own editor takes an empty cell for
// "not ticked" and refuses a "0" with an assertion, so every tick editor of
// the program reads and writes "1" and "0".
inline wxGridCellBoolEditor* NewTickEditor()
{
    wxGridCellBoolEditor::UseStringValues(wxS("1"), wxS("0"));
    return new wxGridCellBoolEditor;
}
