/*
 * Shows the pieces of the canvas's data manager for one material as square preview cells, one page
 * at a time, and forwards clicks and popup commands to the canvas. SetMaterial is the one place
 * that recomputes the paging state (page, page count, highlight); size changes and paging both go
 * back through it, and it ends in a repaint. Mouse handlers hit-test through HitPieceAt, which
 * also moves the highlight, and then call the canvas. The popup's choice is sent back to this
 * window as a menu event, so OnMenu and RunCommand handle it while the piece's name is still in
 * m_popupPiece.
 */
#include "design/piece/PieceListWnd.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/menu.h>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/Piece.h"
#include "shell/AppFont.h"

wxIMPLEMENT_CLASS(CPieceListWnd, wxWindow);

namespace {
// Shared by every list window in the program; while empty, the user picks from the popup.
CPieceListWnd::MenuChooser s_chooser;
}

CPieceListWnd::CPieceListWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : wxWindow(parent, id, pos, size, style, name)
{
    SetFont(CAppFont::Make());
    // The paint handler fills the whole client area itself, so together with the empty erase
    // handler nothing is drawn twice and the window does not flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_menu = new wxMenu;
    auto item = [this](int command, const char* label) {
        const wxString text = wxGetTranslation(wxString::FromAscii(label));
        // Menu ids run 25000 (45000 less 20000) to 25004.
        m_menu->Append(command - MenuIdShift, text, text);
    };
    item(ID_PIECE_PROPERTY, wxTRANSLATE("Piece property"));
    m_menu->AppendSeparator();
    item(ID_WATER_SHRINKAGE, wxTRANSLATE("Water shrinkage"));
    m_menu->AppendSeparator();
    item(ID_COPY_PIECE, wxTRANSLATE("Copy piece"));
    item(ID_DELETE_PIECE, wxTRANSLATE("Delete piece"));
    m_menu->AppendSeparator();
    item(ID_DELETE_ALL, wxTRANSLATE("Delete all piece"));

    Bind(wxEVT_PAINT, &CPieceListWnd::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CPieceListWnd::OnEraseBackground, this);
    Bind(wxEVT_SIZE, &CPieceListWnd::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CPieceListWnd::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CPieceListWnd::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CPieceListWnd::OnLeftDClick, this);
    Bind(wxEVT_RIGHT_UP, &CPieceListWnd::OnRightUp, this);
    // The range covers the menu ids of all five commands, so every popup item reaches OnMenu.
    Bind(wxEVT_MENU, &CPieceListWnd::OnMenu, this, ID_PIECE_PROPERTY - MenuIdShift, ID_DELETE_ALL - MenuIdShift);
}

CPieceListWnd::~CPieceListWnd()
{
    delete m_menu;
}

CPieceListWnd::MenuChooser CPieceListWnd::SetMenuChooser(MenuChooser chooser)
{
    // The replaced chooser is handed back so a caller can put it back afterwards.
    MenuChooser old = std::move(s_chooser);
    s_chooser = std::move(chooser);
    return old;
}

wxArrayString CPieceListWnd::PieceNames() const
{
    wxArrayString names;
    // Without a canvas or a data manager the list is empty, which gives no pages and no cells.
    if (CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr)
        data->GetPiecesByMaterial(m_material, &names);
    return names;
}

int CPieceListWnd::GetCellsPerPage() const
{
    const wxSize client = GetClientSize();
    if (client.x <= 0)
        return 0;
    // Cells are squares as wide as the window: a 120 by 500 client holds 4 whole cells, and a
    // window shorter than it is wide still counts 1.
    return std::max(1, client.y / client.x);
}

void CPieceListWnd::SetMaterial(const wxString& material)
{
    // Only a different material resets the page and the highlight; the calls from OnSize and from
    // paging pass the same material and keep both.
    if (material != m_material)
    {
        m_page = 0;
        m_highlighted = -1;
    }
    m_material = material;
    const int cells = GetCellsPerPage();
    const int count = int(PieceNames().GetCount());
    // A highlight past the end of the list (pieces removed meanwhile) is dropped.
    if (m_highlighted >= count)
        m_highlighted = -1;
    // Rounds up: 9 pieces at 4 cells a page give 3 pages. With no width there are 0 pages.
    m_pageCount = cells > 0 ? (count + cells - 1) / cells : 0;
    // Clamps the page into range; with 0 pages it first becomes -1 and then 0.
    if (m_page >= m_pageCount)
        m_page = m_pageCount - 1;
    if (m_page < 0)
        m_page = 0;
    Draw(nullptr);
}

void CPieceListWnd::PageBack()
{
    if (!CanPageBack())
        return;
    // The page is moved first, then SetMaterial with the unchanged material clamps it and
    // repaints.
    --m_page;
    SetMaterial(m_material);
}

void CPieceListWnd::PageForward()
{
    if (!CanPageForward())
        return;
    ++m_page;
    SetMaterial(m_material);
}

bool CPieceListWnd::CanPaint() const
{
    if (!GetHandle())
        return false;
    CGarment* garment = CDesignApp::GetOpenGarment();
    CGrid* sizes = garment ? garment->GetSizeGrid() : nullptr;
    return sizes && sizes->GetColumn(sizes->GetPrimary(false));
}

