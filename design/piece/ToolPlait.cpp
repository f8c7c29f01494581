/*
 * Implements the pleat tool. Releases first choose a piece by hit test, then toggle lines and
 * curves into m_lines, each with the end nearer the pick. The right button hands the piece and
 * lines to the pleat dialog. On OK the dialog's values are written to a memory file, which is
 * added to the action list as step 75. Unlike the piece-group base, the piece is held by pointer
 * in m_piece. Reset unhighlights the piece and each listed line still present, and redraws only
 * when it unhighlighted something.
 */
#include "design/piece/ToolPlait.h"

#include <wx/intl.h>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/piece/PlaitDlg.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolPlait, CToolExpandGroupBase);

namespace {
constexpr int PleatStep = 75;
}

bool CToolPlait::Toggle(int id, bool nearStart)
{
    CDataObj* obj = m_canvas->GetDM()->GetObject(id);
    // Objects that are neither lines nor curves are refused, so a rubber band over mixed objects
    // lists only the lines and curves.
    if (!obj || !(obj->IsLine() || obj->IsSpline()))
        return false;
    const int at = m_lines.Find(id);
    if (at >= 0)
    {
        obj->Select(false, false);
        m_lines.RemoveAt(unsigned(at));
    }
    else
    {
        obj->Select(true, true);
        stSELOBJINFO info;
        info.nearStart = nearStart;
        info.id = id;
        m_lines.Add(info);
    }
    return true;
}

void CToolPlait::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return;
    // Both corners are converted to model units for picking, while the window coordinates in
    // m_pressX and the event still serve the box test.
    float x1 = m_pressX, y1 = m_pressY, x2 = event.GetX(), y2 = event.GetY();
    m_canvas->ScreenToModel(x1, y1);
    m_canvas->ScreenToModel(x2, y2);
    // With no piece chosen yet, a release only tries to choose one at the release point; a band is
    // ignored.
    if (!m_piece)
    {
        m_piece = store->HitPiece(x2, y2);
        if (!m_piece)
        {
            m_canvas->Render(false);
            return;
        }
        m_piece->Select(true);
        m_busy = true;
        m_canvas->Render(true);
        return;
    }
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        CSelObjInfoArray found;
        store->Select(m_canvas->IsShowBase(), x1, y1, x2, y2, found);
        bool met = false;
        for (unsigned i = 0; i < found.GetCount(); ++i)
            met = Toggle(found.Item(i).id, found.Item(i).nearStart) || met;
        if (met)
            m_canvas->Render(true);
        return;
    }
    CDataObj* obj = store->HitTest(m_canvas->IsShowBase(), x2, y2, CCatchPoint::GetCatchDist(m_canvas));
    if (!obj || !(obj->IsLine() || obj->IsSpline()))
    {
        m_canvas->Render(false);
        return;
    }
    // The nearer end is measured only for a line not yet listed. For a listed one t stays 0, and
    // Toggle drops it whatever end it is given.
    float x = x2, y = y2, t = 0;
    if (m_lines.Find(obj->GetID()) < 0)
        obj->GetNearestPt(x, y, t);
    Toggle(obj->GetID(), IsNearerStart(t));
    m_canvas->Render(true);
}

void CToolPlait::WritePayload(CMemFile& file, const CPlaitDlg& dialog, const CPiece& piece,
                              const CSelObjInfoArray& lines)
{
    file.Write(dialog.m_lengthA);
    dialog.m_gradeA.Save(&file);
    file.Write(dialog.m_lengthB);
    dialog.m_gradeB.Save(&file);
    file.Write(int32_t(dialog.m_type));
    file.Write(dialog.m_depth);
    dialog.m_gradeDepth.Save(&file);
    file.Write(int32_t(dialog.m_count));
    file.Write(dialog.m_swapFixup);
    file.Write(dialog.m_showInner);
    file.Write(dialog.m_smoothA);
    file.Write(dialog.m_smoothB);
    file.Write(dialog.m_counterClockwise);
    // The piece goes by name, then the count, then each line as its id with its nearer-end flag.
    file.Write(piece.GetName());
    file.Write(int32_t(lines.GetCount()));
    for (unsigned i = 0; i < lines.GetCount(); ++i)
    {
        file.Write(int32_t(lines.Item(i).id));
        file.Write(lines.Item(i).nearStart);
    }
}

void CToolPlait::OnRButtonDown(wxMouseEvent& /*event*/)
{
    if (!m_canvas || !m_piece)
        return;
    // With a piece but no lines, the right button cancels instead of opening the dialog.
    if (m_lines.GetCount() == 0)
    {
        Reset();
        return;
    }
    CDesignWnd* canvas = m_canvas;
    CPlaitDlg dialog(canvas, 10255, _("Plait"), wxDefaultPosition, wxSize(400, 300));
    dialog.SetData(canvas, m_piece, &m_lines);
    const int answer = dialog.ShowModal();
    // The dialog's preview overlay is removed whatever the answer.
    canvas->DeleteOverlayList();
    if (answer != wxID_OK)
    {
        Reset();
        return;
    }
    CMemFile file;
    WritePayload(file, dialog, *m_piece, m_lines);
    // The payload is complete in the file before Reset forgets the piece and lines it was built
    // from.
    Reset();
    if (CActionList* history = canvas->GetActionList())
        if (!file.Failed())
            history->AddRecord(PleatStep, file.GetData(), file.GetLength());
    canvas->Render(true);
}

void CToolPlait::Reset()
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    bool changed = false;
    if (m_piece)
    {
        m_piece->Select(false);
        changed = true;
    }
    m_piece = nullptr;
    for (unsigned i = 0; i < m_lines.GetCount(); ++i)
        if (CDataObj* obj = store ? store->GetObject(m_lines.Item(i).id) : nullptr)
        {
            obj->Select(false, false);
            changed = true;
        }
    m_lines.Clear();
    m_busy = false;
    if (changed && m_canvas)
        m_canvas->Render(true);
}

void CToolPlait::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Select.cur"));
        SetHelpText(wxTRANSLATE("Plait tool tip"));
    }
    // No piece is chosen after setup, so the next release picks one.
    m_piece = nullptr;
}
