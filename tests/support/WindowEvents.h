#pragma once

#include <wx/event.h>
#include <wx/window.h>

// A mouse event as the toolkit makes it for the window: its position in
// client pixels, the buttons held, and the wheel turned by rotation (one
// notch is 120). Not sent yet: a case may hold a modifier key in it first.
inline wxMouseEvent MouseEventFor(wxWindow* window, wxEventType type, int x, int y, bool left, bool right,
                                  int rotation = 0)
{
    wxMouseEvent e(type);
    e.m_x = x;
    e.m_y = y;
    e.m_leftDown = left;
    e.m_rightDown = right;
    e.m_wheelRotation = rotation;
    e.m_wheelDelta = 120;
    e.SetEventObject(window);
    return e;
}

// That mouse event delivered to the window as the toolkit delivers it.
inline void SendMouse(wxWindow* window, wxEventType type, int x, int y, bool left, bool right, int rotation = 0)
{
    wxMouseEvent e = MouseEventFor(window, type, x, y, left, right, rotation);
    window->GetEventHandler()->ProcessEvent(e);
}

// A key pressed (or released) on the window.
inline void SendKey(wxWindow* window, int code, bool down = true)
{
    wxKeyEvent key(down ? wxEVT_KEY_DOWN : wxEVT_KEY_UP);
    key.m_keyCode = code;
    key.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(key);
}
