/*
 * Runs a two-press gesture that picks a pair of points and hands their ids to
 * CToolPointAlign::Align. The first left press catches a point of the shown data and keeps only
 * its id in m_first. The second press catches another point, with the first excluded, aligns, and
 * resets. The id is looked up again each time it is used, so if it no longer finds a point the
 * tool acts as if no point had been taken. DrawOverlay marks the held point, and mouse moves mark
 * the point under the pointer.
 */
#include "design/tools/ToolLineAlign.h"

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"
#include "design/tools/ToolPointAlign.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolLineAlign, CToolBase);

void CToolLineAlign::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    // Cleared before the canvas check, so even a tool set up without a canvas holds no old point.
    m_first = -1;
    if (!canvas)
        return;
    SetToolCursor(wxS("Select.cur"));
    SetHelpText(wxTRANSLATE("Align with line tool tip"));
    ShowBaseWithAllSizes(canvas);
}

void CToolLineAlign::ShowOptionBar()
{
    ShowAlignGroupBar(*this);
}

void CToolLineAlign::OnLButtonDown(wxMouseEvent& event)
{
    // The base and all sizes are shown again on every press, before the hit test, so the catch
    // works on the same display that Setup gave.
    ShowBaseWithAllSizes(m_canvas);
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    const float dist = CCatchPoint::GetCatchDist(m_canvas);
    // If the id no longer finds a point, this press starts over as the first one.
    const CPointF* first = m_first >= 0 ? data->GetPoint(m_first) : nullptr;
    if (!first)
    {
        const CPointF* under = data->HitPoint(m_canvas->IsShowBase(), x, y, dist);
        m_first = under ? under->GetID() : -1;
        if (!under)
            return;
        // The tool becomes busy only once a point is held; a press on empty space leaves m_first
        // at -1.
        m_busy = true;
        m_canvas->Render(false);
        return;
    }
    // The first point is excluded, so pressing it again catches nothing and the press is ignored.
    const CPointF* second = data->HitPointExclude(m_canvas->IsShowBase(), first, x, y, dist);
    if (!second)
        return;
    CToolPointAlign::Align(m_canvas, m_first, second->GetID());
    // Reset clears m_first before the last render, so the overlay no longer marks it.
    Reset();
    m_canvas->Render(true);
}

void CToolLineAlign::OnRButtonDown(wxMouseEvent&)
{
    ResetOnRightButton(*this);
}

void CToolLineAlign::OnMouseMove(wxMouseEvent& event)
{
    CToolPointAlign::DrawPointUnder(m_canvas, event.GetX(), event.GetY());
}

void CToolLineAlign::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolLineAlign::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckAlignGroupButton(*this, event);
}

void CToolLineAlign::DrawOverlay()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    const CPointF* first = data && m_first >= 0 ? data->GetPoint(m_first) : nullptr;
    if (!first)
        return;
    DrawGlPoint(data->GetColor(), first->x(), first->y());
}

void CToolLineAlign::Reset()
{
    CToolBase::Reset();
    m_first = -1;
    // Reset can run without a live canvas, so rendering is guarded.
    if (HasLiveCanvas(*this))
        m_canvas->Render(false);
}
