/*
 * Implements the rotate tool. With no points held, releases select by band. A right press samples
 * the selection's outlines and puts a placeholder at index 0 of m_points, so the caught points
 * that follow are the centre (1), the start of the turn (2) and its end (3). The third caught
 * point records StepByPoints; Enter instead asks for an angle about the centre. While points are
 * held, mouse moves mark the points and preview the outlines turned toward the pointer. Reset
 * drops the selection and the points.
 */
#include "design/tools/ToolRotateObject.h"

#include <cmath>

#include <GL/gl.h>
#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/RotateObjDlg.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MathOp.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolRotateObject, CToolSelectBase);

namespace {
const wxString RotateCursor = wxS("sc_rotate.cur");
} // namespace

void CToolRotateObject::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupTool(id, canvas, optionBar, RotateCursor, wxTRANSLATE("Rotate object tool tip"));
}

void CToolRotateObject::ShowOptionBar()
{
    ShowSelectBar();
}

void CToolRotateObject::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolRotateObject::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    // n is the count before this click is added. n 1 means this click is the centre, and n 3 means
    // it completes the turn.
    const size_t n = m_points.GetCount();
    if (n == 0)
    {
        SelectByBox(event);
        return;
    }
    CPtGenMethod point;
    if (!CatchAt(event.GetX(), event.GetY(), point, RotateCursor))
        return;
    // A centre that does not evaluate is not taken: nothing could turn
    // about it.
    float x = 0, y = 0;
    if (n == 1 && !Evaluate(point, x, y))
        return;
    m_points.Add(point);
    if (n < 3)
        return;
    CStepPayload payload;
    int pieces = 0;
    const int entries = WriteSplit(payload, &pieces);
    // Payload layout: WriteSplit's entries, the centre, start and end methods, then whether Shift
    // is held. The step is recorded only if WriteSplit wrote entries, but the piece list update
    // and Reset happen either way.
    payload.Method(m_points.Item(1)).Method(m_points.Item(2)).Method(m_points.Item(3)).Bool(IsShiftHeld());
    if (entries > 0)
        payload.Record(m_canvas, StepByPoints);
    UpdatePieceList(pieces);
    Reset();
}

void CToolRotateObject::OnRButtonDown(wxMouseEvent&)
{
    // A right press while picking points cancels everything. With no points held but a selection,
    // it starts point picking.
    if (m_points.GetCount() > 0)
        Reset();
    else if (!m_selection.IsEmpty())
    {
        SampleOutlines();
        // The empty method fills index 0, so caught points start at index 1.
        m_points.Add(CPtGenMethod());
    }
}

void CToolRotateObject::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_points.GetCount() == 0)
    {
        DrawRubberBand(event);
        return;
    }
    CPtGenMethod pointer;
    if (!CatchAt(event.GetX(), event.GetY(), pointer, RotateCursor))
        return;
    m_canvas->BeginTempDraw();
    if (m_canvas->HasContext())
        DrawPreview(pointer);
    m_canvas->EndTempDraw();
}

void CToolRotateObject::DrawPreview(const CPtGenMethod& pointer)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float px = 0, py = 0;
    if (!data || !Evaluate(pointer, px, py))
        return;
    SetGlColour(GuideColour(data->GetColor()));
    glBegin(GL_POINTS);
    glVertex2f(px * 10, py * 10);
    for (size_t i = 1; i < m_points.GetCount(); ++i)
    {
        float x = 0, y = 0;
        if (Evaluate(m_points.Item(i), x, y))
            glVertex2f(x * 10, y * 10);
    }
    glEnd();

    float ox = 0, oy = 0, sx = 0, sy = 0;
    // The turned outlines are drawn only while exactly the centre and the start are held.
    if (m_points.GetCount() != 3 || !Evaluate(m_points.Item(1), ox, oy) || !Evaluate(m_points.Item(2), sx, sy))
        return;
    // The turn is the angle from centre-to-start to centre-to-pointer, negated. It is shown at the
    // centre as a size with two decimals, for example "30.00".
    const float turn = -CMathOp::SegSegAngle(ox, oy, sx, sy, ox, oy, px, py, true);
    for (const CPolylineF& outline : m_outlines)
    {
        CPolylineF turned(outline);
        turned.Rotate(turn, ox, oy);
        turned.Draw(10);
    }
    m_canvas->DrawText(ox, oy, wxString::Format(wxS("%.2f%s"), std::fabs(turn), _("Degree")), false);
}

void CToolRotateObject::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        AskAngle();
        break;
    case WXK_ESCAPE:
        Reset();
        break;
    default:
        break;
    }
}

void CToolRotateObject::AskAngle()
{
    // The dialog needs a selection and at least the centre (index 1).
    if (!m_canvas || m_selection.IsEmpty() || m_points.GetCount() < 2)
        return;
    CRotateObjDlg dialog(m_canvas, DialogId, _("Rotate Objects"), wxDefaultPosition, wxSize(400, 300),
                         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    dialog.Init(m_canvas, &m_selection, &m_points.Item(1));
    if (dialog.ShowModal() == wxID_OK)
    {
        CStepPayload payload;
        int pieces = 0;
        const int entries = WriteSplit(payload, &pieces);
        // Payload layout: WriteSplit's entries, the centre, the dialog's angle, then its keep
        // flag.
        payload.Method(m_points.Item(1)).Float(dialog.GetAngle()).Bool(dialog.IsKeep());
        if (entries > 0)
            payload.Record(m_canvas, StepByAngle);
        UpdatePieceList(pieces);
    }
    Reset();
}

void CToolRotateObject::Reset()
{
    // Whether DropSelection let anything go decides whether the redraw is a full one.
    const bool deselected = DropSelection();
    m_points.DoEmpty();
    if (m_canvas)
        m_canvas->Render(deselected);
}
