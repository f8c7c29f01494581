/*
 * Implements a scrolled spreadsheet window in which painting, hit testing and scrolling all place
 * columns and rows through Start, Size and IndexAt: header extent, minus scroll position times
 * scroll unit, plus the sizes of earlier lines. Clicks go through HitTest, which commits any open
 * edit, sets the current row and column (either may be -1 for a header selection), scrolls them
 * into view and takes the focus. Keys go through OnKeyDown, which moves the current cell with
 * MoveCurrent or opens the CMyTextCtrl editor. The editor is created on the first BeginEdit and
 * afterwards only hidden and shown; EndEdit reads its text, hides it and passes the text to Commit
 * or CommitHeader. Scroll state lives in m_scroll and m_range: SetBar sets both when
 * AdjustScrollbars runs on resize, and SetScrollPosition keeps the position within the range.
 */
#include "design/grading/YardGridWnd.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "garvel/garment/Column.h"
#include "garvel/garment/Row.h"
#include "shell/AppFont.h"

namespace {
// Fill of the base size's cells and of its column or row header.
const wxColour LightCyan(153, 255, 255);
// Fill of the current cell; it wins over the base fill.
const wxColour CurrentBlue(51, 153, 255);

// Scrolled by a line and by a page (pixels): horizontally, vertically.
constexpr int LineStep[2] = {50, 20};
// Both tables are indexed like m_scroll (0 horizontal, 1 vertical), which is how GetScrollStep
// reads them.
constexpr int PageStep[2] = {250, 100};
} // namespace

// Registered as abstract because GetCornerText, Commit and DeleteCell are pure virtual.
wxIMPLEMENT_ABSTRACT_CLASS(CYardGridWnd, wxWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(CYardGridWnd, wxWindow)
    EVT_ERASE_BACKGROUND(CYardGridWnd::OnEraseBackground)
    EVT_PAINT(CYardGridWnd::OnPaint)
    EVT_LEFT_DOWN(CYardGridWnd::OnLeftDown)
    EVT_LEFT_DCLICK(CYardGridWnd::OnLeftDClick)
    EVT_MOUSEWHEEL(CYardGridWnd::OnMouseWheel)
    EVT_KEY_DOWN(CYardGridWnd::OnKeyDown)
    EVT_SIZE(CYardGridWnd::OnSize)
    EVT_SCROLLWIN(CYardGridWnd::OnScrollWin)
wxEND_EVENT_TABLE()
// clang-format on

CYardGridWnd::CMyTextCtrl::CMyTextCtrl(CYardGridWnd* grid)
    : wxTextCtrl(grid, EditorId, wxString(), wxPoint(0, 0), wxSize(10, 10),
                 wxTE_PROCESS_ENTER | wxNO_BORDER | wxWANTS_CHARS),
      m_grid(grid)
{
    // Same font as the grid (CreateWindow sets it too), so edited text matches the cell text.
    SetFont(CAppFont::Make());
    // Up and Down, Enter and loss of focus each end the edit; every handler first checks m_grid,
    // which Detach clears while the grid is being destroyed.
    Bind(wxEVT_KEY_DOWN, &CMyTextCtrl::OnKeyDown, this);
    Bind(wxEVT_TEXT_ENTER, &CMyTextCtrl::OnTextEnter, this);
    Bind(wxEVT_KILL_FOCUS, &CMyTextCtrl::OnKillFocus, this);
}

void CYardGridWnd::CMyTextCtrl::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Every other key is skipped so the text control handles it itself.
    if (!m_grid || (key != WXK_UP && key != WXK_DOWN))
    {
        event.Skip();
        return;
    }
    // The commit must come first: it writes into the current cell, which the grid's OnKeyDown then
    // moves by the same key code.
    m_grid->EndEdit();
    m_grid->OnKeyDown(event);
}

void CYardGridWnd::CMyTextCtrl::OnTextEnter(wxCommandEvent&)
{
    if (!m_grid)
        return;
    m_grid->EndEdit();
    // Enter is replayed as a synthetic Right key, so the grid moves exactly as for the arrow,
    // wrapping to the next row at the last cell.
    wxKeyEvent right(wxEVT_KEY_DOWN);
    right.m_keyCode = WXK_RIGHT;
    right.SetEventObject(m_grid);
    m_grid->OnKeyDown(right);
}

