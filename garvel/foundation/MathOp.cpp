/*
 * Plane geometry on float and double coordinates: distances, directions, rotation and scaling,
 * projection onto lines, the side of a line a point lies on, segment crossings, clipping to a
 * rectangle, areas, a convex hull, the smallest enclosing rectangle and a small linear solver.
 * Most float entry points widen to double, compute through the anonymous helpers or the double
 * overloads, and round back to float at the end. The shared tolerance Tol decides when a length is
 * zero, when two points coincide and when a segment parameter snaps to an end. Segment crossings
 * solve a 2x2 system with Agaus, and MinAreaRect builds on ConvexHull, which itself rests on
 * Angle, PtToLineDirect_New and PtToLineApeak.
 */
#include "garvel/foundation/MathOp.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
constexpr double Tol = CMathOp::Tolerance;
constexpr double Pi = 3.141592653589793;
constexpr double HalfPi = 1.5707963267948966;
constexpr double ThreeHalfPi = 4.71238898038469;
constexpr double TwoPi = 6.283185307179586;
// The straight angle as a float caller sees it.
constexpr float StraightRadians = 3.1415927f;
// A quarter turn as a float; the rectangle's normal is turned by exactly this
// so that it matches what the float callers get from Rotate.
constexpr float QuarterTurn = 1.5707964f;

// Absolute test against Tol, so it reads the same for a length, a parameter or a difference of
// coordinates.
bool IsZero(double v)
{
    return std::fabs(v) < Tol;
}

