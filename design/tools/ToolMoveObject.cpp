/*
 * Moves the selection through three states: boxes select, a right press samples the selected
 * outlines and waits for a base point, and a later click catches the target. While waiting for the
 * target the preview draws the sampled outlines offset from base to pointer, or by the typed
 * length along that direction, with an arrow. The target click records the move step and resets.
 */
#include "design/tools/ToolMoveObject.h"

#include <cmath>

#include <GL/gl.h>
#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/Unit.h"
#include "garvel/piece/PointManage.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolMoveObject, CToolSelectBase);

namespace {
const wxString MoveCursor = wxS("sc_move.cur");
// The arrow's barbs: 2 cm long, 15 degrees off the shaft.
constexpr float BarbCm = 2.0f;
constexpr float BarbRadians = 0.2617994f;
} // namespace

void CToolMoveObject::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupTool(id, canvas, optionBar, MoveCursor, wxTRANSLATE("Move object tool tip"));
    m_state = Selecting;
}

void CToolMoveObject::ShowOptionBar()
{
    ShowMoveBar();
}

void CToolMoveObject::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolMoveObject::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    switch (m_state)
    {
    case Selecting:
        SelectByBox(event);
        break;
    case WaitingBase:
        if (CatchAt(event.GetX(), event.GetY(), m_base, MoveCursor))
        {
            m_state = WaitingTarget;
            // Focus moves to the length input once the base is caught, ready for a typed distance.
            FocusFirstInput(m_canvas);
        }
        break;
    case WaitingTarget:
        TakeTarget(event);
        break;
    default:
        break;
    }
}

void CToolMoveObject::TakeTarget(const wxMouseEvent& event)
{
    const wxString text = m_canvas->GetInputText1();
    CDataManage* data = m_canvas->GetDM();
    // A typed length evaluating within 0.00001 of zero is refused with a message and the tool
    // keeps waiting for the target; an empty field uses the caught target itself.
    if (!text.empty() && data && data->GetPM() && std::fabs(data->GetPM()->Expression(text, false)) < 0.00001f)
    {
        ShowMessageBox(_("The move length value can not be set zero !"), _("Information"), wxOK | wxICON_INFORMATION,
                       m_canvas);
        FocusFirstInput(m_canvas);
        return;
    }
    CPtGenMethod target;
    if (!CatchAt(event.GetX(), event.GetY(), target, MoveCursor))
        return;
    CStepPayload payload;
    // Payload order: the selected ids, base, target, Shift, then the typed text with the first
    // input's grid.
    WriteIds(payload);
    payload.Method(m_base).Method(target).Bool(IsShiftHeld());
    payload.Number(text, m_canvas->GetInputGrid1());
    payload.Record(m_canvas, StepMove);
    Reset();
}

void CToolMoveObject::OnRButtonDown(wxMouseEvent&)
{
    // In a point phase a right press cancels; while selecting it needs a non-empty selection to go
    // on.
    if (m_state != Selecting)
        Reset();
    else if (!m_selection.IsEmpty())
    {
        // The outlines are sampled once here, so each preview only offsets copies of them.
        SampleOutlines();
        m_state = WaitingBase;
    }
}

void CToolMoveObject::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_state == Selecting)
    {
        DrawRubberBand(event);
        return;
    }
    m_canvas->BeginTempDraw();
    if (m_canvas->HasContext())
    {
        CPtGenMethod pointer;
        if (CatchMarker(event, pointer, MoveCursor) && m_state == WaitingTarget)
            DrawPreview(pointer);
    }
    m_canvas->EndTempDraw();
}

void CToolMoveObject::DrawPreview(const CPtGenMethod& pointer)
{
    float bx = 0, by = 0, px = 0, py = 0;
    if (!Evaluate(m_base, bx, by) || !Evaluate(pointer, px, py))
        return;
    const wxString text = m_canvas->GetInputText1();
    if (!text.empty())
    {
        const float d = SizeValue(m_canvas, text, m_canvas->GetInputGrid1());
        float ux = 0, uy = 0;
        CMathOp::GetVector(bx, by, px, py, ux, uy);
        // With a typed length the target is replaced along the base-to-pointer direction: base
        // (0,0), pointer (3,4) and length 10 give the unit vector (0.6,0.8) and the point (6,8).
        px = bx + d * ux;
        py = by + d * uy;
    }
    const float dx = px - bx, dy = py - by;
    CDataManage* data = m_canvas->GetDM();
    SetGlColour(data->GetColor());
    for (const CPolylineF& outline : m_outlines)
    {
        CPolylineF moved(outline);
        moved.Offset(dx, dy);
        moved.Draw(10);
    }

    // The arrow from the base to the place the objects go.
    const float barb = CUnit::CMTo(BarbCm, data->GetUnit());
    float vx = 0, vy = 0;
    // The vector runs from the tip back towards the base, so each barb starts along the shaft and
    // is turned 15 degrees either way about the tip.
    CMathOp::GetVector(px, py, bx, by, vx, vy);
    float ax = px + vx * barb, ay = py + vy * barb;
    float cx = ax, cy = ay;
    CMathOp::Rotate(ax, ay, BarbRadians, px, py);
    CMathOp::Rotate(cx, cy, -BarbRadians, px, py);
    BeginGuideLines(data->GetColor());
    glBegin(GL_LINES);
    glVertex2f(bx * 10, by * 10);
    glVertex2f(px * 10, py * 10);
    glVertex2f(px * 10, py * 10);
    glVertex2f(ax * 10, ay * 10);
    glVertex2f(px * 10, py * 10);
    glVertex2f(cx * 10, cy * 10);
    glEnd();
    EndGuideLines();
}

void CToolMoveObject::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolMoveObject::DrawOverlay()
{
    DrawPointMark(m_base);
}

void CToolMoveObject::Reset()
{
    // The result tells whether the redraw has a selection change.
    const bool deselected = DropSelection();
    m_base.Free();
    m_state = Selecting;
    // A bar going with its window is not touched any more.
    if (m_canvas && GetOptionBar())
        m_canvas->ClearInputs();
    if (m_canvas)
        m_canvas->Render(deselected);
}
