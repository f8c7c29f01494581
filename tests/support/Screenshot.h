#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/window.h>

// Keeps what the X server shows of a window, the OpenGL canvas included,
// as the PNG picture <name> in the folder named by the environment variable
// SCREENSHOTS; nothing happens without it. scripts/screenshots makes the
// README's pictures of the programs this way. Header-only: the test
// programs that use it link Xlib.
inline void SaveScreenshot(wxWindow* window, const std::string& name)
{
    const char* folder = getenv("SCREENSHOTS");
    if (!folder || !*folder || !window)
        return;
    const wxRect r = window->GetScreenRect();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XImage* grab = XGetImage(display, DefaultRootWindow(display), r.x, r.y, unsigned(r.width), unsigned(r.height),
                             AllPlanes, ZPixmap);
    if (grab)
    {
        wxImage image(r.width, r.height);
        for (int y = 0; y < r.height; ++y)
        {
            for (int x = 0; x < r.width; ++x)
            {
                const unsigned long v = XGetPixel(grab, x, y);
                image.SetRGB(x, y, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
            }
        }
        XDestroyImage(grab);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        image.SaveFile(wxString::FromUTF8(std::string(folder) + "/" + name), wxBITMAP_TYPE_PNG);
    }
    XCloseDisplay(display);
}
