/*
 * Shows the current task's pieces as a table of piece columns and size rows, painted whole into an
 * off-screen frame that is then copied to the window, with a red rubber band drawn over that copy.
 * SetMarkData builds and sorts the columns and rows, then sizes the headers, resets the scroll
 * bars and paints. m_scroll sets which columns and rows are in view, and painting, every hit test
 * and the band marking all read it through VisibleColumns and VisibleRows. A left press captures
 * the mouse and stores the point. The release then either marks every half under the band, or
 * takes one instance into the task's hand through HitTestCell, which also stores the selection
 * that painting fills. The right button gives the hand back or edits pieces, and both change the
 * task's counts directly.
 */
#include "mark/app/MarkGrid.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_map>
#include <vector>

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/hashmap.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceNum.h"
#include "garvel/piece/Piece.h"
#include "mark/app/MarkPanel.h"
#include "mark/canvas/MarkWnd.h"
#include "mark/canvas/PieceEdgeDeltaDlg.h"
#include "mark/canvas/PieceNumEditDlg.h"
#include "shell/AppFont.h"

wxIMPLEMENT_CLASS(CMarkGrid, wxWindow);

wxBEGIN_EVENT_TABLE(CMarkGrid, wxWindow)
    EVT_ERASE_BACKGROUND(CMarkGrid::OnEraseBackground)
    EVT_PAINT(CMarkGrid::OnPaint)
    EVT_SIZE(CMarkGrid::OnSize)
    EVT_MOUSEWHEEL(CMarkGrid::OnMouseWheel)
    EVT_LEFT_DOWN(CMarkGrid::OnLeftDown)
    EVT_LEFT_UP(CMarkGrid::OnLeftUp)
    EVT_LEFT_DCLICK(CMarkGrid::OnLeftDClick)
    EVT_MOTION(CMarkGrid::OnMotion)
    EVT_RIGHT_DOWN(CMarkGrid::OnRightDown)
    EVT_SCROLLWIN(CMarkGrid::OnScrollWin)
    EVT_MOUSE_CAPTURE_LOST(CMarkGrid::OnCaptureLost)
wxEND_EVENT_TABLE()

namespace {
// Where the column headers end and the cells begin: the strip shares this
// pixel row with the cells.
constexpr int CellsY = CMarkGrid::CornerHeight - 1;

// The room kept on either side of a header's text.
constexpr int HeaderPadding = 4;

// The pens of the outlines, by garment in the order met.
const wxPen* PreviewPen(int colour)
{
    // Five pens in turn, so the sixth garment met (index 5) is red again like the first.
    switch (colour % 5)
    {
    case 0:
        return wxRED_PEN;
    case 1:
        return wxCYAN_PEN;
    case 2:
        return wxGREEN_PEN;
    case 3:
        return wxWHITE_PEN;
    default:
        return wxGREY_PEN;
    }
}

// What is still to place: total minus placed minus parked, e.g. 4 - 1 - 1 = 2.
int Remaining(const CPieceData* piece)
{
    return piece->GetTotal() - piece->GetMarked() - piece->GetWillMarked();
}

// A target record for the piece as the half's side.
PIECENUM Target(CPieceData* piece, bool mirrored, int count)
{
    PIECENUM target;
    // Only the ONEPIECE part of the target is assigned from the piece's identity; mirrored and
    // count are then set apart.
    static_cast<ONEPIECE&>(target) = piece->GetPiece();
    target.mirrored = mirrored;
    target.count = count;
    return target;
}
} // namespace

CMarkGrid::CMarkGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name)
    : wxWindow(parent, id, pos, size, style, name)
{
    // The paint handler covers every pixel from the frame, so the system's own erase, with the
    // empty erase handler, is not needed.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(CAppFont::Make());
}

CMarkGrid::~CMarkGrid() = default;

CMarkPanel* CMarkGrid::GetMarkPanel() const
{
    wxWindow* up = GetParent();
    // GetParent above already went one level; the loop climbs at most two more, so the third
    // ancestor is cast, and null at any break in the chain gives null.
    for (int level = 1; up && level < 3; ++level)
        up = up->GetParent();
    return dynamic_cast<CMarkPanel*>(up);
}

// With "a\nsleeve\nx" the file is "a" and the piece "sleeve"; a name with no line break gives the
// whole name as file and an empty piece.
void CMarkGrid::SplitColumnName(const wxString& name, wxString* file, wxString* piece)
{
    *file = name.BeforeFirst('\n');
    *piece = name.AfterFirst('\n').BeforeFirst('\n');
}

// ---------------------------------------------------------------- reload

