/*
 * Saves and restores what is current in the marker window. The constructor records the task, the
 * marker index, the view and the tool, and takes the marker's undo steps aside. The destructor
 * picks the task and marker again through the panel's handlers, gives the undo steps back, and
 * then restores the view and the tool.
 */
#include "mark/app/CurrentPick.h"

#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "mark/app/MainFrame.h"
#include "mark/app/MarkApp.h"
#include "mark/app/MarkPanel.h"
#include "mark/canvas/MarkWnd.h"

CCurrentPick::CCurrentPick(CMainFrame* frame) : m_frame(frame)
{
    CMarkWnd* canvas = m_frame ? m_frame->GetMarkWnd() : nullptr;
    const CMarkData* task = wxGetApp().GetMarkDataManage().GetMarkData();
    // Without a frame, canvas or task, m_hasTask stays false and the destructor restores nothing.
    if (!canvas || !task)
        return;
    m_hasTask = true;
    m_task = task->GetTaskName();
    m_marker = task->IndexOfMark(task->GetCurMark());
    m_kept = task->GetCurMark();
    // SwapUndo exchanges the marker's undo steps with m_undo; the destructor's second swap
    // exchanges them back.
    if (m_kept)
        m_kept->SwapUndo(m_undo);
    m_zoom = canvas->GetZoom();
    m_panX = canvas->GetPanX();
    m_panY = canvas->GetPanY();
    m_mode = canvas->GetMode();
}

CCurrentPick::~CCurrentPick()
{
    CMarkPanel* panel = m_frame ? m_frame->GetMarkPanel() : nullptr;
    CMarkDataManage& project = wxGetApp().GetMarkDataManage();
    // If the task was removed in the meantime, nothing is restored.
    if (!panel || !m_hasTask || !project.GetMarkData(m_task))
        return;
    wxCommandEvent pickTask(wxEVT_LISTBOX, CMarkPanel::ID_TASK_LIST);
    pickTask.SetString(m_task);
    panel->OnTaskSelected(pickTask);
    const CMarkData* task = project.GetMarkData();
    const COneMark* marker = task ? task->GetMark(m_marker) : nullptr;
    wxCommandEvent pickMarker(wxEVT_LISTBOX, CMarkPanel::ID_TABLE_LIST);
    pickMarker.SetInt(m_marker);
    pickMarker.SetString(marker ? marker->GetCloth() : wxString());
    panel->OnTableSelected(pickMarker);
    // Its placements are as they were: the steps kept take the place of the
    // one its pick pushed.
    if (m_kept && marker == m_kept && task->GetCurMark() == m_kept)
        m_kept->SwapUndo(m_undo);

    CMarkWnd* canvas = panel->GetMarkWnd();
    // Rendering and the zoom box are updated only when the view actually changed.
    if (canvas->GetZoom() != m_zoom || canvas->GetPanX() != m_panX || canvas->GetPanY() != m_panY)
    {
        canvas->SetZoom(m_zoom);
        canvas->SetPan(m_panX, m_panY);
        canvas->Render(false);
        m_frame->UpdateZoomBox();
        // The scroll bar shows the pan.
        panel->UpdateMarkInfo();
    }
    if (canvas->GetMode() != m_mode)
    {
        // Mode 0 ends the active tool; any other mode is replayed as its menu command.
        if (m_mode == 0)
            canvas->EndTool();
        else
        {
            wxCommandEvent mode(wxEVT_MENU, m_mode);
            canvas->OnToolCommand(mode);
        }
    }
}