void CYardGridWnd::CMyTextCtrl::OnKillFocus(wxFocusEvent& event)
{
    // Going through EndEditOnFocusLoss lets Commit see IsEndingOnFocusLoss; Skip keeps the default
    // focus handling.
    if (m_grid)
        m_grid->EndEditOnFocusLoss();
    event.Skip();
}

// Only stores the layout; the native window comes later from CreateWindow.
CYardGridWnd::CYardGridWnd(bool acrossRow, int rowHeaderWidth, int columnHeaderHeight)
    : m_acrossRow(acrossRow), m_rowHeaderWidth(rowHeaderWidth), m_columnHeaderHeight(columnHeaderHeight)
{
}

// Children are deleted by wxWindow's destructor, after this one; a detached editor's late focus or
// key events no longer call into the grid.
CYardGridWnd::~CYardGridWnd()
{
    // The table goes before the window and its children.
    if (m_editor)
        m_editor->Detach();
}

bool CYardGridWnd::CreateWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                long style, const wxString& name)
{
    // All painting is buffered, over the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Both scroll styles are forced so the bars exist; AdjustScrollbars shows them once something
    // overflows.
    if (!wxWindow::Create(parent, id, pos, size, style | wxHSCROLL | wxVSCROLL, name))
        return false;
    SetFont(CAppFont::Make());
    // Zero range keeps the bars hidden until the first AdjustScrollbars.
    SetScrollbar(wxHORIZONTAL, 0, 0, 0);
    SetScrollbar(wxVERTICAL, 0, 0, 0);
    return true;
}

CYardStep CYardGridWnd::LineOf(int row, int column) const
{
    // A value per size keeps its empty cells; a rule's offsets read an
    // empty cell as 0.
    CGrid& grid = const_cast<CYardGridWnd&>(*this);
    // CYardStep takes a non-const CGrid, hence the cast; the line is the row when sizes run across
    // a row, else the column, and the base index is passed only while ShowsSteps is true (-1
    // otherwise).
    return CYardStep(grid, m_acrossRow, m_acrossRow ? row : column, ShowsSteps() ? GetBaseIndex() : -1,
                     m_acrossRow);
}

bool CYardGridWnd::HasCurrentCell() const
{
    // A row of -1 with a column set is a column header selection; a column from GetCellColumnCount
    // on is a header-only column. Neither counts as a cell.
    return m_currentRow >= 0 && m_currentRow < GetRowCount() && m_currentColumn >= 0 &&
           m_currentColumn < GetCellColumnCount();
}

wxString CYardGridWnd::GetCellText(int row, int column) const
{
    return LineOf(row, column).GetText(PositionOf(row, column));
}

int CYardGridWnd::Count(bool horizontal) const
{
    return horizontal ? GetColumnCount() : GetRowCount();
}

int CYardGridWnd::Size(bool horizontal, int i) const
{
    return horizontal ? GetColumn(i)->GetWidth() : GetRow(i)->GetHeight();
}

// Example: row header width 60, scrolled 2 units of 1 pixel, widths 40 and 50: Start(true, 2) = 60
// - 2 + 40 + 50 = 148.
int CYardGridWnd::Start(bool horizontal, int i) const
{
    const int d = horizontal ? 0 : 1;
    int start = (horizontal ? m_rowHeaderWidth : m_columnHeaderHeight) - m_scroll[d] * m_scrollUnit[d];
    for (int k = 0; k < i; ++k)
        start += Size(horizontal, k);
    return start;
}

int CYardGridWnd::IndexAt(bool horizontal, int position) const
{
    for (int i = 0, start = Start(horizontal, 0); i < Count(horizontal); start += Size(horizontal, i++))
        if (position >= start && position < start + Size(horizontal, i) + 1)
            return i;
    return -1;
}

