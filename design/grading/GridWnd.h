#pragma once

#include <cstdint>

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/panel.h>

#include "design/grading/ValueGridWnd.h"

// What the size table tells its parent, each after the table changed and
// handled before the grid goes on (ProcessWindowEvent): the index in
// GetInt(), the name in GetString().
// A row was removed: the index it had, its name.
wxDECLARE_EVENT(GRID_ROW_REMOVED, wxCommandEvent);
// The placeholder was named: the new size's index and name.
wxDECLARE_EVENT(GRID_SIZE_ADDED, wxCommandEvent);
// A size was removed: the index it had, its name.
wxDECLARE_EVENT(GRID_SIZE_REMOVED, wxCommandEvent);
// A size was renamed: its index, its old name (the column has the new one).
wxDECLARE_EVENT(GRID_SIZE_NAMED, wxCommandEvent);
// A size or a row was moved by dragging: 0 and no name.
wxDECLARE_EVENT(GRID_SIZES_MOVED, wxCommandEvent);
wxDECLARE_EVENT(GRID_ROWS_MOVED, wxCommandEvent);

// The colours of the sizes, 0x00BBGGRR, handed out in turn from a table of
// 48 (the DXF import's sizes take them too). One index for the program,
// back to the first entry on restart or after the last.
uint32_t GetNextColour(bool restart);

// The garment's size table as a window: one row per body measurement, one
// column per size with its colour, the base size's cells in light cyan,
// and last the placeholder column "...", a header without cells that
// becomes a new size when it is named. Values are shown as they are or,
// in relative display, as steps between neighbouring sizes.
//
// Sizes and rows are named in their headers: a double click on a size's
// name band or a key typed on it edits the name (an empty name removes the
// size), a double click on a colour band picks the size's colour, a double
// click or Delete on a row header removes the row, and a size's name band
// or a row header dragged onto another moves it there. The window scrolls
// by whole steps of 60 pixels across and 20 down.
class CGridWnd : public CValueGridWnd
{
    wxDECLARE_DYNAMIC_CLASS(CGridWnd);
    wxDECLARE_EVENT_TABLE();

public:
    // The column that stands last and is no size.
    static const wxString Placeholder;
    // What HitTest found besides a row header, a size's name band
    // (HitColumnHeader) and a cell.
    enum
    {
        HitColourBand = 3
    };
    // What is being dragged.
    enum
    {
        DragNone,
        DragSize,
        DragRow
    };

    // No window (for creation from the class information); the table holds
    // the placeholder.
    CGridWnd();
    CGridWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxPanelNameStr);

    using CGrid::operator=;

    // A new size keeps the placeholder last and takes the next free colour.
    CColumn* AddColumn(const wxString& name, int width) override;
    CColumn* InsertColumn(int index, const wxString& name, int width) override;
    // The placeholder stays.
    bool RemoveColumn(const wxString& name) override;

    void Draw(wxDC* dc) override;
    using CYardGridWnd::HitTest;
    // As CYardGridWnd::HitTest, a size header split in its name band (the
    // top two thirds, HitColumnHeader) and its colour band (HitColourBand).
    int HitTest(int x, int y, wxRect* rect, bool redraw);
    // Bars of whole steps: a thumb of the steps the client shows, a range
    // of the columns (rows); both back at the start.
    void AdjustScrollbars() override;
    // The drop marker where a dragged header would go (x, y its tip), with
    // the dragged header's faint image following the pointer; on the
    // device context while painting, else at the next paint.
    void DrawDragMarker(wxDC* dc, int x, int y, bool sizeDrag);

    // Makes the column of that name the base size; false when there is
    // none.
    bool SetBaseSize(const wxString& name);
    // Set when a size's colour changes here, or the table's unit by the
    // caller; read and cleared by the caller.
    bool IsAppearanceChanged() const { return m_appearanceChanged; }
    void SetAppearanceChanged(bool changed) { m_appearanceChanged = changed; }

    // The first colour from GetNextColour, in at most 48 draws, that no
    // size has yet; a random one when they all do.
    uint32_t NextFreeColour() const;

    int GetDragMode() const { return m_dragMode; }
    int GetDragIndex() const { return m_dragIndex; }

protected:
    int GetCellColumnCount() const override { return GetColumnCount() - 1; }
    int GetScrollStep(bool horizontal, bool page) const override;
    int GetWheelOrientation() const override;
    void DrawColumnHeader(wxDC& dc, int column, const wxRect& rect) override;
    void DrawRowHeader(wxDC& dc, int row, const wxRect& rect) override;
    wxString GetEditText(int row, int column) const override { return GetCellText(row, column); }
    bool GetHeaderEdit(wxRect& rect, wxString& text) const override;
    void CommitHeader(const wxString& text) override;
    void OnHeaderKey(int key, const wxKeyEvent& event) override;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    // Scroll steps in pixels and the placeholder: what both constructors do.
    void Init();
    // The height of a size's name band; its colour band lies below.
    int NameBandHeight() const { return m_columnHeaderHeight * 2 / 3; }
    // Sends the notification to the parent and waits for it to be handled.
    void Notify(wxEventType type, int index, const wxString& name);
    // Removes the size (not the placeholder) or the row and tells the
    // parent; the current column (row) steps back when it is now past the
    // last. No redraw.
    void RemoveSize(int column);
    void RemovePart(int row);
    // The size's colour from the toolkit's colour chooser.
    void PickColour(int column);
    // Takes a faint image of the header being dragged from the window as it
    // is painted now (an empty one when the header is out of view).
    void TakeGhost();
    // Ends the press and any drag, releasing the mouse.
    void EndDrag();

    bool m_appearanceChanged = false;
    // From a press on the window to its release; a double click's last
    // release is no press's.
    bool m_pressed = false;
    int m_dragMode = DragNone;
    int m_dragIndex = -1;
    // The dragged header as it was when the button went down, and where the
    // button went down.
    wxRect m_dragRect;
    wxPoint m_downPoint;
    // The pointer now, and the marker to draw (while m_markerShown).
    wxPoint m_dragPoint;
    wxPoint m_marker;
    bool m_markerShown = false;
    wxBitmap m_ghost;
};
