/*
 * Joins objects in two stages. In the object stage, each rubber-band release toggles the touched
 * objects in m_objects, then every piece object is replaced by all of its piece's frame, inner and
 * hole objects. A right press with objects held switches to the point stage, where left releases
 * collect hit points in m_points; these are previewed as stippled pairs toward the pointer. The
 * step holds the object ids and then the point ids, each list led by its count. It is recorded
 * after four points, or on a right press with exactly two distinct points, and the tool then
 * resets.
 */
#include "design/tools/ToolCombineObject.h"

#include <vector>

#include <GL/gl.h>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolCombineObject, CToolPressBase);

void CToolCombineObject::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("joinobjs.cur"));
        SetHelpText(wxTRANSLATE("JoinObjs tool tip"));
    }
    // Every setup starts in the object stage.
    m_pointStage = false;
}

void CToolCombineObject::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolCombineObject::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas || !m_canvas->GetDM())
        return;
    if (m_pointStage)
        PickPoint(event);
    else
        PickObjects(event);
}

void CToolCombineObject::PickObjects(const wxMouseEvent& event)
{
    // In the object stage only rectangle picks count; a click just redraws.
    if (!IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        m_canvas->Render(false);
        return;
    }
    CDataManage* data = m_canvas->GetDM();
    float x0 = float(m_pressX), y0 = float(m_pressY), x1 = float(event.GetX()), y1 = float(event.GetY());
    m_canvas->ScreenToModel(x0, y0);
    m_canvas->ScreenToModel(x1, y1);
    wxArrayInt touched;
    data->Select(m_canvas->IsShowBase(), x0, y0, x1, y1, touched);
    for (int id : touched)
    {
        CDataObj* object = data->GetObject(id);
        if (!object)
            continue;
        // Touching an object that is already held releases it, so a second band over the same
        // objects undoes the first.
        if (m_objects.Index(id) == wxNOT_FOUND)
        {
            object->Select(true, true);
            m_objects.Add(id);
        }
        else
        {
            object->Select(false, false);
            m_objects.Remove(id);
        }
    }
    // Pieces are expanded after the toggles, so releasing one object of a held piece has no
    // lasting effect while another of its objects is still held.
    TakeWholePieces();
    // Every held object is selected again, because a toggle may have deselected objects that the
    // piece expansion brought back.
    for (int id : m_objects)
        if (CDataObj* object = data->GetObject(id))
            object->Select(true, true);
    m_busy = !m_objects.IsEmpty();
    m_canvas->Render(true);
}

void CToolCombineObject::TakeWholePieces()
{
    // Objects outside pieces keep their order. Piece objects are dropped, and each piece appends
    // its frame, inner and hole ids once, in the order the pieces were first seen.
    CDataManage* data = m_canvas->GetDM();
    std::vector<CPiece*> pieces;
    wxArrayInt kept;
    for (int id : m_objects)
    {
        CPiece* piece = nullptr;
        if (!data->IsPieceObj(id, &piece) || !piece)
        {
            kept.Add(id);
            continue;
        }
        bool known = false;
        // Linear search for the piece among those already seen, which keeps each piece to one
        // expansion.
        for (CPiece* p : pieces)
            known = known || p == piece;
        if (!known)
            pieces.push_back(piece);
    }
    m_objects = kept;
    for (CPiece* piece : pieces)
        for (const wxArrayInt* ids : {&piece->GetFrame(), &piece->GetInner(), &piece->GetHole()})
            for (int id : *ids)
                m_objects.Add(id);
}

void CToolCombineObject::PickPoint(const wxMouseEvent& event)
{
    CDataManage* data = m_canvas->GetDM();
    float x = float(event.GetX()), y = float(event.GetY());
    if (!m_canvas->ScreenToModel(x, y))
        return;
    // A release that hits no point within the catch distance does nothing. A hit point is added
    // even if it is already in the list.
    const CPointF* point = data->HitPoint(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas));
    if (!point)
        return;
    m_points.Add(point->GetID());
    if (m_points.GetCount() < 4)
        return;
    // Four points are recorded unless both pairs repeat a point. For example, ids 5, 5, 7, 8 are
    // recorded, while 5, 5, 7, 7 only reset.
    if (m_points[0] != m_points[1] || m_points[2] != m_points[3])
        Record();
    Reset();
}

void CToolCombineObject::Record()
{
    CStepPayload payload;
    // The count leads each list of ids.
    payload.Int(int32_t(m_objects.GetCount()));
    for (int id : m_objects)
        payload.Int(id);
    payload.Int(int32_t(m_points.GetCount()));
    for (int id : m_points)
        payload.Int(id);
    payload.Record(m_canvas, StepJoin);
}

void CToolCombineObject::OnRButtonDown(wxMouseEvent&)
{
    if (!m_canvas)
        return;
    // In the object stage, a right press only advances to the point stage, and only with objects
    // held; nothing is reset.
    if (!m_pointStage)
    {
        if (!m_objects.IsEmpty())
            m_pointStage = true;
        return;
    }
    // In the point stage, a right press records only when exactly two distinct points are held,
    // then ends the tool either way.
    if (m_points.GetCount() == 2 && m_points[0] != m_points[1])
        Record();
    Reset();
}

void CToolCombineObject::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (!m_pointStage)
    {
        DrawRubberBand(event);
        return;
    }
    CDataManage* data = m_canvas->GetDM();
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    // The pointer snaps to a point within the catch distance.
    const CPointF* under = data->HitPoint(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas));
    if (under)
    {
        x = under->x();
        y = under->y();
    }
    std::vector<const CPointF*> picked;
    for (int id : m_points)
        picked.push_back(data->GetPoint(id));
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    BeginStippledLines(data->GetColor());
    glBegin(GL_LINES);
    // Each pair from its first point to its second, or to the pointer.
    for (size_t first = 0; first < picked.size(); first += 2)
    {
        if (!picked[first])
            continue;
        glVertex2f(picked[first]->x() * 10, picked[first]->y() * 10);
        if (first + 1 < picked.size() && picked[first + 1])
            glVertex2f(picked[first + 1]->x() * 10, picked[first + 1]->y() * 10);
        else
            glVertex2f(x * 10, y * 10);
    }
    glEnd();
    EndGuideLines();
    SetGlColour(data->GetColor());
    glBegin(GL_POINTS);
    // The snapped point is marked along with every held point.
    if (under)
        glVertex2f(x * 10, y * 10);
    for (const CPointF* p : picked)
        if (p)
            glVertex2f(p->x() * 10, p->y() * 10);
    glEnd();
    m_canvas->EndTempDraw();
}

void CToolCombineObject::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolCombineObject::Reset()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    bool deselected = false;
    // deselected records whether any held object still existed, and Render is told so.
    for (int id : m_objects)
        if (CDataObj* object = data ? data->GetObject(id) : nullptr)
        {
            object->Select(false);
            deselected = true;
        }
    m_pointStage = false;
    m_objects.Clear();
    m_points.Clear();
    m_busy = false;
    if (HasLiveCanvas(*this))
        m_canvas->Render(deselected);
}