double DistD(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

// Points closer than Tol count as one point; the segment crossings use this to catch shared end
// points before solving anything.
bool Coincide(double x1, double y1, double x2, double y2)
{
    return DistD(x1, y1, x2, y2) < Tol;
}

// A parameter a rounding error away from an end of its segment is taken as
// that end, so that crossings at shared end points are not lost.
double SnapUnit(double t)
{
    if (IsZero(t))
        return 0;
    if (IsZero(t - 1))
        return 1;
    return t;
}

// Direction of (dx, dy) in radians, [0, 2pi).
double DirectionOf(double dx, double dy)
{
    // A vector shorter than Tol in both coordinates gets direction 0 rather than an undefined one.
    if (IsZero(dx) && IsZero(dy))
        return 0;
    if (IsZero(dx))
        return dy > 0 ? HalfPi : ThreeHalfPi;
    // atan only covers (-pi/2, pi/2); the left half-plane adds pi and the lower right quadrant
    // adds 2pi. Example: (-1, -1) gives atan(1) = pi/4, plus pi, so 5pi/4.
    double a = std::atan(dy / dx);
    if (dx < 0)
        a += Pi;
    else if (dy < 0)
        a += TwoPi;
    return a;
}

double SignedTriangleArea(double x1, double y1, double x2, double y2, double x3, double y3)
{
    // Half the cross product: positive when the three points run counterclockwise with y upwards.
    // Example: (0,0), (1,0), (0,1) gives (0 + 1 + 0 - 0 - 0 - 0) / 2 = 0.5.
    return (x1 * y2 + x2 * y3 + x3 * y1 - x1 * y3 - x2 * y1 - x3 * y2) / 2;
}

// The triangles that the edges span with the origin add up to the signed
// area of the polygon.
double SignedPolygonArea(const float* xs, const float* ys, int n)
{
    double sum = 0;
    for (int i = 0; i < n; ++i)
    {
        // The last vertex wraps to the first, so the polygon is taken as closed without repeating
        // a point.
        const int next = (i + 1) % n;
        sum += SignedTriangleArea(0, 0, xs[i], ys[i], xs[next], ys[next]);
    }
    return sum;
}

int SideOfLine(double x, double y, double x1, double y1, double x2, double y2, bool directed)
{
    if (!directed)
    {
        // Turn the line to point leftwards so that the answer says above or
        // below whichever way the caller happened to give the points. The
        // direction is judged as the float Angle reports it.
        const float a = float(DirectionOf(x2 - x1, y2 - y1) * CMathOp::DegreesPerRadian);
        // Directions in [90, 270) degrees already point leftwards. Example: (0,0) to (1,0) has
        // direction 0, so its ends are swapped; the point (0,1) then has foot (0,0), n = (0,1), u
        // = (-1,0) and s = 0*0 - (-1)*1 = 1, so above gives 1 and below gives -1.
        if (a < 90 || a >= 270)
        {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
    }
    double fx = 0;
    double fy = 0;
    CMathOp::PtToLineApeak(x, y, x1, y1, x2, y2, fx, fy, nullptr);
    const double h = DistD(fx, fy, x, y);
    if (IsZero(h))
        return 0;
    const double len = DistD(x1, y1, x2, y2);
    if (IsZero(len))
        return 0;
    const double nx = (x - fx) / h;
    const double ny = (y - fy) / h;
    const double ux = (x2 - x1) / len;
    const double uy = (y2 - y1) / len;
    // Cross product of the line direction and the unit offset from the foot: -1 when the point
    // lies to the left of the directed line, 1 to its right.
    const double s = uy * nx - ux * ny;
    if (IsZero(s))
        return 0;
    return s > 0 ? 1 : -1;
}

bool BoxesOverlap(float x1, float y1, float x2, float y2,
                  float x3, float y3, float x4, float y4)
{
    // Closed intervals, so boxes that only touch at an edge or a corner still overlap.
    return std::max(x1, x2) >= std::min(x3, x4) && std::max(x3, x4) >= std::min(x1, x2) &&
           std::max(y1, y2) >= std::min(y3, y4) && std::max(y3, y4) >= std::min(y1, y2);
}

struct HullPoint
{
    float x;
    float y;
    float angle;
};
} // namespace

float CMathOp::Dist(float x1, float y1, float x2, float y2)
{
    // Computed in double so that squaring the differences neither overflows nor loses the digits a
    // float would.
    return float(Dist(double(x1), double(y1), double(x2), double(y2)));
}

double CMathOp::Dist(double x1, double y1, double x2, double y2)
{
    return DistD(x1, y1, x2, y2);
}

float CMathOp::Angle(float x1, float y1, float x2, float y2, bool degrees)
{
    // The difference is formed in double before DirectionOf, so the result lies in [0, 2pi) or its
    // degree equivalent, apart from rounding to float at the top end.
    const double a = DirectionOf(double(x2) - x1, double(y2) - y1);
    return float(degrees ? a * DegreesPerRadian : a);
}

float CMathOp::SegSegAngle(float x1, float y1, float x2, float y2,
                           float x3, float y3, float x4, float y4,
                           bool degrees, bool* acute)
{
    // Segment 1 is moved to start where segment 2 starts; the triangle of
    // the two ends and that common start gives the angle by the cosine rule.
    const float ex = float(double(x2) + x3 - x1);
    const float ey = float(double(y2) + y3 - y1);
    // d3 is the side opposite the common start in the triangle of the two segment ends; d1 and d2
    // are its other two sides.
    const float d1 = Dist(x1, y1, x2, y2);
    const float d2 = Dist(x3, y3, x4, y4);
    const float d3 = Dist(ex, ey, x4, y4);
    // A zero-length segment has no direction: the answer is 0 and acute is left untouched.
    if (IsZero(d1) || IsZero(d2))
        return 0;

    if (acute)
    {
        float vx1 = 0;
        float vy1 = 0;
        float vx2 = 0;
        float vy2 = 0;
        GetVector(x1, y1, x2, y2, vx1, vy1);
        GetVector(x3, y3, x4, y4, vx2, vy2);
        const float a1 = Angle(0, 0, vx1, vy1, true);
        const float a2 = Angle(0, 0, vx2, vy2, true);
        // The difference of the two directions is folded into [0, 180], so acute is true for
        // anything up to and including a right angle, whatever way round the segments are given.
        float d = std::max(a1, a2) - std::min(a1, a2);
        if (d > 180)
            d = 360 - d;
        *acute = d <= 90;
    }

    // Parallel axis-aligned segments are answered directly: the cosine rule
    // loses its precision just where they are either the same or opposite.
    const float straight = degrees ? 180.0f : StraightRadians;
    // Both segments vertical: the ends agree in sign of their offset from the common start when
    // they point the same way (0), otherwise they are opposite (a straight angle).
    if (IsZero(double(ex) - x3) && IsZero(double(x4) - x3))
        return (double(y3) - ey) * (double(y3) - y4) >= 0 ? 0.0f : straight;
    if (IsZero(double(ey) - y3) && IsZero(double(y4) - y3))
        return (double(x3) - ex) * (double(x3) - x4) >= 0 ? 0.0f : straight;

    const double dd1 = d1;
    const double dd2 = d2;
    const double dd3 = d3;
    double c = (dd2 * dd2 + dd1 * dd1 - dd3 * dd3) * 0.5 / dd1 / dd2;
    // Rounding can push the cosine just past plus or minus 1, where acos has no value; the clamp
    // keeps it in range.
    c = std::min(1.0, std::max(-1.0, c));
    double angle = std::acos(c);
    if (degrees)
        angle *= DegreesPerRadian;

    // The sign follows the side of the moved end of segment 1 relative to directed segment 2: left
    // (-1) gives a positive angle, right a negative one, and collinear the unsigned angle.
    const int side = SideOfLine(ex, ey, x3, y3, x4, y4, true);
    return float(side == 0 ? angle : -side * angle);
}

void CMathOp::Rotate(float& x, float& y, float angle, float cx, float cy)
{
    double dx = x;
    double dy = y;
    Rotate(dx, dy, double(angle), double(cx), double(cy));
    x = float(dx);
    y = float(dy);
}

// Counterclockwise turn by angle radians about (cx, cy), with y upwards.
void CMathOp::Rotate(double& x, double& y, double angle, double cx, double cy)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double rx = x - cx;
    const double ry = y - cy;
    x = cx + rx * c - ry * s;
    y = cy + rx * s + ry * c;
}

