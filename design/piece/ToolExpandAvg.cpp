/*
 * Runs the average expand in two picking stages. In stage 1, side A is built in m_sideA, together
 * with the end each pick gave; in stage 2, side B is built in m_sideB. TakesForA and TakesForB
 * decide which outline objects may join each chain. A right button in stage 2 with side B
 * non-empty chains each side into a polyline, turns B to run the way A does and shows
 * CExpandAvgDlg; on OK, WritePayload stores the dialog values and both id lists as step 27. Reset
 * takes the highlight off every pick and returns to stage 1. PickObject is shared with the extend
 * expand tool.
 */
#include "design/piece/ToolExpandAvg.h"

#include <wx/intl.h>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/piece/ExpandAvgDlg.h"
#include "design/piece/OutLine.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PolylineF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolExpandAvg, CToolExpandGroupBase);

namespace {
constexpr int AverageExpandStep = 27;

void WriteIds(CMemFile& file, const wxArrayInt& ids)
{
    // The count comes before the ids so a reader knows how many follow; an empty list writes only
    // 0.
    file.Write(int32_t(ids.GetCount()));
    for (int id : ids)
        file.Write(int32_t(id));
}

// The chain of the objects as one polyline.
void ChainPolyline(CDataManage* store, const wxArrayInt& ids, CPolylineF& polyline)
{
    // The objects are added in pick order, built into one chain and read out as a polyline. The
    // chain is cleared before it goes out of scope.
    COutLine chain(store);
    for (int id : ids)
        chain.AddObject(id);
    chain.Build();
    chain.GetPolyline(&polyline);
    chain.Clear();
}
} // namespace

bool CToolExpandAvg::PickObject(CDesignWnd* canvas, int pressX, int pressY, int releaseX, int releaseY,
                                const std::function<bool(CDataObj*)>& qualifies, stSELOBJINFO& picked)
{
    CDataManage* store = canvas ? canvas->GetDM() : nullptr;
    float x = float(releaseX), y = float(releaseY);
    if (!store || !canvas->ScreenToModel(x, y))
        return false;
    // A rubber band checks the touched objects in the order the store returns them and keeps the
    // first that qualifies. One release therefore adds at most one object.
    if (IsBoxPick(pressX, pressY, releaseX, releaseY))
    {
        float x0 = float(pressX), y0 = float(pressY);
        canvas->ScreenToModel(x0, y0);
        CSelObjInfoArray touched;
        store->Select(canvas->IsShowBase(), x0, y0, x, y, touched);
        for (unsigned i = 0; i < touched.GetCount(); ++i)
        {
            CDataObj* obj = store->GetObject(touched.Item(i).id);
            if (obj && qualifies(obj))
            {
                picked = touched.Item(i);
                return true;
            }
        }
        return false;
    }
    CDataObj* obj = store->HitTest(canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(canvas));
    if (!obj || !qualifies(obj))
        return false;
    // A click gives no end from a selection, so the pick is marked as near its start.
    picked.nearStart = true;
    picked.id = obj->GetID();
    return true;
}

bool CToolExpandAvg::TakesForA(CDataObj* obj) const
{
    CDataManage* store = m_canvas->GetDM();
    CPiece* piece = nullptr;
    // Only unselected frame objects of a piece qualify. An already highlighted object is refused,
    // and that includes every earlier pick.
    if (obj->IsSelected() || !store->IsPieceObj(obj, &piece) || !piece || !piece->IsFrameObj(obj->GetID()))
        return false;
    if (m_sideA.GetCount() == 0)
        return true;
    // After the first pick, each new one must touch the last pick, so side A grows as a connected
    // chain: picks 3 then 5 need 5 to connect to 3.
    CDataObj* last = store->GetObject(m_sideA.Item(m_sideA.GetCount() - 1).id);
    return last && obj->IsConnect(last) && m_sideA.Find(obj->GetID()) < 0;
}

bool CToolExpandAvg::TakesForB(CDataObj* obj) const
{
    CDataManage* store = m_canvas->GetDM();
    CPiece* piece = nullptr;
    // Side B must lie in the same piece as the first object of side A, but it need not touch side
    // A.
    if (obj->IsSelected() || !store->IsPieceObj(obj, &piece) || !piece || !piece->IsFrameObj(obj->GetID()) ||
        m_sideA.GetCount() == 0 || !piece->IsPieceObj(m_sideA.Item(0).id))
        return false;
    // Side B follows the same chain rule as side A: every object after the first must touch the
    // last one picked.
    if (!m_sideB.IsEmpty())
    {
        CDataObj* last = store->GetObject(m_sideB.Last());
        if (!last || !obj->IsConnect(last))
            return false;
    }
    return m_sideB.Index(obj->GetID()) == wxNOT_FOUND;
}

