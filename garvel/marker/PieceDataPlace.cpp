// The placing transforms of a marker-side piece.
#include <cmath>
#include <vector>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceMarkMethod.h"

namespace {
// Below this, an angle, a scale's distance from 1, a shrink or a delta counts as zero and the
// transform is skipped.
constexpr float Tiny = 0.00001f;
// π/180: the public angles and GetAngle are in degrees, while CMathOp::Rotate is given radians
// here.
constexpr double RadiansPerDegree = 0.017453292519943295;

// Each point is read, passed to change by reference and written back, so change edits x and y in
// place.
template <typename Change> void ChangePoints(CPolylineFBase& p, Change change)
{
    for (int k = 0; k < p.GetCount(); ++k)
    {
        float x = 0, y = 0;
        p.GetPoint(k, x, y);
        change(x, y);
        p.SetPoint(k, x, y);
    }
}

template <typename Change> void ChangePoints(CPolylineFArray& group, Change change)
{
    for (unsigned i = 0; i < group.GetCount(); ++i)
        ChangePoints(group[i], change);
}

// (vx, vy) turned by a quarter, exactly: counter-clockwise when left.
void Quarter(double& vx, double& vy, bool left)
{
    // For example (1, 0) becomes (0, 1) when left and (0, -1) otherwise.
    const double x = vx;
    vx = left ? -vy : vy;
    vy = left ? x : -x;
}
} // namespace

// Walks every group ForEachGroup hands out, then the grain line m_dir, so one change moves
// outline, marks and grain together.
template <typename Change> void CPieceData::ForEachPoint(Change change)
{
    ForEachGroup([&](CPolylineFArray& group) { ChangePoints(group, change); });
    ChangePoints(m_dir, change);
}

// The grain line is the first two points of m_dir; false when it has fewer than two or a read
// fails.
bool CPieceData::GrainPoints(float& x0, float& y0, float& x1, float& y1) const
{
    return m_dir.GetCount() >= 2 && m_dir.GetPoint(0, x0, y0) && m_dir.GetPoint(1, x1, y1);
}

bool CPieceData::GrainMiddle(float& x, float& y) const
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!GrainPoints(x0, y0, x1, y1))
        return false;
    // Summed in double so large coordinates lose no precision before halving.
    x = float((double(x0) + x1) / 2);
    y = float((double(y0) + y1) / 2);
    return true;
}

// The grain's direction from its point 0 to its point 1, in degrees; 0 for a piece without a grain
// line.
float CPieceData::GetAngle() const
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!GrainPoints(x0, y0, x1, y1))
        return 0;
    return CMathOp::Angle(x0, y0, x1, y1, true);
}

// Turns the piece about its centre by minus the grain angle so the grain lies level; a grain
// already level within Tiny in y is left as it is, whichever way it points.
void CPieceData::MakeHorz()
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (GrainPoints(x0, y0, x1, y1) && std::fabs(y1 - y0) >= Tiny)
        Rotate(-GetAngle());
}

// The turn is about the centre from GetCircleCenter.
void CPieceData::Rotate(float angle)
{
    float x = 0, y = 0;
    GetCircleCenter(x, y);
    Rotate(angle, x, y);
}

void CPieceData::Rotate(float angle, float x, float y)
{
    if (std::fabs(angle) < Tiny)
        return;
    const float radians = float(angle * RadiansPerDegree);
    // Every point, the grain included, turns about (x, y).
    ForEachPoint([&](float& px, float& py) { CMathOp::Rotate(px, py, radians, x, y); });
}

// The angle goes to each polyline's own Rotate unchanged.
void CPieceData::Rotate(CPolylineFArray& polylines, float angle, float x, float y)
{
    for (unsigned i = 0; i < polylines.GetCount(); ++i)
        polylines[i].Rotate(angle, x, y);
}

void CPieceData::Rotate(CPolylineFArrayPtr& polylines, float angle, float x, float y)
{
    for (unsigned i = 0; i < polylines.GetCount(); ++i)
        polylines[i]->Rotate(angle, x, y);
}

void CPieceData::Offset(CPolylineFArray& polylines, float dx, float dy)
{
    for (unsigned i = 0; i < polylines.GetCount(); ++i)
        polylines[i].Offset(dx, dy);
}

void CPieceData::Offset(CPolylineFArrayPtr& polylines, float dx, float dy)
{
    for (unsigned i = 0; i < polylines.GetCount(); ++i)
        polylines[i]->Offset(dx, dy);
}

// Mirrors the outline, seam, inner, flag, arrow, cutter and hole groups in the line through the
// two points; the grain follows only when grain is true, and the texts are not touched here.
void CPieceData::Reflect(float x1, float y1, float x2, float y2, bool grain)
{
    const auto mirror = [&](float& x, float& y) { CMathOp::SymmetryPt(x, y, x1, y1, x2, y2); };
    for (CPolylineFArray* group : {&m_frame, &m_sew, &m_inner, &m_flag, &m_direct, &m_cutter, &m_hole})
        ChangePoints(*group, mirror);
    if (grain)
        ChangePoints(m_dir, mirror);
}

