#pragma once

#include <wx/textctrl.h>
#include <wx/window.h>

#include "design/grading/YardStep.h"
#include "garvel/garment/Grid.h"

class wxDC;

// What the per-size grids have in common: a small spreadsheet that is
// itself the table it shows, so that callers copy tables in and out of it
// and hand it on as a CGrid. Headers run along the top and the left; every
// header and cell is one pixel wider and higher than its column or row, so
// neighbours share their border line. Sizes show their steps (YardStep.h)
// along a row (one column per size) or down a column (one row per size).
//
// Clicks select a cell, row or column; a double click on a cell, a digit or
// Backspace opens the in-place editor on it, which replaces the text with
// what is typed. Enter in the editor commits and moves right, Up and Down
// commit and move, and every click, scroll and loss of focus commits.
// Positions are pixels of the client area; scroll positions count scroll
// units, a pixel each unless a grid scrolls by whole columns and rows.
class CYardGridWnd : public wxWindow, public CGrid
{
    wxDECLARE_ABSTRACT_CLASS(CYardGridWnd);
    wxDECLARE_EVENT_TABLE();

public:
    // The in-place editor, a hidden child between edits.
    class CMyTextCtrl : public wxTextCtrl
    {
    public:
        explicit CMyTextCtrl(CYardGridWnd* grid);
        // The grid is going: the editor's events no longer reach it.
        void Detach() { m_grid = nullptr; }

    private:
        // Up and Down commit and move the grid's current cell.
        void OnKeyDown(wxKeyEvent& event);
        void OnTextEnter(wxCommandEvent& event);
        // Commits the edit (and says so to what it commits: see
        // IsEndingOnFocusLoss).
        void OnKillFocus(wxFocusEvent& event);

        CYardGridWnd* m_grid;
    };

    static constexpr int EditorId = 12345;
    // The requests of OnScroll.
    enum
    {
        ScrollLineUp,
        ScrollLineDown,
        ScrollPageUp,
        ScrollPageDown,
        ScrollThumbPosition,
        ScrollThumbTrack,
        ScrollTop,
        ScrollBottom
    };
    // What HitTest found.
    enum
    {
        HitNothing = 0,
        HitRowHeader = 1,
        HitColumnHeader = 2,
        HitCell = 4
    };

    ~CYardGridWnd() override;

    // Paints the whole window on the device context; without one, repaints
    // it at once.
    virtual void Draw(wxDC* dc);
    // The corner, the headers and the cells.
    void DrawCells(wxDC& dc);
    // A raised one-pixel edge inside the rectangle.
    static void Draw3DFrame(wxDC* dc, const wxRect& rect, const wxColour& light, const wxColour& dark);

    using wxWindow::HitTest;
    // Commits an open edit and selects what the point hits, scrolled fully
    // into view: a row (HitRowHeader), a column (HitColumnHeader) or a cell
    // (HitCell; HitNothing in a locked row, which still becomes current).
    // The corner and empty space select nothing. The rectangle, when asked
    // for, is that of the hit header or cell; the grid takes the focus.
    int HitTest(int x, int y, wxRect* cell, bool redraw);

    // Opens the editor on the current cell with the text it shows (the
    // base's own stored text), or on what else a grid lets edit.
    void BeginEdit();
    // Takes the editor's text into the current cell (or what else was
    // edited) and closes the editor.
    void EndEdit();
    // Delete, Enter and the keys that start an edit act on the current cell;
    // the arrows move it. Never passed on.
    void OnKeyDown(wxKeyEvent& event);
    // One scroll request; position is the thumb's for ScrollThumbTrack.
    void OnScroll(bool horizontal, int request, int position);
    // Scrolls the current row and column into view.
    void EnsureVisible();
    // Shows a bar where the cells overflow the client area, hides it where
    // they fit.
    virtual void AdjustScrollbars();
    // Pixels by which the cells overflow the client area (0 or less: they
    // fit); without a window, the sum of the widths (heights).
    int GetContentExtent(bool horizontal) const;