void CPieceListWnd::Draw(wxDC* dc)
{
    if (!dc)
    {
        // Drawing goes through the paint handler: a window drawn on
        // outside it may not show what was drawn.
        Refresh(false);
        return;
    }
    const wxSize client = GetClientSize();
    // Nothing is drawn until the open garment has a primary size column.
    if (!CanPaint() || client.x <= 0 || client.y <= 0)
        return;
    wxBufferedDC buffered(dc, client);
    const wxColour background = GetBackgroundColour();
    buffered.SetTextForeground(*wxBLACK);
    buffered.SetTextBackground(background);
    buffered.SetBrush(wxBrush(background));
    buffered.SetPen(wxPen(background));
    // The rectangle reaches one pixel past each edge so that its outline, drawn in the background
    // colour, leaves no visible border.
    buffered.DrawRectangle(-1, -1, client.x + 2, client.y + 2);
    buffered.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    buffered.SetFont(GetFont());

    const int cells = GetCellsPerPage();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    const wxArrayString names = PieceNames();
    // Runs to cells inclusive: the extra row is the partly shown cell holding the next page's
    // first piece. With 4 cells on page 1, indices 4 to 8 are drawn.
    for (int i = 0; data && cells > 0 && i <= cells; ++i)
    {
        const int index = i + cells * m_page;
        if (index >= int(names.GetCount()))
            break;
        CPiece* piece = data->GetPiece(names[size_t(index)]);
        // A name without a piece leaves its cell blank rather than moving the later pieces up.
        if (!piece)
            continue;
        // One pixel taller than wide, so each cell's bottom edge falls on the next cell's top
        // edge.
        const wxRect cell(0, i * client.x, client.x, client.x + 1);
        buffered.SetPen(*wxMEDIUM_GREY_PEN);
        buffered.SetBrush(index == m_highlighted ? *wxCYAN_BRUSH : *wxTRANSPARENT_BRUSH);
        buffered.DrawRoundedRectangle(cell, 5);
        const wxRect inner = wxRect(cell).Deflate(4);
        piece->Draw(&buffered, inner);
        wxString name = piece->GetName();
        // Trim works on the local copy and strips trailing spaces before the name is centred at
        // the bottom of the cell.
        buffered.DrawLabel(name.Trim(true), inner, wxALIGN_CENTRE_HORIZONTAL | wxALIGN_BOTTOM);
    }
    buffered.SetBrush(wxNullBrush);
    buffered.SetPen(wxNullPen);
    buffered.SetFont(wxNullFont);
}

CPiece* CPieceListWnd::HitPieceAt(int y)
{
    const int width = GetClientSize().x;
    const int cells = GetCellsPerPage();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // Cleared first, so every miss leaves nothing highlighted.
    m_highlighted = -1;
    if (!data || cells <= 0 || y < 0)
        return nullptr;
    // With a width of 100, y = 250 is cell 2, which on page 1 with 4 cells is index 6.
    const int index = y / width + cells * m_page;
    const wxArrayString names = PieceNames();
    if (index >= int(names.GetCount()))
        return nullptr;
    CPiece* piece = data->GetPiece(names[size_t(index)]);
    if (piece)
        m_highlighted = index;
    return piece;
}

void CPieceListWnd::RunCommand(int command)
{
    if (!m_canvas)
        return;
    if (command == ID_DELETE_ALL)
    {
        // Delete all works on the material and needs no popup piece.
        m_canvas->DeleteAllPieces(m_material);
        return;
    }
    CDataManage* data = m_canvas->GetDM();
    // The piece is looked up by name only now, so one deleted or renamed since the popup opened
    // yields null and nothing runs.
    CPiece* piece = data && !m_popupPiece.empty() ? data->GetPiece(m_popupPiece) : nullptr;
    if (!piece)
        return;
    switch (command)
    {
    case ID_PIECE_PROPERTY:
        m_canvas->EditPieceProperty(piece);
        break;
    case ID_WATER_SHRINKAGE:
        m_canvas->EditWaterShrinkage(piece);
        break;
    case ID_COPY_PIECE:
        m_canvas->CopyPiece(piece);
        break;
    case ID_DELETE_PIECE:
        m_canvas->DeletePiece(piece);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- events

void CPieceListWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(&dc);
}

void CPieceListWnd::OnEraseBackground(wxEraseEvent&) {}

void CPieceListWnd::OnSize(wxSizeEvent&)
{
    SetMaterial(m_material);
}

void CPieceListWnd::OnLeftDown(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    CPiece* piece = HitPieceAt(event.GetY());
    // Repaints to show the new highlight before the canvas moves to the piece.
    Draw(nullptr);
    if (piece)
        m_canvas->ShowPiece(piece);
}

void CPieceListWnd::OnLeftUp(wxMouseEvent&)
{
    // Gives the keyboard back to the canvas after a click in the list.
    if (m_canvas)
        m_canvas->SetFocus();
}

void CPieceListWnd::OnLeftDClick(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (CPiece* piece = HitPieceAt(event.GetY()))
        m_canvas->EditPieceProperty(piece);
}

void CPieceListWnd::OnRightUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    CPiece* piece = HitPieceAt(event.GetY());
    if (!piece)
        return;
    Draw(nullptr);
    m_canvas->ShowPiece(piece);
    m_popupPiece = piece->GetName();
    const int width = GetClientSize().x;
    // Anchors the popup at the top of the clicked cell: with a width of 100 and y = 250 it opens
    // at (-5, 200).
    const wxPoint at(-5, width * (event.GetY() / width));
    const int chosen = s_chooser ? s_chooser(*m_menu, this, at) : GetPopupMenuSelectionFromUser(*m_menu, at);
    // wxID_NONE is what comes back when the menu is dismissed without a choice.
    if (chosen == wxID_NONE)
        return;
    // Handled here, while the piece is still the one chosen.
    wxCommandEvent menu(wxEVT_MENU, chosen);
    menu.SetEventObject(this);
    // Dispatched synchronously through the range binding to OnMenu.
    ProcessWindowEvent(menu);
}

void CPieceListWnd::OnMenu(wxCommandEvent& event)
{
    // Adds the shift back to turn the menu id into the command id.
    RunCommand(event.GetId() + MenuIdShift);
}
