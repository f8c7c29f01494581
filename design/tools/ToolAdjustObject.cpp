/*
 * Drives the horizontal/vertical tool through two states. In Selecting, releases select by box. A
 * right click with a selection moves the tool to WaitingReference, where a release on a line or
 * spline writes the split data, the reference id and the horizontal flag, then records the step.
 * After a release on a line or spline, on Escape, or on a right click outside Selecting, Reset
 * drops the selection and the tool starts again.
 */
#include "design/tools/ToolAdjustObject.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataObj.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolAdjustObject, CToolSelectBase);

void CToolAdjustObject::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupTool(id, canvas, optionBar, wxS("Select.cur"), wxTRANSLATE("Make object HorzVert tool tip"));
}

void CToolAdjustObject::ShowOptionBar()
{
    ShowSelectBar();
}

void CToolAdjustObject::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolAdjustObject::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_state == Selecting)
    {
        SelectByBox(event);
        return;
    }
    const CDataObj* reference = ObjectAt(event.GetX(), event.GetY());
    if (!reference || !(reference->IsLine() || reference->IsSpline()))
        return;
    CStepPayload payload;
    int pieces = 0;
    const int entries = WriteSplit(payload, &pieces);
    // These two fields follow WriteSplit's fields; the flag is true when Ctrl is not held, which
    // means horizontal.
    payload.Int(reference->GetID()).Bool(!IsCtrlHeld());
    // Nothing is recorded when WriteSplit wrote no entries, but the piece list is still updated
    // and the tool is still reset.
    if (entries > 0)
        payload.Record(m_canvas, StepHorzVert);
    UpdatePieceList(pieces);
    Reset();
}

void CToolAdjustObject::OnRButtonDown(wxMouseEvent&)
{
    if (m_state != Selecting)
        Reset();
    else if (!m_selection.IsEmpty())
        m_state = WaitingReference;
}

void CToolAdjustObject::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_state == Selecting)
        DrawRubberBand(event);
    else
        DrawHover(event);
}

void CToolAdjustObject::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolAdjustObject::Reset()
{
    const bool deselected = DropSelection();
    m_state = Selecting;
    if (m_canvas)
        m_canvas->Render(deselected);
}