int CYardGridWnd::FirstShown(bool horizontal, int& start) const
{
    const int header = horizontal ? m_rowHeaderWidth : m_columnHeaderHeight;
    int i = 0;
    for (start = Start(horizontal, 0); i < Count(horizontal) && start + Size(horizontal, i) <= header; ++i)
        start += Size(horizontal, i);
    return i;
}

wxRect CYardGridWnd::GetCellRect(int row, int column) const
{
    // Checks GetColumnCount, not GetCellColumnCount, so header-only columns still get a rectangle.
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return wxRect();
    return wxRect(Start(true, column), Start(false, row), Size(true, column) + 1, Size(false, row) + 1);
}

wxRect CYardGridWnd::GetColumnHeaderRect(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return wxRect();
    return wxRect(Start(true, column), 0, Size(true, column) + 1, m_columnHeaderHeight + 1);
}

wxRect CYardGridWnd::GetRowHeaderRect(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return wxRect();
    return wxRect(0, Start(false, row), m_rowHeaderWidth + 1, Size(false, row) + 1);
}

// ---------------------------------------------------------------- drawing

void CYardGridWnd::Draw(wxDC* dc)
{
    // Before CreateWindow there is nothing to draw on.
    if (!GetHandle())
        return;
    if (!dc)
    {
        // Refresh without erasing, then Update paints at once through OnPaint, which calls Draw
        // again with a device context.
        Refresh(false);
        Update();
        return;
    }
    const wxSize client = GetClientSize();
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(wxBrush(m_background));
    dc->SetFont(GetFont());
    // The background shows wherever the columns and rows end before the client's far edges;
    // DrawCells paints over the rest.
    dc->DrawRectangle(0, 0, client.x, client.y);
    DrawCells(*dc);
}

void CYardGridWnd::Draw3DFrame(wxDC* dc, const wxRect& rect, const wxColour& light, const wxColour& dark)
{
    // One-pixel lines that leave out their last pixel, as the system draws
    // lines: filled rectangles give exactly those pixels.
    const int x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // Light along the top and left, dark along the right and bottom. The last pixel column and row
    // are left alone: in items one pixel larger than their line, they are the neighbour's first
    // pixels.
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(*wxTheBrushList->FindOrCreateBrush(light));
    // (x, y) to (x + w - 2, y) and to (x, y + h - 2).
    dc->DrawRectangle(x, y, w - 2, 1);
    dc->DrawRectangle(x, y, 1, h - 2);
    dc->SetBrush(*wxTheBrushList->FindOrCreateBrush(dark));
    // (x + w - 2, y + h - 2) to (x + w - 2, y) and to (x, y + h - 2).
    dc->DrawRectangle(x + w - 2, y + 1, 1, h - 2);
    dc->DrawRectangle(x + 1, y + h - 2, w - 2, 1);
}

void CYardGridWnd::DrawItem(wxDC& dc, const wxRect& rect, const wxColour& fill, const wxString& text,
                            const wxColour& ink, bool centred, bool sunken) const
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Fill, then text, then the frame, so text never covers the edge.
    dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(fill));
    dc.DrawRectangle(rect);
    if (!text.empty())
    {
        // Names are measured; numbers all have the font's height.
        wxCoord width = 0, height = m_textHeight;
        if (centred)
            dc.GetTextExtent(text, &width, &height);
        dc.SetTextForeground(ink);
        dc.DrawText(text, centred ? rect.x + (rect.width - width) / 2 : rect.x + 1,
                    rect.y + (rect.height - height) / 2);
    }
    if (sunken)
        Draw3DFrame(&dc, rect, m_dark, m_light);
    else
        Draw3DFrame(&dc, rect, m_light, m_dark);
}

void CYardGridWnd::DrawColumnHeader(wxDC& dc, int column, const wxRect& rect)
{
    // The base is a column only while sizes run across a row; DrawRowHeader covers the other case.
    const bool isBase = m_acrossRow && column == GetBaseIndex();
    DrawItem(dc, rect, isBase ? LightCyan : m_face, GetColumn(column)->GetName(), GetColumnNameColour(column), true);
}

