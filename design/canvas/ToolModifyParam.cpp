/*
 * Opens the parameter editor on the history step that made the point or object under the pointer.
 * Each handler converts the window point, then tries HitPoint before HitTest with the shared catch
 * distance, so a point wins over the object it lies on. After OK the change is replayed, an undo
 * state is saved, and the canvas and piece list are refreshed. Hovering marks what a click would
 * take.
 */
#include "design/canvas/ToolModifyParam.h"

#include <GL/gl.h>
#include <wx/app.h>

#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/param/ModifyParamDlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PtGenMethod.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolModifyParam, CToolBase);

void CToolModifyParam::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(wxS("Select.cur"));
    SetHelpText(wxTRANSLATE("Modify param tool tip"));
}

// The step-list button of the Param bar comes with the option bars.
void CToolModifyParam::ShowOptionBar() {}

int CToolModifyParam::StepAt(int px, int py) const
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(px), y = float(py);
    if (!data || !m_canvas->ScreenToModel(x, y))
        return -1;
    const float tol = CCatchPoint::GetCatchDist(m_canvas);
    if (CPointF* pt = data->HitPoint(m_canvas->IsShowBase(), x, y, tol))
        return pt->GetGenIndex();
    if (CDataObj* obj = data->HitTest(m_canvas->IsShowBase(), x, y, tol))
        return obj->GetGenIndex();
    return -1;
}

void CToolModifyParam::OnLButtonDown(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    CDataManage* data = m_canvas->GetDM();
    CActionList* history = m_canvas->GetActionList();
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !history || !m_canvas->ScreenToModel(x, y))
        return;
    const float tol = CCatchPoint::GetCatchDist(m_canvas);
    int index = -1;
    if (CPointF* pt = data->HitPoint(m_canvas->IsShowBase(), x, y, tol))
        index = pt->GetGenIndex();
    else if (CDataObj* obj = data->HitTest(m_canvas->IsShowBase(), x, y, tol))
        index = obj->GetGenIndex();
    else
    {
        // A miss or a cancel only redraws, clearing hover marks, and leaves the history alone.
        m_canvas->Render(false);
        return;
    }
    CModifyParamDlg dialog(m_canvas, 10311, _("Step parameters"));
    dialog.SetStep(history, index);
    if (dialog.ShowModal() != wxID_OK)
    {
        m_canvas->Render(false);
        return;
    }
    // The change is replayed before SaveUndo and the redraw, so both come after the history holds
    // the edit.
    dialog.ReplayChange();
    history->SaveUndo();
    m_canvas->Render(true);
    m_canvas->UpdatePieceList();
}

void CToolModifyParam::OnMouseMove(wxMouseEvent& event)
{
    CDesignApp* app = CDesignApp::Running();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !app || !m_canvas->ScreenToModel(x, y))
        return;
    const float tol = CCatchPoint::GetCatchDist(m_canvas);
    if (CPointF* pt = data->HitPoint(m_canvas->IsShowBase(), x, y, tol))
    {
        // A throwaway capture-point method naming the hit point lets the shared marker code draw
        // it as a caught point.
        CPtGenMethod caught;
        static_cast<pgmCapPt*>(caught.SetKind(pgmCapPt::Kind))->ptId = pt->GetID();
        CCatchPoint::DrawCatchMarker(&caught, true, m_canvas);
        return;
    }
    if (CDataObj* obj = data->HitTest(m_canvas->IsShowBase(), x, y, tol))
    {
        m_canvas->BeginTempDraw();
        // The object's selected flag is forced on only for this draw and then restored, so
        // hovering highlights an object without changing the selection.
        const bool was = obj->IsSelected();
        obj->Select(true);
        obj->Draw(app->ShowLength, static_cast<uint32_t>(app->ZidSlotColor));
        obj->Select(was);
        m_canvas->EndTempDraw();
        return;
    }
    // Nothing is under the pointer: a plain redraw wipes earlier hover marks.
    m_canvas->Render(false);
}