void CMathOp::ScaleTrans(float& x, float& y, float s, float cx, float cy)
{
    ScaleTrans2(x, y, s, s, cx, cy);
}

void CMathOp::ScaleTrans2(float& x, float& y, float sx, float sy, float cx, float cy)
{
    // Same as cx + sx * (x - cx). Example: x = 3, cx = 1, sx = 2 gives 6 - 1 = 5, twice as far
    // from the centre.
    x = float(double(x) * sx + (1 - double(sx)) * cx);
    y = float(double(y) * sy + (1 - double(sy)) * cy);
}

void CMathOp::GetVector(float x1, float y1, float x2, float y2, float& vx, float& vy)
{
    double dx = 0;
    double dy = 0;
    GetVector(double(x1), double(y1), double(x2), double(y2), dx, dy);
    vx = float(dx);
    vy = float(dy);
}

void CMathOp::GetVector(double x1, double y1, double x2, double y2, double& vx, double& vy)
{
    const double len = DistD(x1, y1, x2, y2);
    // A degenerate segment yields the zero vector instead of a division by a near-zero length.
    if (IsZero(len))
    {
        vx = 0;
        vy = 0;
        return;
    }
    vx = (x2 - x1) / len;
    vy = (y2 - y1) / len;
}

bool CMathOp::PtOnSegment(float x, float y, float x1, float y1, float x2, float y2,
                          float tol, bool line)
{
    const double len = DistD(x1, y1, x2, y2);
    // A degenerate segment becomes a point, and the test is plain distance to its first end.
    if (IsZero(len))
        return DistD(x, y, x1, y1) <= tol;
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    // t is the projection parameter, 0 at (x1, y1) and 1 at (x2, y2); it is snapped so ends within
    // Tol count as inside.
    const double t = SnapUnit(((double(x) - x1) * dx + (double(y) - y1) * dy) / (len * len));
    // Unless line is set, the foot must lie on the segment; the upper bound leaves a little room
    // above 1 for rounding.
    if (!line && (t < 0 || t > 1.0000001))
        return false;
    return DistD(x, y, x1 + t * dx, y1 + t * dy) <= tol;
}

bool CMathOp::PtInPolygon(float x, float y, const float* xs, const float* ys, int n)
{
    if (n <= 0)
        return false;
    // A single vertex contains only a point that coincides with it; two vertices are treated as a
    // segment with a tolerance of 1.
    if (n == 1)
        return Coincide(x, y, xs[0], ys[0]);
    if (n == 2)
        return PtOnSegment(x, y, xs[0], ys[0], xs[1], ys[1], 1.0f, false);

    // Crossings of the horizontal ray to the right. A vertex at the ray's
    // height counts as above, so a ray through a vertex crosses the two
    // edges there once in total, not twice.
    const double px = x;
    const double py = y;
    int crossings = 0;
    for (int i = 0; i < n; ++i)
    {
        const int prev = i == 0 ? n - 1 : i - 1;
        const double xa = xs[prev];
        const double ya = ys[prev];
        const double xb = xs[i];
        const double yb = ys[i];
        // Only edges whose ends lie on different sides of the ray's height can cross it.
        if ((ya >= py) == (yb >= py))
            continue;
        // Both ends to the right of the point: the crossing is surely to the right too, so no
        // division is needed.
        if (xa >= px && xb >= px)
        {
            ++crossings;
        }
        else if (xa >= px || xb >= px)
        {
            // x of the edge at the ray's height; yb - ya is never zero here because the two ends
            // straddle py.
            const double cx = xa + (py - ya) * (xb - xa) / (yb - ya);
            if (px <= cx)
                ++crossings;
        }
    }
    // An odd number of crossings means inside.
    return crossings % 2 == 1;
}

