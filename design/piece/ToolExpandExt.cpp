/*
 * Runs extend expand in three stages. Stage 1 chains free lines or curves into side A; stage 2
 * takes one object as side B and moves on to stage 3; stage 3 gathers cut lines. Takes filters
 * each candidate by stage, and PickObject from the average expand tool turns a release into one
 * pick. A right button in stage 3 with cut lines passes the ids to CExpandExtDlg, and after OK the
 * dialog's own payload is recorded as step 62.
 */
#include "design/piece/ToolExpandExt.h"

#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/piece/ExpandExtDlg.h"
#include "design/piece/ToolExpandAvg.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolExpandExt, CToolExpandGroupBase);

namespace {
constexpr int ExpandExtentStep = 62;
}

bool CToolExpandExt::Takes(CDataObj* obj) const
{
    CDataManage* store = m_canvas->GetDM();
    CPiece* piece = nullptr;
    // Objects of any piece are refused, and so are highlighted ones, which covers earlier picks on
    // sides A and B.
    if (!(obj->IsLine() || obj->IsSpline()) || obj->IsSelected() || store->IsPieceObj(obj, &piece))
        return false;
    if (m_stage == 1)
    {
        if (m_sideA.GetCount() == 0)
            return true;
        CDataObj* last = store->GetObject(m_sideA.Item(m_sideA.GetCount() - 1).id);
        return last && obj->IsConnect(last) && m_sideA.Find(obj->GetID()) < 0;
    }
    // Stage 3 also checks the cut-line list; stage 2 takes any free, unhighlighted line or curve.
    if (m_stage == 3)
        return m_cutLines.Index(obj->GetID()) == wxNOT_FOUND;
    return true;
}

void CToolExpandExt::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas || !m_canvas->GetDM())
        return;
    stSELOBJINFO picked;
    const bool taken = CToolExpandAvg::PickObject(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY(),
                                                  [this](CDataObj* obj) { return Takes(obj); }, picked);
    if (taken)
    {
        CDataObj* obj = m_canvas->GetDM()->GetObject(picked.id);
        switch (m_stage)
        {
        case 1:
            obj->Select(true, true);
            m_sideA.Add(picked);
            break;
        case 2:
            obj->Select(true, true);
            // Side B is a single object, so one pick ends stage 2.
            m_sideB = picked.id;
            m_stage = 3;
            break;
        default:
            obj->Select(true, false);
            m_cutLines.Add(picked.id);
            break;
        }
    }
    // The tool is busy while side A holds anything.
    m_busy = m_sideA.GetCount() > 0;
    m_canvas->Render(taken);
}

void CToolExpandExt::OnRButtonDown(wxMouseEvent& /*event*/)
{
    if (!m_canvas)
        return;
    if (m_stage == 1)
    {
        if (m_sideA.GetCount() > 0)
            m_stage = 2;
        return;
    }
    // Stage 2 here means side B was never picked, and stage 3 without cut lines leaves the dialog
    // nothing to cut. Either way, everything is let go.
    if (m_stage == 2 || m_cutLines.IsEmpty())
    {
        Reset();
        return;
    }
    CDesignWnd* canvas = m_canvas;
    wxArrayInt sideA;
    for (unsigned i = 0; i < m_sideA.GetCount(); ++i)
        sideA.Add(m_sideA.Item(i).id);
    CExpandExtDlg dialog(canvas, 10038, _("Extend expand"), wxDefaultPosition, wxSize(400, 300));
    dialog.SetData(canvas, sideA, m_sideB, m_cutLines);
    const int answer = dialog.ShowModal();
    // The preview is removed whatever the answer was.
    canvas->DeleteOverlayList();
    if (answer != wxID_OK)
    {
        Reset();
        return;
    }
    CMemFile file;
    // The payload is written from the dialog before Reset clears the picks. A failed write records
    // nothing.
    dialog.WritePayload(file);
    Reset();
    if (CActionList* history = canvas->GetActionList())
        if (!file.Failed())
            history->AddRecord(ExpandExtentStep, file.GetData(), file.GetLength());
    file.Destroy();
    canvas->Render(true);
}

void CToolExpandExt::Reset()
{
    // changed becomes true when any pick still existed, and RenderAfterReset rebuilds only then.
    bool changed = false;
    for (unsigned i = 0; i < m_sideA.GetCount(); ++i)
        changed |= Release(m_sideA.Item(i).id);
    for (int id : m_cutLines)
        changed |= Release(id);
    changed |= Release(m_sideB);
    m_sideA.Clear();
    m_cutLines.Clear();
    m_stage = 1;
    m_sideB = -1;
    m_busy = false;
    RenderAfterReset(changed);
}

void CToolExpandExt::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Select.cur"));
        SetHelpText(wxTRANSLATE("Extend expand tool tip"));
    }
    m_stage = 1;
    m_sideB = -1;
}
