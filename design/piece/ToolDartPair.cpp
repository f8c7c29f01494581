/*
 * Keeps the two picks of the pair dart tools. PickPair fills m_first and then m_second from
 * successive left releases; the subclass decides which objects qualify and acts once HasBoth
 * holds. ResetDartPicks, also reached through Reset, takes both highlights off and puts the ids
 * back to -1.
 */
#include "design/piece/ToolDartPair.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolDartPair, CToolDartBase);

void CToolDartPair::Reset()
{
    ResetDartPicks();
}

void CToolDartPair::ResetDartPicks()
{
    // The second Deselect is written first in the || so it is never short-circuited; both picks
    // lose their highlight even when the first reports true.
    bool changed = Deselect(m_first);
    changed = Deselect(m_second) || changed;
    m_first = -1;
    m_second = -1;
    m_busy = false;
    // Without a live canvas nothing is rendered, but the ids and busy flag are cleared either way.
    if (HasLiveCanvas(*this))
        m_canvas->Render(changed);
}

void CToolDartPair::SetupPair(int id, CDesignWnd* canvas, wxToolBar* optionBar, const wxString& tip)
{
    SetupDart(id, canvas, optionBar, tip);
    m_first = -1;
    m_second = -1;
}

bool CToolDartPair::PickPair(const wxMouseEvent& release, const std::function<bool(CDataObj*)>& firstQualifies,
                             const std::function<bool(CDataObj*)>& secondQualifies, bool secondAlternate)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return false;
    int picked = -1;
    // One pick per release. With the first empty the release fills it; with the first set it tries
    // the second. With both set nothing is picked and the canvas is only redrawn, returning false.
    if (m_first < 0)
    {
        picked = PickAt(release, firstQualifies);
        if (picked >= 0)
        {
            store->GetObject(picked)->Select(true, true);
            m_first = picked;
            m_busy = true;
        }
    }
    else if (m_second < 0)
    {
        // The first id is refused here so one line cannot be both legs: with m_first 7, a release
        // on 7 again gives -1.
        picked = PickAt(release, [this, &secondQualifies](CDataObj* object) {
            return object->GetID() != m_first && secondQualifies(object);
        });
        if (picked >= 0)
        {
            store->GetObject(picked)->Select(true, secondAlternate);
            m_second = picked;
        }
    }
    m_canvas->Render(picked >= 0);
    return picked >= 0;
}
