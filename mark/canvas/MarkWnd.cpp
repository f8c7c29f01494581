#include "mark/canvas/MarkWnd.h"

#include <wx/app.h>

#include "mark/app/MainFrame.h"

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
}

void CMarkWnd::FocusAndRedraw()
{
    SetFocus();
    Refresh();
}
