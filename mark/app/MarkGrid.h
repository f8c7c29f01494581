#pragma once

#include <functional>
#include <vector>

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/window.h>

#include "garvel/garment/Grid.h"

class CMarkData;
class CMarkPanel;
class CPieceData;
class CPieceNumArray;
class wxDC;

// The piece grid of the marker panel: one column per piece of the current
// task (the header shows its outline), one row per size (the header shows
// the size with the task's set counts), and in each cell two counts, how
// many instances are still to be placed as cut (left half) and as the
// mirrored partner (right half). The corner shows the current marker.
//
// A click on a half takes one instance into hand for the canvas to drop; a
// rubber band over cells, or a double click on a row or column header,
// hands whole groups to quick automatic marking; the right button gives
// the pieces in hand back, or opens the edge-delta dialog of a column's
// piece and the piece-number dialog of a cell. The grid keeps no counts of
// its own: it reads and changes the task's pieces, targets and pieces in
// hand. The task is borrowed.
//
// Geometry in client pixels: a corner 61 high and at least 71 wide (wider
// where the marker's name or a row's header needs it, in the grid's font),
// then columns 60 wide and rows 20 high, neighbours sharing one pixel; the
// scroll bars step one column or one row.
class CMarkGrid : public wxWindow, public CGrid
{
    wxDECLARE_CLASS(CMarkGrid);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ColumnWidth = 60,
        RowHeight = 20,
        // The corner (its least width); the headers' strips overlap the
        // cells by one pixel.
        CornerWidth = 71,
        CornerHeight = 61,
        // A release farther than this from the press draws a band.
        DragDistance = 3,
    };

    CMarkGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxPanelNameStr);
    ~CMarkGrid() override;

    // Shows the task's pieces (null: none): the columns sorted by the area
    // of their preview, largest first, the rows by size. The view goes back
    // to the first column and row; selection and last pick stay.
    void SetMarkData(CMarkData* task);
    CMarkData* GetMarkData() const { return m_task; }
    // Paints the whole grid into dc; with null on a device context of its
    // own.
    void DrawGrid(wxDC* dc);
    // Takes the next instance of the last picked half into hand: the stored
    // release of the last click pick handled again. Nothing without one.
    void RepeatLastPick();
    // Gives every piece in hand back (the right button, the canvas's
    // Delete): a grid piece lowers its marked count, a picked one its
    // waiting count when parked, else its marked count; the placements
    // they came from go with one undo step, and the hand is emptied.
    void GiveBack();

    // Both scroll bars back to the start, their pages and ranges from the
    // client size and the numbers of columns and rows.
    void UpdateScrollbars();
    // One scroll request: 0 line back, 1 line forward, 2 page back, 3 page
    // forward, 5 to the thumb at trackPosition, 6 to the start, 7 to the
    // end; 4 and others keep the position.
    void ScrollGrid(bool horizontal, int request, int trackPosition);
    // The scroll position in columns (horizontal) or rows.
    int GetScrollPosition(bool horizontal) const { return m_scroll[horizontal ? 0 : 1]; }

    // The piece of the cell half at the point, which becomes the selection.
    // Null outside the cells; null with the selection cleared for a half
    // the task has no piece for; without force null, selection kept, for a
    // piece with nothing left to place.
    CPieceData* HitTestCell(int x, int y, bool force);
    // Whether the point is on a row header (its index in row) or a column
    // header (in column); both -1 otherwise.
    bool HitTestHeader(int x, int y, int* row, int* column);
    // Quick automatic marking of what remains of every cell half that the
    // rectangle spanned by the two corners touches.
    void QuickMarkRect(int x1, int y1, int x2, int y2);
    // Shows the rubber band spanned by the two corners (both included) over
    // the grid, or hides it when that very band is shown.
    void DrawBand(int x1, int y1, int x2, int y2);
    // A column name "file\npiece" split at its first line break; the piece
    // name ends at a further one.
    static void SplitColumnName(const wxString& name, wxString* file, wxString* piece);
    // The marker panel three parents up, or null.
    CMarkPanel* GetMarkPanel() const;

    // ---- what the grid shows
    // The width of the corner and the row headers: CornerWidth, or what the
    // longest of their texts needs. The cells begin at its last pixel.
    int GetHeaderWidth() const { return m_headerWidth; }
    // The corner: the current marker's name, or "None"; empty without task.
    wxString GetCornerText() const;
    // "[sets] size": the distinct set counts of the columns' garments.
    wxString GetRowHeaderText(int row) const;
    // The count still to place of the half (right: the mirrored piece);
    // empty for a half without a piece.
    wxString GetHalfText(int row, int column, bool right) const;
    int GetSelectedRow() const { return m_selRow; }
    int GetSelectedColumn() const { return m_selColumn; }
    bool IsLeftSelected() const { return m_selLeft; }
    // The tool tip set last (trimmed).
    const wxString& GetTipText() const { return m_tip; }

private:
    void OnEraseBackground(wxEraseEvent&) {}
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnScrollWin(wxScrollWinEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent&) {}

    // Click pick or band, for a release pressed at press and for the
    // repeated pick.
    void HandleLeftUp(const wxMouseEvent& event, const wxPoint& press);
    // The right button with nothing in hand: the two piece dialogs.
    void EditPiece(int x, int y);
    // Pieces in hand, no task or no current marker: the left button is idle.
    bool IsLeftIdle() const;
    // Quick marking of the list, when there is a canvas to run it.
    void RunQuickMark(CPieceNumArray& list);
    // The left and right halves of the column's piece in the size, each
    // with something remaining, one instance each, into the list.
    void AddRemainingOnes(CPieceNumArray& list, int row, int column);
    void CopyToScreen(wxDC& dc);
    // Widens the corner and the row headers to their texts (never below
    // CornerWidth).
    void UpdateHeaderWidth();
    // Where the column headers end and the cells begin, and likewise the
    // row headers: the strips share this pixel column and row with the
    // cells.
    int CellsX() const { return m_headerWidth - 1; }
    // The page of a scroll bar at the present client size.
    int ScrollPage(bool horizontal) const;
    // A column or row in view: its index, where it starts and its width
    // or height.
    struct Span
    {
        int index, start, length;
    };
    // From the first on, those in view, up to the first one that starts at
    // or beyond the limit.
    std::vector<Span> VisibleColumns(int limit) const;
    // What both walk: count items from start, those whose far edge lies
    // beyond edge, up to the first one at or beyond limit.
    static std::vector<Span> Walk(int count, int start, int edge, int limit, const std::function<int(int)>& length);
    std::vector<Span> VisibleRows(int limit) const;
    static wxRect HalfRect(const Span& column, const Span& row, bool right);
    // The garment file and piece name of every column.
    void ColumnNames(std::vector<wxString>* files, std::vector<wxString>* pieces) const;
    wxString RowHeaderText(int row, const std::vector<wxString>& files) const;

    CMarkData* m_task = nullptr;
    int m_headerWidth = CornerWidth;
    int m_selRow = -1;
    int m_selColumn = -1;
    bool m_selLeft = true;
    wxMouseEvent m_lastPick{wxEVT_NULL};
    wxPoint m_press{0, 0};
    wxPoint m_bandEnd{0, 0};
    wxString m_tip;
    // Horizontal, vertical.
    int m_scroll[2] = {0, 0};
    // The last frame painted, under the band while one is shown.
    wxBitmap m_frame;
    wxRect m_band;
    bool m_bandShown = false;
};
