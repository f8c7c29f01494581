/*
 * Drives the pointer and keyboard through XTest on a display opened at construction and closed at
 * destruction. Each event is flushed at once, and without a display every event call returns
 * without acting.
 */
#include "tests/mark/output/XInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

XInput::XInput() : m_display(XOpenDisplay(nullptr)) {}

XInput::~XInput()
{
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
}

void XInput::Flush()
{
    XFlush(static_cast<Display*>(m_display));
}

void XInput::MoveTo(int x, int y)
{
    if (!m_display)
        return;
    XTestFakeMotionEvent(static_cast<Display*>(m_display), -1, x, y, CurrentTime);
    Flush();
}

void XInput::Button(int button, bool down)
{
    if (!m_display)
        return;
    XTestFakeButtonEvent(static_cast<Display*>(m_display), unsigned(button), down ? True : False, CurrentTime);
    Flush();
}

void XInput::Key(unsigned long sym, bool down)
{
    if (!m_display)
        return;
    Display* display = static_cast<Display*>(m_display);
    // XTest takes keycodes, so the symbol is mapped through this display's keyboard map first.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False, CurrentTime);
    Flush();
}
