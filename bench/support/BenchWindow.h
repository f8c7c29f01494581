#pragma once

#include <functional>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/utils.h>
#include <wx/window.h>

// Lets the toolkit run, 5 ms at a time and two seconds at the most, until
// done holds.
inline void YieldUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 400 && !done(); ++i)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// Lets the toolkit run until the window is shown on the screen, and once
// more after.
inline void YieldUntilShown(wxWindow* window)
{
    YieldUntil([window] { return window->IsShownOnScreen(); });
    wxTheApp->Yield(true);
}

// A mouse event of that type at the window position, from the window, with
// the left button held or not.
inline wxMouseEvent BenchMouseEvent(wxWindow* window, wxEventType type, wxPoint p, bool left = false)
{
    wxMouseEvent e(type);
    e.m_x = p.x;
    e.m_y = p.y;
    e.m_leftDown = left;
    e.SetEventObject(window);
    return e;
}

// That mouse event sent to the window as the toolkit hands it on.
inline void SendBenchMouse(wxWindow* window, wxEventType type, wxPoint p, bool left = false)
{
    wxMouseEvent e = BenchMouseEvent(window, type, p, left);
    window->GetEventHandler()->ProcessEvent(e);
}
