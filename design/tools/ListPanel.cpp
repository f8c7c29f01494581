#include "design/tools/ListPanel.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

#include "design/tools/ListPicker.h"

namespace Picker
{
// clang-format off
wxBEGIN_EVENT_TABLE(CListPanel, CPickerPanel)
    EVT_PAINT(CListPanel::OnPaint)
    EVT_MOTION(CListPanel::OnMotion)
    EVT_LEAVE_WINDOW(CListPanel::OnLeaveWindow)
    EVT_LEFT_UP(CListPanel::OnLeftUp)
wxEND_EVENT_TABLE()
// clang-format on

CListPanel::CListPanel(wxWindow* parent, bool toolTips) : CPickerPanel(parent, toolTips) {}

wxString CListPanel::ToolTipFor(int) const
{
    return wxString();
}

void CListPanel::BuildList(int width)
{
    const int height = RowHeight * RowCount;
    SetClientSize(width, height);
    if (width <= 0)
    {
        m_list = wxBitmap();
        return;
    }
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
    for (int r = 0; r < RowCount; ++r)
        DrawRow(image, 0, RowHeight * r, width, RowHeight, r + 1);
    image.SetMaskColour(255, 255, 255);
    m_list = wxBitmap(image);
}

int CListPanel::HitTest(int x, int y) const
{
    if (x < 0 || x >= GetClientSize().x || y < 0)
        return -1;
    const int r = y / RowHeight;
    return r < RowCount ? r + 1 : -1;
}

void CListPanel::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this, wxBUFFER_CLIENT_AREA);
    const wxSize size = GetClientSize();
    const Shades shades = PaintBackground(dc, size);
    for (int r = 0; r < RowCount; ++r)
    {
        const wxRect row(0, RowHeight * r, size.x, RowHeight);
        if (r + 1 == m_current)
        {
            dc.SetBrush(wxBrush(shades.blend));
            dc.SetPen(wxPen(shades.highlight));
            dc.DrawRectangle(row);
        }
        if (m_hovered > 0 && r + 1 == m_hovered)
        {
            dc.SetBrush(wxBrush(shades.highlight));
            dc.SetPen(wxPen(shades.highlight));
            dc.DrawRectangle(row);
        }
    }
    if (m_list.IsOk())
        dc.DrawBitmap(m_list, 0, 0, true);
}

void CListPanel::OnMotion(wxMouseEvent& event)
{
    const int kind = HitTest(event.GetX(), event.GetY());
    if (kind == m_hovered)
        return;
    m_hovered = kind;
    if (HasToolTips())
        SetToolTip(ToolTipFor(kind));
    Refresh();
}

void CListPanel::OnLeaveWindow(wxMouseEvent&)
{
    m_hovered = -1;
    Refresh();
}

void CListPanel::OnLeftUp(wxMouseEvent& event)
{
    const int kind = HitTest(event.GetX(), event.GetY());
    Dismiss();
    if (kind > 0)
        m_current = kind;
    // An unchanged kind sends nothing.
    if (auto* picker = static_cast<CListPicker*>(GetPicker()))
        picker->SetValue(m_current);
}
} // namespace Picker
