/*
 * Holds what the expand tools share: the group's bar and button, the press point and rubber band,
 * and Esc to reset. It also provides two helpers their Reset methods use: Release, which takes the
 * highlight off one pick, and RenderAfterReset, which redraws.
 */
#include "design/piece/ToolExpandGroupBase.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolExpandGroupBase, CToolPressBase);

void CToolExpandGroupBase::ShowOptionBar()
{
    ShowExpandGroupBar(*this);
}

void CToolExpandGroupBase::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolExpandGroupBase::OnMouseMove(wxMouseEvent& event)
{
    DrawRubberBand(event);
}

void CToolExpandGroupBase::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolExpandGroupBase::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckExpandGroupButton(*this, event);
}

void CToolExpandGroupBase::DrawOverlay() {}

bool CToolExpandGroupBase::Release(int id)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    // An id with no object in the store reports false and changes nothing.
    CDataObj* obj = store ? store->GetObject(id) : nullptr;
    if (!obj)
        return false;
    obj->Select(false, false);
    return true;
}

void CToolExpandGroupBase::RenderAfterReset(bool changed)
{
    // The canvas is rendered when something changed, even if HasLiveCanvas says no, as long as a
    // canvas is set.
    if (m_canvas && (changed || HasLiveCanvas(*this)))
        m_canvas->Render(changed);
}
