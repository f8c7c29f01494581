/*
 * Runs mirror connect in three phases kept in m_first, m_second and m_axis: picking A then B,
 * catching two axis points, then dragging B's points while A's points at the same indices follow,
 * mirrored. A snapshot of the pair is taken as soon as the axis is complete; the right press gets
 * the moves from Compare on B, puts both objects back and records the moves as one step. Reset
 * puts back any drag and deselects both objects.
 */
#include "design/tools/ToolMirrorConnect.h"

#include <GL/gl.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolMirrorConnect, CToolConnectBase);

void CToolMirrorConnect::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupTool(id, canvas, optionBar, wxTRANSLATE("Mirror connect tool tip"));
    m_first = m_second = -1;
}

wxArrayInt CToolMirrorConnect::Pair() const
{
    // A comes first and B second; an id stays -1 until that object is chosen.
    wxArrayInt ids;
    ids.Add(m_first);
    ids.Add(m_second);
    return ids;
}

void CToolMirrorConnect::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
    // A drag can start only once both objects are chosen.
    if (m_first < 0 || m_second < 0)
        return;
    CPointF* under = PointAt(event.GetX(), event.GetY());
    CDataObj* b = Object(m_second);
    // Only a point of B under the press becomes the dragged point; any other press clears it.
    m_dragged = under && b && b->IsObjectPt(under->GetID()) ? under : nullptr;
}

void CToolMirrorConnect::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_first < 0 || m_second < 0)
    {
        CDataObj* object = PickAt(event.GetX(), event.GetY());
        // Releasing on nothing, or on A or B again, only redraws.
        if (!object || object->GetID() == m_first || object->GetID() == m_second)
        {
            m_canvas->Render(false);
            return;
        }
        Choose(object);
        return;
    }
    // Until the axis has two points releases add axis points; after that a release ends a drag.
    if (m_axis.GetCount() < 2)
    {
        TakeAxisPoint(event.GetX(), event.GetY());
        return;
    }
    if (m_dragged)
        m_canvas->Render(true);
    m_dragged = nullptr;
}

void CToolMirrorConnect::Choose(CDataObj* object)
{
    if (m_first < 0)
    {
        // A is shown with its second selection flag on, B with it off.
        object->Select(true, true);
        m_first = object->GetID();
    }
    else
    {
        CDataObj* a = Object(m_first);
        // Points are paired by index, so B must have A's point count; on a mismatch B stays
        // unchosen.
        if (!a || a->NumPoints() != object->NumPoints())
        {
            RefuseOtherPointCount();
            return;
        }
        object->Select(true, false);
        m_second = object->GetID();
    }
    m_busy = true;
    m_canvas->Render(true);
}

void CToolMirrorConnect::TakeAxisPoint(int px, int py)
{
    // For the second axis point the first is handed to PointAt; if the first point no longer
    // exists the click is ignored.
    CPointF* first = m_axis.IsEmpty() ? nullptr : Data()->GetPoint(m_axis[0]);
    if (!m_axis.IsEmpty() && !first)
        return;
    CPointF* point = PointAt(px, py, first);
    if (!point)
        return;
    m_axis.Add(point->GetID());
    // The snapshot is taken once, when the axis completes and before any drag.
    if (m_axis.GetCount() == 2)
        TakeSnapshot(Pair());
}

void CToolMirrorConnect::OnRButtonDown(wxMouseEvent&)
{
    if (!m_canvas)
        return;
    // Without both objects and the full axis nothing is compared, and with no moves nothing is
    // recorded; the press then just resets.
    const std::vector<Move> moves =
        m_first > 0 && m_second > 0 && m_axis.GetCount() == 2 ? Compare(Object(m_second)) : std::vector<Move>();
    if (!moves.empty())
    {
        CStepPayload payload;
        // The order matches step 68: A, B, both axis points, then the moves.
        payload.Int(m_first).Int(m_second).Int(m_axis[0]).Int(m_axis[1]);
        WriteMoves(payload, moves);
        // The step alone moves the points: the drags are undone first.
        PutBack();
        payload.Record(m_canvas, StepMirrorConnect);
    }
    Reset();
}

