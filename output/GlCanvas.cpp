/*
 * Two helpers for the OpenGL canvases: one makes a canvas's context current and sets up drawing
 * state only in a context it has just created; the other asks the X server whether the current
 * drawable is big enough for a viewport.
 */
#include "output/GlCanvas.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <wx/glcanvas.h>

bool MakeCanvasCurrent(wxGLCanvas& canvas, wxGLContext*& context, bool* fresh)
{
    if (fresh)
        *fresh = false;
    if (!canvas.IsShownOnScreen())
        return false;
    // Whether this call creates the context; the setup below runs only then, so a context that
    // already exists keeps its state and is not reset on each call.
    const bool made = context == nullptr;
    if (made)
        context = new wxGLContext(&canvas);
    if (!context->IsOK() || !canvas.SetCurrent(*context))
        return false;
    if (made)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_POINT_SMOOTH);
        glHint(GL_POINT_SMOOTH_HINT, GL_DONT_CARE);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
        glPointSize(5);
        glLineWidth(1);
    }
    if (fresh)
        *fresh = made;
    return true;
}

bool DrawableHolds(int x, int y, int width, int height)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable)
        return true;
    // No window is of no size: a size left at 0 is one not given.
    unsigned windowWidth = 0, windowHeight = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &windowWidth);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &windowHeight);
    if (windowWidth == 0 || windowHeight == 0)
        return true;
    // The sums are unsigned. For example, x 10 with width 790 fits a window 800 wide (800 <= 800),
    // while x 11 with the same width does not.
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && unsigned(x) + unsigned(width) <= windowWidth &&
           unsigned(y) + unsigned(height) <= windowHeight;
}