// Mirrors the piece through its centre in the grain's axis (along) or in the axis a quarter turn
// from it. The texts are not mirrored, which would make them read backwards; they are only shifted
// by as much as the grain's middle moved.
void CPieceData::GrainMirror(bool along)
{
    float cx = 0, cy = 0;
    GetCircleCenter(cx, cy);
    double vx = std::cos(GetAngle() * RadiansPerDegree);
    double vy = std::sin(GetAngle() * RadiansPerDegree);
    if (!along)
        Quarter(vx, vy, true);
    float mx0 = 0, my0 = 0;
    const bool texts = GrainMiddle(mx0, my0);
    Reflect(cx, cy, float(cx + vx), float(cy + vy), true);
    float mx1 = 0, my1 = 0;
    if (texts && GrainMiddle(mx1, my1))
        MoveChar(mx1 - mx0, my1 - my0);
}

void CPieceData::HorzMirror()
{
    // The mirror line is across the grain.
    GrainMirror(false);
}

void CPieceData::VertMirror()
{
    // The mirror line runs along the grain.
    GrainMirror(true);
}

void CPieceData::HorzMirror2()
{
    float cx = 0, cy = 0;
    GetCircleCenter(cx, cy);
    // Mirrors in the vertical through the centre, whatever the grain: with cx = 10, x = 13 becomes
    // 7.
    ForEachPoint([cx](float& x, float&) { x = float(2.0 * cx - x); });
}

void CPieceData::VertMirror2()
{
    float cx = 0, cy = 0;
    GetCircleCenter(cx, cy);
    ForEachPoint([cy](float&, float& y) { y = float(2.0 * cy - y); });
}

// Mirrors the piece in its own grain line, which therefore stays in place; nothing happens without
// a grain or with both grain ends at one point.
void CPieceData::Invert()
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!GrainPoints(x0, y0, x1, y1) || (x0 == x1 && y0 == y1))
        return;
    Reflect(x0, y0, x1, y1, false);
}

void CPieceData::Against()
{
    if (m_dir.GetCount() >= 2)
    {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        m_dir.GetPoint(0, x0, y0);
        m_dir.GetPoint(1, x1, y1);
        m_dir.SetPoint(0, x1, y1);
        m_dir.SetPoint(1, x0, y0);
    }
    // The texts turn about the arrow's middle, so that the half turn of the
    // whole piece leaves them reading as before.
    CPolylineFBase arrow;
    for (unsigned i = 0; i < m_direct.GetCount(); ++i)
        arrow.Append(m_direct[i]);
    float cx = 0, cy = 0, r = 0;
    // The pivot is the centre of the arrow's circle; failing that the grain's middle, and failing
    // both the piece's centre.
    if (!arrow.GetCircle(cx, cy, r) && !GrainMiddle(cx, cy))
        GetCircleCenter(cx, cy);
    // 3.1415927 radians is the half turn.
    const auto turn = [&](float& x, float& y) { CMathOp::Rotate(x, y, 3.1415927f, cx, cy); };
    ChangePoints(m_charLabel, turn);
    ForEachText([&](CPolylineFArray& text) { ChangePoints(text, turn); });
    Rotate(180);
}

void CPieceData::Scale(float f)
{
    if (std::fabs(f - 1) < Tiny)
        return;
    float cx = 0, cy = 0;
    GetCircleCenter(cx, cy);
    ForEachPoint([&](float& x, float& y) { CMathOp::ScaleTrans(x, y, f, cx, cy); });
}

void CPieceData::Scale(float fx, float fy)
{
    if (std::fabs(fx - 1) < Tiny && std::fabs(fy - 1) < Tiny)
        return;
    float cx = 0, cy = 0;
    GetCircleCenter(cx, cy);
    ForEachPoint([&](float& x, float& y) { CMathOp::ScaleTrans2(x, y, fx, fy, cx, cy); });
}

// Stretches the piece about its centre by 1 + warp shrink in x and 1 + weft shrink in y, or by the
// inverse when undo is set. For example a warp shrink of 0.02 gives sx = 1.02, and its undo gives
// 1 / 1.02 ≈ 0.9804. Names ending in "@" or "$" are never shrunk.
void CPieceData::DoShrink(bool alongAxes, bool undo)
{
    if (std::fabs(m_warpShrink) < Tiny && std::fabs(m_weftShrink) < Tiny)
        return;
    if (m_name.EndsWith(wxS("@")) || m_name.EndsWith(wxS("$")))
        return;
    float cx = 0, cy = 0;
    GetCircleCenter(cx, cy);
    float sx = 1 + m_warpShrink;
    float sy = 1 + m_weftShrink;
    if (undo)
    {
        sx = 1 / sx;
        sy = 1 / sy;
    }
    const auto scale = [&](float& x, float& y) { CMathOp::ScaleTrans2(x, y, sx, sy, cx, cy); };
    float a = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Unless alongAxes is set, a grain that is not level is turned level first (a is in radians)
    // and turned back afterwards, so warp and weft follow the grain and not the page axes.
    if (!alongAxes && GrainPoints(x0, y0, x1, y1) && std::fabs(y1 - y0) >= Tiny)
        a = float(-GetAngle() * RadiansPerDegree);
    if (std::fabs(a) < Tiny)
    {
        ForEachPoint(scale);
        return;
    }
    ForEachPoint([&](float& x, float& y) {
        CMathOp::Rotate(x, y, a, cx, cy);
        scale(x, y);
        CMathOp::Rotate(x, y, -a, cx, cy);
    });
}

