#include "garvel/drawing/PolylineOffset.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "garvel/foundation/MathOp.h"
#include "output/PolylineFBase.h"
#include "output/PolylineI.h"

namespace {

// Shorter steps between points carry no direction and give no segment.
constexpr double MinSegment = 0.00001;
// Ends closer than this make the polyline closed.
constexpr double ClosedGap = 0.001;
// A join this close to a segment's start (end) leaves nothing of it.
constexpr double NearStart = 0.001;
constexpr double NearEnd = 0.999;

struct Segment
{
    double x1;
    double y1;
    double x2;
    double y2;
};

// Where the lines of two consecutive segments meet, with the positions s
// along the first and t along the second (0 at a start, 1 at an end).
struct Meeting
{
    double x = 0;
    double y = 0;
    double s = 0;
    double t = 0;
};

Meeting Meet(const Segment& a, const Segment& b)
{
    Meeting m;
    if (CMathOp::SegSegCross(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, &m.x, &m.y, &m.s, &m.t))
        return m;

    // Parallel lines: halfway between the nearest pair of ends; of equally
    // near pairs the first in this order wins.
    const double pairs[4][4] = {{a.x1, a.y1, b.x1, b.y1},
                                {a.x1, a.y1, b.x2, b.y2},
                                {a.x2, a.y2, b.x1, b.y1},
                                {a.x2, a.y2, b.x2, b.y2}};
    int best = 0;
    double bestDist = CMathOp::Dist(pairs[0][0], pairs[0][1], pairs[0][2], pairs[0][3]);
    for (int i = 1; i < 4; ++i)
    {
        const double dist = CMathOp::Dist(pairs[i][0], pairs[i][1], pairs[i][2], pairs[i][3]);
        if (dist < bestDist)
        {
            best = i;
            bestDist = dist;
        }
    }
    m.x = (pairs[best][0] + pairs[best][2]) / 2;
    m.y = (pairs[best][1] + pairs[best][3]) / 2;
    double fx = 0;
    double fy = 0;
    CMathOp::PtToLineApeak(m.x, m.y, a.x1, a.y1, a.x2, a.y2, fx, fy, &m.s);
    CMathOp::PtToLineApeak(m.x, m.y, b.x1, b.y1, b.x2, b.y2, fx, fy, &m.t);
    return m;
}

// Moves (x, y) by len towards (tx, ty). The difference is scaled down
// before it is measured, so that a meeting point far out on two nearly
// parallel lines still gives a direction.
void MoveTowards(double& x, double& y, double tx, double ty, double len)
{
    double dx = tx - x;
    double dy = ty - y;
    const double scale = std::max(std::fabs(dx), std::fabs(dy));
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    dx /= scale;
    dy /= scale;
    const double norm = std::hypot(dx, dy);
    x += len * dx / norm;
    y += len * dy / norm;
}

bool Finite(float x, float y)
{
    return std::isfinite(x) && std::isfinite(y);
}

// Half away from zero, clamped to the int range; a value that is not a
// number becomes 0.
int RoundToInt(float v)
{
    if (std::isnan(v))
        return 0;
    const double r = v >= 0 ? std::trunc(double(v) + 0.5) : std::trunc(double(v) - 0.5);
    if (r >= double(INT_MAX))
        return INT_MAX;
    if (r <= double(INT_MIN))
        return INT_MIN;
    return int(r);
}

} // namespace

