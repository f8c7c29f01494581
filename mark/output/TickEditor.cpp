/*
 * Gives the grids' tick cells a bool editor that stores "1" and "0", and turns a tick on a single
 * left click. NewTickEditor sets the string values that every bool editor shares, then makes the
 * editor. TickOnClick checks the click and the cell, moves the grid cursor there, and flips the
 * value only if the cursor arrived and no cell-changing handler vetoed it.
 */
#include "mark/output/TickEditor.h"

namespace {
const wxString Ticked = wxS("1");
const wxString Unticked = wxS("0");

bool IsTickCell(wxGrid* grid, int row, int col)
{
    // GetCellEditor hands back a counted reference, which DecRef gives back once the type is
    // checked.
    wxGridCellEditor* editor = grid->GetCellEditor(row, col);
    const bool tick = dynamic_cast<wxGridCellBoolEditor*>(editor) != nullptr;
    editor->DecRef();
    return tick;
}
} // namespace

wxGridCellBoolEditor* NewTickEditor()
{
    wxGridCellBoolEditor::UseStringValues(Ticked, Unticked);
    return new wxGridCellBoolEditor;
}

bool TickOnClick(wxGrid* grid, const wxGridEvent& click)
{
    const int row = click.GetRow(), col = click.GetCol();
    if (!grid || row < 0 || col < 0 || row >= grid->GetNumberRows() || col >= grid->GetNumberCols())
        return false;
    // A click with Shift or Ctrl is left to the grid, so that it still extends the selection.
    if (click.ShiftDown() || click.ControlDown() || !grid->IsEditable() || grid->IsReadOnly(row, col) ||
        !IsTickCell(grid, row, col))
        return false;
    grid->GetGridWindow()->SetFocus();
    grid->ClearSelection();
    grid->GoToCell(row, col);
    // A handler of the cell's selection may have refused it.
    if (grid->GetGridCursorRow() != row || grid->GetGridCursorCol() != col)
        return true;
    const wxString before = grid->GetCellValue(row, col);
    // Any value other than "1" counts as unticked, so an empty cell becomes "1".
    const wxString after = before == Ticked ? Unticked : Ticked;
    wxGridEvent changing(grid->GetId(), wxEVT_GRID_CELL_CHANGING, grid, row, col);
    changing.SetString(after);
    // An event that no handler processed goes ahead. A veto still counts the click as taken and
    // leaves the value alone.
    if (grid->GetEventHandler()->ProcessEvent(changing) && !changing.IsAllowed())
        return true;
    grid->SetCellValue(row, col, after);
    wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, row, col);
    // The changed event carries the old value, while the changing event above carries the new one.
    changed.SetString(before);
    grid->GetEventHandler()->ProcessEvent(changed);
    return true;
}
