/*
 * Drives mirroring through m_state: boxes select while Selecting; a right press then records the
 * axis step on a line or spline under the pointer, or switches to catching two points, the second
 * of which records the two-point step. H and V record a flip while still selecting and keep the
 * selection. The axis and two-point steps both end in Reset, which drops the selection and returns
 * to Selecting.
 */
#include "design/tools/ToolMirrorObject.h"

#include <GL/gl.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolMirrorObject, CToolSelectBase);

namespace {
const wxString MirrorCursor = wxS("sc_mirror.cur");
} // namespace

void CToolMirrorObject::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupTool(id, canvas, optionBar, MirrorCursor, wxTRANSLATE("Mirror object tool tip"));
    m_state = Selecting;
}

void CToolMirrorObject::ShowOptionBar()
{
    ShowSelectBar();
}

void CToolMirrorObject::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolMirrorObject::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_state == Selecting)
    {
        SelectByBox(event);
        return;
    }
    CPtGenMethod point;
    if (!CatchAt(event.GetX(), event.GetY(), point, MirrorCursor))
        return;
    if (m_state == WaitingFirst)
    {
        // The first point is kept for the overlay mark and the preview line.
        m_first = point;
        m_state = WaitingSecond;
        return;
    }
    CStepPayload payload;
    int pieces = 0;
    // WriteSplit writes the selection and reports the entry and piece counts; with no entries
    // nothing is recorded, but the piece list is still updated and the tool resets.
    const int entries = WriteSplit(payload, &pieces);
    // Payload order: the selection, both points, then whether Shift was held.
    payload.Method(m_first).Method(point).Bool(IsShiftHeld());
    if (entries > 0)
        payload.Record(m_canvas, StepTwoPoints);
    UpdatePieceList(pieces);
    Reset();
}

void CToolMirrorObject::OnRButtonDown(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    // In either point phase a right press cancels back to selecting.
    if (m_state != Selecting)
    {
        Reset();
        return;
    }
    // With nothing selected a right press does nothing.
    if (m_selection.IsEmpty())
        return;
    const CDataObj* axis = ObjectAt(event.GetX(), event.GetY());
    // Anything but a line or spline under the pointer, nothing included, switches to asking for
    // two points.
    if (!axis || !(axis->IsLine() || axis->IsSpline()))
    {
        m_state = WaitingFirst;
        return;
    }
    CStepPayload payload;
    int pieces = 0;
    const int entries = WriteSplit(payload, &pieces);
    payload.Int(axis->GetID()).Bool(IsShiftHeld());
    if (entries > 0)
        payload.Record(m_canvas, StepAxis);
    UpdatePieceList(pieces);
    Reset();
}

void CToolMirrorObject::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_state == Selecting)
    {
        if (event.ButtonIsDown(wxMOUSE_BTN_LEFT))
            DrawRubberBand(event);
        else if (!m_selection.IsEmpty())
            DrawHover(event);
        return;
    }
    m_canvas->BeginTempDraw();
    CPtGenMethod pointer;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The preview line is drawn only while waiting for the second point, from the first point to
    // the caught pointer; while waiting for the first only the catch marker shows.
    if (m_canvas->HasContext() && CatchMarker(event, pointer, MirrorCursor) && m_state == WaitingSecond &&
        Evaluate(m_first, x1, y1) && Evaluate(pointer, x2, y2))
    {
        SetGlColour(m_canvas->GetDM()->GetColor());
        glBegin(GL_LINES);
        glVertex2f(x1 * 10, y1 * 10);
        glVertex2f(x2 * 10, y2 * 10);
        glEnd();
    }
    m_canvas->EndTempDraw();
}

void CToolMirrorObject::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_ESCAPE:
        Reset();
        break;
    case 'H':
    case 'h':
        Flip(true);
        break;
    case 'V':
    case 'v':
        Flip(false);
        break;
    default:
        break;
    }
}

void CToolMirrorObject::Flip(bool horizontal)
{
    // Flips apply only while selecting and keep the selection, so H and V can be pressed again.
    if (!m_canvas || m_state != Selecting || m_selection.IsEmpty())
        return;
    CStepPayload payload;
    payload.Bool(horizontal);
    WriteIds(payload);
    payload.Record(m_canvas, StepFlip);
    m_canvas->Render(true);
}

void CToolMirrorObject::DrawOverlay()
{
    DrawPointMark(m_first);
}

void CToolMirrorObject::Reset()
{
    const bool deselected = DropSelection();
    // The first point is released so the overlay mark disappears after the redraw.
    m_first.Free();
    m_state = Selecting;
    if (m_canvas)
        m_canvas->Render(deselected);
}
