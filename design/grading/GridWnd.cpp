/*
 * Implements the size table window on top of CValueGridWnd. Init adds the placeholder column,
 * AddColumn, InsertColumn and RemoveColumn keep it last, and CommitHeader turns it into a real
 * size when it is named. Each new size takes a colour from the shared rotating table through
 * NextFreeColour. Mouse handling runs from press through motion to release: OnLeftDown captures
 * the mouse and picks a drag mode from the hit, OnMotion takes the header's faint image and places
 * the drop marker, and OnLeftUp moves the column or row and tells the parent. EndDrag resets all
 * drag state on every path that ends a press, and Notify sends each change to the parent
 * synchronously.
 */
#include "design/grading/GridWnd.h"

#include <algorithm>
#include <chrono>
#include <random>

#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include "garvel/garment/Column.h"
#include "garvel/garment/Row.h"
#include "platform/MessageBox.h"
#include "platform/Translated.h"

wxDEFINE_EVENT(GRID_ROW_REMOVED, wxCommandEvent);
wxDEFINE_EVENT(GRID_SIZE_ADDED, wxCommandEvent);
wxDEFINE_EVENT(GRID_SIZE_REMOVED, wxCommandEvent);
wxDEFINE_EVENT(GRID_SIZE_NAMED, wxCommandEvent);
wxDEFINE_EVENT(GRID_SIZES_MOVED, wxCommandEvent);
wxDEFINE_EVENT(GRID_ROWS_MOVED, wxCommandEvent);

namespace {
// Red, green, blue; 38 and 41 are the same, 40 is white.
constexpr unsigned char SizeColours[48][3] = {
    {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {128, 0, 255},   {128, 255, 255}, {0, 128, 255},
    {0, 0, 160},     {255, 128, 255}, {255, 128, 128}, {255, 255, 0},   {128, 255, 0},   {0, 255, 64},
    {0, 255, 255},   {0, 128, 192},   {128, 128, 192}, {255, 0, 255},   {128, 64, 64},   {255, 128, 64},
    {255, 255, 128}, {0, 128, 128},   {0, 64, 128},    {128, 128, 255}, {128, 0, 64},    {255, 0, 128},
    {128, 0, 0},     {255, 128, 0},   {0, 128, 0},     {0, 128, 64},    {128, 255, 128}, {255, 128, 192},
    {128, 0, 128},   {0, 255, 128},   {64, 0, 0},      {128, 64, 0},    {0, 64, 0},      {0, 64, 64},
    {0, 0, 128},     {0, 0, 64},      {64, 0, 64},     {64, 0, 128},    {255, 255, 255}, {64, 0, 64},
    {192, 192, 192}, {64, 128, 128},  {128, 128, 128}, {128, 128, 64},  {128, 128, 0},   {64, 64, 64}};
// Must match the number of rows in SizeColours; GetNextColour and NextFreeColour both cycle over
// this many.
constexpr int ColourCount = 48;

constexpr int PlaceholderWidth = 60;
// Pixels per scroll step: across, down.
constexpr int StepWidth = 60;
constexpr int StepHeight = 20;
// The drop marker and the dragged header's image over what lies below.
const wxColour MarkerGrey(80, 80, 80);
// Alpha, out of 255, that TakeGhost gives every pixel of the dragged header's image.
constexpr unsigned char GhostAlpha = 80;

// 0x00BBGGRR.
constexpr uint32_t Packed(int red, int green, int blue)
{
    // Red goes in the low byte and blue in bits 16 to 23, so Packed(255, 0, 0) is 0x0000FF, the
    // layout that wxColour's unsigned long constructor reads.
    return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
}
} // namespace

uint32_t GetNextColour(bool restart)
{
    // Static, so every caller in the program draws from the same sequence.
    static int next = 0;
    // The index runs 0 to 47 and then wraps back to 0.
    if (restart || next >= ColourCount)
        next = 0;
    const unsigned char* rgb = SizeColours[next++];
    return Packed(rgb[0], rgb[1], rgb[2]);
}

const wxString CGridWnd::Placeholder = wxS("...");

wxIMPLEMENT_DYNAMIC_CLASS(CGridWnd, CValueGridWnd);

// clang-format off
wxBEGIN_EVENT_TABLE(CGridWnd, CValueGridWnd)
    EVT_LEFT_DOWN(CGridWnd::OnLeftDown)
    EVT_LEFT_UP(CGridWnd::OnLeftUp)
    EVT_MOTION(CGridWnd::OnMotion)
    EVT_LEFT_DCLICK(CGridWnd::OnLeftDClick)
    EVT_MOUSE_CAPTURE_LOST(CGridWnd::OnCaptureLost)
wxEND_EVENT_TABLE()
// clang-format on

CGridWnd::CGridWnd()
{
    // The default constructor creates no window but still adds the placeholder, so the table
    // always has at least one column.
    Init();
}

CGridWnd::CGridWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name)
{
    CreateWindow(parent, id, pos, size, style, name);
    Init();
}