bool CMathOp::SegSegApeak(float x1, float y1, float x2, float y2,
                          float x3, float y3, float x4, float y4, float tol)
{
    const float a1 = Angle(0, 0, x2 - x1, y2 - y1, true);
    const float a2 = Angle(0, 0, x4 - x3, y4 - y3, true);
    // Directions are in [0, 360), so a right angle shows as a difference of 90 or 270. Example:
    // directions 0 and 270 differ by 270 and count as perpendicular for any tol of 0 or more.
    const double d = std::fabs(double(a1) - a2);
    const double t = std::fabs(double(tol));
    return std::fabs(d - 90) <= t || std::fabs(d - 270) <= t;
}

float CMathOp::PtToSegment(float x, float y, float x1, float y1, float x2, float y2)
{
    if (Coincide(x1, y1, x2, y2))
        return float(DistD(x, y, x1, y1));
    double fx = 0;
    double fy = 0;
    // The foot is on the unbounded line through the segment, so this is the distance to that line
    // and is not clamped to the ends.
    PtToLineApeak(double(x), double(y), double(x1), double(y1), double(x2), double(y2),
                  fx, fy, nullptr);
    return float(DistD(x, y, fx, fy));
}

void CMathOp::PtToLineApeak(float x, float y, float x1, float y1, float x2, float y2,
                            float& fx, float& fy, float* t)
{
    double dfx = 0;
    double dfy = 0;
    double dt = 0;
    PtToLineApeak(double(x), double(y), double(x1), double(y1), double(x2), double(y2),
                  dfx, dfy, &dt);
    fx = float(dfx);
    fy = float(dfy);
    if (t)
        *t = float(dt);
}

void CMathOp::PtToLineApeak(double x, double y, double x1, double y1, double x2, double y2,
                            double& fx, double& fy, double* t)
{
    const double len = DistD(x1, y1, x2, y2);
    if (IsZero(len))
    {
        // No line to project on; the midpoint is the best stand-in.
        fx = (x1 + x2) / 2;
        fy = (y1 + y2) / 2;
        if (t)
            *t = 0;
        return;
    }
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // Parameter of the foot: 0 at (x1, y1), 1 at (x2, y2), negative before the first end and above
    // 1 beyond the second.
    const double pt = ((x - x1) * dx + (y - y1) * dy) / (len * len);
    fx = x1 + pt * dx;
    fy = y1 + pt * dy;
    if (t)
        *t = pt;
}

void CMathOp::SymmetryPt(float& x, float& y, float x1, float y1, float x2, float y2)
{
    // A horizontal line mirrors y alone and a vertical line x alone; this also keeps the slope
    // below finite.
    if (IsZero(double(y1) - y2))
    {
        y = float(2.0 * y1 - y);
        return;
    }
    if (IsZero(double(x1) - x2))
    {
        x = float(2.0 * x1 - x);
        return;
    }
    // Reflection across y = k.x - b: a reflection through the origin across
    // the direction 2.atan(k), followed by the shift that the offset b needs.
    const double k = (double(y1) - y2) / (double(x1) - x2);
    const double theta = 2 * std::atan(k);
    const double b = k * x1 - y1;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double px = x;
    const double py = y;
    x = float(c * px + s * py + (c - 1) * b / -k);
    y = float(s * px - c * py + s * b / -k);
}

int CMathOp::PtToLineDirect(float x, float y, float x1, float y1, float x2, float y2,
                            bool directed)
{
    return SideOfLine(x, y, x1, y1, x2, y2, directed);
}

int CMathOp::PtToLineDirect_New(float x, float y, float x1, float y1, float x2, float y2)
{
    // Negative area (clockwise order) means the point lies to the right of the directed line; the
    // result uses the same signs as SideOfLine, -1 left and 1 right.
    const float a = TriangleArea(x1, y1, x2, y2, x, y, false);
    if (IsZero(a))
        return 0;
    return a > 0 ? -1 : 1;
}

void CMathOp::CalcuPtWithSegmentApeak(float x1, float y1, float x2, float y2,
                                      float x3, float y3, float len, float& ox, float& oy)
{
    const double px = x3;
    const double py = y3;
    const double l = len;
    // A zero distance returns the point itself.
    if (IsZero(l))
    {
        ox = x3;
        oy = y3;
        return;
    }
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    // A vertical segment: its perpendicular is horizontal, so the step goes along positive x.
    if (IsZero(dx))
    {
        ox = float(px + l);
        oy = y3;
        return;
    }
    // A horizontal segment: the step goes straight up along positive y.
    if (IsZero(dy))
    {
        ox = x3;
        oy = float(py + l);
        return;
    }
    // Step along the perpendicular through (x3, y3) and turn round when that
    // went below the segment's line, so that positive lengths go upwards.
    const double m = -dx / dy;
    const double c = py - m * px;
    double cx = px + l;
    double cy = m * cx + c;
    if (SideOfLine(cx, cy, x1, y1, x2, y2, false) < 0)
    {
        cx = px - l;
        cy = m * cx + c;
    }
    const double d = DistD(px, py, cx, cy);
    // The step is rescaled from the perpendicular's run to the requested length.
    ox = float(px + l * (cx - px) / d);
    oy = float(py + l * (cy - py) / d);
}

