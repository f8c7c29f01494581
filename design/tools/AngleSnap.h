#pragma once

#include <wx/string.h>

class CDesignWnd;
class CToolBase;

// The direction the label and grain tools give from an anchor to the
// pointer, drawn as a line from the anchor with its angle beside it.
// Near the horizontal, the vertical or one of the two diagonals through
// the anchor the direction snaps to it; the horizontal wins over the
// vertical, the vertical over the diagonals, the rising diagonal over the
// falling one.
struct ANGLESNAP
{
    float angle = 0;       // degrees, 0 to 360
    wxString cursor;       // the cursor file the tool shows meanwhile
};

// Anchor (ax, ay) and pointer (px, py) in model coordinates; tol is the
// catch distance in model units. The pointer on the anchor gives 0.
ANGLESNAP SnapAngle(float ax, float ay, float px, float py, float tol);

// Within a temporary drawing of the canvas: a point at the anchor and a
// line from it to the end, in model coordinates, in the size's data colour.
void DrawDirectionLine(CDesignWnd* canvas, float ax, float ay, float ex, float ey);

// Where the angle text goes: beside the pointer, or at the end of the
// drawn direction line.
enum class AngleTextAt
{
    Pointer,
    LineEnd
};

// The tool's preview of that direction between two window positions of
// its canvas (anchor, pointer): the cursor set (LabelFlag.cur, or what
// SnapAngle gives), and over a repaint a point at the anchor, the line
// along the snapped direction as long as anchor to pointer and the angle
// as "%.2f" and the translated "Degree", in the size's data colour. Equal
// positions only repaint the canvas and give 0. Returns the angle.
float TrackSnappedAngle(CToolBase& tool, int x1, int y1, int x2, int y2, AngleTextAt text);