    int GetCurrentRow() const { return m_currentRow; }
    int GetCurrentColumn() const { return m_currentColumn; }
    CMyTextCtrl* GetEditor() const { return m_editor; }
    bool IsEditing() const { return m_editor && m_editor->IsShown(); }
    // In scroll units (ScrollUnit).
    int GetScrollPosition(bool horizontal) const { return m_scroll[horizontal ? 0 : 1]; }
    // Pixels a scroll position stands for.
    int GetScrollUnit(bool horizontal) const { return m_scrollUnit[horizontal ? 0 : 1]; }
    bool IsBarShown(bool horizontal) const { return horizontal ? m_hBarShown : m_vBarShown; }
    int GetRowHeaderWidth() const { return m_rowHeaderWidth; }
    int GetColumnHeaderHeight() const { return m_columnHeaderHeight; }
    // Where the cell or header lies now, border pixels included; empty
    // outside the table.
    wxRect GetCellRect(int row, int column) const;
    wxRect GetColumnHeaderRect(int column) const;
    wxRect GetRowHeaderRect(int row) const;
    // What the cell shows.
    wxString GetCellText(int row, int column) const;

protected:
    CYardGridWnd(bool acrossRow, int rowHeaderWidth, int columnHeaderHeight);
    // Creates the window (with both scroll bars, hidden) in the application
    // font.
    bool CreateWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                      const wxString& name);

    // The base size's position along the lines: the primary column (rows
    // across) or row; -1 for none.
    int GetBaseIndex() const { return CYardStep::BaseOf(*this, m_acrossRow); }
    // The step arithmetic of the line through the cell, as it is shown.
    CYardStep LineOf(int row, int column) const;
    int PositionOf(int row, int column) const { return m_acrossRow ? column : row; }
    bool HasCurrentCell() const;
    // Sets the position, kept within the bar's range; no redraw.
    void SetScrollPosition(bool horizontal, int position);
    // As far as the bar goes: the last column (row) in view.
    void ScrollToEnd(bool horizontal);
    // Sets the bar: positions from 0 to count - thumb, the thumb showing
    // thumb positions of count. The bar is shown only where there is
    // somewhere to scroll to; then it stands at position (kept in range).
    void SetBar(bool horizontal, int position, int thumb, int count);
    // Whether the pointer is at least as near the client's bottom edge as
    // its right edge.
    bool IsPointerNearBottom() const;
    // Inside EndEdit: whether the editor lost the focus, so that nothing
    // modal may run before the focus has settled.
    bool IsEndingOnFocusLoss() const { return m_focusLost; }
    // Replays the key that started an edit into the editor: it replaces the
    // selected text.
    void TypeIntoEditor(const wxKeyEvent& event);
    // A key that types a character from '0' up, or Backspace.
    static bool StartsEdit(const wxKeyEvent& event);
    // One header or cell: filled, its text centred or one pixel in from the
    // left (and centred down), then a raised (or sunken) edge. Only while
    // painting.
    void DrawItem(wxDC& dc, const wxRect& rect, const wxColour& fill, const wxString& text, const wxColour& ink,
                  bool centred, bool sunken = false) const;

    // What the grids do apart.
    virtual wxString GetCornerText() const = 0;
    // The columns that have cells: those after them are headers only.
    virtual int GetCellColumnCount() const { return GetColumnCount(); }
    // A scroll request's line or page, in scroll units.
    virtual int GetScrollStep(bool horizontal, bool page) const;
    // The bar the wheel turns (wxHORIZONTAL or wxVERTICAL); 0 for none.
    virtual int GetWheelOrientation() const;
    // The header of a column or a row, in its rectangle.
    virtual void DrawColumnHeader(wxDC& dc, int column, const wxRect& rect);
    virtual void DrawRowHeader(wxDC& dc, int row, const wxRect& rect);
    // The text the editor opens with on a cell.
    virtual wxString GetEditText(int row, int column) const;
    // Where the editor opens, and on what text, when no cell is current;
    // false for nowhere.
    virtual bool GetHeaderEdit(wxRect& /*rect*/, wxString& /*text*/) const { return false; }
    // Takes the editor's text when no cell was current.
    virtual void CommitHeader(const wxString& /*text*/) {}
    // A key while no cell is current, before the arrows move.
    virtual void OnHeaderKey(int /*key*/, const wxKeyEvent& /*event*/) {}
    // False while values are shown as they are.
    virtual bool ShowsSteps() const { return true; }
    // Keys and double clicks leave the row's cells alone.
    virtual bool IsLocked(int /*row*/) const { return false; }
    // Takes the editor's text into the cell.
    virtual void Commit(int row, int column, const wxString& text) = 0;
    // Empties the cell (Delete).
    virtual void DeleteCell(int row, int column) = 0;
    virtual void OnRowHeaderDClick(int /*row*/) {}
    // The window's new width, before the bars are fitted.
    virtual void OnResized(int /*width*/) {}
    virtual wxColour GetColumnNameColour(int /*column*/) const { return *wxBLACK; }

    bool m_acrossRow;
    int m_currentRow = -1;
    int m_currentColumn = -1;
    CMyTextCtrl* m_editor = nullptr;
    bool m_hBarShown = false;
    bool m_vBarShown = false;
    int m_rowHeaderWidth;
    int m_columnHeaderHeight;
    wxColour m_background{112, 112, 112};
    // Pixels per scroll position: horizontally, vertically.
    int m_scrollUnit[2] = {1, 1};
    // The system's colours of headers and edges and the font's height,
    // while painting.
    wxColour m_face, m_light, m_dark;
    wxCoord m_textHeight = 0;

private:
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScrollWin(wxScrollWinEvent& event);

    // Along the columns (horizontal) or the rows: their count, the width
    // or height of one, its left or top edge as scrolled, the one whose
    // header or cells hold the position (-1 for none), and the first at
    // least partly beyond the headers, with its edge.
    int Count(bool horizontal) const;
    int Size(bool horizontal, int i) const;
    int Start(bool horizontal, int i) const;
    int IndexAt(bool horizontal, int position) const;
    int FirstShown(bool horizontal, int& start) const;
    // Scrolls so that the span starting at start (border pixel included)
    // lies between the header and the client's far edge, start first, by
    // whole scroll units.
    void ScrollIntoView(bool horizontal, int start, int extent);
    // The column or row that way; for none, the first one's edge (which
    // takes a scrolled window back to the start).
    void ScrollToShow(bool horizontal, int i);
    void MoveCurrent(int key);
    // EndEdit after the editor lost the focus.
    void EndEditOnFocusLoss();

    // Where the bars stand and how far they reach (0 while hidden).
    int m_scroll[2] = {0, 0};
    int m_range[2] = {0, 0};
    // Inside EndEdit: the editor's loss of focus commits nothing more.
    bool m_ending = false;
    bool m_focusLost = false;
};