void CMarkGrid::SetMarkData(CMarkData* task)
{
    Free();
    m_task = task;
    if (task)
    {
        wxArrayString names;
        task->GetPieces(&names);
        std::vector<wxString> columns(names.begin(), names.end());
        // Maps a column name to the task's preview piece of that garment and piece, which may be
        // null.
        auto preview = [task](const wxString& name) {
            wxString file, piece;
            SplitColumnName(name, &file, &piece);
            return task->GetPreviewPiece(file, piece);
        };
        // By insertion: a name without a preview stops every move past it.
        for (size_t i = 1; i < columns.size(); ++i)
        {
            // Largest area first, and stable: a strict comparison leaves equal areas in task
            // order. With areas [3, 8] the two swap; with [5, none, 9] the 9 stops at the missing
            // preview and stays third.
            for (size_t j = i; j > 0; --j)
            {
                CPieceData* here = preview(columns[j]);
                CPieceData* before = preview(columns[j - 1]);
                if (!here || !before || !(before->GetArea() < here->GetArea()))
                    break;
                std::swap(columns[j], columns[j - 1]);
            }
        }
        for (const wxString& name : columns)
            AddColumn(name, ColumnWidth);
        wxArrayString sizes;
        task->GetSizes(&sizes);
        for (const wxString& size : sizes)
            AddRow(size, RowHeight);
    }
    // The header width has to come first: ScrollPage and the cell origins are measured from it.
    UpdateHeaderWidth();
    UpdateScrollbars();
    DrawGrid(nullptr);
}

void CMarkGrid::UpdateHeaderWidth()
{
    // Corner and row header texts share one width. A longest text of 80 pixels gives 80 + 8 = 88,
    // while one of 50 gives 58 and the least width, 71.
    int text = GetTextExtent(GetCornerText()).x;
    std::vector<wxString> files, pieces;
    ColumnNames(&files, &pieces);
    for (int r = 0; r < GetRowCount(); ++r)
        text = std::max(text, GetTextExtent(RowHeaderText(r, files)).x);
    m_headerWidth = std::max(int(CornerWidth), text + 2 * HeaderPadding);
}

// ---------------------------------------------------------------- scrolling

int CMarkGrid::ScrollPage(bool horizontal) const
{
    const wxSize client = GetClientSize();
    // Whole columns or rows that fit past the headers: a client 400 wide with a header of 71
    // starts the cells at 70, and (400 - 70) / 60 gives a page of 5.
    const int page = horizontal ? (client.x - CellsX()) / ColumnWidth : (client.y - CellsY) / RowHeight;
    return std::max(page, 0);
}

void CMarkGrid::UpdateScrollbars()
{
    // Before the native window exists there is no scroll bar to set.
    if (!GetHandle())
        return;
    // The view goes back to the first column and row each time, on a resize as well.
    m_scroll[0] = m_scroll[1] = 0;
    // Thumb size is the page and range the count, so with 10 columns and a page of 5 the thumb can
    // sit at 0 to 5.
    SetScrollbar(wxHORIZONTAL, 0, ScrollPage(true), GetColumnCount());
    SetScrollbar(wxVERTICAL, 0, ScrollPage(false), GetRowCount());
    SetScrollPos(wxHORIZONTAL, 0);
    SetScrollPos(wxVERTICAL, 0);
}

void CMarkGrid::ScrollGrid(bool horizontal, int request, int trackPosition)
{
    const int range = horizontal ? GetColumnCount() : GetRowCount();
    const int page = ScrollPage(horizontal);
    int& kept = m_scroll[horizontal ? 0 : 1];
    int position = kept;
    switch (request)
    {
    case 0:
        position -= 1;
        break;
    case 1:
        position += 1;
        break;
    case 2:
        position -= page;
        break;
    case 3:
        position += page;
        break;
    case 5:
        position = trackPosition;
        break;
    case 6:
        position = 0;
        break;
    case 7:
        position = range;
        break;
    default:
        break;
    }
    // Every request is first held inside 0..range; case 7 goes to range and is then pulled back
    // below.
    position = std::clamp(position, 0, range);
    // As a scroll bar keeps it: the last page stays whole.
    kept = std::max(0, std::min(position, page > 0 ? range - page : range - 1));
    SetScrollPos(horizontal ? wxHORIZONTAL : wxVERTICAL, kept);
    DrawGrid(nullptr);
}

