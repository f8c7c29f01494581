#include "output/GlCanvas.h"

#include <GL/gl.h>

#include <wx/glcanvas.h>

bool MakeCanvasCurrent(wxGLCanvas& canvas, wxGLContext*& context, bool* fresh)
{
    if (fresh)
        *fresh = false;
    if (!canvas.IsShownOnScreen())
        return false;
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
