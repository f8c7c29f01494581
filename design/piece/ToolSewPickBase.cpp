/*
 * Shared behaviour of the seam tools. A left press stores the screen point, mouse moves draw the
 * rubber band, and a derived tool's release handler turns the press and release into model
 * coordinates with ReleaseInModel before picking with FrameEdgesTouched or HitAt. FramePiece is
 * the filter that keeps only objects belonging to a piece's frame. Deselect and Redraw let the
 * tools clear highlights and repaint. The helpers that read the drawing go through Data(), which
 * is null without a canvas, and then give an empty, null or false result.
 */
#include "design/piece/ToolSewPickBase.h"

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/SelObjInfoArray.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolSewPickBase, CToolPressBase);

void CToolSewPickBase::ShowOptionBar()
{
    ShowPieceGroupBar(*this);
}

void CToolSewPickBase::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolSewPickBase::OnMouseMove(wxMouseEvent& event)
{
    DrawRubberBand(event);
}

void CToolSewPickBase::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckPieceGroupButton(*this, event);
}

CPiece* CToolSewPickBase::FramePiece(CDataManage* data, CDataObj* object)
{
    CPiece* piece = nullptr;
    // Both checks must pass: the data must report the object as a piece object and hand back a
    // piece. Objects of a piece that are not in its frame then still give null.
    if (!data || !object || !data->IsPieceObj(object, &piece) || !piece)
        return nullptr;
    return piece->IsFrameObj(object) ? piece : nullptr;
}

void CToolSewPickBase::SetupSewTool(int id, CDesignWnd* canvas, wxToolBar* optionBar, const wxString& cursor,
                                    const wxString& tip)
{
    // The base set-up runs even with a null canvas; only the cursor and tip need one.
    CToolPressBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(cursor);
    SetHelpText(tip);
}

CDataManage* CToolSewPickBase::Data() const
{
    return m_canvas ? m_canvas->GetDM() : nullptr;
}

bool CToolSewPickBase::ReleaseInModel(const wxMouseEvent& event, float& x1, float& y1, float& x2, float& y2) const
{
    if (!Data())
        return false;
    x1 = float(m_pressX);
    y1 = float(m_pressY);
    x2 = float(event.GetX());
    y2 = float(event.GetY());
    // The press point is kept in screen pixels, so both points are converted here; false when
    // either conversion fails.
    return m_canvas->ScreenToModel(x1, y1) && m_canvas->ScreenToModel(x2, y2);
}

CSelObjInfoArray CToolSewPickBase::FrameEdgesTouched(float x1, float y1, float x2, float y2, unsigned* touched) const
{
    CDataManage* data = Data();
    CSelObjInfoArray found, edges;
    if (data)
        data->Select(m_canvas->IsShowBase(), x1, y1, x2, y2, found);
    for (unsigned i = 0; i < found.GetCount(); ++i)
        if (FramePiece(data, data->GetObject(found.Item(i).id)))
            edges.Add(found.Item(i));
    if (touched)
        *touched = found.GetCount();
    return edges;
}

CDataObj* CToolSewPickBase::HitAt(float x, float y) const
{
    CDataManage* data = Data();
    // The tolerance is the canvas's catch distance, so clicks follow the same snapping distance as
    // the rest of the canvas.
    return data ? data->HitTest(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas)) : nullptr;
}

bool CToolSewPickBase::PickedNearStart(CDataObj* object, float x, float y)
{
    float t = 0;
    // Only t is used, the nearest point's position along the object: 0.3 counts as the start end,
    // 0.7 as the other end.
    object->GetNearestPt(x, y, t);
    return IsNearerStart(t);
}

bool CToolSewPickBase::Deselect(const wxArrayInt& ids) const
{
    CDataManage* data = Data();
    bool any = false;
    for (int id : ids)
        if (CDataObj* object = data ? data->GetObject(id) : nullptr)
        {
            object->Select(false, false);
            any = true;
        }
    return any;
}

bool CToolSewPickBase::Deselect(const CSelObjInfoArray& entries) const
{
    wxArrayInt ids;
    // Only the ids are copied; the end an entry holds plays no part in deselecting.
    for (unsigned i = 0; i < entries.GetCount(); ++i)
        ids.Add(entries.Item(i).id);
    return Deselect(ids);
}

void CToolSewPickBase::Redraw(bool changed)
{
    // No render is attempted while the canvas is being torn down.
    if (HasLiveCanvas(*this))
        m_canvas->Render(changed);
}
