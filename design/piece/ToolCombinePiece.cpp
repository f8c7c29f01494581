/*
 * Joins two pieces at outline edges. Each left button release picks an edge by a click or a rubber
 * band. The first edge is kept in m_first and selected; the second is checked against it, the join
 * step is recorded, and Reset drops the first. Both edges are looked up again by id each time they
 * are used.
 */
#include "design/piece/ToolCombinePiece.h"

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolCombinePiece, CToolPressBase);

void CToolCombinePiece::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Select.cur"));
        SetHelpText(wxTRANSLATE("Combine piece tool tip"));
    }
}

void CToolCombinePiece::ShowOptionBar()
{
    ShowPieceGroupBar(*this);
}

void CToolCombinePiece::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolCombinePiece::OnRButtonDown(wxMouseEvent&)
{
    ResetOnRightButton(*this);
}

void CToolCombinePiece::OnMouseMove(wxMouseEvent& event)
{
    DrawRubberBand(event);
}

void CToolCombinePiece::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolCombinePiece::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckPieceGroupButton(*this, event);
}

bool CToolCombinePiece::Pick(int x, int y, stSELOBJINFO& pick) const
{
    CDataManage* data = m_canvas->GetDM();
    float x1 = float(m_pressX), y1 = float(m_pressY), x2 = float(x), y2 = float(y);
    if (!m_canvas->ScreenToModel(x1, y1) || !m_canvas->ScreenToModel(x2, y2))
        return false;
    // A rubber band takes the first line or spline found in the rectangle, whatever else the
    // rectangle holds.
    if (IsBoxPick(m_pressX, m_pressY, x, y))
    {
        CSelObjInfoArray found;
        data->Select(m_canvas->IsShowBase(), x1, y1, x2, y2, found);
        for (unsigned i = 0; i < found.GetCount(); ++i)
            if (IsLineOrSpline(data->GetObject(found.Item(i).id)))
            {
                pick = found.Item(i);
                return true;
            }
        return false;
    }
    CDataObj* object = data->HitTest(m_canvas->IsShowBase(), x2, y2, CCatchPoint::GetCatchDist(m_canvas));
    if (!IsLineOrSpline(object))
        return false;
    // t is the position along the edge nearest the click: 0.49 marks the start half, and 0.5 the
    // end half.
    float t = 0;
    object->GetNearestPt(x2, y2, t);
    // The very middle counts as the end half here.
    pick.nearStart = t < 0.5f;
    pick.id = object->GetID();
    return true;
}

CPiece* CToolCombinePiece::OutlinePiece(int id) const
{
    CPiece* piece = nullptr;
    CDataManage* data = m_canvas->GetDM();
    // Only frame objects of the piece qualify, so inner lines are refused.
    return data->IsPieceObj(id, &piece) && piece && piece->IsFrameObj(id) ? piece : nullptr;
}

void CToolCombinePiece::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data)
        return;
    stSELOBJINFO pick;
    CPiece* piece = Pick(event.GetX(), event.GetY(), pick) ? OutlinePiece(pick.id) : nullptr;
    if (!piece)
    {
        // A miss keeps any first pick and only redraws.
        m_canvas->Render(false);
        return;
    }
    if (!m_busy)
    {
        m_first.Clear();
        m_first.Add(pick);
        // Selected so that the first edge stays visible while the second is chosen.
        data->GetObject(pick.id)->Select(true, true);
        m_busy = true;
        m_canvas->Render(true);
        return;
    }
    const stSELOBJINFO first = m_first.Item(0);
    CPiece* firstPiece = OutlinePiece(first.id);
    if (!firstPiece)
    {
        // The first edge went with an undo or a change of size.
        Reset();
        return;
    }
    // The same edge, or two edges of one piece, are ignored, and the first pick stays.
    if (first.id == pick.id || firstPiece == piece)
    {
        m_canvas->Render(false);
        return;
    }
    CStepPayload payload;
    // The step reads this order: first piece name, first edge id and its near-start flag, then the
    // same three for the second edge.
    payload.Text(firstPiece->GetName())
        .Int(first.id)
        .Bool(first.nearStart)
        .Text(piece->GetName())
        .Int(pick.id)
        .Bool(pick.nearStart);
    payload.Record(m_canvas, CombineStep);
    // The piece list is refreshed because the step removes the second piece.
    m_canvas->UpdatePieceList();
    Reset();
}

void CToolCombinePiece::Reset()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    bool deselected = false;
    // The first edge is deselected only if it still exists, and only then is a full redraw asked
    // for.
    if (m_first.GetCount() > 0 && data)
        if (CDataObj* object = data->GetObject(m_first.Item(0).id))
        {
            object->Select(false, false);
            deselected = true;
        }
    m_first.Clear();
    m_busy = false;
    if (HasLiveCanvas(*this))
        m_canvas->Render(deselected);
}
