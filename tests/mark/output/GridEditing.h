#pragma once

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "tests/mark/output/XInput.h"
#include "tests/support/EventLoop.h"

// Cells of the output dialogs' grids edited through their editors, as the
// user edits them; the grid must be on screen.

// Edits a number cell through its editor, as typing does: the grid checks
// the text and sends its cell-changed event. Returns what the cell holds
// afterwards.
inline wxString Type(wxGrid* grid, int row, int col, const wxString& text)
{
    grid->SetGridCursor(row, col);
    grid->EnableCellEditControl();
    EXPECT_TRUE(grid->IsCellEditControlEnabled());
    wxGridCellEditor* editor = grid->GetCellEditor(row, col);
    if (wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(editor->GetControl()))
        field->SetValue(text);
    else
        ADD_FAILURE() << "no text editor in column " << col;
    editor->DecRef();
    grid->SaveEditControlValue();
    grid->HideCellEditControl();
    return grid->GetCellValue(row, col);
}

// Turns a tick cell through its editor (the grid sends its event).
inline void Tick(wxGrid* grid, int row, int col)
{
    grid->SetGridCursor(row, col);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlEnabled());
    wxGridCellEditor* editor = grid->GetCellEditor(row, col);
    if (wxCheckBox* box = dynamic_cast<wxCheckBox*>(editor->GetControl()))
        box->SetValue(!box->GetValue());
    else
        ADD_FAILURE() << "no tick editor in column " << col;
    editor->DecRef();
    grid->SaveEditControlValue();
    grid->HideCellEditControl();
}

// Where on the screen the middle of a cell of the grid lies, for the real
// pointer.
inline wxPoint CellOnScreen(wxGrid* grid, int row, int col)
{
    const wxRect cell = grid->CellToRect(row, col);
    const wxPoint middle = grid->CalcScrolledPosition(cell.GetPosition()) + wxPoint(cell.width / 2, cell.height / 2);
    return grid->GetGridWindow()->ClientToScreen(middle);
}

// One click of the real pointer's left button on the middle of a cell,
// with the toolkit taking the events it makes.
inline void PointerClick(XInput& input, wxGrid* grid, int row, int col)
{
    const wxPoint at = CellOnScreen(grid, row, col);
    input.MoveTo(at.x, at.y);
    RunEventLoop(0.1);
    input.Button(1, true);
    input.Button(1, false);
    RunEventLoop(0.3);
}
