/*
 * Snaps an anchor-to-pointer direction to the horizontal, the vertical or a diagonal when the
 * pointer lies within the catch distance of that line, and otherwise keeps the exact angle.
 * TrackSnappedAngle converts window positions to model coordinates and takes that snap. It then
 * sets the cursor the snap gives and draws the direction line and its angle text inside a
 * temporary drawing.
 */
#include "design/tools/AngleSnap.h"

#include <cmath>

#include <GL/gl.h>
#include <wx/intl.h>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolBase.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MathOp.h"

namespace {
const wxString TrackCursor = wxS("LabelFlag.cur");
}

ANGLESNAP SnapAngle(float ax, float ay, float px, float py, float tol)
{
    ANGLESNAP snap;
    snap.cursor = TrackCursor;
    const float length = CMathOp::Dist(ax, ay, px, py);
    // A pointer on the anchor gives angle 0 with the tracking cursor, since there is no direction.
    if (length == 0)
        return snap;
    // The unit direction of the diagonals, about 0.7071 on each axis.
    const float diagonal = float(std::cos(M_PI / 4));
    // Tests the pointer against a segment from the anchor, as long as the anchor-to-pointer
    // distance, along the given unit direction.
    const auto within = [&](float dx, float dy) {
        return CMathOp::PtOnSegment(px, py, ax, ay, ax + length * dx, ay + length * dy, tol, true);
    };
    if (within(1, 0))
    {
        // The side of the pointer picks between the two opposite angles. Example: anchor (0, 0),
        // pointer (10, 0.1) and tolerance 0.5 snap to 0 with the horizontal cursor.
        snap.angle = px > ax ? 0.0f : 180.0f;
        snap.cursor = wxS("pencursor_horz.cur");
    }
    else if (within(0, 1))
    {
        snap.angle = py > ay ? 90.0f : 270.0f;
        snap.cursor = wxS("pencursor_vert.cur");
    }
    else if (within(diagonal, diagonal))
        snap.angle = px > ax && py > ay ? 45.0f : 225.0f;
    else if (within(-diagonal, diagonal))
        snap.angle = px < ax && py > ay ? 135.0f : 315.0f;
    else
        snap.angle = CMathOp::Angle(ax, ay, px, py, true);
    return snap;
}

void DrawDirectionLine(CDesignWnd* canvas, float ax, float ay, float ex, float ey)
{
    CDataManage* data = canvas ? canvas->GetDM() : nullptr;
    SetGlColour(data ? data->GetColor() : 0);
    glBegin(GL_POINTS);
    glVertex2f(ax * 10, ay * 10);
    glEnd();
    glBegin(GL_LINES);
    glVertex2f(ax * 10, ay * 10);
    glVertex2f(ex * 10, ey * 10);
    glEnd();
}

float TrackSnappedAngle(CToolBase& tool, int x1, int y1, int x2, int y2, AngleTextAt text)
{
    CDesignWnd* canvas = tool.GetCanvas();
    // Reset to the tracking cursor first, so a snap cursor from an earlier move does not linger.
    tool.SetToolCursor(TrackCursor);
    if (!canvas)
        return 0;
    if (x1 == x2 && y1 == y2)
    {
        canvas->Render(false);
        return 0;
    }
    float ax = float(x1), ay = float(y1), px = float(x2), py = float(y2);
    if (!canvas->ScreenToModel(ax, ay) || !canvas->ScreenToModel(px, py))
        return 0;
    const ANGLESNAP snap = SnapAngle(ax, ay, px, py, CCatchPoint::GetCatchDist(canvas));
    // Only the horizontal and vertical snaps change the cursor; the diagonals keep the tracking
    // one.
    if (snap.cursor != TrackCursor)
        tool.SetToolCursor(snap.cursor);

    const float length = CMathOp::Dist(ax, ay, px, py);
    const double radians = snap.angle * M_PI / 180;
    // The end keeps the pointer's distance but follows the snapped angle. Example: anchor (0, 0)
    // and pointer (10, 0.1) snapped to 0 give an end near (10, 0).
    const float ex = ax + float(length * std::cos(radians)), ey = ay + float(length * std::sin(radians));
    canvas->BeginTempDraw();
    if (!canvas->HasContext())
        return snap.angle;
    DrawDirectionLine(canvas, ax, ay, ex, ey);
    // The text sits 1 / zoom model units off its point, a step that shrinks in the model as the
    // zoom grows.
    const float below = 1 / canvas->GetZoom();
    const wxString label = wxString::Format(wxS("%.2f"), snap.angle) + _("Degree");
    if (text == AngleTextAt::Pointer)
        canvas->DrawText(px, py - below, label, false);
    else
        canvas->DrawText(ex, ey - below, label, false);
    canvas->EndTempDraw();
    return snap.angle;
}
