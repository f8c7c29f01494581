/*
 * Implements the align-with-point tool. A left release picks one point, either under the click at
 * the catch distance or the first point inside a band, and hands it to Align. Align records a step
 * in a parametric garment, or otherwise adds an align grading rule and refreshes every size. Align
 * and DrawPointUnder are static and take the canvas, so another align tool can call them. Setup
 * and every left press switch the canvas to the base size with all sizes shown.
 */
#include "design/tools/ToolPointAlign.h"

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/YardManage.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolPointAlign, CToolPressBase);

void CToolPointAlign::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(wxS("Select.cur"));
    SetHelpText(wxTRANSLATE("Align with point tool tip"));
    ShowBaseWithAllSizes(canvas);
}

void CToolPointAlign::ShowOptionBar()
{
    ShowAlignGroupBar(*this);
}

void CToolPointAlign::Align(CDesignWnd* canvas, int point, int direction)
{
    CActionList* history = canvas ? canvas->GetActionList() : nullptr;
    CGarment* garment = history ? history->GetGarment() : nullptr;
    if (!garment)
        return;
    // A direction of 0 or more adds it to the payload and chooses StepLineAlign. For example,
    // Align(canvas, 12) records StepPointAlign with [12], and Align(canvas, 12, 30) records
    // StepLineAlign with [12, 30].
    if (garment->IsUseActList())
    {
        CStepPayload payload;
        payload.Int(point);
        if (direction >= 0)
            payload.Int(direction);
        payload.Record(canvas, direction >= 0 ? StepLineAlign : StepPointAlign);
        return;
    }
    // In a free-hand garment with no YM, nothing is changed.
    if (CYardManage* rules = history->GetYM())
    {
        if (direction >= 0)
            rules->NewAlignYard(point, direction);
        else
            rules->NewAlignYard(point);
        history->RefreshAllData();
    }
}

void CToolPointAlign::DrawPointUnder(CDesignWnd* canvas, int px, int py)
{
    CDataManage* data = canvas ? canvas->GetDM() : nullptr;
    float x = float(px), y = float(py);
    const CPointF* under = data && canvas->ScreenToModel(x, y)
                               ? data->HitPoint(canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(canvas))
                               : nullptr;
    if (!under)
    {
        if (canvas)
            canvas->Render(false);
        return;
    }
    canvas->BeginTempDraw();
    if (!canvas->HasContext())
        return;
    DrawGlPoint(data->GetColor(), under->x(), under->y());
    canvas->EndTempDraw();
}

void CToolPointAlign::OnLButtonDown(wxMouseEvent& event)
{
    ShowBaseWithAllSizes(m_canvas);
    RememberPressPoint(event);
}

void CToolPointAlign::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    int point = -1;
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        float x0 = float(m_pressX), y0 = float(m_pressY);
        m_canvas->ScreenToModel(x0, y0);
        wxArrayInt ids;
        if (data->SelectPts(m_canvas->IsShowBase(), x0, y0, x, y, ids) > 0)
            point = ids[0];
    }
    else if (const CPointF* under =
                 data->HitPoint(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas)))
        point = under->GetID();
    if (point >= 0)
        Align(m_canvas, point);
    // Render(true) runs only when an alignment was made.
    m_canvas->Render(point >= 0);
}

void CToolPointAlign::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (event.ButtonIsDown(wxMOUSE_BTN_LEFT))
        DrawRubberBand(event);
    else
        DrawPointUnder(m_canvas, event.GetX(), event.GetY());
}

void CToolPointAlign::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckAlignGroupButton(*this, event);
}
