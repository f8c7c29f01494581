/*
 * A two-press circle tool. The first left press captures a centre through the catch-point code and
 * sets m_busy; the second press goes to Finish, which records a radius step when the option bar's
 * first input holds text, or else a through-point step from a second capture. Between the two
 * presses, OnMouseMove previews the circle in a temporary drawing pass, sized from the typed
 * graded distance or from the captured pointer point. Finish and Reset both free m_centre and
 * clear m_busy, so the next press starts over. DrawOverlay marks a held centre as a GL point.
 */
#include "design/tools/ToolCircle.h"

#include <cmath>

#include <GL/gl.h>

#include "bspline/BSplineApi.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MathOp.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolCircle, CToolBase);

namespace {
// A radius shorter than this makes no circle.
constexpr float MinRadius = 0.001f;
} // namespace

void CToolCircle::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Pen.cur"));
        SetHelpText(wxTRANSLATE("Circle tool tip"));
    }
}

void CToolCircle::ShowOptionBar()
{
    if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()))
        panel->ShowCircleBar();
}

// Fills out from the catch at window pixel (px, py). Success is read from the captured method's
// kind, where 0 means nothing was caught.
bool CToolCircle::Capture(int px, int py, CPtGenMethod& out)
{
    CCatchPoint::CatchAtPixel(px, py, &out, m_canvas, nullptr, nullptr, nullptr, -1, -1, wxS("pen.cur"));
    return out.GetKind() != 0;
}

void CToolCircle::OnLButtonDown(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    // A press while the centre is held is the second press. It finishes the circle rather than
    // taking a new centre.
    if (m_busy)
    {
        Finish(event);
        return;
    }
    // A centre the capture could not make would only give a step that
    // fails: the tool stays idle.
    if (!Capture(event.GetX(), event.GetY(), m_centre))
        return;
    CCatchPoint::DrawCatchMarker(&m_centre, true, m_canvas);
    m_busy = true;
    m_canvas->ClearCatchInput();
}

void CToolCircle::Finish(const wxMouseEvent& event)
{
    // Typed text wins over the pointer: the step then holds the centre plus the graded number with
    // its per-size grid, and the press position is not used.
    const wxString text = m_canvas->GetInputText1();
    if (!text.empty())
    {
        CStepPayload payload;
        payload.Method(m_centre).Number(text, m_canvas->GetInputGrid1());
        payload.Record(m_canvas, StepRadius);
    }
    else
    {
        CPtGenMethod on;
        Capture(event.GetX(), event.GetY(), on);
        float cx = 0, cy = 0, x = 0, y = 0;
        // The through-point step is recorded only when both points evaluate and lie at least
        // MinRadius apart. For example, centre (0, 0) and point (0.0005, 0) are 0.0005 apart,
        // below 0.001, so nothing is recorded.
        if (CCatchPoint::CalcPoint(&m_centre, &cx, &cy, m_canvas) && CCatchPoint::CalcPoint(&on, &x, &y, m_canvas) &&
            CMathOp::Dist(cx, cy, x, y) >= MinRadius)
        {
            CStepPayload payload;
            payload.Method(m_centre).Method(on);
            payload.Record(m_canvas, StepThroughPoint);
        }
    }
    // Whether or not a step was recorded, the inputs and the centre are cleared and the tool goes
    // idle, so a failed second press still ends the circle.
    m_canvas->ClearInputs();
    m_canvas->ClearCatchInput();
    m_busy = false;
    m_centre.Free();
    m_canvas->Render(true);
}

void CToolCircle::OnRButtonDown(wxMouseEvent&)
{
    ResetOnRightButton(*this);
}

void CToolCircle::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    CPtGenMethod at;
    // Idle, only the catch marker under the pointer is shown.
    if (!m_busy)
    {
        if (Capture(event.GetX(), event.GetY(), at))
            CCatchPoint::DrawCatchMarker(&at, true, m_canvas);
        return;
    }
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    float cx = 0, cy = 0;
    if (CCatchPoint::CalcPoint(&m_centre, &cx, &cy, m_canvas))
    {
        const wxString text = m_canvas->GetInputText1();
        float r = 0;
        // SizeDistance drops the sign of the typed value, so a typed -3 previews a radius of 3.
        if (!text.empty())
            r = SizeDistance(m_canvas, text, m_canvas->GetInputGrid1());
        else if (Capture(event.GetX(), event.GetY(), at))
        {
            CCatchPoint::DrawCatchMarker(&at, false, m_canvas);
            float x = 0, y = 0;
            if (CCatchPoint::CalcPoint(&at, &x, &y, m_canvas))
                r = CMathOp::Dist(cx, cy, x, y);
        }
        // Radii under MinRadius draw nothing, matching the limit Finish uses for the through-point
        // step.
        if (std::fabs(r) >= MinRadius)
            DrawCircle(cx, cy, r);
    }
    m_canvas->EndTempDraw();
}

void CToolCircle::DrawCircle(float cx, float cy, float r)
{
    CDataManage* data = m_canvas->GetDM();
    if (!data)
        return;
    float* pts = nullptr;
    // The code takes ownership of pts and releases it with delete[] below. The n points come as
    // interleaved x, y pairs and are scaled by 10 for the canvas; with no points, a single vertex
    // at the centre is emitted.
    const int n = apiGetCirclePts(cx, cy, r, &pts);
    SetGlColour(data->GetColor());
    glBegin(GL_LINE_LOOP);
    if (n > 0)
        for (int i = 0; i < n; ++i)
            glVertex2f(pts[2 * i] * 10, pts[2 * i + 1] * 10);
    else
        glVertex2f(cx * 10, cy * 10);
    glEnd();
    delete[] pts;
}

void CToolCircle::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolCircle::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckOtherGroupButton(*this, event);
}

void CToolCircle::DrawOverlay()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = 0, y = 0;
    // Drawn only while a centre is held (kind not 0) and evaluates to a position.
    if (!data || m_centre.GetKind() == 0 || !CCatchPoint::CalcPoint(&m_centre, &x, &y, m_canvas))
        return;
    SetGlColour(data->GetColor());
    glBegin(GL_POINTS);
    glVertex2f(x * 10, y * 10);
    glEnd();
}

void CToolCircle::Reset()
{
    m_centre.Free();
    m_busy = false;
    // The centre and the busy flag are cleared even while the canvas is being taken down; only the
    // canvas calls are skipped then.
    if (!HasLiveCanvas(*this))
        return;
    m_canvas->ClearCatchInput();
    m_canvas->ClearInputs();
    m_canvas->Render(false);
}
