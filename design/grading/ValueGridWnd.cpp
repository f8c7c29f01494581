/*
 * Applies the value table's edits and structure changes. A typed number becomes either a step
 * written through the row's step line or the cell's own fixed text. Every add, insert or removal
 * of a column or row refits the scrollbars, redraws the window and raises the modified flag. Work
 * on the window waits for the native window to exist; before that only the flag changes.
 */
#include "design/grading/ValueGridWnd.h"

#include <algorithm>

#include <wx/intl.h>

#include "garvel/foundation/NumberText.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Row.h"

wxIMPLEMENT_ABSTRACT_CLASS(CValueGridWnd, CYardGridWnd);

namespace {
constexpr int RowHeaderWidth = 80;
constexpr int ColumnHeaderHeight = 25;
} // namespace

CValueGridWnd::CValueGridWnd() : CYardGridWnd(true, RowHeaderWidth, ColumnHeaderHeight) {}

void CValueGridWnd::SetAbsolute(bool absolute)
{
    m_absolute = absolute;
    // A full redraw, since every shown cell switches between steps and own values.
    Draw(nullptr);
}

wxString CValueGridWnd::GetCornerText() const
{
    return _("UNIT:") + CUnit::GetUnitName(GetUnit());
}

void CValueGridWnd::Commit(int row, int column, const wxString& text)
{
    // With a base size the cell takes a step: line.Type turns the typed step into the stored
    // value.
    CYardStep line = LineOf(row, column);
    // Without a base size a number is the size's own value, as in absolute
    // display.
    if (line.GetBase() < 0)
        SetAsString(row, column,
                    text.empty() ? wxString() : CNumberText::Fixed(double(CUnit::StringToFloat(text)), 6));
    else
        line.Type(column, CUnit::StringToFloat(text));
    m_modified = true;
}

void CValueGridWnd::DeleteCell(int row, int column)
{
    SetAsString(row, column, wxString());
    m_modified = true;
}

void CValueGridWnd::UpdateRowHeaderWidth()
{
    // Text widths need the native window, so the width stays as it is until then.
    if (!GetHandle())
        return;
    int width = RowHeaderWidth;
    for (int r = 0; r < GetRowCount(); ++r)
        width = std::max(width, GetTextExtent(GetRow(r)->GetName()).x);
    // For example, a widest name of 95 pixels gives 99, and names all narrower than 80 give 84.
    m_rowHeaderWidth = width + 4;
    AdjustScrollbars();
}

void CValueGridWnd::ColumnAdded(CColumn* column)
{
    // A column the grid refused leaves the window and the modified flag as they were.
    if (!column)
        return;
    if (GetHandle())
    {
        AdjustScrollbars();
        // true scrolls sideways, to the new column; RowAdded passes false to scroll down to the
        // new row.
        ScrollToEnd(true);
        Draw(nullptr);
    }
    m_modified = true;
}

void CValueGridWnd::RowAdded(CRow* row)
{
    if (row && GetHandle())
    {
        UpdateRowHeaderWidth();
        ScrollToEnd(false);
        Draw(nullptr);
    }
    // Unlike ColumnAdded, the flag is set here even when no row was made.
    m_modified = true;
}

CColumn* CValueGridWnd::AddColumn(const wxString& name, int width)
{
    CColumn* column = CGrid::AddColumn(name, width);
    ColumnAdded(column);
    return column;
}

CColumn* CValueGridWnd::InsertColumn(int index, const wxString& name, int width)
{
    CColumn* column = CGrid::InsertColumn(index, name, width);
    ColumnAdded(column);
    return column;
}

bool CValueGridWnd::RemoveColumn(const wxString& name)
{
    // A name the grid does not hold changes nothing, including the modified flag.
    if (!CGrid::RemoveColumn(name))
        return false;
    if (GetHandle())
    {
        AdjustScrollbars();
        Draw(nullptr);
    }
    m_modified = true;
    return true;
}

CRow* CValueGridWnd::AddRow(const wxString& name, int height)
{
    CRow* row = CGrid::AddRow(name, height);
    RowAdded(row);
    return row;
}

CRow* CValueGridWnd::InsertRow(int index, const wxString& name, int height)
{
    CRow* row = CGrid::InsertRow(index, name, height);
    RowAdded(row);
    return row;
}

bool CValueGridWnd::RemoveRow(const wxString& name)
{
    if (!CGrid::RemoveRow(name))
        return false;
    if (GetHandle())
    {
        UpdateRowHeaderWidth();
        Draw(nullptr);
    }
    m_modified = true;
    return true;
}