void CGridWnd::Init()
{
    // m_scrollUnit holds pixels per scroll step: index 0 across, index 1 down.
    m_scrollUnit[0] = StepWidth;
    m_scrollUnit[1] = StepHeight;
    // Not a size: no colour, no notice.
    CGrid::AddColumn(Placeholder, PlaceholderWidth);
}

void CGridWnd::Notify(wxEventType type, int index, const wxString& name)
{
    wxWindow* parent = GetParent();
    // Without a parent, the notice is dropped.
    if (!parent)
        return;
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(index);
    event.SetString(name);
    // The parent handles the event before Notify returns, so it sees the table exactly as the
    // change left it.
    parent->ProcessWindowEvent(event);
}

// ---------------------------------------------------------------- the table

CColumn* CGridWnd::AddColumn(const wxString& name, int width)
{
    // When CGrid::AddColumn returns null, the placeholder is not moved, but the null is still
    // passed to ColumnAdded and returned.
    CColumn* column = CGrid::AddColumn(name, width);
    if (column && name != Placeholder)
    {
        // Back to the end.
        CGrid::RemoveColumn(Placeholder);
        // Going through CGrid bypasses this class's RemoveColumn, which refuses the placeholder,
        // and the re-added placeholder gets no colour.
        CGrid::AddColumn(Placeholder, PlaceholderWidth);
        // The colour is assigned after the placeholder is last again, because NextFreeColour
        // checks every column except the last one.
        column->SetColor(NextFreeColour());
    }
    ColumnAdded(column);
    return column;
}

CColumn* CGridWnd::InsertColumn(int index, const wxString& name, int width)
{
    // Never beyond the placeholder.
    const int last = GetColumnCount() - 1;
    // For example, with sizes S and M plus the placeholder, last is 2, so an index of 5 becomes 2
    // and the new column lands just before the placeholder.
    if (last >= 0 && GetColumn(last)->GetName() == Placeholder)
        index = std::min(index, last);
    CColumn* column = CGrid::InsertColumn(index, name, width);
    // The placeholder itself never takes a colour.
    if (column && name != Placeholder)
        column->SetColor(NextFreeColour());
    ColumnAdded(column);
    return column;
}

bool CGridWnd::RemoveColumn(const wxString& name)
{
    // The placeholder's name returns false without touching the table.
    return name != Placeholder && CValueGridWnd::RemoveColumn(name);
}

bool CGridWnd::SetBaseSize(const wxString& name)
{
    // On failure nothing is redrawn.
    if (!SetPrimary(false, name))
        return false;
    Draw(nullptr);
    return true;
}

