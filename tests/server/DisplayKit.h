#pragma once

// The X display as the tests of the server window and program see it from
// outside: a stand-in system tray, the windows that get mapped and the
// requests to minimise them, the properties of a program's windows. Each of
// these tests runs on a display of its own.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>

#include <string>
#include <vector>

// A connection of its own to the test's display.
class XConnection
{
public:
    XConnection() : m_display(XOpenDisplay(getenv("DISPLAY"))) {}
    ~XConnection()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* Get() const { return m_display; }
    Window Root() const { return DefaultRootWindow(m_display); }
    Atom AtomNamed(const char* name) const { return XInternAtom(m_display, name, False); }

    // The process that owns a window (_NET_WM_PID); 0 when it does not say.
    long PidOf(Window window) const
    {
        long pid = 0;
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, window, AtomNamed("_NET_WM_PID"), 0, 1, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == Success &&
            data && count == 1 && format == 32)
            pid = long(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return pid;
    }

    // The window's title as the window manager would show it (UTF-8).
    std::string TitleOf(Window window) const
    {
        std::string title;
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, window, AtomNamed("_NET_WM_NAME"), 0, 1024, False,
                               AtomNamed("UTF8_STRING"), &type, &format, &count, &after, &data) == Success &&
            data && format == 8)
            title.assign(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
        return title;
    }

    // The mapped top-level windows of a process.
    std::vector<Window> MappedWindowsOf(long pid) const
    {
        std::vector<Window> found;
        Window root, parent;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, Root(), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_display, children[i], &attributes) &&
                attributes.map_state == IsViewable && PidOf(children[i]) == pid)
                found.push_back(children[i]);
        }
        if (children)
            XFree(children);
        return found;
    }

    // Asks a window to close, as its close box does.
    void AskToClose(Window window) const
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = AtomNamed("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(AtomNamed("WM_DELETE_WINDOW"));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

private:
    Display* m_display;
};

// A system tray as far as the toolkit looks for one: a window that owns the
// tray selection of the screen. It embeds nothing.
class StandInTray
{
public:
    StandInTray()
    {
        Display* d = m_x.Get();
        if (!d)
            return;
        m_window = XCreateSimpleWindow(d, m_x.Root(), 0, 0, 1, 1, 0, 0, 0);
        const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(d));
        XSetSelectionOwner(d, m_x.AtomNamed(selection.c_str()), m_window, CurrentTime);
        XSync(d, False);
    }
    ~StandInTray()
    {
        if (m_window)
            XDestroyWindow(m_x.Get(), m_window);
        if (m_x.Get())
            XSync(m_x.Get(), False);
    }
    StandInTray(const StandInTray&) = delete;
    StandInTray& operator=(const StandInTray&) = delete;

    bool Active() const { return m_window != 0; }

private:
    XConnection m_x;
    Window m_window = 0;
};

// What happens to the top-level windows of the display from the moment the
// watch is made: which get mapped, and which ask the window manager to be
// minimised.
class WindowWatch
{
public:
    WindowWatch()
    {
        if (m_x.Get())
        {
            XSelectInput(m_x.Get(), m_x.Root(), SubstructureNotifyMask);
            XSync(m_x.Get(), False);
        }
    }

    // Takes in what has happened so far.
    void Update()
    {
        Display* d = m_x.Get();
        if (!d)
            return;
        const Atom changeState = m_x.AtomNamed("WM_CHANGE_STATE");
        const Atom netState = m_x.AtomNamed("_NET_WM_STATE");
        const Atom hidden = m_x.AtomNamed("_NET_WM_STATE_HIDDEN");
        XSync(d, False);
        while (XPending(d))
        {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == MapNotify)
                m_mapped.push_back(event.xmap.window);
            else if (event.type == ClientMessage && event.xclient.message_type == changeState &&
                     event.xclient.data.l[0] == IconicState)
                m_minimised.push_back(event.xclient.window);
            else if (event.type == ClientMessage && event.xclient.message_type == netState &&
                     event.xclient.data.l[0] == 1 &&
                     (Atom(event.xclient.data.l[1]) == hidden || Atom(event.xclient.data.l[2]) == hidden))
                m_minimised.push_back(event.xclient.window);
        }
    }

    const std::vector<Window>& Mapped() const { return m_mapped; }
    const std::vector<Window>& Minimised() const { return m_minimised; }
    const XConnection& X() const { return m_x; }

private:
    XConnection m_x;
    std::vector<Window> m_mapped;
    std::vector<Window> m_minimised;
};
