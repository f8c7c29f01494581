/*
 * Makes a point at two distances from two picked points, A and B. The picks are held in m_points
 * as catch-point methods that keep a point's id. OnLButtonDown collects A, then B, and a third
 * press goes to Finish, which settles both length texts and records the step. OnMouseMove marks
 * the point under the pointer until both are picked, and after that previews through Preview,
 * which works out the same point the step will make. Reset empties the picks and the option bar's
 * inputs.
 */
#include "design/tools/ToolDoubleDiv.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolDoubleDiv, CToolBase);

namespace {
CPtGenMethod CaughtPoint(const CPointF* point)
{
    CPtGenMethod method;
    // The method is built as a captured-point kind that holds only the point's id. PointId reads
    // that id back and expects this kind.
    static_cast<pgmCapPt*>(method.SetKind(pgmCapPt::Kind))->ptId = point->GetID();
    return method;
}

int PointId(const CPtGenMethod& method)
{
    return static_cast<const pgmCapPt*>(method.GetParam())->ptId;
}

// Whether circles of radii ra round A and rb round B meet, A and B d apart.
bool Meet(float ra, float rb, float d)
{
    // Checks the triangle inequality. For example, radii 3 and 4 with d 5 meet, since 7 ≥ 5, 8 ≥ 4
    // and 9 ≥ 3, while radii 1 and 1 with d 5 do not meet, since 2 < 5.
    return ra + rb >= d && ra + d >= rb && rb + d >= ra;
}

CGrid CopyOf(const CGrid* grid)
{
    // The grids are copied by value so the payload keeps their values. A missing grid becomes a
    // default grid.
    return grid ? *grid : CGrid();
}
} // namespace

void CToolDoubleDiv::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Select.cur"));
        SetHelpText(wxTRANSLATE("Double dividers tool tip"));
    }
}

void CToolDoubleDiv::ShowOptionBar()
{
    if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()))
        panel->ShowDoubleDivBar();
}

int CToolDoubleDiv::SideOf(float x, float y, float ax, float ay, float bx, float by)
{
    // The direction test's sign is flipped to fit the step's convention, and a press on the line
    // itself counts as 1.
    const int side = -CMathOp::PtToLineDirect(x, y, ax, ay, bx, by, true);
    return side == 0 ? 1 : side;
}

bool CToolDoubleDiv::PickedPlaces(float& ax, float& ay, float& bx, float& by)
{
    // This fails unless exactly two points are picked and both can be placed in the shown size.
    return m_points.GetCount() == 2 && CCatchPoint::CalcPoint(&m_points.Item(0), &ax, &ay, m_canvas) &&
           CCatchPoint::CalcPoint(&m_points.Item(1), &bx, &by, m_canvas);
}

void CToolDoubleDiv::OnLButtonDown(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    const float tol = CCatchPoint::GetCatchDist(m_canvas);
    const bool all = m_canvas->IsShowBase();
    // Once both points are picked, any press goes to Finish, and a press that catches no point is
    // still used as the side and distance.
    if (m_points.GetCount() == 2)
    {
        Finish(x, y);
        return;
    }
    CPointF* hit = nullptr;
    if (m_points.IsEmpty())
        hit = data->HitPoint(all, x, y, tol);
    else
        hit = data->HitPointExclude(all, data->GetPoint(PointId(m_points.Item(0))), x, y, tol);
    if (hit)
    {
        m_points.Add(CaughtPoint(hit));
        m_busy = true;
    }
    m_canvas->Render(false);
}

void CToolDoubleDiv::Finish(float x, float y)
{
    float ax = 0, ay = 0, bx = 0, by = 0;
    if (!PickedPlaces(ax, ay, bx, by))
        return;
    wxString textA = m_canvas->GetInputText1();
    wxString textB = m_canvas->GetInputText2();
    const CGrid gridA = CopyOf(m_canvas->GetInputGrid1());
    const CGrid gridB = CopyOf(m_canvas->GetInputGrid2());
    float vx = 0, vy = 0;
    // With only A's length typed, the new point lies on the ray from A through the press, at that
    // length, and B's distance is measured from there.
    if (!textA.empty() && textB.empty())
    {
        const float ra = SizeDistance(m_canvas, textA, &gridA);
        CMathOp::GetVector(ax, ay, x, y, vx, vy);
        textB = wxString::Format(wxS("%.3f"), CMathOp::Dist(ax + ra * vx, ay + ra * vy, bx, by));
    }
    else if (textA.empty() && !textB.empty())
    {
        const float rb = SizeDistance(m_canvas, textB, &gridB);
        CMathOp::GetVector(bx, by, x, y, vx, vy);
        textA = wxString::Format(wxS("%.3f"), CMathOp::Dist(bx + rb * vx, by + rb * vy, ax, ay));
    }
    else if (!textA.empty())
    {
        const float ra = SizeDistance(m_canvas, textA, &gridA);
        const float rb = SizeDistance(m_canvas, textB, &gridB);
        // When the lengths cannot meet, nothing is recorded and both picks stay, so the user can
        // change the lengths and press again.
        if (!Meet(ra, rb, CMathOp::Dist(ax, ay, bx, by)))
        {
            m_canvas->Render(false);
            return;
        }
    }
    else
    {
        // With no length typed, both lengths are the press's own distances. For example, with A at
        // (0,0), B at (10,0) and a press at (3,4), the texts become "5.000" and "8.062".
        textA = wxString::Format(wxS("%.3f"), CMathOp::Dist(ax, ay, x, y));
        textB = wxString::Format(wxS("%.3f"), CMathOp::Dist(bx, by, x, y));
    }
    CStepPayload payload;
    // The payload order is A's id, B's id, the side, the two texts, then the two grids.
    payload.Int(PointId(m_points.Item(0))).Int(PointId(m_points.Item(1))).Int(SideOf(x, y, ax, ay, bx, by));
    payload.Text(textA).Text(textB).Grid(&gridA).Grid(&gridB);
    payload.Record(m_canvas, StepDoubleDiv);
    Reset();
}