void CYardGridWnd::DrawRowHeader(wxDC& dc, int row, const wxRect& rect)
{
    const bool isBase = !m_acrossRow && row == GetBaseIndex();
    DrawItem(dc, rect, isBase ? LightCyan : m_face, GetRow(row)->GetName(), *wxBLACK, true);
}

void CYardGridWnd::DrawCells(wxDC& dc)
{
    const wxSize client = GetClientSize();
    const int W = m_rowHeaderWidth;
    const int H = m_columnHeaderHeight;
    const int base = GetBaseIndex();
    // System colours are read on every paint, so a theme change shows at the next paint.
    m_face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    m_dark = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    dc.GetTextExtent(wxS("0"), nullptr, &m_textHeight);

    // The corner goes first; the header clips below keep scrolled headers off it.
    DrawItem(dc, wxRect(0, 0, W + 1, H + 1), m_face, GetCornerText(), *wxBLACK, true);

    // The columns and rows at least partly between the headers and the
    // client's far edges.
    int firstX = 0, firstY = 0;
    const int firstColumn = FirstShown(true, firstX);
    const int firstRow = FirstShown(false, firstY);
    {
        // The clip starts at W, so a column header scrolled partly past the row headers is cut at
        // their edge.
        wxDCClipper clip(dc, wxRect(W, 0, client.x, H + 1));
        // Drawing stops at the first column whose edge reaches the client's right edge.
        for (int k = firstColumn, x = firstX; k < GetColumnCount() && x < client.x; x += Size(true, k++))
            DrawColumnHeader(dc, k, wxRect(x, 0, Size(true, k) + 1, H + 1));
    }
    {
        wxDCClipper clip(dc, wxRect(0, H, W + 1, client.y));
        for (int r = firstRow, y = firstY; r < GetRowCount() && y < client.y; y += Size(false, r++))
            DrawRowHeader(dc, r, wxRect(0, y, W + 1, Size(false, r) + 1));
    }
    wxDCClipper clip(dc, wxRect(W, H, client.x, client.y));
    // Columns from GetCellColumnCount on get a header but no cells; the background shows below
    // them.
    const int columns = GetCellColumnCount();
    for (int r = firstRow, y = firstY; r < GetRowCount() && y < client.y; y += Size(false, r++))
    {
        for (int k = firstColumn, x = firstX; k < columns && x < client.x; x += Size(true, k++))
        {
            // With a column header selected (row -1), no cell is blue.
            wxColour fill = *wxWHITE;
            if (r == m_currentRow && k == m_currentColumn)
                fill = CurrentBlue;
            else if ((m_acrossRow ? k : r) == base)
                fill = LightCyan;
            DrawItem(dc, wxRect(x, y, Size(true, k) + 1, Size(false, r) + 1), fill, GetCellText(r, k), *wxBLACK,
                     false);
        }
    }
}

// Left empty: OnPaint fills the whole client area, so erasing first would only flicker.
void CYardGridWnd::OnEraseBackground(wxEraseEvent&)
{
}

void CYardGridWnd::OnPaint(wxPaintEvent&)
{
    // Buffers the paint where the platform does not double-buffer already.
    wxAutoBufferedPaintDC dc(this);
    Draw(&dc);
}

// ---------------------------------------------------------------- mouse