bool CMathOp::SegSegCross(float x1, float y1, float x2, float y2,
                          float x3, float y3, float x4, float y4,
                          float* x, float* y, bool line)
{
    // The box test rejects far-apart segments cheaply and limits the second segment when line is
    // false.
    if (!line && !BoxesOverlap(x1, y1, x2, y2, x3, y3, x4, y4))
        return false;
    double cx = 0;
    double cy = 0;
    // A shared end point is returned as the crossing directly, even when the segments are
    // collinear and the system below would be singular.
    if (Coincide(x1, y1, x3, y3) || Coincide(x1, y1, x4, y4))
    {
        cx = x1;
        cy = y1;
    }
    else if (Coincide(x2, y2, x3, y3) || Coincide(x2, y2, x4, y4))
    {
        cx = x2;
        cy = y2;
    }
    else
    {
        // Row-major system t.(x2 - x1) + s.(x3 - x4) = x3 - x1 and likewise for y, so that x1 +
        // t.(x2 - x1) equals x3 + s.(x4 - x3); after the solve b holds t and s. Parallel segments
        // make it singular and return false.
        double a[4] = {double(x2) - x1, double(x3) - x4, double(y2) - y1, double(y3) - y4};
        double b[2] = {double(x3) - x1, double(y3) - y1};
        if (!Agaus(a, b, 2))
            return false;
        const double t = SnapUnit(b[0]);
        // Only the first segment bounds the parameter; callers rely on the
        // second one being limited by its bounding box alone.
        if (!line && (t < 0 || t > 1.000000001))
            return false;
        cx = x1 + t * (double(x2) - x1);
        cy = y1 + t * (double(y2) - y1);
    }
    if (x)
        *x = float(cx);
    if (y)
        *y = float(cy);
    return true;
}

bool CMathOp::SegSegCross(float x1, float y1, float x2, float y2,
                          float x3, float y3, float x4, float y4,
                          float* x, float* y, float* t, float* s)
{
    double cx = 0;
    double cy = 0;
    double ct = 0;
    double cs = 0;
    if (!SegSegCross(double(x1), double(y1), double(x2), double(y2),
                     double(x3), double(y3), double(x4), double(y4), &cx, &cy, &ct, &cs))
        return false;
    if (x)
        *x = float(cx);
    if (y)
        *y = float(cy);
    if (t)
        *t = float(ct);
    if (s)
        *s = float(cs);
    return true;
}

bool CMathOp::SegSegCross(double x1, double y1, double x2, double y2,
                          double x3, double y3, double x4, double y4,
                          double* x, double* y, double* t, double* s)
{
    double cx = 0;
    double cy = 0;
    double ct = 0;
    double cs = 0;
    // Shared end points set t and s to 0 or 1 by which ends coincide; in the first branch t stays
    // 0.
    if (Coincide(x1, y1, x3, y3) || Coincide(x1, y1, x4, y4))
    {
        cx = x1;
        cy = y1;
        cs = Coincide(x1, y1, x3, y3) ? 0 : 1;
    }
    else if (Coincide(x2, y2, x3, y3) || Coincide(x2, y2, x4, y4))
    {
        cx = x2;
        cy = y2;
        ct = 1;
        cs = Coincide(x2, y2, x3, y3) ? 0 : 1;
    }
    else
    {
        // Same system as the bounded float overload, but with no bounds on either parameter, so
        // this finds the crossing of the two lines.
        double a[4] = {x2 - x1, x3 - x4, y2 - y1, y3 - y4};
        double b[2] = {x3 - x1, y3 - y1};
        if (!Agaus(a, b, 2))
            return false;
        ct = SnapUnit(b[0]);
        // Only t is snapped to the ends; s is returned as solved.
        cs = b[1];
        cx = x1 + ct * (x2 - x1);
        cy = y1 + ct * (y2 - y1);
    }
    if (x)
        *x = cx;
    if (y)
        *y = cy;
    if (t)
        *t = ct;
    if (s)
        *s = cs;
    return true;
}