// Puts the piece's centre at (x, y) by shifting it by the difference.
void CPieceData::Move(float x, float y)
{
    float cx = 0, cy = 0;
    GetCircleCenter(cx, cy);
    Offset(x - cx, y - cy);
}

void CPieceData::Offset(float dx, float dy)
{
    if (dx == 0 && dy == 0)
        return;
    ForEachGroup([&](CPolylineFArray& group) { Offset(group, dx, dy); });
    m_dir.Offset(dx, dy);
    // m_box holds the x bounds in 0 and 1 and the y bounds in 2 and 3, so it stays valid after a
    // shift with no new walk.
    m_box[0] += dx;
    m_box[1] += dx;
    m_box[2] += dy;
    m_box[3] += dy;
}

// The mirrors and the turn act on the levelled piece, and the move comes last, so method.x and
// method.y are where the piece's centre finally lies.
void CPieceData::DoMethod(bool alongAxes, const PIECEMARKMETHOD& method)
{
    MakeHorz();
    if (method.flags & PIECEMARKMETHOD::HorzMirrorFlag)
        HorzMirror();
    if (method.flags & PIECEMARKMETHOD::VertMirrorFlag)
        VertMirror();
    if (method.flags & PIECEMARKMETHOD::TurnFlag)
        Rotate(method.angle);
    DoShrink(alongAxes, false);
    Move(method.x, method.y);
}

void CPieceData::AddDelta(float d)
{
    if (std::fabs(d) < Tiny)
        return;
    // Each edge of CuttingOutline gets the same d.
    const int edges = int(CuttingOutline().GetCount());
    for (int i = 0; i < edges; ++i)
        AddEdgeDelta(i, d);
}

void CPieceData::AddEdgeDelta(int edge, float d, float dEdge)
{
    const int edges = int(CuttingOutline().GetCount());
    // An edge index outside the outline means every edge gets d.
    for (int i = 0; i < edges; ++i)
        AddEdgeDelta(i, i == edge ? dEdge : d);
}

// Pushes one edge of the seam outline (or of the frame when there is no seam) by d, positive
// outward and negative inward. Each vertex moves along the normal of the segment that starts at
// it, and the last vertex moves along the normal of the last segment, so the corners are not
// mitred.
void CPieceData::AddEdgeDelta(int edge, float d)
{
    CPolylineFArray& outline = m_sew.GetCount() > 0 ? m_sew : m_frame;
    if (std::fabs(d) < Tiny || edge < 0 || unsigned(edge) >= outline.GetCount())
        return;
    CPolylineFBase& e = outline[unsigned(edge)];
    const int n = e.GetCount();

    // Which side is outward: a step off the middle of the edge's middle
    // segment, to its left, is tried against the whole outline.
    bool leftIsInside = false;
    if (n >= 2)
    {
        CPolylineFBase whole;
        for (unsigned i = 0; i < outline.GetCount(); ++i)
            whole.Append(outline[i]);
        float ax = 0, ay = 0, bx = 0, by = 0;
        // For n = 5 this is the segment from point 1 to point 2.
        e.GetPoint(n / 2 - 1, ax, ay);
        e.GetPoint(n / 2, bx, by);
        double ux = 0, uy = 0;
        CMathOp::GetVector(double(ax), double(ay), double(bx), double(by), ux, uy);
        Quarter(ux, uy, true);
        const double mx = (double(ax) + bx) / 2, my = (double(ay) + by) / 2;
        leftIsInside = whole.PtInPoly(float(mx + 0.1 * ux), float(my + 0.1 * uy));
    }

    CPolylineFBase moved;
    for (int k = 0; k + 1 < n; ++k)
    {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        e.GetPoint(k, x0, y0);
        e.GetPoint(k + 1, x1, y1);
        double wx = 0, wy = 0;
        CMathOp::GetVector(double(x0), double(y0), double(x1), double(y1), wx, wy);
        // When left is inside, the right-hand normal points outward.
        Quarter(wx, wy, !leftIsInside);
        moved.AddPoint(float(x0 + d * wx), float(y0 + d * wy));
        if (k + 2 == n)
            moved.AddPoint(float(x1 + d * wx), float(y1 + d * wy));
    }
    // With a one-polyline outline, the edge's original end points are put back at both ends, so
    // the moved edge stays joined to them.
    if (outline.GetCount() == 1 && n > 0)
    {
        float x = 0, y = 0;
        e.GetPoint(0, x, y);
        moved.InsertPoint(0, x, y);
        e.GetPoint(n - 1, x, y);
        moved.AddPoint(x, y);
    }
    // The flags of the edge (cut mark) stay with it.
    moved.SetFlag(e.GetFlag());
    moved.SetOutline(e.IsOutline());
    e = moved;
}