int CYardGridWnd::HitTest(int x, int y, wxRect* cell, bool redraw)
{
    if (!GetHandle())
        return HitNothing;
    // Commits into the previous current cell before it changes.
    EndEdit();
    // Both are reset so that a header hit leaves the other index at -1, which is what
    // HasCurrentCell tells apart.
    m_currentRow = m_currentColumn = -1;
    const wxSize client = GetClientSize();
    const int W = m_rowHeaderWidth;
    const int H = m_columnHeaderHeight;
    int result = HitNothing;
    wxRect hit;
    // A point at x = W and y = H falls into the row header zone; the corner (x < W, y < H) matches
    // no zone.
    if (wxRect(0, H, W + 1, client.y).Contains(x, y))
    {
        const int r = IndexAt(false, y);
        if (r >= 0)
        {
            ScrollToShow(false, r);
            m_currentRow = r;
            hit = GetRowHeaderRect(r);
            result = HitRowHeader;
        }
    }
    else if (wxRect(W, 0, client.x, H + 1).Contains(x, y))
    {
        const int k = IndexAt(true, x);
        if (k >= 0)
        {
            ScrollToShow(true, k);
            m_currentColumn = k;
            hit = GetColumnHeaderRect(k);
            result = HitColumnHeader;
        }
    }
    else if (wxRect(W, H, client.x, client.y).Contains(x, y))
    {
        const int r = IndexAt(false, y);
        // The column is looked up only when a row was found.
        const int k = r >= 0 ? IndexAt(true, x) : -1;
        if (k >= 0)
        {
            ScrollToShow(true, k);
            ScrollToShow(false, r);
            m_currentRow = r;
            m_currentColumn = k;
            hit = GetCellRect(r, k);
            // A locked row still becomes current, but HitNothing keeps a double click from editing
            // it.
            result = IsLocked(r) ? HitNothing : HitCell;
        }
    }
    if (cell)
        *cell = hit;
    if (redraw)
        Draw(nullptr);
    // The focus lets the arrow and typing keys reach OnKeyDown.
    SetFocus();
    return result;
}

void CYardGridWnd::OnLeftDown(wxMouseEvent& event)
{
    HitTest(event.GetX(), event.GetY(), nullptr, true);
}

void CYardGridWnd::OnLeftDClick(wxMouseEvent& event)
{
    // A double click on a column header only selects; a row header calls OnRowHeaderDClick unless
    // its row is locked.
    const int hit = HitTest(event.GetX(), event.GetY(), nullptr, true);
    if (hit == HitCell)
        BeginEdit();
    else if (hit == HitRowHeader && !IsLocked(m_currentRow))
        OnRowHeaderDClick(m_currentRow);
}

bool CYardGridWnd::IsPointerNearBottom() const
{
    // The pointer itself: over a bar the event's position is the bar's.
    const wxPoint pointer = ScreenToClient(wxGetMousePosition());
    const wxSize client = GetClientSize();
    // Example: client 400 by 300, pointer at (390, 200): dy 99 and dx 9, so the right edge is
    // nearer and the vertical bar turns.
    const int dy = std::abs(client.y - 1 - pointer.y);
    const int dx = std::abs(client.x - 1 - pointer.x);
    return dy <= dx;
}

int CYardGridWnd::GetWheelOrientation() const
{
    // With both bars, the one nearer the pointer turns; with none, the wheel does nothing.
    if (m_hBarShown && m_vBarShown)
        return IsPointerNearBottom() ? wxHORIZONTAL : wxVERTICAL;
    if (m_hBarShown)
        return wxHORIZONTAL;
    return m_vBarShown ? wxVERTICAL : 0;
}

void CYardGridWnd::OnMouseWheel(wxMouseEvent& event)
{
    // Turned towards the user, or tilted right (which the toolkit also
    // makes of a turn over the horizontal bar), is down or right.
    int rotation = event.GetWheelRotation();
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
        rotation = -rotation;
    if (rotation == 0)
        return;
    const int orientation = GetWheelOrientation();
    if (orientation == 0)
        return;
    // Every event scrolls one line, whatever the size of the rotation.
    OnScroll(orientation == wxHORIZONTAL, rotation < 0 ? ScrollLineDown : ScrollLineUp, 0);
}

// ---------------------------------------------------------------- editing

wxString CYardGridWnd::GetEditText(int row, int column) const
{
    return LineOf(row, column).GetEditText(PositionOf(row, column));
}

void CYardGridWnd::BeginEdit()
{
    if (!GetHandle())
        return;
    // Created only once and then reused; EndEdit hides it.
    if (!m_editor)
        m_editor = new CMyTextCtrl(this);
    wxRect rect;
    wxString text;
    // A current cell wins over any header edit a derived grid offers; with neither, the editor
    // stays hidden.
    if (HasCurrentCell())
    {
        rect = GetCellRect(m_currentRow, m_currentColumn);
        text = GetEditText(m_currentRow, m_currentColumn);
    }
    else if (!GetHeaderEdit(rect, text))
        return;
    // ChangeValue sends no text event.
    m_editor->ChangeValue(text);
    // The deflated rectangle keeps the cell's frame visible around the editor.
    m_editor->SetSize(rect.Deflate(2));
    m_editor->Show();
    m_editor->SetFocus();
    // All selected, so whatever TypeIntoEditor replays replaces the old text.
    m_editor->SelectAll();
}

