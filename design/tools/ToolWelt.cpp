/*
 * Implements the welt tool's pick sequence and its preview. m_boundaries collects two distinct
 * lines or splines. The third distinct pick becomes m_base, and a synthetic F5 goes to OnKeyDown.
 * The next release is measured against the base's tangent, giving a side and a distance, and
 * records boundaries, base, negated side and distance text with its grid. The preview builds the
 * base's parallel at the signed offset, extends it by Reach at both ends, and keeps the stretch
 * between its crossings with the boundaries.
 */
#include "design/tools/ToolWelt.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "bspline/BSpline.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolWelt, CToolPressBase);

namespace {
// The parallel runs on this far past both ends, to reach the boundaries.
constexpr float Reach = 1000.0f;
// The point count the parallel is resampled to and the welt piece is picked with.
constexpr int PreviewPoints = 20;

// The base object's parallel at the signed offset; null when none.
std::unique_ptr<CBSpline> ParallelOf(CDataObj* base, float offset)
{
    // A spline uses its own B-spline; any other object is taken as a straight line through its
    // first two points, built into a two-point B-spline.
    if (base->IsSpline())
    {
        CBSpline* curve = static_cast<CSpline*>(base)->GetBSpline();
        return std::unique_ptr<CBSpline>(curve ? curve->Parallel(offset, 0) : nullptr);
    }
    CBSpline line;
    line.AddPoint(base->Point(0)->x(), base->Point(0)->y());
    line.AddPoint(base->Point(1)->x(), base->Point(1)->y());
    if (!line.Generate())
        return nullptr;
    return std::unique_ptr<CBSpline>(line.Parallel(offset, 0));
}
} // namespace

bool NearestWithTangent(CDataObj* object, float x, float y, float& nx, float& ny, float& tx, float& ty)
{
    // (nx, ny) starts at (x, y) and GetNearestPt moves it onto the object; for a spline the
    // parameter is replaced by the knot found there before the tangent is read.
    nx = x;
    ny = y;
    float t = 0;
    object->GetNearestPt(nx, ny, t);
    if (object->IsSpline())
        t = static_cast<CSpline*>(object)->FindKnot(nx, ny);
    return object->GetTangent(t, tx, ty);
}

void CToolWelt::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("parallel.cur"));
        SetHelpText(wxTRANSLATE("Welt tool tip"));
    }
    // A base of -1 means the boundaries are still being picked.
    m_base = -1;
}

void CToolWelt::ShowOptionBar()
{
    if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()))
        panel->ShowWeltBar();
}

void CToolWelt::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolWelt::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data)
        return;
    // Once a base exists, any release ends the welt: it finishes, or resets when the base is no
    // longer a line or spline or the point will not convert.
    if (m_base >= 0)
    {
        CDataObj* base = data->GetObject(m_base);
        float x = float(event.GetX()), y = float(event.GetY());
        if (!IsLineOrSpline(base) || !m_canvas->ScreenToModel(x, y))
            Reset();
        else
            Finish(base, x, y);
        return;
    }
    // The pick uses press and release points, so a click and a rubber band both pick.
    const int candidate = PickLineOrSpline(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY());
    CDataObj* object = candidate >= 0 ? data->GetObject(candidate) : nullptr;
    // Nothing picked, or a boundary picked again, only redraws; because of this the base always
    // differs from both boundaries.
    if (!object || m_boundaries.Index(candidate) != wxNOT_FOUND)
    {
        m_canvas->Render(false);
        return;
    }
    // The first two picks become boundaries, selected with the second flag true; the third becomes
    // the base, with it false.
    if (m_boundaries.GetCount() == 2)
    {
        m_base = candidate;
        object->Select(true, false);
        // The key handler reacts to F5 by moving the focus to the distance input.
        SendF5();
    }
    else
    {
        m_boundaries.Add(candidate);
        object->Select(true, true);
    }
    m_busy = true;
    m_canvas->Render(true);
}

void CToolWelt::SendF5()
{
    // The event is built by hand and handed straight to this tool's OnKeyDown, not sent through
    // the window.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_F5;
    key.SetEventObject(m_canvas);
    OnKeyDown(key);
}

