/*
 * Fills a CYardGridWnd with one row per size of the open garment and two value columns, Horz and
 * Vert, and keeps one changed flag per column. LoadSizes rebuilds the rows, zeroes both columns
 * and then resets the flags, because ClearHorz and ClearVert set them. Edits reach the cells
 * through Commit, DeleteCell and a row header double click, and each raises the flag of the column
 * it touched. Commit ignores the base row, found through GetBaseIndex.
 */
#include "design/grading/DoubleYardGridWnd.h"

#include <wx/intl.h>

#include "design/app/DesignApp.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Row.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDoubleYardGridWnd, CYardGridWnd);

namespace {
constexpr int RowHeaderWidth = 50;
constexpr int ColumnHeaderHeight = 20;
} // namespace

CDoubleYardGridWnd::CDoubleYardGridWnd() : CYardGridWnd(false, RowHeaderWidth, ColumnHeaderHeight) {}

CDoubleYardGridWnd::CDoubleYardGridWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style, const wxString& name)
    : CYardGridWnd(false, RowHeaderWidth, ColumnHeaderHeight)
{
    CreateWindow(parent, id, pos, size, style, name);
    // Column 0 is Horz and column 1 is Vert, and SetChanged relies on this order.
    AddColumn(_("Horz"), 60)->SetColor(0x0000FF);
    AddColumn(_("Vert"), 60)->SetColor(0xFF0000);
    LoadSizes();
}

void CDoubleYardGridWnd::LoadSizes()
{
    // Rows are removed from the end, so each name looked up belongs to a row that still exists
    // while the count shrinks.
    while (GetRowCount() > 0)
        RemoveRow(GetRow(GetRowCount() - 1)->GetName());
    if (CGarment* garment = CDesignApp::GetOpenGarment())
    {
        const CGrid* sizes = garment->GetSizeGrid();
        // Every size; the last column is the size table's placeholder.
        for (int i = 0; i + 1 < sizes->GetColumnCount(); ++i)
            AddRow(sizes->GetColumn(i)->GetName(), 20);
        // GetPrimary(false) reads the size table's primary column; when it has a name, the
        // matching row here becomes primary, and GetBaseSizeName then reports it.
        const wxString base = sizes->GetPrimary(false);
        if (!base.empty())
            SetPrimary(true, base);
    }
    // ClearHorz and ClearVert set both flags and redraw, so the flags are reset afterwards and a
    // freshly loaded table counts as unchanged.
    ClearHorz();
    ClearVert();
    m_horzChanged = m_vertChanged = false;
}

wxString CDoubleYardGridWnd::GetCornerText() const
{
    return _("Size");
}

wxColour CDoubleYardGridWnd::GetColumnNameColour(int column) const
{
    return wxColour(static_cast<unsigned long>(GetColumn(column)->GetColor()));
}

bool CDoubleYardGridWnd::IsLocked(int row) const
{
    // With no base, GetBaseIndex is negative, and the row >= 0 test keeps a negative row from
    // counting as locked.
    return row >= 0 && row == GetBaseIndex();
}

void CDoubleYardGridWnd::SetChanged(int column)
{
    if (column == 0)
        m_horzChanged = true;
    else if (column == 1)
        m_vertChanged = true;
}

void CDoubleYardGridWnd::ClearColumn(int column)
{
    // Writes 0 into every row, the base row included, and then flags the column even when it
    // already held only zeros.
    for (int r = 0; r < GetRowCount(); ++r)
        SetAsFloat(r, column, 0);
    SetChanged(column);
    Draw(nullptr);
}

void CDoubleYardGridWnd::ClearHorz()
{
    ClearColumn(0);
}

void CDoubleYardGridWnd::ClearVert()
{
    ClearColumn(1);
}

void CDoubleYardGridWnd::Commit(int row, int column, const wxString& text)
{
    if (IsLocked(row))
        return;
    // The column is flagged only when the line's Type call returns true for the parsed value.
    if (LineOf(row, column).Type(row, CUnit::StringToFloat(text)))
        SetChanged(column);
}

void CDoubleYardGridWnd::DeleteCell(int row, int column)
{
    // The flag is raised only when the cell held a non-zero value; the cell is then emptied with
    // an empty string.
    if (GetAsFloat(row, column) != 0)
        SetChanged(column);
    SetAsString(row, column, wxString());
}

void CDoubleYardGridWnd::OnRowHeaderDClick(int row)
{
    // Without a base size there is no line to build from, so the double click does nothing.
    if (GetBaseIndex() < 0)
        return;
    for (int c = 0; c < GetColumnCount(); ++c)
    {
        CYardStep line = LineOf(row, c);
        // Each column's line is refilled by FillLinear from the value GetPerSize gives for the
        // clicked row, and both flags are then set whether or not any value changed.
        line.FillLinear(line.GetPerSize(row));
    }
    m_horzChanged = m_vertChanged = true;
    Draw(nullptr);
}

void CDoubleYardGridWnd::OnResized(int width)
{
    // Guards the division below against a table with no columns.
    if (GetColumnCount() < 1)
        return;
    // Each column gets an equal share of what is left after the row header and 2 pixels; for
    // example, width 172 gives (172 - 50 - 2) / 2 = 60.
    for (int c = 0; c < GetColumnCount(); ++c)
        GetColumn(c)->SetWidth((width - RowHeaderWidth - 2) / GetColumnCount());
}
