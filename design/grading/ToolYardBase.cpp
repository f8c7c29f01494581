/*
 * Shared helpers for the grading tools: reaching the open garment's history and drawing store,
 * showing the point-grading bar, drawing the hover dot, and picking gradable points and flags
 * under the pointer or inside a dragged box. Each helper first checks for the history, its store
 * and the canvas, and returns null or zero, or does nothing, when one is missing. Window positions
 * go through the canvas's screen-to-model conversion before any hit test. A point counts as a
 * target when a piece marks it as a yard point or the rule store already holds a rule for it.
 */
#include "design/grading/ToolYardBase.h"

#include <algorithm>

#include <GL/gl.h>

#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolYardBase, CToolPressBase);

namespace {
// The id of the button this tool's update handler shows checked.
constexpr int PointYardButton = 10309;
} // namespace

CActionList* CToolYardBase::History()
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    return garment ? garment->GetActionList() : nullptr;
}

uint32_t CToolYardBase::SlotColour()
{
    // Without a running application the colour is 0.
    return CDesignApp::Running() ? uint32_t(CDesignApp::Running()->ZidSlotColor) : 0;
}

void CToolYardBase::ShowOptionBar()
{
    if (CDesignPanel* panel = m_canvas ? m_canvas->GetPanel() : nullptr)
        panel->ShowYardBar();
}

void CToolYardBase::OnUpdateUI(wxUpdateUIEvent& event)
{
    // Only this one id is answered here; every other id goes to the press tool's own update
    // handling.
    if (event.GetId() == PointYardButton)
        event.Check(true);
    else
        CToolPressBase::OnUpdateUI(event);
}

void CToolYardBase::ShowBaseView()
{
    ShowBaseWithAllSizes(m_canvas);
}

void CToolYardBase::DrawHoverPoint(const CPointF* point)
{
    CActionList* history = History();
    CDataManage* store = history ? history->GetDM() : nullptr;
    if (!m_canvas || !store)
        return;
    // Begin and end are paired even for a null point, so a move off every point still gives a
    // fresh frame with no dot.
    m_canvas->BeginTempDraw();
    if (point)
    {
        SetGlColour(store->GetColor());
        glBegin(GL_POINTS);
        glVertex2f(point->x() * 10, point->y() * 10);
        glEnd();
    }
    m_canvas->EndTempDraw();
}

CPointF* CToolYardBase::HitYardPoint(int px, int py, CPiece** piece)
{
    CActionList* history = History();
    if (!history || !m_canvas)
        return nullptr;
    CDataManage* store = history->GetDM();
    float x = float(px), y = float(py);
    // A position the canvas cannot convert picks nothing.
    if (!store || !m_canvas->ScreenToModel(x, y))
        return nullptr;
    CPointF* point = store->HitPoint(false, x, y, CCatchPoint::GetCatchDist(m_canvas));
    if (!point)
        return nullptr;
    wxArrayString names;
    store->GetPiecesName(&names);
    // piece is overwritten on each pass, so on a miss it holds the last piece in the name list.
    for (const wxString& name : names)
    {
        CPiece* p = store->GetPiece(name);
        if (!p)
            continue;
        if (piece)
            *piece = p;
        // The rule lookup does not depend on the piece, so a point with a rule returns on the
        // first piece found. With no pieces at all nothing is returned, even for a point with a
        // rule.
        if (p->IsYardPt(point) || history->GetYM()->GetYard(point))
            return point;
    }
    return nullptr;
}

int CToolYardBase::SelectYardTargets(int x1, int y1, int x2, int y2, wxArrayInt& out)
{
    // Cleared first, so a missing store or canvas leaves an empty list and returns 0.
    out.Clear();
    CActionList* history = History();
    CDataManage* store = history ? history->GetDM() : nullptr;
    if (!store || !m_canvas)
        return 0;
    float ax = float(x1), ay = float(y1), bx = float(x2), by = float(y2);
    m_canvas->ScreenToModel(ax, ay);
    m_canvas->ScreenToModel(bx, by);
    // Min and max make the box the same whichever corner the drag started from; the edges count as
    // inside.
    const float left = std::min(ax, bx), right = std::max(ax, bx);
    const float bottom = std::min(ay, by), top = std::max(ay, by);
    wxArrayString names;
    store->GetPiecesName(&names);
    for (const wxString& name : names)
    {
        CPiece* piece = store->GetPiece(name);
        if (!piece)
            continue;
        wxArrayInt ids;
        // The id list is per piece: a point repeated across a piece's objects is added once, while
        // a point shared by two pieces is tested once for each.
        for (const wxArrayInt* objects : {&piece->GetFrame(), &piece->GetHole(), &piece->GetInner()})
            for (int object : *objects)
                if (CDataObj* obj = store->GetObject(object))
                {
                    wxArrayInt points;
                    obj->GetPoints(&points);
                    for (int id : points)
                        if (ids.Index(id) == wxNOT_FOUND)
                            ids.Add(id);
                }
        for (int id : ids)
        {
            float x = 0, y = 0;
            if (!store->GetPoint(id, x, y) || x < left || x > right || y < bottom || y > top)
                continue;
            if (piece->IsYardPt(id) || history->GetYM()->GetYard(id))
                out.Add(id);
        }
    }
    wxArrayInt flags;
    const bool onSeam = CDesignApp::Running() && CDesignApp::Running()->ShowSew;
    // Flags are chosen by the same box, with seam-line display taken from the running
    // application's ShowSew setting.
    store->GetFlags().Select(false, store, left, bottom, right, top, onSeam, flags);
    for (int index : flags)
    {
        CFlagBase* flag = store->GetFlags().GetFlag(index);
        // Only normal and cutter flags are kept, each stored as its flag index minus
        // CYardMethod::FlagKeyBase after the point ids.
        if (flag && (flag->GetStyle() == FLAG_NORMAL || flag->GetStyle() == FLAG_CUTTER))
            out.Add(index - CYardMethod::FlagKeyBase);
    }
    return int(out.GetCount());
}