void OffsetPolylineF(CPolylineFBase* poly, bool right, float d)
{
    if (!poly || !std::isfinite(d) || std::fabs(double(d)) < MinSegment || poly->GetCount() < 2)
        return;
    const int n = poly->GetCount();
    const double dist = d;
    const double reach = std::fabs(dist);

    // Every step of enough length, moved sideways. Steps with a point that
    // is not finite have no direction either.
    std::vector<Segment> segs;
    segs.reserve(size_t(n));
    float px = 0;
    float py = 0;
    poly->GetPoint(0, px, py);
    const float firstX = px;
    const float firstY = py;
    for (int i = 1; i < n; ++i)
    {
        float qx = 0;
        float qy = 0;
        poly->GetPoint(i, qx, qy);
        if (Finite(px, py) && Finite(qx, qy) &&
            CMathOp::Dist(double(px), double(py), double(qx), double(qy)) >= MinSegment)
        {
            double ux = 0;
            double uy = 0;
            CMathOp::GetVector(double(px), double(py), double(qx), double(qy), ux, uy);
            // A quarter turn clockwise for the right-hand side, counter-
            // clockwise for the left; written out so the normal is exact.
            const double nx = right ? uy : -uy;
            const double ny = right ? -ux : ux;
            segs.push_back({px + dist * nx, py + dist * ny, qx + dist * nx, qy + dist * ny});
        }
        px = qx;
        py = qy;
    }
    const bool closed = Finite(firstX, firstY) && Finite(px, py) &&
                        CMathOp::Dist(double(firstX), double(firstY), double(px), double(py)) < ClosedGap;

    // Joins. Every step either removes a segment or moves on, a bevel being
    // stepped over with its neighbour, so the walk ends; the bound only
    // shields callers from a geometry that would keep inserting and removing.
    long steps = 64L * long(segs.size()) + 1024;
    int k = 0;
    while (steps-- > 0)
    {
        const int m = int(segs.size());
        if (m == 0 || (closed ? k >= m : k >= m - 1))
            break;
        const int ti = (k + 1) % m;
        const Meeting x = Meet(segs[size_t(k)], segs[size_t(ti)]);

        int si = k;
        bool removed = false;
        bool sGone = false;
        if (x.t > NearEnd)
        {
            // The join lies at or beyond T's end: nothing of T is left.
            segs.erase(segs.begin() + ti);
            removed = true;
            if (ti == si)
            {
                sGone = true;
                si = -1;
            }
            else if (ti < si)
                --si;
        }
        if (!sGone && x.s < NearStart)
        {
            // The join lies at or before S's start: nothing of S is left.
            segs.erase(segs.begin() + si);
            --si;
            removed = true;
        }
        if (removed)
        {
            k = std::max(si, 0);
            continue;
        }

        Segment& s = segs[size_t(k)];
        Segment& t = segs[size_t(ti)];
        if (x.s <= 1 && x.t >= 0)
        {
            // An inside corner or a plain mitre.
            s.x2 = x.x;
            s.y2 = x.y;
            t.x1 = x.x;
            t.y1 = x.y;
            ++k;
            continue;
        }

        // An outside corner: each end reaches at most |d| towards the
        // meeting point; when one stops short, a bevel closes the gap. A
        // reach that exceeds |d| by less than a collapsed segment is
        // rounding (a right angle meets exactly |d| away) and would only
        // give a bevel of no length.
        bool bevel = false;
        if (x.s > 1 && CMathOp::Dist(s.x2, s.y2, x.x, x.y) > reach + MinSegment)
        {
            MoveTowards(s.x2, s.y2, x.x, x.y, reach);
            bevel = true;
        }
        else
        {
            s.x2 = x.x;
            s.y2 = x.y;
        }
        if (x.t < 0 && CMathOp::Dist(t.x1, t.y1, x.x, x.y) > reach + MinSegment)
        {
            MoveTowards(t.x1, t.y1, x.x, x.y, reach);
            bevel = true;
        }
        else
        {
            t.x1 = x.x;
            t.y1 = x.y;
        }
        if (bevel)
        {
            const Segment b{s.x2, s.y2, t.x1, t.y1};
            segs.insert(segs.begin() + ti, b);
            k += 2;
        }
        else
            ++k;
    }

    poly->Destroy();
    if (segs.empty())
        return;
    poly->AddPoint(float(segs[0].x1), float(segs[0].y1));
    for (const Segment& s : segs)
        poly->AddPoint(float(s.x2), float(s.y2));
}

void ShrinkOutPolylineF(CPolylineFBase* poly, float d)
{
    if (!poly || !(std::fabs(double(d)) >= MinSegment) || poly->GetCount() <= 3 || !poly->IsClosed())
        return;
    // Outwards is the right-hand side of a counter-clockwise outline.
    OffsetPolylineF(poly, poly->Orientation() > 0, d);
}

void ShrinkOutPolylineI(CPolylineI* poly, int d)
{
    if (!poly || d == 0 || poly->GetCount() < 4)
        return;
    int x0 = 0;
    int y0 = 0;
    int xn = 0;
    int yn = 0;
    poly->GetPoint(0, x0, y0);
    poly->GetPoint(poly->GetCount() - 1, xn, yn);
    if (x0 != xn || y0 != yn)
        return;

    CPolylineFBase work;
    for (int i = 0; i < poly->GetCount(); ++i)
    {
        int x = 0;
        int y = 0;
        poly->GetPoint(i, x, y);
        work.AddPoint(float(x), float(y));
    }
    poly->Destroy();
    ShrinkOutPolylineF(&work, float(d));
    for (int i = 0; i < work.GetCount(); ++i)
    {
        float x = 0;
        float y = 0;
        work.GetPoint(i, x, y);
        poly->AddPoint(RoundToInt(x), RoundToInt(y));
    }
}
