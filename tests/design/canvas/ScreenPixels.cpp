#include "tests/design/canvas/ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::vector<std::array<int, 3>> ScreenPixels(int x, int y, int width, int height)
{
    std::vector<std::array<int, 3>> out;
    Display* display = XOpenDisplay(nullptr);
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
                out.push_back({int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)});
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return out;
}
