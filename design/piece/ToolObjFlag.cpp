/*
 * Implements the object flag tool as a two-pick gesture. Each release takes the line or curve
 * under the pointer, or inside the band from press to release. The first accepted pick is kept by
 * id in m_first and highlighted. The second is recorded with it as a direction flag in step 89,
 * but only if it crosses the first. Reset unhighlights the first pick, clears the id and the busy
 * state, and also runs after each recorded flag.
 */
#include "design/piece/ToolObjFlag.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/DirFlag.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolObjFlag, CToolPressBase);

void CToolObjFlag::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Flag.cur"));
        SetHelpText(wxTRANSLATE("Object Flag tool tip"));
    }
    // No first pick after setup, whether or not a canvas was given.
    m_first = -1;
}

void CToolObjFlag::ShowOptionBar()
{
    ShowLabelGroupBar(*this);
}

void CToolObjFlag::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolObjFlag::OnRButtonDown(wxMouseEvent& /*event*/)
{
    ResetOnRightButton(*this);
}

void CToolObjFlag::OnMouseMove(wxMouseEvent& event)
{
    DrawRubberBand(event);
}

void CToolObjFlag::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolObjFlag::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckLabelGroupButton(*this, event);
}

void CToolObjFlag::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data)
        return;
    // Filled in by PickLineOrSpline, then stored on the flag through SetFromStart.
    bool nearStart = true;
    CDataObj* obj =
        data->GetObject(PickLineOrSpline(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY(), &nearStart));
    if (!obj)
    {
        m_canvas->Render(false);
        return;
    }

    // The first pick is looked up again by id, so one removed meanwhile counts as no first pick
    // and this release starts over.
    CDataObj* first = m_first >= 0 ? data->GetObject(m_first) : nullptr;
    if (!first)
    {
        CPiece* piece = nullptr;
        // A piece's inner lines and holes are refused as the edge; only a piece's frame edges, or
        // objects of no piece, pass.
        if (data->IsPieceObj(obj, &piece) && piece && !piece->IsFrameObj(obj))
        {
            m_canvas->Render(false);
            return;
        }
        m_first = obj->GetID();
        m_busy = true;
        obj->Select(true, true);
        m_canvas->Render(true);
        return;
    }
    CPiece* piece = nullptr;
    const bool inPiece = data->IsPieceObj(first, &piece) && piece;
    float cx = 0, cy = 0;
    // Refused are the same object twice, an object outside the edge's piece, and one with no
    // crossing point (cx, cy only receive it); the first pick stays held.
    if (obj == first || (inPiece && !piece->IsPieceObj(obj)) || first->Cross(obj, cx, cy, true) == 0)
    {
        m_canvas->Render(false);
        return;
    }
    CDirFlag mark(data);
    mark.SetEdge(m_first);
    mark.SetSecond(obj->GetID());
    mark.SetFromStart(nearStart);
    CStepPayload payload;
    payload.Flag(mark);
    payload.Record(m_canvas, AddDirFlagStep);
    Reset();
}

void CToolObjFlag::Reset()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    CDataObj* first = data && m_first >= 0 ? data->GetObject(m_first) : nullptr;
    if (first)
        first->Select(false, false);
    m_first = -1;
    m_busy = false;
    // Render is told whether a highlighted first pick was actually cleared.
    if (HasLiveCanvas(*this))
        m_canvas->Render(first != nullptr);
}