void CYardGridWnd::EndEdit()
{
    // m_ending blocks re-entry: moving the focus and hiding the editor can raise its kill-focus
    // event, which calls back into EndEdit.
    if (!m_editor || !m_editor->IsShown() || m_ending)
        return;
    m_ending = true;
    // Read before the editor is cleared.
    const wxString text = m_editor->GetValue();
    // Keys go on to the grid when the edit ends in the editor; a focus
    // that went elsewhere stays there.
    if (FindFocus() == m_editor)
        SetFocus();
    m_editor->ChangeValue(wxString());
    m_editor->Hide();
    // Cleared before Commit runs, so whatever Commit causes can start a new edit.
    m_ending = false;
    if (!HasCurrentCell())
    {
        CommitHeader(text);
        return;
    }
    // Header commits return above without a redraw; a cell commit redraws here.
    Commit(m_currentRow, m_currentColumn, text);
    Draw(nullptr);
}

void CYardGridWnd::EndEditOnFocusLoss()
{
    // True only during this one EndEdit call.
    m_focusLost = true;
    EndEdit();
    m_focusLost = false;
}

// ---------------------------------------------------------------- keys

bool CYardGridWnd::StartsEdit(const wxKeyEvent& event)
{
    // Backspace starts an edit that clears the selected text.
    if (event.GetKeyCode() == WXK_BACK)
        return true;
    // Shortcuts type nothing.
    if (event.ControlDown() || event.AltDown() || event.MetaDown())
        return false;
    const wxChar typed = event.GetUnicodeKey();
    // Characters below '0', such as space, '-' and '.', start no edit; letters and digits do.
    return typed != WXK_NONE && typed >= '0';
}

void CYardGridWnd::TypeIntoEditor(const wxKeyEvent& event)
{
    // Backspace as the editor would take it (the toolkit's replay inserts
    // it as a character).
    if (event.GetKeyCode() != WXK_BACK)
    {
        // The key is replayed into the editor, replacing the selection BeginEdit made.
        m_editor->EmulateKeyPress(event);
        return;
    }
    long from = 0, to = 0;
    m_editor->GetSelection(&from, &to);
    // After SelectAll, "12" gives from 0 and to 2, so the whole text is removed.
    if (from != to)
        m_editor->Remove(from, to);
    else if (from > 0)
        m_editor->Remove(from - 1, from);
}

void CYardGridWnd::OnKeyDown(wxKeyEvent& event)
{
    // The keypad's keys act as the others.
    static const int keypad[][2] = {{WXK_NUMPAD_LEFT, WXK_LEFT},     {WXK_NUMPAD_UP, WXK_UP},
                                    {WXK_NUMPAD_RIGHT, WXK_RIGHT},   {WXK_NUMPAD_DOWN, WXK_DOWN},
                                    {WXK_NUMPAD_DELETE, WXK_DELETE}, {WXK_NUMPAD_ENTER, WXK_RETURN}};
    int key = event.GetKeyCode();
    // Keypad codes are mapped to their plain counterparts before any test.
    for (const auto& pair : keypad)
        if (key == pair[0])
            key = pair[1];
    const bool arrow = key == WXK_LEFT || key == WXK_UP || key == WXK_RIGHT || key == WXK_DOWN;
    if (HasCurrentCell())
    {
        // Enter becomes Right so that the move below handles it.
        if (key == WXK_DELETE)
        {
            if (!IsLocked(m_currentRow))
            {
                DeleteCell(m_currentRow, m_currentColumn);
                Draw(nullptr);
            }
        }
        else if (key == WXK_RETURN)
            key = WXK_RIGHT;
        else if (!arrow && StartsEdit(event))
        {
            if (!IsLocked(m_currentRow))
            {
                BeginEdit();
                // BeginEdit can return without showing the editor, so the key is replayed only
                // into a shown one.
                if (IsEditing())
                    TypeIntoEditor(event);
            }
        }
    }
    else if (!arrow)
        OnHeaderKey(key, event);
    if (key == WXK_LEFT || key == WXK_UP || key == WXK_RIGHT || key == WXK_DOWN)
    {
        // The key is never skipped: the grid consumes it.
        MoveCurrent(key);
        EnsureVisible();
        Draw(nullptr);
    }
}

