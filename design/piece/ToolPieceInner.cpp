/*
 * Implements add/remove inner lines on top of the picked-piece base. The first release picks the
 * piece, and later releases toggle objects into m_picks. The '+' and '-' keys filter those picks
 * and record a step carrying the piece name, the count and the ids. Every path that ends the
 * gesture goes through Reset. Reset drops the piece, unhighlights each pick that still exists and
 * empties the list.
 */
#include "design/piece/ToolPieceInner.h"

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolPieceInner, CToolPickedPieceBase);

void CToolPieceInner::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPickedPieceBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Select.cur"));
        SetHelpText(wxTRANSLATE("Add/Remove inner line tool tip"));
    }
    DropPiece();
}

bool CToolPieceInner::Toggle(const CPiece& piece, int id)
{
    CDataObj* object = m_canvas->GetDM()->GetObject(id);
    if (!object || piece.IsFrameObj(id) || piece.IsHoleObj(id))
        return false;
    // Picking a listed id again removes it, so a rubber band over objects already picked drops
    // them.
    const int at = m_picks.Index(id);
    if (at != wxNOT_FOUND)
    {
        object->Select(false, false);
        m_picks.RemoveAt(size_t(at));
    }
    else
    {
        object->Select(true, true);
        m_picks.Add(id);
    }
    return true;
}

void CToolPieceInner::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    // Nothing is picked when the release point cannot be turned into model units.
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    if (!HasPickedPiece())
    {
        PickPiece(event.GetX(), event.GetY());
        return;
    }
    CPiece* piece = GetPiece();
    // The named piece no longer resolves, so the whole gesture is dropped.
    if (!piece)
    {
        Reset();
        return;
    }
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        float x0 = float(m_pressX), y0 = float(m_pressY);
        // Both corners of the band are now in model units; the release corner was converted above.
        m_canvas->ScreenToModel(x0, y0);
        wxArrayInt found;
        data->Select(m_canvas->IsShowBase(), x0, y0, x, y, found);
        for (int id : found)
            Toggle(*piece, id);
        // Toggle's result is ignored here: whether to redraw depends only on whether the band
        // found anything.
        m_canvas->Render(!found.IsEmpty());
        return;
    }
    CDataObj* object = data->HitTest(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas));
    if (object && Toggle(*piece, object->GetID()))
        m_canvas->Render(true);
}

template <class Test> void CToolPieceInner::RecordPicks(int type, Test keep)
{
    CPiece* piece = GetPiece();
    if (!piece)
    {
        Reset();
        return;
    }
    CDataManage* data = m_canvas->GetDM();
    wxArrayInt ids;
    // Ids whose objects no longer exist are skipped before the test is applied.
    for (int id : m_picks)
        if (CDataObj* object = data->GetObject(id))
            if (keep(*piece, *object))
                ids.Add(id);
    if (!ids.IsEmpty())
    {
        CStepPayload payload;
        // Payload: the piece name, the number of kept ids, then each id in pick order. For
        // example, picks 7 and 9 both kept give name, 2, 7, 9.
        payload.Text(piece->GetName()).Int(int32_t(ids.GetCount()));
        for (int id : ids)
            payload.Int(id);
        // The canvas is held in a local, so Record does not read the member after Reset has run.
        CDesignWnd* canvas = m_canvas;
        Reset();
        payload.Record(canvas, type);
    }
    Reset();
}

void CToolPieceInner::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_ESCAPE:
        Reset();
        break;
    case '+':
    case '=': // the key that carries '+', as the key-down event names it
    case WXK_NUMPAD_ADD:
        // Without a picked piece these keys do nothing, not even a reset.
        if (HasPickedPiece())
            RecordPicks(AddStep, [](const CPiece&, const CDataObj& object) { return !object.IsPieceObj(); });
        break;
    case '-':
    case WXK_NUMPAD_SUBTRACT:
        if (HasPickedPiece())
            RecordPicks(RemoveStep,
                        [](const CPiece& piece, const CDataObj& object) { return piece.IsInnerObj(object.GetID()); });
        break;
    default:
        break;
    }
}

void CToolPieceInner::Reset()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // The piece goes first; the picks are then unhighlighted one by one, skipping ids that no
    // longer resolve.
    DropPiece();
    if (data)
        for (int id : m_picks)
            if (CDataObj* object = data->GetObject(id))
                object->Select(false, false);
    m_picks.Clear();
    m_busy = false;
    if (HasLiveCanvas(*this))
        m_canvas->Render(true);
}
