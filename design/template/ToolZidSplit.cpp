/*
 * Splits a cut slot by a gap. On a click it reads the gap from the canvas's input text and catches
 * a point on a slot under the pointer. It then checks that the gap fits between the slot's ends
 * and records the slot id, the fraction along the slot and the gap. Mouse moves run the same catch
 * to mark where a click would land. CatchOnSlot serves both handlers, and nothing is kept between
 * events.
 */
#include "design/template/ToolZidSplit.h"

#include <cmath>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolZidSplit, CToolBase);

namespace {
// Shared by Setup and the catch, so the catch sets the same cursor as the tool.
const wxString SplitCursor = wxS("SplitSlot.cur");
} // namespace

void CToolZidSplit::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(SplitCursor);
    SetHelpText(wxTRANSLATE("Template split tool tip"));
}

void CToolZidSplit::ShowOptionBar()
{
    // The panel fills "Space width" afresh from the application's default.
    if (CDesignPanel* panel = m_canvas ? m_canvas->GetPanel() : nullptr)
        panel->ShowTemplateSplitBar();
}

void CToolZidSplit::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckTemplateGroupButton(*this, event);
}

void CToolZidSplit::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

CDataObj* CToolZidSplit::CatchOnSlot(const wxMouseEvent& event, CPtGenMethod& caught)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return nullptr;
    // The catch also sets the cursor of the rule that applied.
    if (!CCatchPoint::Catch(x, y, &caught, m_canvas, nullptr, nullptr, nullptr, -1, -1, SplitCursor) ||
        caught.GetKind() == 0)
        return nullptr;
    // The slot is looked up at the model point with the catch distance as tolerance; any other
    // object found there gives null.
    CDataObj* slot = data->HitTest(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas));
    return slot && slot->IsSlot() ? slot : nullptr;
}

void CToolZidSplit::OnLButtonDown(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data)
        return;
    // The gap is typed as an expression of the shown size; its sign is
    // dropped.
    const wxString text = m_canvas->GetInputText1();
    // An empty text gives a zero gap, which is below the tolerance, so nothing is caught and the
    // click only repaints.
    const float gap = text.empty() ? 0.0f : std::fabs(data->GetPM()->Expression(text, false));
    CPtGenMethod caught;
    CDataObj* slot = gap >= SamePointTolerance ? CatchOnSlot(event, caught) : nullptr;
    float x = 0, y = 0;
    // The caught point must be computable and lie on the slot itself; otherwise the click only
    // repaints.
    if (!slot || !CCatchPoint::CalcPoint(&caught, &x, &y, m_canvas) || !slot->PtOnObject(x, y))
    {
        m_canvas->Render(false);
        return;
    }
    const float length = slot->GetLength();
    float t = 0;
    slot->GetNearestPt(x, y, t);
    // t is the fraction along the slot, so at is the distance from its start. Example: length 100,
    // t 0.3 and gap 10 give at 30 and half 5; 25 and 35 lie inside, so the split is recorded. t
    // 0.02 gives at 2, and 2 - 5 is not above 0, so it is refused.
    const float at = t * length;
    const float half = gap * 0.5f;
    // The gap must lie inside the slot, short of both ends.
    if (!(at - half > 0) || !(at + half < length))
    {
        // Also reached when at is NaN, since both comparisons are false for it.
        m_canvas->Render(false);
        return;
    }
    CStepPayload payload;
    // Payload: slot id, fraction t and gap, in this order.
    payload.Int(int32_t(slot->GetID())).Float(t).Float(gap);
    payload.Record(m_canvas, StepSplitSlot);
    m_canvas->Render(true);
    // The typed gap is cleared after each recorded split.
    m_canvas->ClearCatchInput();
}

void CToolZidSplit::OnMouseMove(wxMouseEvent& event)
{
    // No preview while any button is held.
    if (event.ButtonIsDown(wxMOUSE_BTN_ANY) || !m_canvas)
        return;
    CPtGenMethod caught;
    CDataObj* slot = CatchOnSlot(event, caught);
    if (!slot)
    {
        m_canvas->Render(false);
        return;
    }
    float x = 0, y = 0;
    const bool placed = CCatchPoint::CalcPoint(&caught, &x, &y, m_canvas);
    m_canvas->BeginTempDraw();
    float t = 0;
    if (placed && slot->PtOnObject(x, y))
    {
        slot->GetNearestPt(x, y, t);
        // The marker shows only strictly inside the slot, never at t 0 or 1, where no gap could
        // fit.
        if (t > 0 && t < 1)
            CCatchPoint::DrawCatchMarker(&caught, false, m_canvas);
    }
    m_canvas->EndTempDraw();
}