void CMarkGrid::OnScrollWin(wxScrollWinEvent& event)
{
    const wxEventType type = event.GetEventType();
    // Requests 4 and unmapped types keep the position but still repaint.
    int request = 4;
    if (type == wxEVT_SCROLLWIN_LINEUP)
        request = 0;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        request = 1;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        request = 2;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        request = 3;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK)
        request = 5;
    else if (type == wxEVT_SCROLLWIN_TOP)
        request = 6;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        request = 7;
    // The event's position counts only for a thumb drag (request 5).
    ScrollGrid(event.GetOrientation() == wxHORIZONTAL, request, event.GetPosition());
}

void CMarkGrid::OnMouseWheel(wxMouseEvent& event)
{
    // A turn over GTK's overlay scroll bars comes from them, in their own
    // coordinates, and over the horizontal one as a sideways turn (to the
    // right for a turn towards the user): the pointer is asked where it is.
    const int rotation = event.GetWheelRotation();
    // On the vertical axis a negative turn goes forward; on the horizontal one a positive turn
    // does.
    const bool forward = event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL ? rotation < 0 : rotation > 0;
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    const wxSize client = GetClientSize();
    // Distances of the pointer from the right and the bottom edge pick the bar: at (100, 195) in a
    // 300 by 200 client, bottom 4 beats right 199 and the grid scrolls sideways; a tie also
    // scrolls sideways.
    const int right = std::abs(client.x - 1 - at.x);
    const int bottom = std::abs(client.y - 1 - at.y);
    ScrollGrid(bottom <= right, forward ? 1 : 0, 0);
}

void CMarkGrid::OnSize(wxSizeEvent&)
{
    UpdateScrollbars();
    DrawGrid(nullptr);
}

// Lengths are added from start; an item counts only if its far edge passes edge. With start -50,
// edge 70 and width 60, items 0 and 1 end at 10 and 70 and are left out, and item 2 from 70 is the
// first kept. The walk ends at the first item starting at or past limit.
std::vector<CMarkGrid::Span> CMarkGrid::Walk(int count, int start, int edge, int limit,
                                              const std::function<int(int)>& length)
{
    std::vector<Span> spans;
    for (int k = 0, at = start; k < count && at < limit; ++k)
    {
        const int l = length(k);
        if (at + l > edge)
            spans.push_back({k, at, l});
        at += l;
    }
    return spans;
}

std::vector<CMarkGrid::Span> CMarkGrid::VisibleColumns(int limit) const
{
    // The scroll offset is counted in ColumnWidth steps, the width every column gets in
    // SetMarkData.
    return Walk(GetColumnCount(), CellsX() - ColumnWidth * m_scroll[0], CellsX(), limit,
                [this](int c) { return GetColumn(c)->GetWidth(); });
}

std::vector<CMarkGrid::Span> CMarkGrid::VisibleRows(int limit) const
{
    // Rows are shifted the same way in RowHeight steps.
    return Walk(GetRowCount(), CellsY - RowHeight * m_scroll[1], CellsY, limit,
                [this](int r) { return GetRow(r)->GetHeight(); });
}

wxRect CMarkGrid::HalfRect(const Span& column, const Span& row, bool right)
{
    const int w = column.length, h = row.length;
    // Both halves take one extra pixel to share borders: a width of 60 gives a left half 31 wide
    // from start and a right half 31 wide from start + 30, both holding the middle pixel.
    return right ? wxRect(column.start + w / 2, row.start, w - w / 2 + 1, h + 1)
                 : wxRect(column.start, row.start, w / 2 + 1, h + 1);
}

// ---------------------------------------------------------------- painting

wxString CMarkGrid::GetCornerText() const
{
    if (!m_task)
        return wxString();
    // With a current marker the corner shows its cloth as CPiece shows materials.
    if (COneMark* mark = m_task->GetCurMark())
        return CPiece::ShownMaterial(mark->GetCloth());
    return _("None");
}

void CMarkGrid::ColumnNames(std::vector<wxString>* files, std::vector<wxString>* pieces) const
{
    // One entry per column, in column order, so indices match column indices.
    files->resize(size_t(GetColumnCount()));
    pieces->resize(size_t(GetColumnCount()));
    for (int c = 0; c < GetColumnCount(); ++c)
        SplitColumnName(GetColumn(c)->GetName(), &(*files)[size_t(c)], &(*pieces)[size_t(c)]);
}

wxString CMarkGrid::GetRowHeaderText(int row) const
{
    std::vector<wxString> files, pieces;
    ColumnNames(&files, &pieces);
    return RowHeaderText(row, files);
}

