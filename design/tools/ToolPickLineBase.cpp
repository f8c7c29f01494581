/*
 * Gives the line colour, line type and template generate tools their shared picking. A press
 * remembers the point, and a drag draws the rubber band. A release either selects within the band
 * or hit-tests one object, both in model coordinates, and toggles what it found in m_selection.
 * ToggleSelection keeps that list in pick order, WriteSelection turns it into a step's tail, and
 * Reset lets every selected object go and redraws. m_busy stays true while anything is selected.
 */
#include "design/tools/ToolPickLineBase.h"

#include <unordered_map>
#include <vector>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolPickLineBase, CToolPressBase);

void CToolPickLineBase::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolPickLineBase::OnMouseMove(wxMouseEvent& event)
{
    DrawRubberBand(event);
}

void CToolPickLineBase::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolPickLineBase::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data)
        return;
    const bool all = m_canvas->IsShowBase();
    wxArrayInt found;
    // IsBoxPick decides between band and click. A failed coordinate conversion leaves found empty,
    // so the selection stays as it was and only Render(false) runs.
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        float x1 = float(m_pressX), y1 = float(m_pressY);
        float x2 = float(event.GetX()), y2 = float(event.GetY());
        if (m_canvas->ScreenToModel(x1, y1) && m_canvas->ScreenToModel(x2, y2))
            data->Select(all, x1, y1, x2, y2, found);
    }
    else
    {
        float x = float(event.GetX()), y = float(event.GetY());
        if (m_canvas->ScreenToModel(x, y))
            if (CDataObj* hit = data->HitTest(all, x, y, CCatchPoint::GetCatchDist(m_canvas)))
                found.Add(hit->GetID());
    }
    ToggleSelection(*data, found);
    m_busy = !m_selection.empty();
    m_canvas->Render(!found.empty());
}

void CToolPickLineBase::ToggleSelection(CDataManage& data, const wxArrayInt& found)
{
    // Where each held id stands in the order; an id let go and taken again
    // moves to the end. A box round the whole canvas toggles tens of
    // thousands of objects: no search through the selection for each.
    std::vector<int> order(m_selection.begin(), m_selection.end());
    std::unordered_map<int, size_t> at;
    at.reserve(order.size() + found.size());
    for (size_t i = 0; i < order.size(); ++i)
        at[order[i]] = i;
    for (int id : found)
    {
        CDataObj* object = data.GetObject(id);
        if (!object)
            continue;
        const auto held = at.find(id);
        if (held != at.end())
        {
            object->Select(false, false);
            at.erase(held);
        }
        else
        {
            object->Select(true, true);
            at[id] = order.size();
            order.push_back(id);
        }
    }
    // order may hold ids no longer held, or one id twice when it was let go and taken again; at
    // keeps only each id's latest position. For example, selection [4, 7] and found [4, 9, 4] give
    // order [4, 7, 9, 4] and at {7:1, 9:2, 4:3}, so the selection becomes [7, 9, 4].
    m_selection.Clear();
    m_selection.Alloc(at.size());
    for (size_t i = 0; i < order.size(); ++i)
    {
        const auto held = at.find(order[i]);
        if (held != at.end() && held->second == i)
            m_selection.Add(order[i]);
    }
}

void CToolPickLineBase::WriteSelection(CStepPayload& payload) const
{
    payload.Int(int32_t(m_selection.size()));
    for (int id : m_selection)
        payload.Int(int32_t(id));
}

void CToolPickLineBase::Reset()
{
    // Whether the tool was busy is read before the base Reset runs. The redraw below happens only
    // when there was something to clear.
    const bool wasBusy = m_busy || !m_selection.empty();
    CToolPressBase::Reset();
    bool deselected = false;
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    for (int id : m_selection)
        if (CDataObj* object = data ? data->GetObject(id) : nullptr)
        {
            object->Select(false, false);
            deselected = true;
        }
    m_selection.clear();
    m_busy = false;
    // Not while the canvas is letting go of its tools.
    if (m_canvas && m_canvas->GetToolManage() && (wasBusy || deselected))
        m_canvas->Render(true);
}