void CToolExpandAvg::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas || !m_canvas->GetDM())
        return;
    stSELOBJINFO picked;
    bool taken = false;
    if (m_stage == 1)
    {
        taken = PickObject(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY(),
                           [this](CDataObj* obj) { return TakesForA(obj); }, picked);
        if (taken)
        {
            // Side A gets the alternate highlight and side B the plain one, so the two sides can
            // be told apart on the canvas.
            m_canvas->GetDM()->GetObject(picked.id)->Select(true, true);
            m_sideA.Add(picked);
        }
    }
    else
    {
        taken = PickObject(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY(),
                           [this](CDataObj* obj) { return TakesForB(obj); }, picked);
        if (taken)
        {
            m_canvas->GetDM()->GetObject(picked.id)->Select(true, false);
            m_sideB.Add(picked.id);
        }
    }
    // The tool is busy while side A holds anything. Side B is only picked in stage 2, and stage 2
    // is entered only with side A non-empty.
    m_busy = m_sideA.GetCount() > 0;
    m_canvas->Render(taken);
}

void CToolExpandAvg::WritePayload(CMemFile& file, const CExpandAvgDlg& dialog, const wxArrayInt& sideA,
                                  const wxArrayInt& sideB)
{
    file.Write(int32_t(dialog.m_cutCount));
    file.Write(dialog.m_amountA);
    dialog.m_gridA.Save(&file);
    file.Write(dialog.m_amountB);
    dialog.m_gridB.Save(&file);
    file.Write(dialog.m_showInner);
    file.Write(dialog.m_smooth);
    file.Write(dialog.m_counterClockwise);
    file.Write(dialog.m_startFixed != 0);
    file.Write(dialog.m_swapped);
    WriteIds(file, sideA);
    WriteIds(file, sideB);
}

void CToolExpandAvg::OnRButtonDown(wxMouseEvent& /*event*/)
{
    if (!m_canvas)
        return;
    // The first right button only closes side A, and only when A has something in it; with A empty
    // it does nothing.
    if (m_stage == 1)
    {
        if (m_sideA.GetCount() > 0)
            m_stage = 2;
        return;
    }
    // In stage 2 with no side B there is nothing to average, so every pick is let go.
    if (m_sideB.IsEmpty())
    {
        Reset();
        return;
    }
    CDesignWnd* canvas = m_canvas;
    CDataManage* store = canvas->GetDM();
    wxArrayInt sideA;
    for (unsigned i = 0; i < m_sideA.GetCount(); ++i)
        sideA.Add(m_sideA.Item(i).id);
    // The ids are copied out because Reset, called below, empties the members before the payload
    // is written.
    const wxArrayInt sideB = m_sideB;
    CPolylineF lineA, lineB;
    ChainPolyline(store, sideA, lineA);
    ChainPolyline(store, sideB, lineB);
    // Both lines run the same way: the start of A faces the start of B.
    if (lineA.GetCount() > 0 && lineB.GetCount() > 0)
    {
        float ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0, bx1 = 0, by1 = 0, bx2 = 0, by2 = 0, x = 0, y = 0;
        lineA.GetPoint(0, ax1, ay1);
        lineA.GetPoint(lineA.GetCount() - 1, ax2, ay2);
        lineB.GetPoint(0, bx1, by1);
        lineB.GetPoint(lineB.GetCount() - 1, bx2, by2);
        // If the segment from A's start to B's start crosses the one from A's end to B's end, the
        // sides run opposite ways, and inverting B makes the starts face each other. Example: A
        // runs (0,0)→(10,0) and B runs (10,5)→(0,5); the joins (0,0)-(10,5) and (10,0)-(0,5) cross
        // at (5,2.5), so B is inverted.
        if (CMathOp::SegSegCross(ax1, ay1, bx1, by1, ax2, ay2, bx2, by2, &x, &y, false))
            lineB.Invert();
    }
    bool ok = false;
    {
        // The dialog lives in its own scope, so it is destroyed before the overlay list is cleared
        // and the canvas is rendered.
        CExpandAvgDlg dialog(canvas, 10262, _("Average expand"), wxDefaultPosition, wxSize(400, 300));
        dialog.SetData(canvas, 1, &lineA, &lineB);
        ok = dialog.ShowModal() == wxID_OK;
        if (ok)
        {
            CMemFile file;
            WritePayload(file, dialog, sideA, sideB);
            // Reset is called before AddRecord, so the picks are let go first. A file whose write
            // failed is not recorded.
            Reset();
            if (CActionList* history = canvas->GetActionList())
                if (!file.Failed())
                    history->AddRecord(AverageExpandStep, file.GetData(), file.GetLength());
            file.Destroy();
        }
        else
            Reset();
    }
    lineA.Destroy();
    lineB.Destroy();
    // The preview the dialog left is removed, and the canvas is rebuilt only after OK.
    canvas->DeleteOverlayList();
    canvas->Render(ok);
}

void CToolExpandAvg::Reset()
{
    bool changed = false;
    // Release is tried for every id, and changed becomes true when any of them still existed, so
    // the render that follows rebuilds only then.
    for (unsigned i = 0; i < m_sideA.GetCount(); ++i)
        changed |= Release(m_sideA.Item(i).id);
    for (int id : m_sideB)
        changed |= Release(id);
    m_sideA.Clear();
    m_sideB.Clear();
    m_stage = 1;
    m_busy = false;
    RenderAfterReset(changed);
}

void CToolExpandAvg::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Select.cur"));
        SetHelpText(wxTRANSLATE("Average expand tool tip"));
    }
    m_stage = 1;
}
