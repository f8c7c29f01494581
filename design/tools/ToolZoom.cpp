#include "design/tools/ToolZoom.h"

#include <algorithm>
#include <cmath>

#include <wx/toplevel.h>

#include "design/app/MainFrame.h"
#include "design/canvas/DesignWnd.h"
#include "garvel/drawing/DataManage.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolZoom, CToolBase);

void CToolZoom::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(wxS("Select.cur"));
    SetHelpText(wxS("Zoom tool tip"));
}

void CToolZoom::OnLButtonDown(wxMouseEvent& event)
{
    m_pressX = event.GetX();
    m_pressY = event.GetY();
}

void CToolZoom::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    const double dx = event.GetX() - m_pressX, dy = event.GetY() - m_pressY;
    if (std::sqrt(dx * dx + dy * dy) > 10)
    {
        float x1 = float(m_pressX), y1 = float(m_pressY);
        float x2 = float(event.GetX()), y2 = float(event.GetY());
        if (m_canvas->ScreenToModel(x1, y1) && m_canvas->ScreenToModel(x2, y2))
            ZoomWindow(x1, y1, x2, y2, true, m_canvas);
        return;
    }
    m_canvas->Render(false);
}

void CToolZoom::OnLButtonDClick(wxMouseEvent&)
{
    if (m_canvas)
        ZoomAll(m_canvas);
}

void CToolZoom::OnMouseWheel(wxMouseEvent& event)
{
    if (m_canvas)
        WheelZoom(event, m_canvas);
}

void CToolZoom::WheelZoom(wxMouseEvent& event, CDesignWnd* canvas)
{
    float x = float(event.GetX()), y = float(event.GetY());
    if (!canvas || !canvas->ScreenToModel(x, y))
        return;
    const float old = canvas->GetZoom();
    float zoom = event.GetWheelRotation() > 0 ? old * 4 / 3 : old * 2 / 3;
    zoom = std::min(std::max(zoom, MinWheelZoom), MaxZoom);
    // The point under the pointer keeps its place.
    canvas->SetPan(canvas->GetPanX() + (old - zoom) * 10 * x, canvas->GetPanY() + (old - zoom) * 10 * y);
    canvas->SetZoom(zoom);
    canvas->Render(false);
    // The tool redraws its marks for the new zoom.
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(event.GetPosition());
    move.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(move);
    UpdateZoomBox(canvas);
}

void CToolZoom::ClientCentimetres(CDesignWnd* canvas, double& w, double& h)
{
    double across = 0, up = 0;
    CDesignWnd::GetMMPerPixel(across, up);
    const wxSize client = canvas->GetClientSize();
    w = std::max(client.x, 1) * across * 0.1;
    h = std::max(client.y, 1) * up * 0.1;
}

bool CToolZoom::Fit(CDesignWnd* canvas, float x1, float y1, float x2, float y2, bool limit)
{
    double w = 0, h = 0;
    ClientCentimetres(canvas, w, h);
    const double sx = double(x1) + x2, sy = double(y1) + y2;
    // A margin of one centimetre of screen in all.
    const double qx = (w - 1) / (double(x2) - x1), qy = (h - 1) / (double(y2) - y1);
    double zoom = std::min(qx, qy);
    if (std::isinf(qx) && std::isinf(qy))
        zoom = 1; // a single point: shown at its real size
    if (limit)
        zoom = std::min(zoom, double(MaxZoom));
    if (!std::isfinite(zoom) || !(zoom > 0))
        return false;
    const double panX = (w / 2 - sx / 2) * 10 + (1 - zoom) * 5 * sx;
    const double panY = (h / 2 - sy / 2) * 10 + (1 - zoom) * 5 * sy;
    if (!canvas->SetZoom(float(zoom)))
        return false;
    canvas->SetPan(float(panX), float(panY));
    return true;
}

void CToolZoom::ZoomAll(CDesignWnd* canvas)
{
    if (!canvas || !canvas->HasContext())
        return;
    CDataManage* data = canvas->GetDM();
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!data || !data->GetBoundBox(canvas->IsShowBase(), x1, y1, x2, y2))
        return;
    Fit(canvas, x1, y1, x2, y2, false);
    canvas->Render(false);
    UpdateZoomBox(canvas);
}

void CToolZoom::ZoomWindow(float x1, float y1, float x2, float y2, bool limit, CDesignWnd* canvas)
{
    if (!canvas || !canvas->HasContext())
        return;
    if (limit && canvas->GetZoom() >= MaxZoom)
    {
        canvas->Render(false);
        return;
    }
    Fit(canvas, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), limit);
    canvas->Render(false);
    UpdateZoomBox(canvas);
}

void CToolZoom::SetZoom(float zoom, CDesignWnd* canvas)
{
    if (!canvas || !canvas->HasContext() || !std::isfinite(zoom) || !(zoom > 0))
        return;
    CDataManage* data = canvas->GetDM();
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!data || !data->GetBoundBox(canvas->IsShowBase(), x1, y1, x2, y2))
        return;
    double w = 0, h = 0;
    ClientCentimetres(canvas, w, h);
    const double sx = double(x1) + x2, sy = double(y1) + y2;
    canvas->SetZoom(zoom);
    canvas->SetPan(float((w / 2 - sx / 2) * 10 + 5 * sx * (1 - zoom)),
                   float((h / 2 - sy / 2) * 10 + 5 * sy * (1 - zoom)));
    canvas->Render(false);
}

void CToolZoom::UpdateZoomBox(CDesignWnd* canvas)
{
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(canvas)))
        frame->UpdateZoomBox();
}
