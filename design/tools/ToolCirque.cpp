/*
 * Builds a B-spline bridging two picked lines or splines, from a cut point on each. OnLButtonUp
 * steps m_picked through none, A, and A plus B, setting m_busy once A is taken and using CanPair
 * to screen B. With two objects picked, every mouse move calls MakeCirque without a payload to
 * preview. The next release calls it with a payload, records the step only if it succeeds, and
 * then resets. MakeCirque picks the nearest pair of ends; CutObject finds each cut point and its
 * tangent and appends the step fields, A before B.
 */
#include "design/tools/ToolCirque.h"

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
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolCirque, CToolPressBase);

namespace {
// The end tangents are lengthened by this much for the curve's bulge.
constexpr float TangentScale = 1.75f;

// One object's side of the cirque: its cut point and the tangent there.
struct Cut
{
    float x = 0, y = 0, tx = 0, ty = 0;
};

// The cut point on the object, length (typed) or the pointer (text empty)
// from its near end; the step's fields for it go into payload.
bool CutObject(CDesignWnd* canvas, CDataObj* object, bool nearLast, const wxString& text, CGrid* grid, float px,
               float py, Cut& cut, CStepPayload* payload)
{
    const float length = object->GetLength();
    cut.x = px;
    cut.y = py;
    // A typed length replaces the pointer. For example, on a 10-long object a typed 3 cuts 3 along
    // from the near end, while 0, or 10 and above, fails.
    if (!text.empty())
    {
        const float l = SizeValue(canvas, text, grid);
        if (!(l > 0 && l < length))
            return false;
        const CPointF* end = object->Point(nearLast ? object->NumPoints() - 1 : 0);
        object->CatchPtByObjLen(end->x(), end->y(), nearLast, l, cut.x, cut.y);
    }
    float t = 0;
    // On a spline, the parameter comes from FindKnot and the cut point is moved onto the curve at
    // that parameter. On a line, the nearest point gives t.
    if (object->IsSpline())
    {
        CSpline* spline = static_cast<CSpline*>(object);
        CBSpline* curve = spline->GetBSpline();
        t = spline->FindKnot(cut.x, cut.y);
        if (!curve || !curve->GetSplinePt(t, cut.x, cut.y))
            return false;
    }
    else
        object->GetNearestPt(cut.x, cut.y, t);
    // t must lie strictly inside (0, 1), so a cut on either end fails.
    if (!(t > 0 && t < 1) || !object->GetTangent(t, cut.tx, cut.ty))
        return false;
    if (payload)
    {
        // Without text, the step still records a length: the pointer cut's fraction along the
        // object times its length, counted from the near end. For example, along 0.3 on a 20-long
        // object cut near its last end gives (1 - 0.3) x 20 = 14.
        wxString typed = text;
        if (typed.empty())
        {
            float nx = cut.x, ny = cut.y, along = 0;
            object->GetNearestPt(nx, ny, along);
            typed = wxString::Format(wxS("%f"), (nearLast ? 1 - along : along) * length);
        }
        // Fields per object, in this order: id, near-last flag, graded length.
        payload->Int(object->GetID()).Bool(nearLast).Number(typed, grid);
    }
    return true;
}
} // namespace

void CToolCirque::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Pen.cur"));
        SetHelpText(wxTRANSLATE("Cirque tool tip"));
    }
}

void CToolCirque::ShowOptionBar()
{
    if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()))
        panel->ShowCirqueBar();
}

void CToolCirque::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

// Two objects outside any piece always pair, and a piece object never pairs with an outside one.
// Two piece objects pair only when they are in the same piece with the same object type there.
bool CToolCirque::CanPair(int a, int b) const
{
    CDataManage* data = m_canvas->GetDM();
    CPiece* pieceA = nullptr;
    CPiece* pieceB = nullptr;
    const bool inA = data->IsPieceObj(a, &pieceA);
    const bool inB = data->IsPieceObj(b, &pieceB);
    if (!inA && !inB)
        return true;
    return inA && inB && pieceA && pieceA == pieceB && pieceA->GetObjType(a) == pieceB->GetObjType(b);
}

