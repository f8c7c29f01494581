/*
 * Queries the X server, opening and closing a display connection on every call, for the colours of
 * a screen rectangle and for a window's size.
 */
#include "tests/design/canvas/ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::vector<std::array<int, 3>> ScreenPixels(int x, int y, int width, int height)
{
    std::vector<std::array<int, 3>> out;
    Display* display = XOpenDisplay(nullptr);
    // With no display, or with a failed XGetImage below, the result is an empty vector.
    if (!display)
        return out;
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width), unsigned(height), AllPlanes,
                              ZPixmap);
    if (image)
    {
        out.reserve(size_t(width) * height);
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px)
            {
                const unsigned long v = XGetPixel(image, px, py);
                // Takes bits 16, 8 and 0 as red, green and blue; for example, v = 0x302010 gives
                // {0x30, 0x20, 0x10}.
                out.push_back({int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)});
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return out;
}

bool ServerWindowHasSize(unsigned long window, int width, int height)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    // A zero window id short-circuits, so XGetGeometry is never called and the result is false.
    const bool known = window && XGetGeometry(display, Window(window), &root, &x, &y, &w, &h, &border, &depth);
    XCloseDisplay(display);
    return known && int(w) == width && int(h) == height;
}