void CToolDoubleDiv::OnRButtonDown(wxMouseEvent&)
{
    ResetOnRightButton(*this);
}

void CToolDoubleDiv::OnMouseMove(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    if (m_points.GetCount() == 2)
    {
        Preview(x, y);
        return;
    }
    if (CPointF* hit = data->HitPoint(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas)))
    {
        const CPtGenMethod method = CaughtPoint(hit);
        CCatchPoint::DrawCatchMarker(&method, true, m_canvas);
    }
    else
        m_canvas->Render(false);
}

void CToolDoubleDiv::Preview(float x, float y)
{
    float ax = 0, ay = 0, bx = 0, by = 0;
    if (!PickedPlaces(ax, ay, bx, by))
        return;
    const wxString textA = m_canvas->GetInputText1();
    const wxString textB = m_canvas->GetInputText2();
    float cx = x, cy = y, ra = 0, rb = 0, vx = 0, vy = 0;
    if (!textA.empty() && textB.empty())
    {
        ra = SizeDistance(m_canvas, textA, m_canvas->GetInputGrid1());
        CMathOp::GetVector(ax, ay, x, y, vx, vy);
        cx = ax + ra * vx;
        cy = ay + ra * vy;
        rb = CMathOp::Dist(cx, cy, bx, by);
    }
    else if (textA.empty() && !textB.empty())
    {
        rb = SizeDistance(m_canvas, textB, m_canvas->GetInputGrid2());
        CMathOp::GetVector(bx, by, x, y, vx, vy);
        cx = bx + rb * vx;
        cy = by + rb * vy;
        ra = CMathOp::Dist(cx, cy, ax, ay);
    }
    else if (!textA.empty())
    {
        ra = SizeDistance(m_canvas, textA, m_canvas->GetInputGrid1());
        rb = SizeDistance(m_canvas, textB, m_canvas->GetInputGrid2());
        const float d = CMathOp::Dist(ax, ay, bx, by);
        // A zero ra or d would divide by zero in the cosine below, so those cases are left out
        // with the lengths that cannot meet.
        if (!Meet(ra, rb, d) || ra <= 0 || d <= 0)
        {
            m_canvas->Render(false);
            return;
        }
        // The side the step takes, so that the point shown is the point made.
        const float cosine = std::max(-1.0f, std::min(1.0f, (ra * ra + d * d - rb * rb) / (2 * ra * d)));
        CMathOp::GetVector(ax, ay, bx, by, vx, vy);
        CMathOp::Rotate(vx, vy, float(SideOf(x, y, ax, ay, bx, by)) * std::acos(cosine), 0.0f, 0.0f);
        cx = ax + ra * vx;
        cy = ay + ra * vy;
    }
    else
    {
        // With no length typed, the preview point is the pointer itself.
        ra = CMathOp::Dist(ax, ay, x, y);
        rb = CMathOp::Dist(bx, by, x, y);
    }
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    SetGlColour(m_canvas->GetDM()->GetColor());
    glBegin(GL_LINES);
    // Two segments are drawn, A to the new point and B to the new point, and each is labelled with
    // its length at its middle.
    glVertex2f(ax * 10, ay * 10);
    glVertex2f(cx * 10, cy * 10);
    glVertex2f(bx * 10, by * 10);
    glVertex2f(cx * 10, cy * 10);
    glEnd();
    m_canvas->DrawText((ax + cx) / 2, (ay + cy) / 2, LengthLabel(ra), false);
    m_canvas->DrawText((bx + cx) / 2, (by + cy) / 2, LengthLabel(rb), false);
    m_canvas->EndTempDraw();
}

void CToolDoubleDiv::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolDoubleDiv::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckOtherGroupButton(*this, event);
}

void CToolDoubleDiv::DrawOverlay()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data)
        return;
    SetGlColour(data->GetColor());
    glBegin(GL_POINTS);
    // Each picked point is drawn as a dot at its current place in the shown size.
    for (size_t i = 0; i < m_points.GetCount(); ++i)
    {
        float x = 0, y = 0;
        if (CCatchPoint::CalcPoint(&m_points.Item(i), &x, &y, m_canvas))
            glVertex2f(x * 10, y * 10);
    }
    glEnd();
}

void CToolDoubleDiv::Reset()
{
    // The render is rebuilt only when there were picks to clear away.
    const bool had = !m_points.IsEmpty();
    m_points.DoEmpty();
    m_busy = false;
    if (!HasLiveCanvas(*this))
        return;
    m_canvas->ClearInputs();
    m_canvas->Render(had);
}
