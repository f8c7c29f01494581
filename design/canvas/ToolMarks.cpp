/*
 * Helpers that several tools share: the pick distance, and temporary outlines drawn with
 * immediate-mode OpenGL between the canvas's BeginTempDraw and EndTempDraw. Window points go
 * through ScreenToModel first. Nothing is drawn without a context or when the conversion fails.
 */
#include "design/canvas/ToolMarks.h"

#include <GL/gl.h>

#include "design/canvas/DesignWnd.h"

namespace ToolMarks
{
float CatchDistance(CDesignWnd* canvas)
{
    return canvas ? canvas->PixelsToModel(12) : 0.0f;
}

void DrawSelectRect(CDesignWnd* canvas, int x1, int y1, int x2, int y2)
{
    if (!canvas || !canvas->HasContext())
        return;
    float ax = float(x1), ay = float(y1), bx = float(x2), by = float(y2);
    if (!canvas->ScreenToModel(ax, ay) || !canvas->ScreenToModel(bx, by))
        return;
    canvas->BeginTempDraw();
    glColor3f(1, 1, 1);
    // The stipple is switched off again after the loop so that later lines draw solid.
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xF0F0);
    glBegin(GL_LINE_LOOP);
    glVertex2f(10 * ax, 10 * ay);
    glVertex2f(10 * bx, 10 * ay);
    glVertex2f(10 * bx, 10 * by);
    glVertex2f(10 * ax, 10 * by);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    canvas->EndTempDraw();
}
void DrawPointMark(CDesignWnd* canvas, float x, float y)
{
    if (!canvas || !canvas->HasContext())
        return;
    // Five pixels each way at every zoom.
    const float d = 10 * canvas->PixelsToModel(5);
    canvas->BeginTempDraw();
    glColor3f(1, 0, 0);
    glBegin(GL_LINE_LOOP);
    glVertex2f(10 * x - d, 10 * y - d);
    glVertex2f(10 * x + d, 10 * y - d);
    glVertex2f(10 * x + d, 10 * y + d);
    glVertex2f(10 * x - d, 10 * y + d);
    glEnd();
    canvas->EndTempDraw();
}
} // namespace ToolMarks
