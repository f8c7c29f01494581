/*
 * Runs the alike tool as three releases: a pick of a line or spline, a captured first point, then
 * a captured second point that records the step. m_stage, m_object and m_first carry the state
 * between releases. Mouse moves draw stippled guide lines from the object's ends to the captured
 * points. Reset unselects the object and returns to the pick stage; it runs after Finish records
 * the step, on a right click and on Escape.
 */
#include "design/tools/ToolAlikeObject.h"

#include <GL/gl.h>
#include <wx/utils.h>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolAlikeObject, CToolPressBase);

namespace {
bool Near(const CPointF* p, float x, float y)
{
    // A null point is never near; otherwise a distance below SamePointTolerance counts as the same
    // point.
    return p && CMathOp::Dist(p->x(), p->y(), x, y) < SamePointTolerance;
}
} // namespace

void CToolAlikeObject::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Alike.cur"));
        SetHelpText(wxTRANSLATE("Alike tool tip"));
    }
    m_stage = StagePickObject;
}

void CToolAlikeObject::ShowOptionBar()
{
    if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()))
        panel->ShowOtherBar();
}

bool CToolAlikeObject::Capture(int px, int py, CPtGenMethod& out)
{
    CCatchPoint::CatchAtPixel(px, py, &out, m_canvas, nullptr, nullptr, nullptr, -1, -1, wxS("alike.cur"));
    // A kind of 0 means nothing was caught under the pixel.
    return out.GetKind() != 0;
}

void CToolAlikeObject::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolAlikeObject::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas || !m_canvas->GetDM())
        return;
    switch (m_stage)
    {
    case StagePickObject:
        PickObject(event);
        break;
    case StageFirstPoint:
        if (Capture(event.GetX(), event.GetY(), m_first))
            m_stage = StageSecondPoint;
        // The catch input is cleared whether or not the capture worked, and a missed capture
        // leaves the tool at the first point so the user can try again.
        m_canvas->ClearCatchInput();
        break;
    default:
        Finish(event);
        break;
    }
}

void CToolAlikeObject::PickObject(const wxMouseEvent& event)
{
    const bool box = IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY());
    const int id = PickLineOrSpline(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY());
    // A hit selects and highlights the object and moves on to the first point; a box that found
    // nothing only redraws; a plain click on nothing does nothing.
    if (CDataObj* object = id >= 0 ? m_canvas->GetDM()->GetObject(id) : nullptr)
    {
        m_object = id;
        object->Select(true, true);
        m_busy = true;
        m_stage = StageFirstPoint;
        m_canvas->Render(true);
    }
    else if (box)
        m_canvas->Render(false);
}

void CToolAlikeObject::Finish(const wxMouseEvent& event)
{
    CPtGenMethod second;
    if (!Capture(event.GetX(), event.GetY(), second))
        return;
    bool flag = wxGetKeyState(WXK_CONTROL);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Finish returns without recording or changing stage when either point cannot be computed or
    // the two points lie within SamePointTolerance, so the second point can be clicked again.
    if (!CCatchPoint::CalcPoint(&m_first, &x1, &y1, m_canvas) || !CCatchPoint::CalcPoint(&second, &x2, &y2, m_canvas) ||
        CMathOp::Dist(x1, y1, x2, y2) < SamePointTolerance)
        return;
    if (const CDataObj* object = m_canvas->GetDM()->GetObject(m_object))
        if (Near(object->Point(0), x1, y1) && Near(object->Point(object->NumPoints() - 1), x2, y2))
            flag = true;
    m_canvas->ClearCatchInput();
    CStepPayload payload;
    payload.Int(m_object).Method(m_first).Method(second).Bool(flag);
    payload.Record(m_canvas, StepAlike);
    // The tool resets after recording, whatever Record returned.
    Reset();
}

void CToolAlikeObject::OnRButtonDown(wxMouseEvent&)
{
    ResetOnRightButton(*this);
}

void CToolAlikeObject::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_stage == StagePickObject)
    {
        DrawRubberBand(event);
        return;
    }
    CDataManage* data = m_canvas->GetDM();
    const CDataObj* object = data ? data->GetObject(m_object) : nullptr;
    CPtGenMethod at;
    float x = 0, y = 0, fx = 0, fy = 0;
    // Hover draws only when the object is still a line or spline and a point is caught and
    // computed under the cursor.
    if (!IsLineOrSpline(object) || !Capture(event.GetX(), event.GetY(), at) ||
        !CCatchPoint::CalcPoint(&at, &x, &y, m_canvas))
        return;
    const bool second = m_stage == StageSecondPoint;
    if (second && !CCatchPoint::CalcPoint(&m_first, &fx, &fy, m_canvas))
        return;
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    const CPointF* start = object->Point(0);
    const CPointF* end = object->Point(object->NumPoints() - 1);
    BeginStippledLines(data->GetColor());
    glBegin(GL_LINES);
    // Coordinates are scaled by 10 for GL. In the first-point stage one line joins the object's
    // start to the cursor; in the second-point stage the lines join start to first point and end
    // to cursor.
    glVertex2f(start->x() * 10, start->y() * 10);
    if (second)
    {
        glVertex2f(fx * 10, fy * 10);
        glVertex2f(end->x() * 10, end->y() * 10);
    }
    glVertex2f(x * 10, y * 10);
    glEnd();
    EndGuideLines();
    SetGlColour(data->GetColor());
    glBegin(GL_POINTS);
    glVertex2f(x * 10, y * 10);
    glEnd();
    CCatchPoint::DrawCatchMarker(&at, false, m_canvas);
    m_canvas->EndTempDraw();
}

void CToolAlikeObject::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolAlikeObject::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckOtherGroupButton(*this, event);
}

void CToolAlikeObject::Reset()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // The object is looked up only for a valid id, and the render below clears highlights only
    // when an object was actually unselected.
    CDataObj* object = data && m_object >= 0 ? data->GetObject(m_object) : nullptr;
    if (object)
        object->Select(false);
    m_stage = StagePickObject;
    m_object = -1;
    m_first.Free();
    m_busy = false;
    // Without a live canvas the state is still reset, but nothing is cleared or drawn.
    if (!HasLiveCanvas(*this))
        return;
    m_canvas->ClearCatchInput();
    m_canvas->Render(object != nullptr);
}