void CToolWelt::Finish(CDataObj* base, float x, float y)
{
    float nx = 0, ny = 0, tx = 0, ty = 0;
    NearestWithTangent(base, x, y, nx, ny, tx, ty);
    // side tells on which side of the tangent line at the nearest point the release lies; it is
    // stored negated, as the preview's offset uses it.
    const int side = CMathOp::PtToLineDirect(x, y, nx, ny, nx + tx, ny + ty, true);
    wxString text = m_canvas->GetInputText1();
    CGrid grid;
    if (const CGrid* bar = m_canvas->GetInputGrid1())
        grid = *bar;
    // Without typed text, the release's distance from the base is used to four decimals and the
    // copied grid is emptied, so the step holds a plain number.
    if (text.empty())
    {
        text = wxString::Format(wxS("%.4f"), CMathOp::Dist(nx, ny, x, y));
        grid.CleanData();
    }
    CPointManage* points = m_canvas->GetDM()->GetPM();
    // No point manager, or a distance below SamePointTolerance, abandons the welt without a step.
    if (!points || std::fabs(points->Expression(text, false)) < SamePointTolerance)
    {
        Reset();
        return;
    }
    CStepPayload payload;
    // Payload order: first boundary, second boundary, base, negated side, distance text with grid.
    payload.Int(m_boundaries[0]).Int(m_boundaries[1]).Int(m_base).Int(-side).Number(text, &grid);
    payload.Record(m_canvas, StepWelt);
    Reset();
    m_canvas->UpdatePieceList();
}

void CToolWelt::OnRButtonDown(wxMouseEvent&)
{
    ResetOnRightButton(*this);
}

void CToolWelt::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    // A left drag past the box threshold draws the rubber band instead of the preview.
    if (event.ButtonIsDown(wxMOUSE_BTN_LEFT) && IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        DrawRubberBand(event);
        return;
    }
    float x = float(event.GetX()), y = float(event.GetY());
    if (m_base >= 0 && m_canvas->ScreenToModel(x, y))
        DrawPreview(x, y);
}

bool CToolWelt::DrawPreview(float x, float y)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    CDataObj* base = data ? data->GetObject(m_base) : nullptr;
    if (!IsLineOrSpline(base) || m_boundaries.GetCount() != 2)
        return false;
    float nx = 0, ny = 0, tx = 0, ty = 0;
    NearestWithTangent(base, x, y, nx, ny, tx, ty);
    const int side = CMathOp::PtToLineDirect(x, y, nx, ny, nx + tx, ny + ty, true);
    const wxString text = m_canvas->GetInputText1();
    // Typed text is evaluated by SizeValue, otherwise the pointer's own distance is used. Example:
    // a pointer 2.5 from the base where side is 1 gives an offset of -2.5.
    const float d = text.empty() ? CMathOp::Dist(nx, ny, x, y) : SizeValue(m_canvas, text, m_canvas->GetInputGrid1());
    const float offset = d * float(-side);
    if (std::fabs(offset) < SamePointTolerance)
        return false;
    try
    {
        std::unique_ptr<CBSpline> parallel = ParallelOf(base, offset);
        if (!parallel || !parallel->SetPointCount(PreviewPoints))
            return false;
        // Extending by Reach lets the parallel meet boundaries lying beyond the base's ends; the
        // unextended curve is freed straight away.
        std::unique_ptr<CBSpline> extended(parallel->Extend(Reach));
        parallel.reset();
        if (!extended)
            return false;
        float knots[2];
        for (int i = 0; i < 2; ++i)
        {
            CDataObj* boundary = data->GetObject(m_boundaries[i]);
            float cx = 0, cy = 0;
            // Each boundary must cross the extended curve, and the crossing's knot on it is kept.
            if (!boundary || boundary->Cross(extended.get(), cx, cy, true) <= 0)
                return false;
            knots[i] = extended->FindKnot(cx, cy);
        }
        // The knots are sorted so the piece runs forward whichever boundary was picked first.
        std::unique_ptr<CBSpline> welt(
            extended->PickCurve(std::min(knots[0], knots[1]), std::max(knots[0], knots[1]), PreviewPoints));
        if (!welt)
            return false;
        m_canvas->BeginTempDraw();
        if (!m_canvas->HasContext())
            return false;
        welt->Draw(data->GetColor(), 10.0f);
        m_canvas->EndTempDraw();
        return true;
    }
    catch (...)
    {
        // Any exception from the spline code just means no preview.
        return false;
    }
}

void CToolWelt::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscapeOrFocusInput(*this, event);
}

void CToolWelt::Reset()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    bool deselected = false;
    auto deselect = [&](int id) {
        // Negative ids and missing objects are skipped; deselected tells the redraw whether
        // something changed.
        if (CDataObj* object = data && id >= 0 ? data->GetObject(id) : nullptr)
        {
            object->Select(false);
            deselected = true;
        }
    };
    deselect(m_base);
    for (int id : m_boundaries)
        deselect(id);
    m_base = -1;
    m_boundaries.Clear();
    m_busy = false;
    // The tool's state is cleared even without a live canvas; only clearing the inputs and
    // redrawing need one.
    if (!HasLiveCanvas(*this))
        return;
    m_canvas->ClearInputs();
    m_canvas->Render(deselected);
}