bool CMathOp::IsSegCrossed(float x1, float y1, float x2, float y2,
                           float x3, float y3, float x4, float y4)
{
    if (!BoxesOverlap(x1, y1, x2, y2, x3, y3, x4, y4))
        return false;
    const double ax = double(x2) - x1;
    const double ay = double(y2) - y1;
    const double bx = double(x4) - x3;
    const double by = double(y4) - y3;
    const double ox = double(x1) - x3;
    const double oy = double(y1) - y3;
    const double den = ax * by - ay * bx;
    // Exactly parallel segments, including collinear overlapping ones, report no crossing.
    if (den == 0)
        return false;
    // r is the parameter along the first segment and s along the second; both must lie within [0,
    // 1] after snapping.
    const double r = SnapUnit((oy * bx - ox * by) / den);
    const double s = SnapUnit((oy * ax - ox * ay) / den);
    return r >= 0 && r <= 1 && s >= 0 && s <= 1;
}

bool CMathOp::ClipLineByRect(float x1, float y1, float x2, float y2,
                             float xmin, float xmax, float ymin, float ymax,
                             float& ox1, float& oy1, float& ox2, float& oy2)
{
    float ax = x1;
    float ay = y1;
    float bx = x2;
    float by = y2;
    // Outcodes from Encode: 1 left of xmin, 2 right of xmax, 8 below ymin, 4 above ymax, 0 inside.
    int codeA = Encode(ax, ay, xmin, xmax, ymin, ymax);
    int codeB = Encode(bx, by, xmin, xmax, ymin, ymax);
    // Each end reaches the rectangle after at most one move per border; the
    // bound only keeps a rounding cycle at a corner from running forever.
    for (int moves = 0; moves < 16; ++moves)
    {
        if (codeA == 0 && codeB == 0)
        {
            ox1 = ax;
            oy1 = ay;
            ox2 = bx;
            oy2 = by;
            return true;
        }
        // Both ends outside the same border: the segment cannot reach the rectangle.
        if (codeA & codeB)
            return false;

        // An outside end A is moved first; B is moved only once A is inside.
        const bool moveA = codeA != 0;
        const int code = moveA ? codeA : codeB;
        const double dx = double(bx) - ax;
        const double dy = double(by) - ay;
        double x = 0;
        double y = 0;
        // The border tested first is the one whose bit is set, and the other end is not beyond
        // that border, so dx (or dy below) is not zero.
        if (code & 1)
        {
            x = xmin;
            y = ay + dy * (x - ax) / dx;
        }
        else if (code & 2)
        {
            x = xmax;
            y = ay + dy * (x - ax) / dx;
        }
        else if (code & 8)
        {
            y = ymin;
            x = ax + dx * (y - ay) / dy;
        }
        else
        {
            y = ymax;
            x = ax + dx * (y - ay) / dy;
        }
        if (moveA)
        {
            ax = float(x);
            ay = float(y);
            codeA = Encode(ax, ay, xmin, xmax, ymin, ymax);
        }
        else
        {
            bx = float(x);
            by = float(y);
            codeB = Encode(bx, by, xmin, xmax, ymin, ymax);
        }
    }
    return false;
}

float CMathOp::TriangleArea(float x1, float y1, float x2, float y2, float x3, float y3,
                            bool absolute)
{
    // With absolute false the sign is kept: positive for counterclockwise order.
    const double a = SignedTriangleArea(x1, y1, x2, y2, x3, y3);
    return float(absolute ? std::fabs(a) : a);
}

float CMathOp::PolygonArea(const float* xs, const float* ys, int n)
{
    // Fewer than three vertices enclose nothing.
    if (n < 3)
        return 0;
    return float(std::fabs(SignedPolygonArea(xs, ys, n)));
}

int CMathOp::PolygonOrientation(const float* xs, const float* ys, int n)
{
    if (n < 3)
        return 0;
    // 1 for counterclockwise or zero area, -1 for clockwise.
    return SignedPolygonArea(xs, ys, n) >= 0 ? 1 : -1;
}

// Angle between sides a and b, opposite c. Example: a = 3, b = 4, c = 5 gives a cosine of 0, so 90
// degrees.
float CMathOp::TriangleAngle(float a, float b, float c, bool degrees)
{
    const double da = a;
    const double db = b;
    const double dc = c;
    if (IsZero(dc))
        return 0;
    // When a or b is at least the other two sides together, the triangle collapses with c opposite
    // a zero angle.
    if (da + dc <= db || db + dc <= da)
        return 0;
    // When c is at least a + b, the triangle collapses with c opposite a straight angle.
    if (da + db <= dc)
        return degrees ? 180.0f : StraightRadians;
    double cosine = (da * da + db * db - dc * dc) / (2 * da * db);
    cosine = std::min(1.0, std::max(-1.0, cosine));
    const double angle = std::acos(cosine);
    return float(degrees ? angle * DegreesPerRadian : angle);
}

