#include "design/piece/ToolDartBase.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolDartBase, CToolPressBase);

void CToolDartBase::ShowOptionBar()
{
    ShowDartGroupBar(*this);
}

void CToolDartBase::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolDartBase::OnRButtonDown(wxMouseEvent& /*event*/)
{
    ResetOnRightButton(*this);
}

void CToolDartBase::OnMouseMove(wxMouseEvent& event)
{
    DrawRubberBand(event);
}

void CToolDartBase::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolDartBase::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckDartGroupButton(*this, event);
}

void CToolDartBase::SetupDart(int id, CDesignWnd* canvas, wxToolBar* optionBar, const wxString& tip)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Select.cur"));
        SetHelpText(tip);
    }
}

int CToolDartBase::PickAt(const wxMouseEvent& release, const std::function<bool(CDataObj*)>& qualifies) const
{
    return PickLineOrSpline(m_canvas, m_pressX, m_pressY, release.GetX(), release.GetY(), qualifies);
}

namespace {
bool Deselect(CDesignWnd* canvas, int id)
{
    CDataObj* object = canvas && canvas->GetDM() && id >= 0 ? canvas->GetDM()->GetObject(id) : nullptr;
    if (object)
        object->Select(false, false);
    return object != nullptr;
}
} // namespace

void CToolDartBase::ResetDartPicks(int& first, int& second)
{
    bool changed = Deselect(m_canvas, first);
    changed = Deselect(m_canvas, second) || changed;
    first = -1;
    second = -1;
    m_busy = false;
    if (HasLiveCanvas(*this))
        m_canvas->Render(changed);
}

void CToolDartBase::ResetPickList(wxArrayInt& picks)
{
    bool changed = false;
    for (int id : picks)
        changed = Deselect(m_canvas, id) || changed;
    picks.Clear();
    m_busy = false;
    if (HasLiveCanvas(*this))
        m_canvas->Render(changed);
}