void CToolCirque::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    CDataManage* data = m_canvas->GetDM();
    float x = float(event.GetX()), y = float(event.GetY());
    m_canvas->ScreenToModel(x, y);
    // Third release: x, y is the release point in model space. The tool resets whether or not the
    // step was made.
    if (m_picked.GetCount() == 2)
    {
        CStepPayload payload;
        if (MakeCirque(m_picked[0], m_picked[1], x, y, &payload))
            payload.Record(m_canvas, StepCirque);
        Reset();
        return;
    }
    // With fewer than two objects picked, the release picks a line or spline by click or rubber
    // band from the press.
    const int candidate = PickLineOrSpline(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY());
    CDataObj* object = data && candidate >= 0 ? data->GetObject(candidate) : nullptr;
    if (!object)
    {
        m_canvas->Render(false);
        return;
    }
    if (m_picked.IsEmpty())
    {
        m_picked.Add(candidate);
        object->Select(true, true);
        m_busy = true;
    }
    else if (m_picked[0] == candidate)
    {
        object->Select(false);
        m_busy = false;
        m_picked.Clear();
    }
    else if (CanPair(m_picked[0], candidate))
    {
        m_picked.Add(candidate);
        object->Select(true, false);
    }
    else
    {
        m_canvas->Render(false);
        return;
    }
    m_canvas->Render(true);
}

bool CToolCirque::MakeCirque(int a, int b, float x, float y, CStepPayload* payload)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    CDataObj* objA = data ? data->GetObject(a) : nullptr;
    CDataObj* objB = data ? data->GetObject(b) : nullptr;
    if (!IsLineOrSpline(objA) || !IsLineOrSpline(objB))
        return false;

    // The nearest pair of ends; on a tie the earlier pair of this order.
    const CPointF* ends[2][2] = {{objA->Point(0), objA->Point(objA->NumPoints() - 1)},
                                 {objB->Point(0), objB->Point(objB->NumPoints() - 1)}};
    // k walks the four end pairs: k / 2 chooses A's first or last point and k % 2 chooses B's. For
    // example, k = 2 pairs A's last with B's first, giving lastA true and lastB false. Only a
    // strictly smaller distance replaces the best.
    int nearest = 0;
    float best = 0;
    for (int k = 0; k < 4; ++k)
    {
        const CPointF* p = ends[0][k / 2];
        const CPointF* q = ends[1][k % 2];
        const float d = CMathOp::Dist(p->x(), p->y(), q->x(), q->y());
        if (k == 0 || d < best)
        {
            best = d;
            nearest = k;
        }
    }
    const bool lastA = nearest / 2 == 1;
    const bool lastB = nearest % 2 == 1;

    Cut cutA, cutB;
    // B's cut runs only if A's succeeded. Each cut uses its own option-bar input and grid, the
    // first for A and the second for B.
    if (!CutObject(m_canvas, objA, lastA, m_canvas->GetInputText1(), m_canvas->GetInputGrid1(), x, y, cutA,
                   payload) ||
        !CutObject(m_canvas, objB, lastB, m_canvas->GetInputText2(), m_canvas->GetInputGrid2(), x, y, cutB,
                   payload))
        return false;

    // Out of A at its cut, into B at its cut.
    const float signA = lastA ? TangentScale : -TangentScale;
    const float signB = lastB ? -TangentScale : TangentScale;
    CBSpline curve;
    // A throw from the curve construction counts as no curve.
    try
    {
        if (!curve.FromTanget(cutA.x, cutA.y, cutB.x, cutB.y, cutA.tx * signA, cutA.ty * signA, cutB.tx * signB,
                              cutB.ty * signB))
            return false;
    }
    catch (...)
    {
        return false;
    }
    m_canvas->BeginTempDraw();
    // Without a GL context nothing is drawn, yet the cirque still counts as made, so a release can
    // still record it.
    if (!m_canvas->HasContext())
        return true;
    curve.Draw(data->GetColor(), 10.0f);
    m_canvas->EndTempDraw();
    return true;
}

void CToolCirque::OnRButtonDown(wxMouseEvent&)
{
    ResetOnRightButton(*this);
}

void CToolCirque::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_picked.GetCount() == 2)
    {
        float x = float(event.GetX()), y = float(event.GetY());
        if (m_canvas->ScreenToModel(x, y))
            MakeCirque(m_picked[0], m_picked[1], x, y, nullptr);
        return;
    }
    DrawRubberBand(event);
}

void CToolCirque::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolCirque::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckOtherGroupButton(*this, event);
}

void CToolCirque::Reset()
{
    // Taken before the clear, so Render learns whether anything was picked.
    const bool wasBusy = m_busy;
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // Picked objects are deselected even while the canvas is being taken down, as long as the data
    // can still be reached.
    for (int id : m_picked)
        if (CDataObj* object = data ? data->GetObject(id) : nullptr)
            object->Select(false);
    m_picked.Clear();
    m_busy = false;
    if (!HasLiveCanvas(*this))
        return;
    m_canvas->ClearInputs();
    m_canvas->Render(wasBusy);
}
