#include "mark/canvas/MarkWnd.h"

#include <wx/app.h>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceNum.h"
#include "mark/app/MainFrame.h"
#include "mark/app/MarkApp.h"
#include "mark/app/MarkGrid.h"
#include "mark/app/MarkPanel.h"

namespace {
// The canvas ids that become its mode; the others are one-shot actions.
bool IsModeCommand(int id)
{
    switch (id)
    {
    case 10375: // zoom view
    case 10327: // hand mark
    case 10333: // minimum move
    case 12011: // cut piece
    case 12012: // text label
    case 12013: // edge line
    case 12122: // measure
        return true;
    default:
        return false;
    }
}

void TellZoomBox()
{
    if (CMainFrame* frame = wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr)
        frame->UpdateZoomBox();
}

CMarkData* CurrentTask()
{
    CMarkApp* app = wxTheApp ? dynamic_cast<CMarkApp*>(wxTheApp) : nullptr;
    return app ? app->GetMarkDataManage().GetMarkData() : nullptr;
}
} // namespace

CMarkWnd::CMarkWnd(wxWindow* parent) : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS)
{
    SetForegroundColour(*wxWHITE);
    SetBackgroundColour(*wxBLACK);
}

void CMarkWnd::SetZoom(float zoom)
{
    if (!(zoom > 0))
        return;
    m_zoom = zoom;
    Refresh();
    TellZoomBox();
}

float CMarkWnd::PixelsToModel(float pixels) const
{
    float width = 1.6f;
    CMarkData* task = CurrentTask();
    if (COneMark* mark = task ? task->GetCurMark() : nullptr)
        width = mark->GetWidth();
    return pixels * (width * 100 + 14) / m_zoom / float(GetClientSize().y);
}

void CMarkWnd::OnToolCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == m_mode)
        return;
    if (IsModeCommand(id))
    {
        EndTool();
        m_mode = id;
    }
    else if (id == 10329)
        SetZoom(1);
}

void CMarkWnd::OnToolUpdateUI(wxUpdateUIEvent& event)
{
    event.Check(event.GetId() == m_mode);
}

void CMarkWnd::Render(bool reset)
{
    Refresh();
    if (reset)
    {
        ResetView();
        TellZoomBox();
    }
}

void CMarkWnd::ResetView()
{
    m_zoom = 1;
    m_panX = 0;
}

void CMarkWnd::FocusAndRedraw()
{
    SetFocus();
    Refresh();
}

CMarkPanel* CMarkWnd::GetMarkPanel() const
{
    wxWindow* up = GetParent();
    for (int level = 1; up && level < 3; ++level)
        up = up->GetParent();
    return dynamic_cast<CMarkPanel*>(up);
}

void CMarkWnd::RunNester(CPieceNumArray* list, int mode, int minutes)
{
    CMarkData* task = CurrentTask();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!list || (list->GetCount() == 0 && mode != 2) || !mark)
        return;
    if (m_nestWatcher)
        m_nestWatcher(*list, mode, minutes);
    CMarkPanel* panel = GetMarkPanel();
    if (panel)
        panel->UpdateMarkInfo();
    task->SetCurMark(mark);
    if (panel)
        panel->GetMarkGrid()->DrawGrid(nullptr);
    Render(false);
}