void CToolMirrorConnect::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    // The handler follows the phase: rubber band while choosing objects, dragging once the axis is
    // complete and the left button holds a point of B, hover otherwise.
    if (m_first < 0 || m_second < 0)
        DrawRubberBand(event);
    else if (m_axis.GetCount() == 2 && event.ButtonIsDown(wxMOUSE_BTN_LEFT) && m_dragged)
        Drag(event);
    else
        DrawHover(event);
}

void CToolMirrorConnect::Drag(const wxMouseEvent& event)
{
    CDataManage* data = Data();
    CDataObj* a = Object(m_first);
    CDataObj* b = Object(m_second);
    const CPointF* p1 = data->GetPoint(m_axis[0]);
    const CPointF* p2 = data->GetPoint(m_axis[1]);
    float x0 = float(m_pressX), y0 = float(m_pressY);
    float x = float(event.GetX()), y = float(event.GetY());
    if (!a || !b || !p1 || !p2 || !m_canvas->ScreenToModel(x0, y0) || !m_canvas->ScreenToModel(x, y))
        return;
    float dx = x - x0, dy = y - y0;
    // The mate is A's point at the dragged point's index in B; when A and B share that point the
    // lookup returns the dragged point itself.
    CPointF* mate = a->Point(b->PointIndex(m_dragged));
    // A point both share takes half of each move.
    if (mate == m_dragged)
    {
        dx /= 2;
        dy /= 2;
    }
    m_dragged->Offset(dx, dy);
    if (mate)
    {
        float ux = 0, uy = 0;
        // The reflection is taken about a line through the origin along the axis direction, so
        // only the offset is mirrored, not the position; a shared point gets half the move plus
        // the mirror of that half.
        CMathOp::GetVector(p1->x(), p1->y(), p2->x(), p2->y(), ux, uy);
        float mx = dx, my = dy;
        CMathOp::SymmetryPt(mx, my, 0, 0, ux, uy);
        mate->Offset(mx, my);
    }
    // The press point advances, so each motion applies only the step since the previous one.
    m_pressX = event.GetX();
    m_pressY = event.GetY();
    DrawDragged(Pair());
}

void CToolMirrorConnect::DrawHover(const wxMouseEvent& event)
{
    CDataManage* data = Data();
    CPointF* under = PointAt(event.GetX(), event.GetY());
    const bool axisDone = m_axis.GetCount() == 2;
    CDataObj* b = Object(m_second);
    // With the axis complete only B's points are offered for dragging.
    if (axisDone && under && !(b && b->IsObjectPt(under->GetID())))
        under = nullptr;
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    if (under)
        DrawGlPoint(data->GetColor(), under->x(), under->y());
    // The axis, or the line from its first point to the pointer.
    const CPointF* p1 = m_axis.IsEmpty() ? nullptr : data->GetPoint(m_axis[0]);
    const CPointF* end = axisDone ? data->GetPoint(m_axis[1]) : under;
    float ex = float(event.GetX()), ey = float(event.GetY());
    if (end)
    {
        ex = end->x();
        ey = end->y();
    }
    else
        m_canvas->ScreenToModel(ex, ey);
    if (p1)
    {
        BeginStippledLines(data->GetColor());
        glBegin(GL_LINES);
        // Model coordinates are drawn at ten times their value, as the other overlays in these
        // tools are.
        glVertex2f(p1->x() * 10, p1->y() * 10);
        glVertex2f(ex * 10, ey * 10);
        glEnd();
        EndGuideLines();
    }
    m_canvas->EndTempDraw();
}

void CToolMirrorConnect::Reset()
{
    CToolConnectBase::Reset();
    // A and B are put back and deselected before their ids are cleared, because Pair() reads them.
    const bool deselected = PutBackAndDeselect(Pair());
    m_first = m_second = -1;
    m_axis.Clear();
    EndReset(deselected);
}
