/*
 * Runs copy connect as a two-stage tool. While Choosing, clicks and boxes toggle lines and splines
 * into m_chosen; the first one chosen is the master, and the others must have its point count. A
 * right press with at least two chosen takes the snapshot and switches to Editing. Dragging a
 * master point then offsets that point, and the point at the same index in each other chosen
 * object, live in the model. The next right press compares the master against the snapshot, puts
 * the objects back, records the step and resets.
 */
#include "design/tools/ToolCopyConnect.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolCopyConnect, CToolConnectBase);

void CToolCopyConnect::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupTool(id, canvas, optionBar, wxTRANSLATE("Copy connect tool tip"));
    m_state = Choosing;
}

CDataObj* CToolCopyConnect::Master() const
{
    // The master is always the first chosen, so removing it makes the next chosen object the
    // master.
    return m_chosen.IsEmpty() ? nullptr : Object(m_chosen[0]);
}

void CToolCopyConnect::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
    if (m_state != Editing)
        return;
    CPointF* under = PointAt(event.GetX(), event.GetY());
    CDataObj* master = Master();
    // Only points of the master can be dragged, and a press anywhere else starts no drag.
    m_dragged = under && master && master->IsObjectPt(under->GetID()) ? under : nullptr;
}

void CToolCopyConnect::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_state == Editing)
    {
        // Releasing after a drag rebuilds the render so the moved objects show in full.
        if (m_dragged)
            m_canvas->Render(true);
        m_dragged = nullptr;
        return;
    }
    // PickAt uses the remembered press point together with this release, so one call serves both
    // clicks and boxes.
    CDataObj* object = PickAt(event.GetX(), event.GetY());
    if (!object)
    {
        m_canvas->Render(false);
        return;
    }
    Choose(object->GetID());
}

void CToolCopyConnect::Choose(int id)
{
    CDataObj* object = Object(id);
    const int at = m_chosen.Index(id);
    // Choosing an object a second time removes it, so each id appears at most once.
    if (at == wxNOT_FOUND)
    {
        CDataObj* master = Master();
        // Only a new object is checked against the master's point count. The first object chosen
        // has no master, so any count is accepted.
        if (master && master->NumPoints() != object->NumPoints())
        {
            RefuseOtherPointCount();
            return;
        }
        object->Select(true, true);
        m_chosen.Add(id);
    }
    else
    {
        object->Select(false, false);
        m_chosen.RemoveAt(size_t(at));
    }
    // The master is selected again after each change, so whichever object is now first carries the
    // master's selection.
    if (CDataObj* master = Master())
        master->Select(true, false);
    m_busy = !m_chosen.IsEmpty();
    m_canvas->Render(true);
}

void CToolCopyConnect::OnRButtonDown(wxMouseEvent&)
{
    if (!m_canvas)
        return;
    if (m_state == Choosing)
    {
        // With fewer than two chosen objects the right press does nothing, and the tool stays in
        // Choosing.
        if (m_chosen.GetCount() < 2)
            return;
        TakeSnapshot(m_chosen);
        m_state = Editing;
        return;
    }
    // The tool resets whether or not any move was recorded, so a right press without a drag simply
    // ends editing.
    RecordMoves();
    Reset();
}

bool CToolCopyConnect::RecordMoves()
{
    const std::vector<Move> moves = Compare(Master());
    if (moves.empty())
        return false;
    CStepPayload payload;
    // For three chosen objects and two moved points the payload holds int 3, the three ids with
    // the master first, then int 2 and two triples.
    payload.Int(int32_t(m_chosen.GetCount()));
    for (int id : m_chosen)
        payload.Int(id);
    WriteMoves(payload, moves);
    // The step alone moves the points: the drags are undone first.
    PutBack();
    return payload.Record(m_canvas, StepCopyConnect);
}

void CToolCopyConnect::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_state == Choosing)
    {
        DrawRubberBand(event);
        return;
    }
    CDataObj* master = Master();
    if (!master)
        return;
    if (!event.ButtonIsDown(wxMOUSE_BTN_LEFT) || !m_dragged)
    {
        CPointF* under = PointAt(event.GetX(), event.GetY());
        DrawPointUnder(under && master->IsObjectPt(under->GetID()) ? under : nullptr);
        return;
    }
    float x0 = float(m_pressX), y0 = float(m_pressY);
    float x = float(event.GetX()), y = float(event.GetY());
    if (!m_canvas->ScreenToModel(x0, y0) || !m_canvas->ScreenToModel(x, y))
        return;
    const float dx = x - x0, dy = y - y0;
    // The press point moves along with the pointer, so each event applies only the movement since
    // the previous one.
    m_pressX = event.GetX();
    m_pressY = event.GetY();
    // The index is taken from the master, and the same index is used in each other chosen object.
    // Their point counts are equal, because Choose refuses any object that differs.
    const int index = master->PointIndex(m_dragged);
    m_dragged->Offset(dx, dy);
    for (size_t i = 1; i < m_chosen.GetCount(); ++i)
    {
        CDataObj* other = Object(m_chosen[i]);
        if (CPointF* pt = other ? other->Point(index) : nullptr)
            pt->Offset(dx, dy);
    }
    DrawDragged(m_chosen);
}

void CToolCopyConnect::Reset()
{
    // The base reset runs first; the snapshot is then put back and the chosen objects are
    // deselected.
    CToolConnectBase::Reset();
    const bool deselected = PutBackAndDeselect(m_chosen);
    m_chosen.Clear();
    m_state = Choosing;
    EndReset(deselected);
}