// pts holds n x, y pairs and is overwritten with the hull, counterclockwise from the lowest point;
// n becomes the number of hull points and false means fewer than three remain.
bool CMathOp::ConvexHull(float* pts, int& n)
{
    if (n < 3)
        return false;

    std::vector<HullPoint> list;
    list.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
    {
        const float x = pts[2 * i];
        const float y = pts[2 * i + 1];
        // Only exactly equal points are dropped; near-duplicates stay until the same-direction
        // pass below.
        const bool seen = std::any_of(list.begin(), list.end(), [x, y](const HullPoint& p)
                                      { return p.x == x && p.y == y; });
        if (!seen)
            list.push_back({x, y, 0});
    }

    // The lowest point, leftmost among equals, is surely on the hull; the
    // others are visited by their direction seen from it.
    size_t lowest = 0;
    for (size_t i = 1; i < list.size(); ++i)
    {
        if (list[i].y < list[lowest].y ||
            (list[i].y == list[lowest].y && list[i].x < list[lowest].x))
            lowest = i;
    }
    const HullPoint pivot = list[lowest];
    list.erase(list.begin() + std::ptrdiff_t(lowest));
    list.insert(list.begin(), pivot);

    for (size_t i = 1; i < list.size(); ++i)
    {
        float a = Angle(pivot.x, pivot.y, list[i].x, list[i].y, true);
        // Rounding the direction to float degrees can give 360, which is folded back to 0.
        if (a >= 360)
            a -= 360;
        if (a < 0)
            a += 360;
        list[i].angle = a;
    }
    // Stable, so points in the same direction keep the order they came in.
    for (size_t i = 2; i < list.size(); ++i)
    {
        const HullPoint p = list[i];
        size_t j = i;
        // j stops at 1, so the pivot at index 0 stays first.
        while (j > 1 && list[j - 1].angle > p.angle)
        {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = p;
    }
    // Of points in one direction from the pivot only the farthest can be a
    // corner of the hull.
    for (size_t k = 1; k + 1 < list.size();)
    {
        // Directions closer than Tol count as one direction, and the nearer point is erased.
        // Example: points at the same angle 45 with distances 2 and 5 leave only the one at 5.
        if (std::fabs(double(list[k + 1].angle) - list[k].angle) < Tol)
        {
            const float dk = Dist(pivot.x, pivot.y, list[k].x, list[k].y);
            const float dn = Dist(pivot.x, pivot.y, list[k + 1].x, list[k + 1].y);
            list.erase(list.begin() + std::ptrdiff_t(dn > dk ? k : k + 1));
        }
        else
        {
            ++k;
        }
    }

    std::vector<HullPoint> stack;
    stack.reserve(list.size());
    stack.push_back(pivot);
    for (size_t i = 1; i < list.size(); ++i)
    {
        const HullPoint& p = list[i];
        while (true)
        {
            if (stack.size() < 2)
            {
                stack.push_back(p);
                break;
            }
            const HullPoint& a = stack[stack.size() - 2];
            const HullPoint& b = stack.back();
            const int side = PtToLineDirect_New(p.x, p.y, a.x, a.y, b.x, b.y);
            // A left turn from the last edge keeps the hull convex, so p is pushed.
            if (side < 0)
            {
                stack.push_back(p);
                break;
            }
            // A right turn means the last stacked point lies inside; it is popped and the test
            // repeats with the new last edge.
            if (side > 0)
            {
                stack.pop_back();
                continue;
            }
            // In line with the last edge: a point beyond its end replaces
            // the end, a point short of it adds nothing.
            float fx = 0;
            float fy = 0;
            float t = 0;
            PtToLineApeak(p.x, p.y, a.x, a.y, b.x, b.y, fx, fy, &t);
            if (t >= 1)
            {
                stack.pop_back();
                continue;
            }
            break;
        }
    }

    for (size_t i = 0; i < stack.size(); ++i)
    {
        pts[2 * i] = stack[i].x;
        pts[2 * i + 1] = stack[i].y;
    }
    n = int(stack.size());
    return n >= 3;
}

// Needs room for eight floats in pts; on success they hold the four corners of the rectangle and n
// is 4.
bool CMathOp::MinAreaRect(float* pts, int& n)
{
    if (!ConvexHull(pts, n))
        return false;

    // The smallest enclosing rectangle has a side on the line of some hull
    // edge, so each edge is tried with the rectangle that hugs the hull there.
    double best[8] = {};
    bool found = false;
    double bestArea = 0;
    for (int i = 0; i < n; ++i)
    {
        const int next = (i + 1) % n;
        double sx = pts[2 * i];
        double sy = pts[2 * i + 1];
        double ex = pts[2 * next];
        double ey = pts[2 * next + 1];
        double h = 0;
        // Each other hull point widens the rectangle's height h and may push its base ends out
        // along the edge line.
        for (int j = 0; j < n; ++j)
        {
            if (j == i || j == next)
                continue;
            const double px = pts[2 * j];
            const double py = pts[2 * j + 1];
            double fx = 0;
            double fy = 0;
            double t = 0;
            PtToLineApeak(px, py, sx, sy, ex, ey, fx, fy, &t);
            h = std::max(h, DistD(px, py, fx, fy));
            // Later projections are taken against the already extended base, so the base grows to
            // cover every point.
            if (t < 0)
            {
                sx = fx;
                sy = fy;
            }
            else if (t > 1)
            {
                ex = fx;
                ey = fy;
            }
        }
        // The hull runs counterclockwise, so a quarter turn to the left of
        // the edge points into it.
        double ux = 0;
        double uy = 0;
        GetVector(sx, sy, ex, ey, ux, uy);
        Rotate(ux, uy, double(QuarterTurn), 0.0, 0.0);
        const double area = h * DistD(sx, sy, ex, ey);
        // The first edge always sets the best; later ones replace it only when strictly smaller,
        // so ties keep the earlier edge.
        if (!found || area < bestArea)
        {
            found = true;
            bestArea = area;
            // Corners in order: base start, base end, then both raised by h along the inward
            // normal.
            const double corners[8] = {sx, sy, ex, ey, ex + h * ux, ey + h * uy,
                                       sx + h * ux, sy + h * uy};
            std::copy(corners, corners + 8, best);
        }
    }

    for (int i = 0; i < 8; ++i)
        pts[i] = float(best[i]);
    n = 4;
    return true;
}

// Solves a.x = b for n unknowns with full pivoting; a is row-major n by n and both arrays are
// overwritten, b ending as the solution.
bool CMathOp::Agaus(double* a, double* b, int n)
{
    if (n <= 0)
        return false;
    // A pivot that vanishes next to 1.0 is taken as zero.
    auto negligible = [](double v) { return std::fabs(v) + 1.0 == 1.0; };
    std::vector<int> swappedColumn(size_t(n), 0);
    for (int k = 0; k + 1 < n; ++k)
    {
        double largest = 0;
        int row = k;
        int col = k;
        for (int i = k; i < n; ++i)
        {
            for (int j = k; j < n; ++j)
            {
                // The largest absolute entry of the remaining block becomes the pivot, choosing
                // both its row and its column.
                const double v = std::fabs(a[i * n + j]);
                if (v > largest)
                {
                    largest = v;
                    row = i;
                    col = j;
                }
            }
        }
        if (negligible(largest))
            return false;
        // Column exchanges reorder the unknowns and are recorded to be undone after back
        // substitution.
        swappedColumn[size_t(k)] = col;
        if (col != k)
        {
            for (int i = 0; i < n; ++i)
                std::swap(a[i * n + k], a[i * n + col]);
        }
        if (row != k)
        {
            for (int j = k; j < n; ++j)
                std::swap(a[k * n + j], a[row * n + j]);
            std::swap(b[k], b[row]);
        }

        const double pivot = a[k * n + k];
        // The pivot row is normalised so its diagonal becomes 1, which back substitution relies on
        // when it subtracts without dividing.
        for (int j = k + 1; j < n; ++j)
            a[k * n + j] /= pivot;
        b[k] /= pivot;
        for (int i = k + 1; i < n; ++i)
        {
            const double f = a[i * n + k];
            for (int j = k + 1; j < n; ++j)
                a[i * n + j] -= f * a[k * n + j];
            b[i] -= f * b[k];
        }
    }

    // The last diagonal entry is never normalised in the loop, so it is checked and divided here.
    const double last = a[(n - 1) * n + (n - 1)];
    if (negligible(last))
        return false;
    b[n - 1] /= last;
    for (int i = n - 2; i >= 0; --i)
    {
        double sum = 0;
        for (int j = i + 1; j < n; ++j)
            sum += a[i * n + j] * b[j];
        b[i] -= sum;
    }

    // Exchanged columns exchanged the unknowns; put them back in order.
    swappedColumn[size_t(n - 1)] = n - 1;
    for (int k = n - 1; k >= 0; --k)
    {
        const int col = swappedColumn[size_t(k)];
        if (col != k)
            std::swap(b[k], b[col]);
    }
    return true;
}

int CMathOp::Encode(float x, float y, float xmin, float xmax, float ymin, float ymax)
{
    int code = 0;
    if (x < xmin)
        code |= 1;
    else if (x > xmax)
        code |= 2;
    // y and x bits are independent, so a corner region sets two bits, such as 1 | 8 for below and
    // to the left.
    if (y < ymin)
        code |= 8;
    else if (y > ymax)
        code |= 4;
    return code;
}