wxString CMarkGrid::RowHeaderText(int row, const std::vector<wxString>& files) const
{
    const CRow* r = GetRow(row);
    if (!r)
        return wxString();
    std::vector<int> sets;
    // Set counts are kept once each in column order: files a, a, b with sets 2, 2, 3 give "[2,3]
    // M". Without a task each is 0, giving "[0]".
    for (const wxString& file : files)
    {
        const int n = m_task ? m_task->GetMarkSet(file, r->GetName()) : 0;
        if (std::find(sets.begin(), sets.end(), n) == sets.end())
            sets.push_back(n);
    }
    wxString joined;
    for (size_t k = 0; k < sets.size(); ++k)
        joined += wxString::Format(k ? ",%d" : "%d", sets[k]);
    return wxString::Format("[%s] %s", joined, CMarkData::ShownSize(r->GetName()));
}

wxString CMarkGrid::GetHalfText(int row, int column, bool right) const
{
    const CRow* r = GetRow(row);
    const CColumn* c = GetColumn(column);
    if (!m_task || !r || !c)
        return wxString();
    wxString file, piece;
    SplitColumnName(c->GetName(), &file, &piece);
    // Right asks the task for the mirrored side's piece of that garment, piece and size.
    const CPieceData* p = m_task->GetPiece(file, piece, r->GetName(), right);
    return p ? wxString::Format("%d", Remaining(p)) : wxString();
}

void CMarkGrid::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DrawGrid(&dc);
}