void CYardGridWnd::MoveCurrent(int key)
{
    const int lastRow = GetRowCount() - 1;
    // The last column with cells; a column header goes on over the others.
    const int lastCell = GetCellColumnCount() - 1;
    switch (key)
    {
    case WXK_LEFT:
        // Example: row 2 at column 0 goes to row 1 at lastCell. At row 0, a column header (row -1)
        // or a row header (column -1), it stops at column 0.
        if (--m_currentColumn < 0)
        {
            if (m_currentRow > 0)
            {
                --m_currentRow;
                m_currentColumn = lastCell;
            }
            else
                m_currentColumn = 0;
        }
        break;
    case WXK_UP:
        // A table without rows keeps none current.
        m_currentRow = lastRow < 0 ? -1 : std::max(m_currentRow - 1, 0);
        break;
    case WXK_RIGHT:
        if (m_currentRow < 0)
            m_currentColumn = std::min(m_currentColumn + 1, GetColumnCount() - 1);
        else if (++m_currentColumn > lastCell)
        {
            if (m_currentRow < lastRow)
            {
                ++m_currentRow;
                m_currentColumn = 0;
            }
            else
                m_currentColumn = lastCell;
        }
        break;
    case WXK_DOWN:
        // From a header (row -1) this selects row 0; with no rows it stays -1.
        m_currentRow = std::min(m_currentRow + 1, lastRow);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- scrolling

int CYardGridWnd::GetContentExtent(bool horizontal) const
{
    int sum = 0;
    for (int i = 0; i < Count(horizontal); ++i)
        sum += Size(horizontal, i);
    if (!GetHandle())
        return sum;
    const wxSize client = GetClientSize();
    // Example: widths summing to 500, row header 60, client 400 wide: 160 pixels of overflow.
    return horizontal ? sum + m_rowHeaderWidth - client.x : sum + m_columnHeaderHeight - client.y;
}

void CYardGridWnd::SetBar(bool horizontal, int position, int thumb, int count)
{
    const int i = horizontal ? 0 : 1;
    const int orient = horizontal ? wxHORIZONTAL : wxVERTICAL;
    // The range is count - thumb, so a count no larger than the thumb hides the bar.
    m_range[i] = std::max(count - thumb, 0);
    (horizontal ? m_hBarShown : m_vBarShown) = m_range[i] > 0;
    m_scroll[i] = std::max(0, std::min(position, m_range[i]));
    if (m_range[i] > 0)
        SetScrollbar(orient, m_scroll[i], thumb, count);
    else
        SetScrollbar(orient, 0, 0, 0);
}

void CYardGridWnd::AdjustScrollbars()
{
    if (!GetHandle())
        return;
    const wxSize client = GetClientSize();
    for (bool horizontal : {true, false})
    {
        // The thumb is the visible part, so the bar's positions run over
        // the overflow.
        const int overflow = GetContentExtent(horizontal);
        // At least 1, so the thumb is never zero.
        const int page = std::max(horizontal ? client.x : client.y, 1);
        if (overflow > 0)
            SetBar(horizontal, m_scroll[horizontal ? 0 : 1], page, overflow + page);
        else
            SetBar(horizontal, 0, 0, 0);
    }
}

void CYardGridWnd::SetScrollPosition(bool horizontal, int position)
{
    const int i = horizontal ? 0 : 1;
    // A hidden bar has range 0, so the position goes back to 0.
    const int range = (horizontal ? m_hBarShown : m_vBarShown) ? m_range[i] : 0;
    m_scroll[i] = std::max(0, std::min(position, range));
    if (range > 0)
        SetScrollPos(horizontal ? wxHORIZONTAL : wxVERTICAL, m_scroll[i]);
}

void CYardGridWnd::ScrollToEnd(bool horizontal)
{
    SetScrollPosition(horizontal, m_range[horizontal ? 0 : 1]);
}

int CYardGridWnd::GetScrollStep(bool horizontal, bool page) const
{
    const int i = horizontal ? 0 : 1;
    return page ? PageStep[i] : LineStep[i];
}

void CYardGridWnd::OnScroll(bool horizontal, int request, int position)
{
    if (!GetHandle())
        return;
    // The editor stays where BeginEdit put it, so the edit is committed before the cells move
    // under it.
    EndEdit();
    const int i = horizontal ? 0 : 1;
    const int range = (horizontal ? m_hBarShown : m_vBarShown) ? m_range[i] : 0;
    int next = m_scroll[i];
    switch (request)
    {
    case ScrollLineUp:
        next -= GetScrollStep(horizontal, false);
        break;
    case ScrollLineDown:
        next += GetScrollStep(horizontal, false);
        break;
    case ScrollPageUp:
        next -= GetScrollStep(horizontal, true);
        break;
    case ScrollPageDown:
        next += GetScrollStep(horizontal, true);
        break;
    case ScrollThumbTrack:
        next = position;
        break;
    case ScrollTop:
        next = 0;
        break;
    case ScrollBottom:
        // The end of the range; 0 while the bar is hidden.
        next = range;
        break;
    default:
        break;
    }
    SetScrollPosition(horizontal, next);
    Draw(nullptr);
}

void CYardGridWnd::OnScrollWin(wxScrollWinEvent& event)
{
    const wxEventType type = event.GetEventType();
    // A thumb release stays ScrollThumbPosition, which OnScroll leaves unchanged; the thumb-track
    // events have already moved the position.
    int request = ScrollThumbPosition;
    if (type == wxEVT_SCROLLWIN_TOP)
        request = ScrollTop;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        request = ScrollBottom;
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        request = ScrollLineUp;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        request = ScrollLineDown;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        request = ScrollPageUp;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        request = ScrollPageDown;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK)
        request = ScrollThumbTrack;
    OnScroll(event.GetOrientation() == wxHORIZONTAL, request, event.GetPosition());
}

void CYardGridWnd::ScrollIntoView(bool horizontal, int start, int extent)
{
    const wxSize client = GetClientSize();
    const int header = horizontal ? m_rowHeaderWidth : m_columnHeaderHeight;
    const int edge = horizontal ? client.x : client.y;
    const int i = horizontal ? 0 : 1;
    const int unit = m_scrollUnit[i];
    // Whole units, enough to cover the pixels.
    auto units = [unit](int pixels) { return (pixels + unit - 1) / unit; };
    // The start is tested first, so a span larger than the visible area shows its start.
    if (start < header)
        SetScrollPosition(horizontal, m_scroll[i] - units(header - start));
    else if (start + extent > edge)
        SetScrollPosition(horizontal, m_scroll[i] + units(start + extent - edge));
}

void CYardGridWnd::ScrollToShow(bool horizontal, int i)
{
    if (i >= 0 && i < Count(horizontal))
        ScrollIntoView(horizontal, Start(horizontal, i), Size(horizontal, i) + 1);
    else
        ScrollIntoView(horizontal, Start(horizontal, 0), 0);
}

void CYardGridWnd::EnsureVisible()
{
    if (!GetHandle())
        return;
    // A row or column of -1 scrolls that way back to the start; a column header selection (row -1)
    // brings the grid back to the top.
    ScrollToShow(true, m_currentColumn);
    ScrollToShow(false, m_currentRow);
}

void CYardGridWnd::OnSize(wxSizeEvent& event)
{
    // The new width goes to OnResized first; AdjustScrollbars then refits the bars and clamps the
    // positions, and Skip keeps the default handling.
    OnResized(event.GetSize().x);
    AdjustScrollbars();
    Draw(nullptr);
    event.Skip();
}