uint32_t CGridWnd::NextFreeColour() const
{
    // Every column except the last, which is taken to be the placeholder.
    const int sizes = GetColumnCount() - 1;
    // 48 draws make one full turn of the shared sequence, so each table entry is tried once
    // wherever the index starts; every draw also advances the sequence for later callers.
    for (int draw = 0; draw < ColourCount; ++draw)
    {
        const uint32_t colour = GetNextColour(false);
        bool taken = false;
        for (int k = 0; k < sizes && !taken; ++k)
            taken = GetColumn(k)->GetColor() == colour;
        if (!taken)
            return colour;
    }
    // When every table colour is in use, a generator seeded from the clock draws three channels in
    // 0..255, and the result is returned without being compared with the sizes' colours.
    std::mt19937 random(unsigned(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> channel(0, 255);
    // Red and green are drawn into variables first, so the three draws happen in a fixed order.
    const int red = channel(random);
    const int green = channel(random);
    return Packed(red, green, channel(random));
}

void CGridWnd::RemoveSize(int column)
{
    // The name is read before removal so the notice can carry it.
    const wxString name = GetColumn(column)->GetName();
    if (!RemoveColumn(name))
        return;
    // For example, with S, M, L and the placeholder and current column 3, removing M leaves three
    // columns, so the current column becomes 2, which is the placeholder again.
    if (m_currentColumn > GetColumnCount() - 1)
        --m_currentColumn;
    // The notice carries the index the size had before it was removed.
    Notify(GRID_SIZE_REMOVED, column, name);
}

void CGridWnd::RemovePart(int row)
{
    const wxString name = GetRow(row)->GetName();
    if (!RemoveRow(name))
        return;
    // When the last row is removed the count becomes 0, so a current row of 0 drops to -1; a
    // current row of -1 is never past the last and stays.
    if (m_currentRow > GetRowCount() - 1)
        --m_currentRow;
    Notify(GRID_ROW_REMOVED, row, name);
}

// ---------------------------------------------------------------- drawing

void CGridWnd::Draw(wxDC* dc)
{
    // The base table is drawn first so the ghost and marker lie on top; with no device context
    // only the redraw is requested and the marker waits for the paint.
    CValueGridWnd::Draw(dc);
    if (dc && m_markerShown)
        DrawDragMarker(dc, m_marker.x, m_marker.y, m_dragMode == DragSize);
}

void CGridWnd::DrawColumnHeader(wxDC& dc, int column, const wxRect& rect)
{
    // The name band runs from the top and is one pixel taller than NameBandHeight, overlapping the
    // colour band below, which is filled with the size's colour.
    const int n = NameBandHeight();
    DrawItem(dc, wxRect(rect.x, 0, rect.width, n + 1), m_face, GetColumn(column)->GetName(), *wxBLACK, true,
             column == m_currentColumn);
    const wxColour colour(static_cast<unsigned long>(GetColumn(column)->GetColor()));
    DrawItem(dc, wxRect(rect.x, n, rect.width, rect.height - n), colour, wxString(), *wxBLACK, true);
}

void CGridWnd::DrawRowHeader(wxDC& dc, int row, const wxRect& rect)
{
    DrawItem(dc, rect, m_face, GetRow(row)->GetName(), *wxBLACK, true, row == m_currentRow);
}

void CGridWnd::DrawDragMarker(wxDC* dc, int x, int y, bool sizeDrag)
{
    // With no dragged index there is nothing to show, which also drops marker requests made after
    // EndDrag.
    if (m_dragIndex < 0)
        return;
    // Without a device context, only the position is stored and a redraw is requested; the
    // painting Draw call comes back here with its context.
    if (!dc)
    {
        m_marker = wxPoint(x, y);
        m_markerShown = true;
        Draw(nullptr);
        return;
    }
    if (m_ghost.IsOk())
    {
        // Along the drag's axis only.
        const wxPoint at = sizeDrag ? wxPoint(m_dragPoint.x + m_dragRect.x - m_downPoint.x, 0)
                                    : wxPoint(0, m_dragPoint.y + m_dragRect.y - m_downPoint.y);
        dc->DrawBitmap(m_ghost, at, true);
    }
    const wxPoint tip(x, y);
    // A filled triangle 5 pixels across with its tip at (x, y); only the second corner depends on
    // the drag's kind.
    const wxPoint corners[3] = {tip, sizeDrag ? wxPoint(x - 5, y + 5) : wxPoint(x + 5, y - 5),
                                wxPoint(x + 5, y + 5)};
    dc->SetPen(wxPen(MarkerGrey));
    dc->SetBrush(wxBrush(MarkerGrey));
    dc->DrawPolygon(3, corners);
}

void CGridWnd::TakeGhost()
{
    // Any old image is dropped first, so a header out of view leaves the ghost empty.
    m_ghost = wxBitmap();
    const wxSize client = GetClientSize();
    const int H = m_columnHeaderHeight;
    // For a size, the whole header height is taken; m_dragRect from HitTest covers only the name
    // band. A row takes its whole hit rectangle.
    wxRect part = m_dragMode == DragSize ? wxRect(m_dragRect.x, 0, m_dragRect.width, H + 1) : m_dragRect;
    part.Intersect(wxRect(client));
    if (part.IsEmpty())
        return;
    wxBitmap shot(client.x, client.y);
    {
        wxMemoryDC dc(shot);
        // Uses CValueGridWnd::Draw rather than this class's Draw, so neither the marker nor an
        // earlier ghost appears in the shot.
        CValueGridWnd::Draw(&dc);
    }
    // The intersection with the client rectangle above keeps part inside the shot, as GetSubBitmap
    // needs.
    wxImage image = shot.GetSubBitmap(part).ConvertToImage();
    image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    // Every pixel gets the same alpha, so the whole header shows faintly over the table.
    std::fill(alpha, alpha + size_t(image.GetWidth()) * size_t(image.GetHeight()), GhostAlpha);
    m_ghost = wxBitmap(image);
}

// ---------------------------------------------------------------- mouse

int CGridWnd::HitTest(int x, int y, wxRect* rect, bool redraw)
{
    wxRect hit;
    int result = CValueGridWnd::HitTest(x, y, &hit, redraw);
    // Only a column header hit is split. For example, with a header 30 pixels high the name band
    // is 20: y 25 gives HitColourBand with a rectangle from y 20 that is 11 high, and y 15 keeps
    // HitColumnHeader with height 21.
    if (result == HitColumnHeader)
    {
        const int n = NameBandHeight();
        if (y > n)
        {
            result = HitColourBand;
            hit = wxRect(hit.x, n, hit.width, m_columnHeaderHeight - n + 1);
        }
        else
            hit.height = n + 1;
    }
    if (rect)
        *rect = hit;
    return result;
}

void CGridWnd::OnLeftDown(wxMouseEvent& event)
{
    m_downPoint = event.GetPosition();
    m_markerShown = false;
    // First: an edit that this ends may show a message, which must not find
    // the mouse held.
    const int hit = HitTest(event.GetX(), event.GetY(), &m_dragRect, true);
    // The capture lets motions and the release arrive even outside the window; EndDrag releases
    // it.
    if (!HasCapture())
        CaptureMouse();
    m_pressed = true;
    m_dragMode = DragNone;
    m_dragIndex = -1;
    if (hit == HitRowHeader)
    {
        m_dragMode = DragRow;
        m_dragIndex = m_currentRow;
    }
    else if (hit == HitColumnHeader && m_currentColumn < GetColumnCount() - 1)
    {
        // The last column, the placeholder, is never dragged.
        m_dragMode = DragSize;
        m_dragIndex = m_currentColumn;
    }
}

void CGridWnd::OnMotion(wxMouseEvent& event)
{
    // Ignores motions without a press of this window or with the button already up.
    if (!m_pressed || !event.LeftIsDown())
        return;
    // The header's image as it is shown when the drag starts.
    if (m_dragMode != DragNone && !m_ghost.IsOk())
        TakeGhost();
    const int x = event.GetX();
    const int y = event.GetY();
    wxRect r;
    const int hit = HitTest(x, y, &r, false);
    m_dragPoint = event.GetPosition();
    // Cleared first, so when the pointer is over no valid target the redraw leaves the marker
    // hidden.
    m_markerShown = false;
    // The tip goes to the nearer edge of the header hit; for example, a header from x 100 that is
    // 60 wide puts it at x 100 for x below 130 and at x 159 from 130 on.
    if (m_dragMode == DragSize && hit == HitColumnHeader && m_currentColumn < GetColumnCount() - 1)
        DrawDragMarker(nullptr, x < r.x + r.width / 2 ? r.x : r.x + r.width - 1, r.y + m_columnHeaderHeight, true);
    else if (m_dragMode == DragRow && hit == HitRowHeader)
        DrawDragMarker(nullptr, r.x + r.width - 1, y < r.y + r.height / 2 ? r.y : r.y + r.height - 1, false);
    else
        Draw(nullptr);
}

void CGridWnd::OnLeftUp(wxMouseEvent& event)
{
    // The release that ends a double click leaves its editor open; a click
    // selected what it hit when the button went down.
    if (!m_pressed || m_dragMode == DragNone)
    {
        EndDrag();
        return;
    }
    const int x = event.GetX();
    const int y = event.GetY();
    wxRect r;
    const int hit = HitTest(x, y, &r, false);
    wxEventType moved = wxEVT_NULL;
    if (m_dragMode == DragSize && hit == HitColumnHeader && m_currentColumn < GetColumnCount() - 1)
    {
        CColumn* column = GetColumn(m_dragIndex);
        // The target counts from the current column, plus 1 when the release falls on the header's
        // right half; a target equal to the dragged index or one past it would leave the order
        // unchanged, so it is skipped.
        const int target = m_currentColumn + (x >= r.x + r.width / 2 ? 1 : 0);
        if (column && target != m_dragIndex && target != m_dragIndex + 1 && column->SetIndex(target))
            moved = GRID_SIZES_MOVED;
        // The dragged size stays current, moved or not.
        if (column)
            m_currentColumn = column->GetIndex();
    }
    else if (m_dragMode == DragRow && hit == HitRowHeader)
    {
        CRow* row = GetRow(m_dragIndex);
        const int target = m_currentRow + (y >= r.y + r.height / 2 ? 1 : 0);
        if (row && target != m_dragIndex && target != m_dragIndex + 1 && row->SetIndex(target))
            moved = GRID_ROWS_MOVED;
        if (row)
            m_currentRow = row->GetIndex();
    }
    // Drag state is cleared and the mouse released before the parent is told.
    EndDrag();
    if (moved != wxEVT_NULL)
    {
        // The table is marked modified only when SetIndex reported a move.
        m_modified = true;
        Notify(moved, 0, wxString());
    }
    Draw(nullptr);
}

void CGridWnd::EndDrag()
{
    m_pressed = false;
    m_dragMode = DragNone;
    m_dragIndex = -1;
    m_markerShown = false;
    m_ghost = wxBitmap();
    // ReleaseMouse is called only while this window holds the capture.
    if (HasCapture())
        ReleaseMouse();
}

void CGridWnd::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture ended without a release, so the drag is abandoned and nothing moves.
    EndDrag();
    Draw(nullptr);
}

void CGridWnd::OnLeftDClick(wxMouseEvent& event)
{
    // The press before it started no drag.
    EndDrag();
    // The cases below act on the current row or column as this hit leaves them.
    switch (HitTest(event.GetX(), event.GetY(), nullptr, true))
    {
    case HitRowHeader:
        // RemovePart does not redraw, so Draw follows.
        RemovePart(m_currentRow);
        Draw(nullptr);
        break;
    case HitColumnHeader:
    case HitCell:
        // Both a size's name band and a cell open the editor.
        BeginEdit();
        break;
    case HitColourBand:
        PickColour(m_currentColumn);
        break;
    default:
        break;
    }
}

void CGridWnd::PickColour(int column)
{
    CColumn* size = GetColumn(column);
    if (!size)
        return;
    wxColourData data;
    data.SetColour(wxColour(static_cast<unsigned long>(size->GetColor())));
    wxColourDialog dialog(this, &data);
    dialog.SetTitle(wxString());
    // A cancelled chooser changes nothing.
    if (dialog.ShowModal() != wxID_OK)
        return;
    // GetRGB returns the same 0x00BBGGRR layout the columns store.
    size->SetColor(uint32_t(dialog.GetColourData().GetColour().GetRGB()));
    // Only the appearance flag is set, not m_modified.
    m_appearanceChanged = true;
    Draw(nullptr);
}

// ---------------------------------------------------------------- names and keys

bool CGridWnd::GetHeaderEdit(wxRect& rect, wxString& text) const
{
    // Only a size header is named this way: no current row and a current column in range. The
    // placeholder passes too, and naming it creates a size.
    if (m_currentRow != -1 || m_currentColumn < 0 || m_currentColumn >= GetColumnCount())
        return false;
    rect = GetColumnHeaderRect(m_currentColumn);
    // The editor covers only the name band plus one pixel.
    rect.height = NameBandHeight() + 1;
    text = GetColumn(m_currentColumn)->GetName();
    return true;
}

void CGridWnd::CommitHeader(const wxString& text)
{
    if (m_currentRow != -1 || m_currentColumn < 0 || m_currentColumn >= GetColumnCount())
        return;
    const int c = m_currentColumn;
    CColumn* column = GetColumn(c);
    const wxString old = column->GetName();
    // An empty name removes the size; on the placeholder, RemoveColumn refuses and only the redraw
    // happens.
    if (text.empty())
        RemoveSize(c);
    else if (text == old)
        return;
    else if (GetColumnIndex(text) >= 0)
    {
        // A name that another column already has is refused with a message, and the column keeps
        // its old name.
        const wxString message = Translated("你所输入的规格已经存在！");
        // Nothing modal while the focus moves on.
        if (IsEndingOnFocusLoss())
            CallAfter([this, message] { ShowMessageBox(message, wxString(wxMessageBoxCaptionStr), wxOK | wxCENTRE, this); });
        else
            ShowMessageBox(message, wxString(wxMessageBoxCaptionStr), wxOK | wxCENTRE, this);
        return;
    }
    else
    {
        m_modified = true;
        column->SetName(text);
        // The rename notice passes the old name, which the column no longer carries.
        if (old != Placeholder)
            Notify(GRID_SIZE_NAMED, c, old);
        else
        {
            // A new size, and a new placeholder after it.
            column->SetColor(NextFreeColour());
            // Every row's cell in the new size column is set to an empty string.
            for (int r = 0; r < GetRowCount(); ++r)
                SetAsString(r, c, wxString());
            // A fresh placeholder is appended through CGrid, so it gets no colour and no
            // ColumnAdded call; the scrollbars then take the extra column and the view scrolls to
            // the end.
            CGrid::AddColumn(Placeholder, PlaceholderWidth);
            AdjustScrollbars();
            ScrollToEnd(true);
            Notify(GRID_SIZE_ADDED, c, text);
        }
    }
    Draw(nullptr);
}

void CGridWnd::OnHeaderKey(int key, const wxKeyEvent& event)
{
    // On a size header, Delete removes the size (it does nothing on the placeholder), and a key
    // that starts an edit opens the name editor and is passed into it.
    if (m_currentRow == -1 && m_currentColumn >= 0 && m_currentColumn < GetColumnCount())
    {
        if (key == WXK_DELETE)
        {
            RemoveSize(m_currentColumn);
            Draw(nullptr);
        }
        else if (StartsEdit(event))
        {
            BeginEdit();
            if (IsEditing())
                TypeIntoEditor(event);
        }
    }
    else if (m_currentRow >= 0 && m_currentRow < GetRowCount() && m_currentColumn == -1 && key == WXK_DELETE)
    {
        // A row header reacts only to Delete.
        RemovePart(m_currentRow);
        Draw(nullptr);
    }
}

// ---------------------------------------------------------------- scrolling

void CGridWnd::AdjustScrollbars()
{
    // Without a native window there are no bars to set.
    if (!GetHandle())
        return;
    const wxSize client = GetClientSize();
    // The thumb counts whole steps. For example, a client 410 wide with a 50 pixel row header
    // shows (410 - 50) / 60 = 6, over a range that includes the placeholder. std::max keeps a
    // narrow window at 0.
    SetBar(true, 0, std::max(0, (client.x - m_rowHeaderWidth) / StepWidth), GetColumnCount());
    SetBar(false, 0, std::max(0, (client.y - m_columnHeaderHeight) / StepHeight), GetRowCount());
}

int CGridWnd::GetScrollStep(bool horizontal, bool page) const
{
    // A line scroll moves one column or row. A page is as many whole steps as the client shows;
    // for example, a client 220 high under a 20 pixel header pages (220 - 20) / 20 = 10 rows.
    if (!page)
        return 1;
    const wxSize client = GetClientSize();
    return horizontal ? (client.x - m_rowHeaderWidth) / StepWidth : (client.y - m_columnHeaderHeight) / StepHeight;
}

int CGridWnd::GetWheelOrientation() const
{
    // The wheel scrolls across when the pointer is near the bottom and down elsewhere.
    return IsPointerNearBottom() ? wxHORIZONTAL : wxVERTICAL;
}
