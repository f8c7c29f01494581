/*
 * Builds a list of inner piece lines over successive left button releases, and on a right click
 * records it as the step that switches their cut flags. Each pick toggles a line's entry in m_cuts
 * and its selection together, and Reset deselects whatever is listed.
 */
#include "design/piece/ToolCutToggle.h"

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolCutToggle, CToolPressBase);

void CToolCutToggle::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolCutToggle::OnMouseMove(wxMouseEvent& event)
{
    DrawRubberBand(event);
}

void CToolCutToggle::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolCutToggle::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x1 = float(m_pressX), y1 = float(m_pressY), x2 = float(event.GetX()), y2 = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x1, y1) || !m_canvas->ScreenToModel(x2, y2))
        return;
    const bool all = m_canvas->IsShowBase();
    wxArrayInt found;
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
        data->Select(all, x1, y1, x2, y2, found);
    else if (CDataObj* hit = data->HitTest(all, x2, y2, CCatchPoint::GetCatchDist(m_canvas)))
        found.Add(hit->GetID());
    if (found.IsEmpty())
    {
        m_canvas->Render(false);
        return;
    }
    for (int id : found)
    {
        CDataObj* object = data->GetObject(id);
        CPiece* piece = nullptr;
        // Non-piece objects are skipped. An object held by a piece must be one of that piece's
        // inner objects, and one that no piece holds is kept.
        if (!object || !object->IsPieceObj() ||
            (data->IsPieceObj(object, &piece) && !(piece && piece->IsInnerObj(object))))
            continue;
        // Picking a listed id again removes it, so a rectangle over listed and unlisted lines
        // flips each of them.
        const int at = m_cuts.Index(id);
        if (at == wxNOT_FOUND)
        {
            object->Select(true, true);
            m_cuts.Add(id);
        }
        else
        {
            object->Select(false, false);
            m_cuts.RemoveAt(size_t(at));
        }
    }
    // The tool counts as busy only while something is listed, and that decides whether a right
    // click records.
    m_busy = !m_cuts.IsEmpty();
    m_canvas->Render(true);
}

void CToolCutToggle::OnRButtonDown(wxMouseEvent& /*event*/)
{
    CStepPayload payload;
    const bool record = m_busy && m_canvas;
    if (record)
    {
        // The payload is the count followed by each id, built before Reset empties the list.
        payload.Int(int32_t(m_cuts.GetCount()));
        for (int id : m_cuts)
            payload.Int(id);
    }
    // The step is recorded after Reset, through this saved pointer.
    CDesignWnd* canvas = m_canvas;
    Reset();
    // With nothing listed, a right click only resets.
    if (!record)
        return;
    payload.Record(canvas, CutToggleStep);
    canvas->Render(true);
}

void CToolCutToggle::Reset()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    bool changed = false;
    for (int id : m_cuts)
        if (CDataObj* object = data ? data->GetObject(id) : nullptr)
        {
            object->Select(false, false);
            changed = true;
        }
    m_cuts.Clear();
    m_busy = false;
    if (HasLiveCanvas(*this))
        m_canvas->Render(changed);
}

void CToolCutToggle::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(wxS("SpecialCut.cur"));
    SetHelpText(wxTRANSLATE("Special cut tool tip"));
}
