/*
 * Builds a piece in two stages from objects picked by hand. In stage 0 each release toggles one
 * object in the ordered outline list m_outline. The first right click moves to stage 1, where
 * releases toggle every found object in m_inner. The second right click checks through COutLine
 * that the outline chains into a closed loop, then fills a piece's frame and inner lists and
 * passes it to the shared confirm-and-record path. Reset unselects everything and returns to stage
 * 0.
 */
#include "design/piece/ToolGetPiece2.h"

#include <wx/intl.h>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/piece/OutLine.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/Piece.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolGetPiece2, CToolGetPieceBase);

namespace {
// Linear search by id that gives -1 when the id is absent; the outline list holds records, not
// bare ids.
int IndexOf(const CSelObjInfoArray& list, int id)
{
    for (unsigned i = 0; i < list.GetCount(); ++i)
        if (list.Item(i).id == id)
            return int(i);
    return -1;
}

// Rebuilds the list without the entry at position at, keeping the rest in order; an out-of-range
// position keeps every entry.
void RemoveAt(CSelObjInfoArray& list, int at)
{
    CSelObjInfoArray kept;
    for (unsigned i = 0; i < list.GetCount(); ++i)
        if (int(i) != at)
            kept.Add(list.Item(i));
    list = kept;
}
} // namespace

void CToolGetPiece2::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return;
    const bool all = m_canvas->IsShowBase();
    wxArrayInt found;
    // A band takes every object inside it; a click takes only the object hit within the catch
    // distance.
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        float x1 = m_pressX, y1 = m_pressY, x2 = event.GetX(), y2 = event.GetY();
        m_canvas->ScreenToModel(x1, y1);
        m_canvas->ScreenToModel(x2, y2);
        store->Select(all, x1, y1, x2, y2, found);
    }
    else
    {
        float x = event.GetX(), y = event.GetY();
        m_canvas->ScreenToModel(x, y);
        if (CDataObj* obj = store->HitTest(all, x, y, CCatchPoint::GetCatchDist(m_canvas)))
            found.Add(obj->GetID());
    }
    if (found.IsEmpty())
    {
        m_canvas->Render(false);
        return;
    }
    if (m_stage == 0)
    {
        // Only the first found object joins or leaves the outline on each release, so a band over
        // several objects still toggles just one.
        const int id = found[0];
        const int at = IndexOf(m_outline, id);
        if (at >= 0)
        {
            Pick(id, false, false);
            RemoveAt(m_outline, at);
        }
        else
        {
            Pick(id, true, true);
            stSELOBJINFO info;
            // nearStart is set true for every pick; OutlineCloses takes directions from the chain
            // COutLine builds, not from this flag.
            info.nearStart = true;
            info.id = id;
            m_outline.Add(info);
        }
        m_canvas->Render(true);
        m_busy = m_outline.GetCount() > 0;
        return;
    }
    for (int id : found)
    {
        const int at = m_inner.Index(id);
        if (at != wxNOT_FOUND)
        {
            Pick(id, false, false);
            m_inner.RemoveAt(at);
        }
        else
        {
            // Inner lines are selected without the alternate look that outline picks get.
            Pick(id, true, false);
            m_inner.Add(id);
        }
    }
    m_canvas->Render(true);
}

// Chains the picks with COutLine, which needs a reversed flag for each chained object. A single
// circle counts as closed. Otherwise the loose end of the first object must be the same point
// object as the loose end of the last. Example: A from p1 to p2 and B from p2 to p1, neither
// reversed, gives start p1 (A's first point) and end p1 (B's last point), so the outline closes.
bool CToolGetPiece2::OutlineCloses() const
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store || m_outline.GetCount() == 0)
        return false;
    COutLine chain(store);
    for (unsigned i = 0; i < m_outline.GetCount(); ++i)
        chain.AddObject(m_outline.Item(i).id);
    if (!chain.Build())
        return false;
    const wxArrayInt& ids = chain.GetObjects();
    const wxArrayInt& reversed = chain.GetReversed();
    if (ids.IsEmpty() || reversed.GetCount() != ids.GetCount())
        return false;
    CDataObj* first = store->GetObject(ids[0]);
    CDataObj* last = store->GetObject(ids.Last());
    if (!first || !last)
        return false;
    if (ids.GetCount() == 1 && first->IsCircle())
        return true;
    const CPointF* start = reversed[0] ? first->Point(first->NumPoints() - 1) : first->Point(0);
    const CPointF* end = reversed.Last() ? last->Point(0) : last->Point(last->NumPoints() - 1);
    // Points are compared by pointer, so two distinct points that merely coincide do not close the
    // outline.
    return start && start == end;
}

void CToolGetPiece2::OnRButtonDown(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_stage == 0)
    {
        // With no outline picked, the right button resets and edits the piece under the pointer
        // instead.
        if (m_outline.GetCount() == 0)
        {
            Reset();
            EditPieceAt(event);
            return;
        }
        CDataManage* store = m_canvas->GetDM();
        CDataObj* only = m_outline.GetCount() == 1 && store ? store->GetObject(m_outline.Item(0).id) : nullptr;
        // A lone straight line cannot enclose an area, so the picks are dropped.
        if (only && only->IsLine())
        {
            Reset();
            return;
        }
        m_stage = 1;
        return;
    }
    // An outline that does not close would make a piece without an area.
    if (!OutlineCloses())
    {
        ShowMessageBox(_("The picked outline is not closed."), _("Information"));
        Reset();
        return;
    }
    CPiece piece(m_canvas->GetDM());
    for (unsigned i = 0; i < m_outline.GetCount(); ++i)
        piece.GetFrame().Add(m_outline.Item(i).id);
    piece.GetInner() = m_inner;
    piece.SaveOldObj(true);
    ConfirmAndRecord(piece);
    Reset();
}

void CToolGetPiece2::Reset()
{
    for (unsigned i = 0; i < m_outline.GetCount(); ++i)
        Pick(m_outline.Item(i).id, false, false);
    for (int id : m_inner)
        Pick(id, false, false);
    m_outline.Clear();
    m_inner.Clear();
    // m_busy is read for this render before it is cleared.
    if (m_canvas)
        m_canvas->Render(m_busy);
    m_busy = false;
    m_stage = 0;
}

void CToolGetPiece2::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    SetupLook(wxTRANSLATE("Get piece method-2 tool tip"));
    // Setting the stage here means a tool set up again starts with outline picks.
    m_stage = 0;
}