void CMarkGrid::DrawGrid(wxDC* target)
{
    // Without a native window, or at zero size, nothing is painted and the frame is kept.
    if (!GetHandle())
        return;
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    // The frame follows the client size and is made again only when that changes.
    if (!m_frame.IsOk() || m_frame.GetSize() != client)
        m_frame.Create(client);

    wxMemoryDC dc(m_frame);
    dc.SetTextForeground(GetForegroundColour());
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    // Labels leave the cleared background visible behind their text.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    if (m_task)
        dc.DrawLabel(GetCornerText(), wxRect(0, 0, m_headerWidth, CornerHeight), wxALIGN_CENTER);

    std::vector<wxString> files, pieces;
    ColumnNames(&files, &pieces);
    const std::vector<Span> columns = VisibleColumns(client.x + CellsX() - 1);
    const std::vector<Span> rows = VisibleRows(client.y + CellsY - 1);

    // Column headers: the piece outlines, one pen per garment in the order
    // met among the columns in view.
    dc.SetClippingRegion(wxRect(CellsX(), 0, client.x, CornerHeight));
    dc.SetPen(*wxWHITE_PEN);
    std::vector<wxString> met;
    for (const Span& c : columns)
    {
        // A garment's pen is its place among the garments met so far in view: files A, B, A, C
        // draw red, cyan, red, green. Scrolling can therefore change a garment's pen.
        const wxString& file = files[size_t(c.index)];
        auto seen = std::find(met.begin(), met.end(), file);
        const int colour = int(seen - met.begin());
        if (seen == met.end())
            met.push_back(file);
        if (CPieceData* preview = m_task ? m_task->GetPreviewPiece(file, pieces[size_t(c.index)]) : nullptr)
            preview->Draw(&dc, wxRect(c.start + 5, 5, c.length - 9, CornerHeight - 10), nullptr, nullptr,
                          PreviewPen(colour));
    }
    dc.DestroyClippingRegion();

    // Row headers.
    dc.SetClippingRegion(wxRect(0, CellsY, m_headerWidth, client.y));
    for (const Span& r : rows)
        dc.DrawLabel(RowHeaderText(r.index, files), wxRect(0, r.start, m_headerWidth, r.length + 1), wxALIGN_CENTER);
    dc.DestroyClippingRegion();

    // Cells: the two halves, the selected one filled. The pieces in view
    // are looked up in one pass over the task's pieces.
    std::unordered_map<wxString, std::vector<size_t>, wxStringHash, wxStringEqual> byName;
    for (size_t k = 0; k < columns.size(); ++k)
        byName[pieces[size_t(columns[k].index)]].push_back(k);
    std::unordered_map<wxString, size_t, wxStringHash, wxStringEqual> bySize;
    for (size_t k = 0; k < rows.size(); ++k)
        bySize.emplace(GetRow(rows[k].index)->GetName(), k);
    // [row in view][column in view][side]
    std::vector<const CPieceData*> shown(rows.size() * columns.size() * 2, nullptr);
    for (int side = 0; side < 2 && m_task; ++side)
    {
        // Side 0 walks the task's plain pieces and side 1 its mirrored ones.
        const int count = side ? m_task->GetInvPieceCount() : m_task->GetPieceCount();
        for (int i = 0; i < count; ++i)
        {
            const CPieceData* p = side ? m_task->GetInvPieceAt(i) : m_task->GetPieceAt(i);
            auto name = byName.find(p->GetName());
            // A piece whose name is in no column in view is skipped without looking at its size.
            auto size = name == byName.end() ? bySize.end() : bySize.find(p->GetSize());
            if (size == bySize.end())
                continue;
            for (size_t k : name->second)
            {
                const CPieceData*& slot = shown[(size->second * columns.size() + k) * 2 + size_t(side)];
                // The first piece of the matching garment is kept; later ones of the same file,
                // piece and size are ignored.
                if (!slot && files[size_t(columns[k].index)] == p->GetFile())
                    slot = p;
            }
        }
    }
    dc.SetClippingRegion(wxRect(CellsX(), CellsY, client.x, client.y));
    dc.SetBrush(*wxGREY_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (size_t vr = 0; vr < rows.size(); ++vr)
    {
        const Span& r = rows[vr];
        for (size_t vc = 0; vc < columns.size(); ++vc)
        {
            const Span& c = columns[vc];
            for (int side = 0; side < 2; ++side)
            {
                const wxRect half = HalfRect(c, r, side == 1);
                // The filled half is the stored selection: m_selLeft marks side 0.
                if (r.index == m_selRow && c.index == m_selColumn && m_selLeft == (side == 0))
                    dc.DrawRectangle(half);
                const CPieceData* p = shown[(vr * columns.size() + vc) * 2 + size_t(side)];
                if (p)
                    dc.DrawLabel(wxString::Format("%d", Remaining(p)), half, wxALIGN_CENTER);
            }
        }
    }
    dc.DestroyClippingRegion();
    // Brush, pen, font and bitmap are released from the memory context so the frame can be drawn
    // on another context.
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
    dc.SetFont(wxNullFont);
    dc.SelectObject(wxNullBitmap);

    // A paint event brings its own context; any other redraw draws through a client context.
    if (target)
        CopyToScreen(*target);
    else
    {
        wxClientDC screen(this);
        CopyToScreen(screen);
    }
}

void CMarkGrid::CopyToScreen(wxDC& dc)
{
    if (!m_frame.IsOk())
        return;
    dc.DrawBitmap(m_frame, 0, 0);
    // The band lies over the copy only, never in the frame, so copying the frame again removes it.
    if (m_bandShown)
    {
        dc.SetPen(*wxRED_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(m_band);
        dc.SetPen(wxNullPen);
        dc.SetBrush(wxNullBrush);
    }
}

void CMarkGrid::DrawBand(int x1, int y1, int x2, int y2)
{
    // Normalised from any two corners, both included: (10, 40) and (30, 20) give x 10, y 20, 21 by
    // 21.
    const wxRect band(wxPoint(std::min(x1, x2), std::min(y1, y2)), wxPoint(std::max(x1, x2), std::max(y1, y2)));
    // Cairo draws no exclusive-or: the band lies over the last frame, and
    // drawing the shown band again takes it away.
    if (m_bandShown && band == m_band)
        m_bandShown = false;
    else
    {
        m_band = band;
        m_bandShown = true;
    }
    // Only the frame and band are copied; the grid is not painted again.
    wxClientDC dc(this);
    CopyToScreen(dc);
}

// ---------------------------------------------------------------- hit tests

CPieceData* CMarkGrid::HitTestCell(int x, int y, bool force)
{
    // Without a current marker there is nothing to pick and the selection is left as it was.
    if (!GetHandle() || !m_task || !m_task->GetCurMark())
        return nullptr;
    const wxSize client = GetClientSize();
    const int cellsRight = client.x + CellsX() - 1;
    const int cellsBottom = client.y + CellsY - 1;
    if (x < CellsX() || x > cellsRight || y < CellsY || y > cellsBottom)
        return nullptr;
    for (const Span& r : VisibleRows(cellsBottom))
    {
        for (const Span& c : VisibleColumns(cellsRight))
        {
            // Cells include their shared border pixel; rows and columns are tried in order, so on
            // a shared pixel the earlier one wins.
            if (!wxRect(c.start, r.start, c.length + 1, r.length + 1).Contains(x, y))
                continue;
            m_selRow = r.index;
            m_selColumn = c.index;
            // The middle pixel belongs to both halves and counts as left.
            m_selLeft = HalfRect(c, r, false).Contains(x, y);
            wxString file, piece;
            SplitColumnName(GetColumn(c.index)->GetName(), &file, &piece);
            CPieceData* p = m_task->GetPiece(file, piece, GetRow(r.index)->GetName(), !m_selLeft);
            if (!p)
            {
                // A half with no piece clears the selection.
                m_selRow = m_selColumn = -1;
                return nullptr;
            }
            // Without force a fully placed piece gives null but stays selected, so the next paint
            // still fills it.
            if (!force && p->GetMarked() + p->GetWillMarked() >= p->GetTotal())
                return nullptr;
            return p;
        }
    }
    return nullptr;
}

bool CMarkGrid::HitTestHeader(int x, int y, int* row, int* column)
{
    *row = *column = -1;
    if (!GetHandle() || !m_task || !m_task->GetCurMark())
        return false;
    const wxSize client = GetClientSize();
    // Row headers are tried first, so the shared pixel column x == CellsX counts as a row header.
    // The corner above CellsY and left of CellsX matches neither branch.
    if (x >= 0 && x <= CellsX() && y >= CellsY && y <= client.y + CellsY - 1)
    {
        for (const Span& r : VisibleRows(client.y - 1))
        {
            if (wxRect(0, r.start, m_headerWidth, r.length + 1).Contains(x, y))
            {
                *row = r.index;
                return true;
            }
        }
    }
    else if (x >= CellsX() && x <= client.x + CellsX() - 1 && y >= 0 && y <= CellsY)
    {
        for (const Span& c : VisibleColumns(client.x - 1))
        {
            if (wxRect(c.start, 0, c.length + 1, CornerHeight).Contains(x, y))
            {
                *column = c.index;
                return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------- left button

bool CMarkGrid::IsLeftIdle() const
{
    // Only an empty hand lets the left button pick, band or double click.
    return !m_task || !m_task->GetCurMark() || m_task->GetCurPieces()->GetCount() != 0;
}

void CMarkGrid::OnLeftDown(wxMouseEvent& event)
{
    // Capture makes the release arrive even outside the window. Press and band end start equal,
    // which OnMotion reads as no band drawn yet.
    if (!HasCapture())
        CaptureMouse();
    m_press = m_bandEnd = event.GetPosition();
}

void CMarkGrid::OnMotion(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    // Drawing starts only past DragDistance (3 pixels) with the button held.
    if (event.LeftIsDown() && CMathOp::Dist(float(m_press.x), float(m_press.y), float(at.x), float(at.y)) > float(DragDistance))
    {
        // Drawing the earlier band again hides it, and only then the new band is shown.
        if (m_bandEnd != m_press)
            DrawBand(m_press.x, m_press.y, m_bandEnd.x, m_bandEnd.y);
        m_bandEnd = at;
        DrawBand(m_press.x, m_press.y, m_bandEnd.x, m_bandEnd.y);
        return;
    }
    // The tool tip: the piece name of the column header under the pointer.
    if (IsLeftIdle())
        return;
    int row, column;
    wxString tip;
    if (HitTestHeader(at.x, at.y, &row, &column) && column >= 0)
    {
        wxString file;
        SplitColumnName(GetColumn(column)->GetName(), &file, &tip);
    }
    // The tip is set only when it changes, not on each motion.
    if (tip != m_tip)
    {
        tip.Trim(true).Trim(false);
        SetToolTip(tip);
        m_tip = tip;
    }
}

void CMarkGrid::OnLeftUp(wxMouseEvent& event)
{
    // The press stored by OnLeftDown decides between click and band.
    HandleLeftUp(event, m_press);
}

void CMarkGrid::RepeatLastPick()
{
    // The stored release was a click: it is one again, wherever the grid
    // was pressed since.
    if (m_lastPick.GetEventType() == wxEVT_LEFT_UP)
        HandleLeftUp(m_lastPick, m_lastPick.GetPosition());
}

void CMarkGrid::HandleLeftUp(const wxMouseEvent& event, const wxPoint& press)
{
    // Capture is released first, even when the button then does nothing.
    if (HasCapture())
        ReleaseMouse();
    if (IsLeftIdle())
        return;
    const wxPoint at = event.GetPosition();
    if (CMathOp::Dist(float(press.x), float(press.y), float(at.x), float(at.y)) > float(DragDistance))
    {
        // The shown band is hidden before marking; its corners rebuild the same rectangle, so
        // DrawBand toggles it off.
        if (m_bandShown)
            DrawBand(m_band.x, m_band.y, m_band.GetRight(), m_band.GetBottom());
        QuickMarkRect(press.x, press.y, at.x, at.y);
    }
    else if (CPieceData* piece = HitTestCell(at.x, at.y, event.ControlDown()))
    {
        // Only a successful click pick is stored for RepeatLastPick.
        m_lastPick = event;
        CURMARKPIECE hand;
        static_cast<ONEPIECE&>(hand) = m_task->GetPieceInfo(piece);
        hand.method = PIECEMARKMETHOD();
        // Index -1 marks a grid pick, so GiveBack lowers its placed count, not its parked count.
        hand.index = -1;
        // The count is raised at once, so the cell shows one less, e.g. 3 becomes 2, while the
        // instance is in hand.
        piece->SetMarked(piece->GetMarked() + 1);
        CCurMarkPieces pieces;
        pieces.Add(hand);
        m_task->SetCurPieces(pieces);
    }
    else
        m_task->SetCurPieces(CCurMarkPieces());
    DrawGrid(nullptr);
}

void CMarkGrid::RunQuickMark(CPieceNumArray& list)
{
    if (CMarkPanel* panel = GetMarkPanel())
        panel->GetMarkWnd()->RunNester(&list, 1, 0);
}

void CMarkGrid::QuickMarkRect(int x1, int y1, int x2, int y2)
{
    if (!m_task)
        return;
    // Corners are included, like the shown band.
    const wxRect band(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
    const wxSize client = GetClientSize();
    CPieceNumArray list;
    for (const Span& r : VisibleRows(client.y + CellsY - 1))
    {
        for (const Span& c : VisibleColumns(client.x + CellsX() - 1))
        {
            wxString file, piece;
            SplitColumnName(GetColumn(c.index)->GetName(), &file, &piece);
            for (bool right : {false, true})
            {
                if (!HalfRect(c, r, right).Intersects(band))
                    continue;
                CPieceData* p = m_task->GetPiece(file, piece, GetRow(r.index)->GetName(), right);
                if (!p || Remaining(p) <= 0)
                    continue;
                // Parked instances are not taken off: automatic marking
                // counts them again afterwards.
                const int count = p->GetTotal() - p->GetMarked();
                list.Add(Target(p, right, count));
                p->SetMarked(p->GetMarked() + count);
            }
        }
    }
    if (list.GetCount() != 0)
        RunQuickMark(list);
}

void CMarkGrid::AddRemainingOnes(CPieceNumArray& list, int row, int column)
{
    wxString file, piece;
    SplitColumnName(GetColumn(column)->GetName(), &file, &piece);
    for (bool mirrored : {false, true})
    {
        // Each side with something remaining gives one instance, and its placed count rises by
        // one.
        CPieceData* p = m_task->GetPiece(file, piece, GetRow(row)->GetName(), mirrored);
        if (!p || Remaining(p) <= 0)
            continue;
        list.Add(Target(p, mirrored, 1));
        p->SetMarked(p->GetMarked() + 1);
    }
}

void CMarkGrid::OnLeftDClick(wxMouseEvent& event)
{
    if (IsLeftIdle())
        return;
    int row, column;
    if (!HitTestHeader(event.GetX(), event.GetY(), &row, &column))
        return;
    CPieceNumArray list;
    // A row header takes one of each side for every column, scrolled out of view or not; a column
    // header does the same for every row.
    if (row >= 0)
    {
        for (int c = 0; c < GetColumnCount(); ++c)
            AddRemainingOnes(list, row, c);
    }
    else
    {
        for (int r = 0; r < GetRowCount(); ++r)
            AddRemainingOnes(list, r, column);
    }
    RunQuickMark(list);
    DrawGrid(nullptr);
}

// ---------------------------------------------------------------- right button

void CMarkGrid::OnRightDown(wxMouseEvent& event)
{
    if (!m_task || !m_task->GetCurMark())
        return;
    // With pieces in hand the right button only gives them back, wherever it is pressed.
    if (m_task->GetCurPieces()->GetCount() != 0)
        GiveBack();
    else
        EditPiece(event.GetX(), event.GetY());
}

void CMarkGrid::GiveBack()
{
    CCurMarkPieces* hand = m_task->GetCurPieces();
    for (size_t k = 0; k < hand->GetCount(); ++k)
    {
        const CURMARKPIECE& one = (*hand)[k];
        CPieceData* p = one.piece;
        if (!p)
            continue;
        // A picked instance with an index and a waiting method was parked, so its parked count
        // drops; every other entry, grid picks included, lowers its placed count.
        if (one.index >= 0 && one.method.waiting)
            p->SetWillMarked(p->GetWillMarked() - 1);
        else
            p->SetMarked(p->GetMarked() - 1);
    }
    // The counts are read from the hand before its placements are deleted and the hand emptied.
    m_task->GetCurMark()->DeleteMarkInfo(*hand, true);
    m_task->NullCurPieces();
    DrawGrid(nullptr);
    if (CMarkPanel* panel = GetMarkPanel())
    {
        panel->UpdateMarkInfo();
        // The canvas is repainted so dropped instances vanish there too.
        panel->GetMarkWnd()->Render(false);
    }
}

void CMarkGrid::EditPiece(int x, int y)
{
    COneMark* mark = m_task->GetCurMark();
    int row, column;
    // A column header opens the edge-delta dialog for that column's preview piece.
    if (HitTestHeader(x, y, &row, &column) && column >= 0)
    {
        wxString file, name;
        SplitColumnName(GetColumn(column)->GetName(), &file, &name);
        CPieceData* preview = m_task->GetPreviewPiece(file, name);
        if (!preview)
            return;
        CPieceEdgeDeltaDlg deltas(this, CPieceEdgeDeltaDlg::ID, _("Piece edge delta setup"), wxDefaultPosition,
                                  wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
        deltas.SetPiece(preview, mark);
        deltas.ShowModal();
    }

    // The same point is then tested as a cell: on the pixel row CellsY, shared by headers and
    // cells, both dialogs open in turn. Force lets fully placed pieces be edited too.
    CPieceData* hit = HitTestCell(x, y, true);
    if (!hit)
        return;
    // The hit set the selection, so the grid is painted before the modal dialog.
    DrawGrid(nullptr);
    CPieceNumEditDlg dialog(this, CPieceNumEditDlg::ID, _("Piece properties"), wxDefaultPosition, wxSize(400, 300),
                            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    const wxString file = hit->GetFile(), name = hit->GetName(), size = hit->GetSize();
    CPieceData* left = m_task->GetPiece(file, name, size, false);
    CPieceData* right = m_task->GetPiece(file, name, size, true);
    // A side the task lacks shows and starts at 0.
    const int leftTotal = left ? left->GetTotal() : 0;
    const int rightTotal = right ? right->GetTotal() : 0;
    dialog.m_garment->SetLabel(wxFileName(file).GetName());
    dialog.m_pieceName->SetLabel(name);
    dialog.m_material->SetLabel(CPiece::ShownMaterial(hit->GetMaterial()));
    dialog.m_size->SetLabel(CMarkData::ShownSize(size));
    dialog.m_leftPiece->SetLabel(wxString::Format("%d", leftTotal));
    dialog.m_leftSpin->SetValue(leftTotal);
    dialog.m_rightPiece->SetLabel(wxString::Format("%d", rightTotal));
    dialog.m_rightSpin->SetValue(rightTotal);
    // The dialog is fitted after the labels are set, so it has room for them.
    dialog.GetSizer()->Fit(&dialog);
    if (dialog.ShowModal() != wxID_OK)
        return;

    std::vector<CPieceData*> pieces;
    // Gathers both sides of a file, piece and size, each piece once even when several options
    // reach it.
    auto take = [&](const wxString& f, const wxString& n, const wxString& s) {
        for (bool mirrored : {false, true})
        {
            CPieceData* p = m_task->GetPiece(f, n, s, mirrored);
            if (p && std::find(pieces.begin(), pieces.end(), p) == pieces.end())
                pieces.push_back(p);
        }
    };
    take(file, name, size);
    // All sizes adds the column's piece in every row, and all pieces adds every column at this
    // size. Both together give the cell's row and column, not every cell.
    if (dialog.m_allSizes->GetValue())
    {
        for (int r = 0; r < GetRowCount(); ++r)
            take(file, name, GetRow(r)->GetName());
    }
    if (dialog.m_allPieces->GetValue())
    {
        for (int c = 0; c < GetColumnCount(); ++c)
        {
            wxString f, n;
            SplitColumnName(GetColumn(c)->GetName(), &f, &n);
            take(f, n, size);
        }
    }
    for (CPieceData* p : pieces)
    {
        const ONEPIECE id = m_task->GetPieceInfo(p);
        // The first marker target equal to the piece's identity gets the new count. A piece with
        // no target in the marker keeps its total.
        for (int t = 0; t < mark->GetPiecesNum(); ++t)
        {
            PIECENUM* target = mark->GetPieceInfo(t);
            if (!target || *target != id)
                continue;
            // A mirrored target takes the right spin, any other the left.
            const int count = target->mirrored ? dialog.m_rightSpin->GetValue() : dialog.m_leftSpin->GetValue();
            target->count = count;
            p->SetTotal(count);
            break;
        }
    }
    DrawGrid(nullptr);
    if (CMarkPanel* panel = GetMarkPanel())
        panel->UpdateMarkInfo();
}
