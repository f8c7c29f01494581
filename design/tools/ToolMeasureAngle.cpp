/*
 * Takes two lines or splines, each picked between the press point and the release point by
 * PickLineOrSpline. Each object is selected as it is taken. The second one opens the angle dialog,
 * and then the tool resets, which deselects both.
 */
#include "design/tools/ToolMeasureAngle.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/MeasureAngleDlg.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolMeasureAngle, CToolMeasureBase);

void CToolMeasureAngle::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupTool(id, canvas, optionBar, wxS("Measure.cur"), wxTRANSLATE("Measure two object angle tool tip"));
    m_first = m_second = -1;
}

void CToolMeasureAngle::OnLButtonDown(wxMouseEvent& event)
{
    // Only the press point is kept here; the pick happens on release.
    RememberPressPoint(event);
}

void CToolMeasureAngle::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    // Lines and splines only: circles are skipped.
    const int id = PickLineOrSpline(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY());
    // The first object's id is refused, so the second pick must be a different object.
    CDataObj* object = id >= 0 && id != m_first ? m_canvas->GetDM()->GetObject(id) : nullptr;
    if (!object)
    {
        // A miss only repaints, and a first object already held is kept.
        m_canvas->Render(false);
        return;
    }
    object->Select(true, true);
    m_busy = true;
    m_canvas->Render(true);
    if (m_first < 0)
    {
        // The first pick just waits for the second; m_busy is already set.
        m_first = id;
        return;
    }
    m_second = id;
    ShowDialog<CMeasureAngleDlg>(_("Measure two object angle"), m_first, m_second);
    Reset();
}

void CToolMeasureAngle::OnRButtonDown(wxMouseEvent&)
{
    ResetOnRightButton(*this);
}

void CToolMeasureAngle::OnMouseMove(wxMouseEvent& event)
{
    if (m_canvas)
        DrawRubberBand(event);
}

void CToolMeasureAngle::Reset()
{
    CToolMeasureBase::Reset();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    bool deselected = false;
    // Only ids that still find an object are deselected, and the final render passes true only if
    // one was.
    for (int id : {m_first, m_second})
        if (CDataObj* object = data && id >= 0 ? data->GetObject(id) : nullptr)
        {
            object->Select(false, false);
            deselected = true;
        }
    m_first = m_second = -1;
    m_busy = false;
    if (HasLiveCanvas(*this))
        m_canvas->Render(deselected);
}
