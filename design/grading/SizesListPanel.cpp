/*
 * Draws the open garment's sizes as a horizontally scrollable row of coloured cells and turns
 * clicks on them into size changes in the design history. m_first is the only state: ScrollLeft
 * and ScrollRight move it, and Reset zeroes it. CellCount, CellLabel, SizeAt and Draw all derive
 * their cells from m_first and the current client width. OnLeftDown changes the shown size,
 * refreshes the parent design panel's piece list and canvas, and repaints the strip.
 */
#include "design/grading/SizesListPanel.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "shell/AppFont.h"

wxIMPLEMENT_DYNAMIC_CLASS(CSizesListPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(CSizesListPanel, wxPanel)
    EVT_ERASE_BACKGROUND(CSizesListPanel::OnEraseBackground)
    EVT_PAINT(CSizesListPanel::OnPaint)
    EVT_SIZE(CSizesListPanel::OnSize)
    EVT_LEFT_DOWN(CSizesListPanel::OnLeftDown)
    EVT_LEFT_UP(CSizesListPanel::OnLeftUp)
wxEND_EVENT_TABLE()
// clang-format on

CSizesListPanel::CSizesListPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style)
    : wxPanel(parent, id, pos, size, style)
{
    SetFont(CAppFont::Make());
}

void CSizesListPanel::Reset()
{
    m_first = 0;
    Refresh(true);
}

bool CSizesListPanel::CanScrollRight() const
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    if (!garment)
        return false;
    const int columns = garment->GetSizeGrid()->GetColumnCount();
    // Remaining sizes exclude the placeholder: with 8 columns, m_first 2 and a width of 250, 5 *
    // 60 = 300 > 250, so scrolling right is allowed.
    return GetClientSize().x < (columns - m_first - 1) * CellWidth;
}

void CSizesListPanel::ScrollLeft()
{
    if (!CanScrollLeft())
        return;
    --m_first;
    Refresh(true);
}

void CSizesListPanel::ScrollRight()
{
    if (!CanScrollRight())
        return;
    ++m_first;
    Refresh(true);
}

int CSizesListPanel::CellCount() const
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    if (!garment)
        return 0;
    const int sizes = garment->GetSizeGrid()->GetColumnCount() - 1;
    // Whole cells that fit plus one partly visible cell: a width of 250 gives 4 + 1 = 5. Clamping
    // to zero covers an m_first past the last size.
    const int fit = std::max(GetClientSize().x / CellWidth, 1) + 1;
    return std::clamp(sizes - m_first, 0, fit);
}

void CSizesListPanel::Draw(wxDC* dc)
{
    // Nothing is drawn before the native window exists.
    if (!GetHandle())
        return;
    if (!dc)
    {
        // Without a device context, the strip is painted at once through a client DC.
        wxClientDC client(this);
        Draw(&client);
        return;
    }
    const wxSize client = GetClientSize();
    // Drawing goes through a buffer, and OnEraseBackground does nothing, so the strip is repainted
    // without flicker.
    wxBufferedDC buffer(dc, client);
    const wxColour back = GetBackgroundColour();
    buffer.SetTextForeground(wxColour(128, 128, 128));
    buffer.SetTextBackground(back);
    buffer.SetBrush(wxBrush(back, wxBRUSHSTYLE_SOLID));
    buffer.SetFont(GetFont());
    // Fills past every edge with the background, clearing old cells even when no cells follow.
    buffer.DrawRectangle(-1, -1, client.x + 2, client.y + 2);
    buffer.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    buffer.SetPen(*wxLIGHT_GREY_PEN);

    CGarment* garment = CDesignApp::GetOpenGarment();
    const int cells = CellCount();
    if (!garment || cells == 0)
        return;
    const CGrid* table = garment->GetSizeGrid();
    for (int i = 0; i < cells; ++i)
    {
        const CColumn* column = table->GetColumn(m_first + i);
        // Each cell is inset by one pixel, so the grey pen outlines separate neighbours.
        const wxRect cell(CellWidth * i + 1, 1, CellWidth - 1, client.y - 2);
        // Only the low 24 bits of the stored colour are used.
        buffer.SetBrush(wxBrush(wxColour(static_cast<unsigned long>(column->GetColor() & 0xFFFFFF))));
        buffer.DrawRectangle(cell);
        buffer.DrawLabel(CellLabel(i), cell, wxALIGN_CENTER);
    }
}

wxString CSizesListPanel::CellLabel(int i) const
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    if (!garment || i < 0 || i >= CellCount())
        return wxString();
    const CColumn* column = garment->GetSizeGrid()->GetColumn(m_first + i);
    const wxString label = column->IsPrimary() ? _("BaseSize") : column->GetName();
    return column->GetName() == garment->GetActionList()->GetCurSize() ? wxS("●") + label : label;
}

wxString CSizesListPanel::SizeAt(int x, int y) const
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    const wxSize client = GetClientSize();
    const int cells = CellCount();
    for (int i = 0; i < cells; ++i)
        if (wxRect(CellWidth * i, 0, CellWidth + 1, client.y).Contains(x, y))
            return garment->GetSizeGrid()->GetColumn(m_first + i)->GetName();
    return wxString();
}

void CSizesListPanel::OnEraseBackground(wxEraseEvent&) {}

void CSizesListPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(&dc);
}

void CSizesListPanel::OnSize(wxSizeEvent&) {}

void CSizesListPanel::OnLeftDown(wxMouseEvent& event)
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    if (!garment)
        return;
    CDesignPanel* panel = dynamic_cast<CDesignPanel*>(GetParent());
    CDesignWnd* canvas = panel ? panel->GetCanvas() : nullptr;
    CActionList* history = garment->GetActionList();
    const wxString name = SizeAt(event.GetX(), event.GetY());
    if (!name.empty() && name != history->GetCurSize())
    {
        // The active tool is reset before another size is shown, so tool state does not carry
        // across sizes.
        if (canvas && canvas->GetToolManage())
            canvas->GetToolManage()->ResetTool();
        history->ShowSize(name);
        if (panel)
            panel->UpdatePieceList();
        if (canvas)
        {
            canvas->Render(true);
            canvas->Refresh(true);
            canvas->SetFocus();
        }
        Draw(nullptr);
        return;
    }
    // A click on the shown size or outside every cell turns show-all off instead.
    history->ShowAllSize(false);
    if (canvas)
    {
        canvas->Render(true);
        canvas->SetFocus();
    }
}

void CSizesListPanel::OnLeftUp(wxMouseEvent&)
{
    // Returns keyboard focus to the canvas after any click on the strip.
    if (CDesignPanel* panel = dynamic_cast<CDesignPanel*>(GetParent()); panel && panel->GetCanvas())
        panel->GetCanvas()->SetFocus();
}
