#include "garvel/marker/Collision.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>

#include "garvel/foundation/MathOp.h"

namespace {
constexpr double RadiansPerDegree = 3.14159265358979323846 / 180.0;

// Half an ulp of 1.0 in double, and the bound on the rounding error of a
// determinant (p1 - p0) x (p3 - p2) evaluated in double relative to the sum
// of the magnitudes of its two products (Shewchuk's first-stage bound).
constexpr double Epsilon = 1.1102230246251565e-16;
constexpr double CrossErrorBound = (3.0 + 16.0 * Epsilon) * Epsilon;

// How far the circles and the bound reach beyond the box of their vertices.
constexpr double DiscMargin = 0.01;

// The stamps of changes, unique over all engines.
std::atomic<uint64_t> lastStamp{0};

uint64_t NextStamp()
{
    return lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Changes of single contours kept before they count as one of everything.
constexpr size_t MostChanges = 512;

int Sign(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The sign of the exact sum of at most eight terms, each of them exact (a
// product of two floats always is in double). Error-free additions grow a
// non-overlapping expansion of the sum; its largest nonzero component carries
// the sign of the whole.
int SignOfExactSum(const double* terms, int count)
{
    double e[8];
    int m = 0;
    for (int k = 0; k < count; ++k)
    {
        double q = terms[k];
        for (int i = 0; i < m; ++i)
        {
            const double s = q + e[i];
            const double bv = s - q;
            const double av = s - bv;
            e[i] = (q - av) + (e[i] - bv);
            q = s;
        }
        e[m++] = q;
    }
    for (int i = m - 1; i >= 0; --i)
    {
        if (e[i] != 0)
            return Sign(e[i]);
    }
    return 0;
}

// The sign of (p1 - p0) x (p3 - p2), exact. Double precision decides almost
// every case; only near-zero results, where a float engine would say
// "crossing" for edges a hair apart, take the exact sum.
int CrossSign(const _PointF& p0, const _PointF& p1, const _PointF& p2, const _PointF& p3)
{
    const double left = (double(p1.x) - p0.x) * (double(p3.y) - p2.y);
    const double right = (double(p1.y) - p0.y) * (double(p3.x) - p2.x);
    const double det = left - right;
    double sum;
    if (left > 0)
    {
        if (right <= 0)
            return 1;
        sum = left + right;
    }
    else if (left < 0)
    {
        if (right >= 0)
            return -1;
        sum = -left - right;
    }
    else
        return -Sign(right);
    const double bound = CrossErrorBound * sum;
    if (det > bound)
        return 1;
    if (-det > bound)
        return -1;
    const double x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y;
    const double x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    const double terms[8] = {x1 * y3, -x1 * y2, -x0 * y3, x0 * y2,
                             -y1 * x3, y1 * x2, y0 * x3, -y0 * x2};
    return SignOfExactSum(terms, 8);
}

// 1 when c lies left of the line from a to b, -1 right of it, 0 on it.
int Orient(const _PointF& a, const _PointF& b, const _PointF& c)
{
    return CrossSign(a, b, a, c);
}

bool WithinBox(const _PointF& p, const _PointF& a, const _PointF& b)
{
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) &&
           p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
}

// Two segments on one line (or of no length): whether they share a point.
bool CollinearMeet(const _PointF& a0, const _PointF& a1, const _PointF& b0, const _PointF& b1)
{
    const bool pointA = a0 == a1;
    const bool pointB = b0 == b1;
    if (pointA && pointB)
        return a0 == b0;
    if (pointA)
        return Orient(b0, b1, a0) == 0 && WithinBox(a0, b0, b1);
    if (pointB)
        return WithinBox(b0, a0, a1);
    // On one line the boxes overlap exactly when the segments do.
    return std::max(std::min(a0.x, a1.x), std::min(b0.x, b1.x)) <= std::min(std::max(a0.x, a1.x), std::max(b0.x, b1.x)) &&
           std::max(std::min(a0.y, a1.y), std::min(b0.y, b1.y)) <= std::min(std::max(a0.y, a1.y), std::max(b0.y, b1.y));
}

// Whether the closed segments meet. Both crossing parameters lie in [0, 1]
// exactly when each segment's line separates (or touches) the other's ends;
// the side tests are exact, so no rounding turns a touch into a miss.
bool SegmentsMeet(const _PointF& a0, const _PointF& a1, const _PointF& b0, const _PointF& b1, bool collinear)
{
    const int o1 = Orient(a0, a1, b0);
    const int o2 = Orient(a0, a1, b1);
    if (o1 * o2 > 0)
        return false;
    if (o1 == 0 && o2 == 0)
        return collinear && CollinearMeet(a0, a1, b0, b1);
    // Not both on a's line and not on one side: the lines are not parallel.
    const int o3 = Orient(b0, b1, a0);
    const int o4 = Orient(b0, b1, a1);
    return o3 * o4 <= 0;
}

// Where the line of a crosses the line of b. clamp keeps the point on a when
// the segments are known to meet, so that the rounding of nearly parallel
// edges cannot throw it far off.
_PointF CrossingPoint(const _PointF& a0, const _PointF& a1, const _PointF& b0, const _PointF& b1, bool clamp)
{
    const double dxa = double(a1.x) - a0.x;
    const double dya = double(a1.y) - a0.y;
    const double dxb = double(b1.x) - b0.x;
    const double dyb = double(b1.y) - b0.y;
    const double den = dxa * dyb - dya * dxb;
    const double num = dxb * (double(a0.y) - b0.y) - dyb * (double(a0.x) - b0.x);
    if (den != 0)
    {
        double t = num / den;
        if (clamp)
            t = std::min(1.0, std::max(0.0, t));
        return _PointF(float(a0.x + t * dxa), float(a0.y + t * dya));
    }
    if (num == 0)
    {
        return _PointF(float((double(a0.x) + a1.x + b0.x + b1.x) / 4),
                       float((double(a0.y) + a1.y + b0.y + b1.y) / 4));
    }
    return a0;
}

_PointF UnitNormal(const _PointF& p0, const _PointF& p1)
{
    const double dx = double(p1.x) - p0.x;
    const double dy = double(p1.y) - p0.y;
    const double len = std::hypot(dx, dy);
    if (len == 0)
        return _PointF();
    return _PointF(float(-dy / len), float(dx / len));
}

struct Box
{
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = -FLT_MAX;
    float maxY = -FLT_MAX;

    void Add(const _PointF& p)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    bool Empty() const { return minX > maxX; }
    bool Meets(const Box& o) const
    {
        return maxX >= o.minX && minX <= o.maxX && o.minY <= maxY && o.maxY >= minY;
    }
};

// An edge of a contour, by the indices of its two vertices, and its box.
struct EdgeBox
{
    unsigned int start;
    unsigned int end;
    float minX;
    float minY;
    float maxX;
    float maxY;

    bool Meets(const Box& o) const
    {
        return maxX >= o.minX && minX <= o.maxX && o.minY <= maxY && o.maxY >= minY;
    }
};

Box BoxOf(const std::vector<_PointF>& points)
{
    Box box;
    for (const _PointF& p : points)
        box.Add(p);
    return box;
}

// The circumcircle of the box with extra added to its radius. The radius is
// measured from the centre as rounded to float and rounded up itself, so the
// circle encloses the box whatever the size of the coordinates.
CCollision::CCircleF DiscOfBox(Box box, double extra)
{
    if (box.Empty())
    {
        box = Box();
        box.Add(_PointF(0, 0));
    }
    CCollision::CCircleF disc;
    disc.center = _PointF(float((double(box.minX) + box.maxX) / 2), float((double(box.minY) + box.maxY) / 2));
    const double cx = disc.center.x;
    const double cy = disc.center.y;
    const double rx = std::max(cx - box.minX, box.maxX - cx);
    const double ry = std::max(cy - box.minY, box.maxY - cy);
    const double r = std::hypot(rx, ry) + extra;
    disc.radius = float(r);
    if (double(disc.radius) < r)
        disc.radius = std::nextafter(disc.radius, FLT_MAX);
    return disc;
}

// Twice the signed area, positive counter-clockwise (y up). Measured from the
// first vertex, so that far-off coordinates do not swamp small pieces.
double SignedArea(const std::vector<_PointF>& v)
{
    if (v.size() < 3)
        return 0;
    const double ox = v[0].x;
    const double oy = v[0].y;
    double sum = 0;
    for (size_t i = 1; i + 1 < v.size(); ++i)
        sum += (v[i].x - ox) * (v[i + 1].y - oy) - (v[i + 1].x - ox) * (v[i].y - oy);
    return sum;
}

// The depth calculation walks from one crossing to the next along both
// contours and takes the stretches that lie inside the other contour; that
// holds only when both run clockwise. A contour given the other way round is
// turned, keeping its first vertex first (the inside test starts there).
void TurnClockwise(CContour& contour)
{
    if (SignedArea(contour.vertices) > 0)
        std::reverse(contour.vertices.begin() + 1, contour.vertices.end());
}

// One outline circle around all edges: the bounding disc of the vertices
// widened once more, so that it reaches half the box diagonal plus 0.02.
void GiveCircle(CContour& contour, const Box& box)
{
    const CCollision::CCircleF disc = DiscOfBox(box, 2 * DiscMargin);
    COutlineCircle circle;
    circle.center = disc.center;
    circle.radius = disc.radius;
    circle.begin = 0;
    circle.end = unsigned(contour.vertices.size());
    contour.circles.assign(1, circle);
}

void GiveCircle(CContour& contour)
{
    GiveCircle(contour, BoxOf(contour.vertices));
}

// Clockwise, with its outline circle.
void PrepareContour(CContour& contour)
{
    TurnClockwise(contour);
    GiveCircle(contour);
}

double Dist(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

// CMathOp::PtToSegment from many points to one chord: what depends on the
// chord alone is worked out once, the rest with the same operations in the
// same order, so every distance is the same float.
class ChordDistance
{
public:
    ChordDistance(const _PointF& c1, const _PointF& c2)
        : m_x1(c1.x), m_y1(c1.y), m_dx(double(c2.x) - c1.x), m_dy(double(c2.y) - c1.y)
    {
        const double len = Dist(m_x1, m_y1, c2.x, c2.y);
        m_point = len < CMathOp::Tolerance;
        m_len2 = len * len;
        m_len = std::sqrt(m_len2);
        m_nx = -m_dy / m_len;
        m_ny = m_dx / m_len;
        m_base = std::max(std::fabs(m_x1), std::fabs(m_y1)) + std::fabs(m_dx) + std::fabs(m_dy);
    }

    // The squared distance in double; the distance is the float of its
    // square root, which never shrinks as the square grows.
    double Squared(const _PointF& p) const
    {
        const double x = p.x;
        const double y = p.y;
        double dx, dy;
        if (m_point)
        {
            dx = m_x1 - x;
            dy = m_y1 - y;
        }
        else
        {
            const double t = ((x - m_x1) * m_dx + (y - m_y1) * m_dy) / m_len2;
            dx = m_x1 + t * m_dx - x;
            dy = m_y1 + t * m_dy - y;
        }
        return dx * dx + dy * dy;
    }

    // More than the distance Squared gives any point of the box, rounding
    // included: a distance to a line or a point is greatest at a corner of
    // a box, here bounded from the box's middle and half sides.
    double Above(const Box& box) const
    {
        const double cx = (double(box.minX) + box.maxX) / 2;
        const double cy = (double(box.minY) + box.maxY) / 2;
        const double hw = (double(box.maxX) - box.minX) / 2;
        const double hh = (double(box.maxY) - box.minY) / 2;
        double far;
        if (m_point)
            far = std::hypot(std::fabs(cx - m_x1) + hw, std::fabs(cy - m_y1) + hh);
        else
            far = std::fabs(m_nx * (cx - m_x1) + m_ny * (cy - m_y1)) + std::fabs(m_nx) * hw + std::fabs(m_ny) * hh;
        const double size = m_base + std::max(std::fabs(cx), std::fabs(cy)) + hw + hh;
        return far * (1 + 1e-9) + 1e-12 * (1 + size);
    }

    // Whether the distance Squared gives p is less than limit for sure, as
    // Above of the box that is the point p would tell, without a division:
    // the distance to the chord's line is |cross| / len, kept with margins
    // that hold the rounding of this product and of Squared alike.
    bool Nearer(const _PointF& p, double limit) const
    {
        if (m_point)
            return false;
        const double x = p.x;
        const double y = p.y;
        const double cross = std::fabs((x - m_x1) * m_dy - (y - m_y1) * m_dx);
        const double size = m_base + std::max(std::fabs(x), std::fabs(y));
        return cross * (1 + 2e-9) < (limit - 1e-12 * (1 + size)) * m_len;
    }

private:
    double m_x1;
    double m_y1;
    double m_dx;
    double m_dy;
    double m_len2 = 0;
    double m_len = 0;
    // The unit normal of the chord, and the part of the size of any
    // reckoning with it that comes from the chord.
    double m_nx = 0;
    double m_ny = 0;
    double m_base = 0;
    bool m_point = false;
};

// The point farthest from a chord; of equally far points the first.
struct Farthest
{
    float distance = -FLT_MAX;
    // The square behind distance: a point whose square is no greater is no
    // farther, and its root need not be taken.
    double squared = -1;
    _PointF at;

    void Offer(const _PointF& p, const ChordDistance& chord)
    {
        const double d2 = chord.Squared(p);
        if (d2 <= squared)
            return;
        const float d = float(std::sqrt(d2));
        if (d > distance)
        {
            distance = d;
            squared = d2;
            at = p;
        }
    }
};

// What a crossing record is to hold, from the engine's options.
struct CrossingOptions
{
    bool fast;
    bool cross;
    bool crossNormal;
    bool meta;
};

// The crossing of edge (a0, a1), vertices ia0 and ia1 of A, with edge e of
// B, holding what the options ask for.
CCollisionPoint Crossing(const _PointF& a0, const _PointF& a1, const _PointF& b0, const _PointF& b1,
                         unsigned int ia0, unsigned int ia1, const EdgeBox& e, const CrossingOptions& options)
{
    CCollisionPoint crossing;
    if (options.cross)
        crossing.point = CrossingPoint(a0, a1, b0, b1, true);
    if (options.crossNormal)
        crossing.normal = UnitNormal(b0, b1);
    if (options.meta)
    {
        crossing.aStart = ia0;
        crossing.aEnd = ia1;
        crossing.bStart = e.start;
        crossing.bEnd = e.end;
        crossing.orientation = CrossSign(a0, a1, b0, b1) > 0;
    }
    return crossing;
}

bool CirclesMeet(const CContour& a, const CContour& b)
{
    for (const COutlineCircle& p : a.circles)
    {
        for (const COutlineCircle& q : b.circles)
        {
            if (p.Collide(q))
                return true;
        }
    }
    return false;
}

// Edge crossings of two contours, with useCircles only where their outline
// circles meet. In fast mode the first crossing ends the test; otherwise a
// contour pair with crossings is appended to out.
bool EdgesCross(const CContour& a, const CContour& b, bool useCircles, const CrossingOptions& options,
                std::vector<CCollidingContours>& out)
{
    const std::vector<_PointF>& va = a.vertices;
    const std::vector<_PointF>& vb = b.vertices;
    const unsigned int nA = unsigned(va.size());
    const unsigned int nB = unsigned(vb.size());
    if (nA == 0 || nB == 0)
        return false;

    CCollidingContours record(&a, &b, false);
    bool boxKnown = false;
    // Where the boxes of the two contours overlap: every crossing lies
    // there, so only edges that reach into it are compared.
    Box common;
    // The edges of B's run that reach into it, with their boxes, in B's
    // order. Kept from call to call, so that only a run longer than any
    // before costs an allocation.
    static thread_local std::vector<EdgeBox> nearby;
    for (const COutlineCircle& p : a.circles)
    {
        for (const COutlineCircle& q : b.circles)
        {
            if (useCircles && !p.Collide(q))
                continue;
            if (!boxKnown)
            {
                const Box boxA = BoxOf(va);
                const Box boxB = BoxOf(vb);
                if (!boxA.Meets(boxB))
                    return false;
                common.minX = std::max(boxA.minX, boxB.minX);
                common.minY = std::max(boxA.minY, boxB.minY);
                common.maxX = std::min(boxA.maxX, boxB.maxX);
                common.maxY = std::min(boxA.maxY, boxB.maxY);
                boxKnown = true;
            }
            if (q.end > q.begin && q.end - q.begin > nearby.size())
                nearby.resize(q.end - q.begin);
            EdgeBox* candidates = nearby.data();
            size_t count = 0;
            for (unsigned int j = q.begin; j < q.end; ++j)
            {
                EdgeBox& e = candidates[count];
                e.start = j % nB;
                e.end = (j + 1) % nB;
                const _PointF& b0 = vb[e.start];
                const _PointF& b1 = vb[e.end];
                e.minX = std::min(b0.x, b1.x);
                e.minY = std::min(b0.y, b1.y);
                e.maxX = std::max(b0.x, b1.x);
                e.maxY = std::max(b0.y, b1.y);
                if (e.Meets(common))
                    ++count;
            }
            if (count == 0)
                continue;

            for (unsigned int i = p.begin; i < p.end; ++i)
            {
                const unsigned int ia0 = i % nA;
                const unsigned int ia1 = (i + 1) % nA;
                const _PointF& a0 = va[ia0];
                const _PointF& a1 = va[ia1];
                Box edgeA;
                edgeA.Add(a0);
                edgeA.Add(a1);
                if (!edgeA.Meets(common))
                    continue;
                for (size_t k = 0; k < count; ++k)
                {
                    const EdgeBox& e = candidates[k];
                    if (!e.Meets(edgeA))
                        continue;
                    const _PointF& b0 = vb[e.start];
                    const _PointF& b1 = vb[e.end];
                    if (!SegmentsMeet(a0, a1, b0, b1, false))
                        continue;
                    if (options.fast)
                        return true;
                    record.points.push_back(Crossing(a0, a1, b0, b1, ia0, ia1, e, options));
                }
            }
        }
    }
    if (record.points.empty())
        return false;
    out.push_back(std::move(record));
    return true;
}

// Even-odd rule; never inside a noInside contour.
bool InsideContour(const _PointF& p, const CContour& contour)
{
    if (contour.noInside)
        return false;
    // The engine's one circle covers every edge: a point outside it is
    // outside the contour.
    bool near = false;
    for (const COutlineCircle& c : contour.circles)
    {
        if (COutlineCircle::WithinReach(p, c.center, c.radius))
        {
            near = true;
            break;
        }
    }
    if (!near)
        return false;

    // Even-odd count along the ray to the right of p. An edge counts when
    // one end lies above p and the other at or below it, so a ray through a
    // vertex counts the two edges there once when the outline passes through
    // and not at all when it turns back, and an edge along the ray never
    // counts.
    const std::vector<_PointF>& v = contour.vertices;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
    {
        const _PointF& u = v[j];
        const _PointF& w = v[i];
        if ((u.y > p.y) == (w.y > p.y))
            continue;
        // The crossing lies right of p when p is left of an upward edge or
        // right of a downward one.
        const int side = Orient(u, w, p);
        if (w.y > u.y ? side > 0 : side < 0)
            inside = !inside;
    }
    return inside;
}

// ---------------------------------------------------------------- extents

// Edges per run: few enough that a run's box hugs its stretch of outline,
// enough that a long outline is stood for by few boxes.
constexpr unsigned int RunLength = 8;

// A run of consecutive edges [begin, end) of one contour and the box of
// their end points.
struct EdgeRun
{
    Box box;
    unsigned int begin;
    unsigned int end;
};

// What the index knows of one contour, and what it was measured from.
struct ContourExtent
{
    const CContour* contour = nullptr;
    Box box;
    // Every vertex a finite number and the engine's one outline circle
    // around all edges. Only then do the boxes decide exactly what the full
    // walk over the edges would; any other contour takes the full walk.
    bool regular = false;
    size_t firstRun = 0;
    size_t runCount = 0;
};

void Measure(const CContour& c, ContourExtent& e, std::vector<EdgeRun>& runs)
{
    const std::vector<_PointF>& v = c.vertices;
    const unsigned int n = unsigned(v.size());
    e.contour = &c;
    e.box = BoxOf(v);
    e.regular = c.circles.size() == 1 && c.circles[0].begin == 0 && c.circles[0].end == n;
    for (const _PointF& p : v)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
        {
            e.regular = false;
            break;
        }
    }
    e.firstRun = runs.size();
    e.runCount = 0;
    if (!e.regular)
        return;
    for (unsigned int begin = 0; begin < n; begin += RunLength)
    {
        EdgeRun run;
        run.begin = begin;
        run.end = std::min(n, begin + RunLength);
        for (unsigned int k = run.begin; k < run.end; ++k)
            run.box.Add(v[k]);
        run.box.Add(v[run.end % n]);
        runs.push_back(run);
        ++e.runCount;
    }
}

// Whether the two extents stand for contours that cannot meet: two regular
// contours whose boxes are apart have no crossing, and neither has a
// vertex inside the other.
bool Apart(const ContourExtent& a, const ContourExtent& b)
{
    return a.regular && b.regular && !a.box.Meets(b.box);
}

// What the index knows of a record's two contours, and where their runs
// start.
struct RecordRuns
{
    const ContourExtent* a;
    const EdgeRun* runsA;
    const ContourExtent* b;
    const EdgeRun* runsB;
};

// The boxes of the candidate edges of a run four to a block, so that the
// box of an edge is tested against four of them at once; the last block is
// filled up with boxes that meet nothing.
class BoxLanes
{
public:
    void Fill(const std::vector<EdgeBox>& edges)
    {
        const size_t n = edges.size();
        m_count = (n + 3) / 4 * 4;
        for (std::vector<float>* lane : {&m_minX, &m_minY, &m_maxX, &m_maxY})
            if (lane->size() < m_count)
                lane->resize(m_count);
        for (size_t k = 0; k < m_count; ++k)
        {
            const bool real = k < n;
            m_minX[k] = real ? edges[k].minX : FLT_MAX;
            m_minY[k] = real ? edges[k].minY : FLT_MAX;
            m_maxX[k] = real ? edges[k].maxX : -FLT_MAX;
            m_maxY[k] = real ? edges[k].maxY : -FLT_MAX;
        }
    }

    // f (k) for every box k that meets box (EdgeBox::Meets), in order,
    // while f returns true.
    template <typename F> void ForEachMeeting(const Box& box, F&& f) const
    {
#if defined(__SSE2__)
        const __m128 minX = _mm_set1_ps(box.minX);
        const __m128 minY = _mm_set1_ps(box.minY);
        const __m128 maxX = _mm_set1_ps(box.maxX);
        const __m128 maxY = _mm_set1_ps(box.maxY);
        for (size_t k = 0; k < m_count; k += 4)
        {
            __m128 meets = _mm_and_ps(_mm_cmple_ps(minX, _mm_loadu_ps(&m_maxX[k])),
                                      _mm_cmple_ps(_mm_loadu_ps(&m_minX[k]), maxX));
            meets = _mm_and_ps(meets, _mm_cmple_ps(minY, _mm_loadu_ps(&m_maxY[k])));
            meets = _mm_and_ps(meets, _mm_cmple_ps(_mm_loadu_ps(&m_minY[k]), maxY));
            for (int bits = _mm_movemask_ps(meets); bits != 0; bits &= bits - 1)
                if (!f(k + size_t(__builtin_ctz(unsigned(bits)))))
                    return;
        }
#else
        for (size_t k = 0; k < m_count; ++k)
            if (m_maxX[k] >= box.minX && m_minX[k] <= box.maxX && box.minY <= m_maxY[k] && box.maxY >= m_minY[k] &&
                !f(k))
                return;
#endif
    }

private:
    std::vector<float> m_minX, m_minY, m_maxX, m_maxY;
    size_t m_count = 0;
};

// The runs that lie wholly in a stretch of outline, in the order of the
// walk, four to a group; the bound of each group and, once worked out, of
// each run (negative before).
struct StretchRuns
{
    std::vector<const EdgeRun*> runs;
    std::vector<double> bounds;
    std::vector<double> groupBounds;
};

// Working lists of one test, kept from call to call so that a test
// allocates nothing once it has seen its longest contour.
struct Scratch
{
    std::vector<const EdgeRun*> runs;
    std::vector<EdgeBox> edges;
    BoxLanes lanes;
    std::vector<unsigned int> near;
    // The contours of each record of a test that began empty.
    std::vector<RecordRuns> records;
    // The whole runs of a stretch in the depth search and their bounds.
    StretchRuns stretch;
    // Crossing lists of records a reset dropped, kept for the records to
    // come, so that a record takes no allocation once tests have run.
    std::vector<std::vector<CCollisionPoint>> spare;
};

// The cell of a grid of count cells that an offset from the grid's start
// falls in, scale cells a unit; never decreasing as the offset grows, and
// the first or last cell for offsets before or beyond the grid.
int CellOf(double offset, double scale, int count)
{
    const double v = offset * scale;
    if (!(v > 0))
        return 0;
    return v >= count ? count - 1 : int(v);
}

// The runs of B that reach into the common box of two contours, by the
// cells of an 8 x 8 grid over that box that their boxes touch: each cell a
// bit for every run. A box that meets a run's box shares a cell with it,
// since the cell of a coordinate never decreases as the coordinate grows.
// Few runs are cheaper to look at one by one, and more than 64 do not fit:
// then there is no grid, and every run is looked at.
class RunCells
{
public:
    RunCells(const Box& common, const std::vector<const EdgeRun*>& runs) : m_runs(runs.data())
    {
        m_count = runs.size();
        m_all = m_count < 8 || m_count > 64;
        if (m_all)
            return;
        const double w = double(common.maxX) - common.minX;
        const double h = double(common.maxY) - common.minY;
        m_minX = common.minX;
        m_minY = common.minY;
        m_scaleX = w > 0 ? Side / w : 0;
        m_scaleY = h > 0 ? Side / h : 0;
        for (uint64_t& c : m_cells)
            c = 0;
        for (size_t k = 0; k < runs.size(); ++k)
        {
            const uint64_t bit = uint64_t(1) << k;
            Visit(runs[k]->box, [&](int cell) { m_cells[cell] |= bit; });
        }
    }

    // The runs that share a cell with the box, one bit each in B's order;
    // Run gives the run of the lowest bit.
    uint64_t Near(const Box& box) const
    {
        if (m_all)
            return 0;
        uint64_t near = 0;
        Visit(box, [&](int cell) { near |= m_cells[cell]; });
        return near;
    }
    const EdgeRun* Run(uint64_t near) const { return m_runs[__builtin_ctzll(near)]; }

    // Without a grid: every run, in order.
    bool All() const { return m_all; }
    size_t Count() const { return m_count; }
    const EdgeRun* At(size_t k) const { return m_runs[k]; }

private:
    static constexpr int Side = 8;

    template <typename F> void Visit(const Box& box, F&& f) const
    {
        const int c0 = CellOf(double(box.minX) - m_minX, m_scaleX, Side);
        const int c1 = CellOf(double(box.maxX) - m_minX, m_scaleX, Side);
        const int r0 = CellOf(double(box.minY) - m_minY, m_scaleY, Side);
        const int r1 = CellOf(double(box.maxY) - m_minY, m_scaleY, Side);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                f(r * Side + c);
    }

    const EdgeRun* const* m_runs;
    uint64_t m_cells[Side * Side];
    double m_minX = 0;
    double m_minY = 0;
    double m_scaleX = 0;
    double m_scaleY = 0;
    bool m_all = false;
    size_t m_count = 0;
};

// EdgesCross for two regular contours whose circles meet: the same
// crossings in the same order (along A, and for each edge of A along B).
// Two edges that meet share a point, which lies in the box common to both
// contours and in the boxes of both edges' runs; so each run of A that
// reaches into the common box is compared only with the edges of B's runs
// that reach into the same part of it.
bool EdgesCrossByRuns(const ContourExtent& ea, const ContourExtent& eb, const EdgeRun* runsA, const EdgeRun* runsB,
                      const CrossingOptions& options, Scratch& scratch, std::vector<CCollidingContours>& out)
{
    const std::vector<_PointF>& va = ea.contour->vertices;
    const std::vector<_PointF>& vb = eb.contour->vertices;
    const unsigned int nA = unsigned(va.size());
    const unsigned int nB = unsigned(vb.size());
    if (nA == 0 || nB == 0 || !ea.box.Meets(eb.box))
        return false;
    Box common;
    common.minX = std::max(ea.box.minX, eb.box.minX);
    common.minY = std::max(ea.box.minY, eb.box.minY);
    common.maxX = std::min(ea.box.maxX, eb.box.maxX);
    common.maxY = std::min(ea.box.maxY, eb.box.maxY);

    scratch.runs.clear();
    for (size_t r = 0; r < eb.runCount; ++r)
    {
        if (runsB[r].box.Meets(common))
            scratch.runs.push_back(&runsB[r]);
    }
    if (scratch.runs.empty())
        return false;
    // Up to 64 of them are sorted into the cells of a grid over the common
    // box, so that a run of A looks only at those that share a cell with
    // it, still in B's order.
    const RunCells cells(common, scratch.runs);

    CCollidingContours record(ea.contour, eb.contour, false);
    if (!options.fast && !scratch.spare.empty())
    {
        record.points.swap(scratch.spare.back());
        scratch.spare.pop_back();
    }
    // The list goes back to the spare ones when no crossing is found.
    auto giveBack = [&] {
        if (record.points.capacity() > 0)
            scratch.spare.push_back(std::move(record.points));
    };
    for (size_t r = 0; r < ea.runCount; ++r)
    {
        const EdgeRun& runA = runsA[r];
        if (!runA.box.Meets(common))
            continue;
        Box reach;
        reach.minX = std::max(runA.box.minX, common.minX);
        reach.minY = std::max(runA.box.minY, common.minY);
        reach.maxX = std::min(runA.box.maxX, common.maxX);
        reach.maxY = std::min(runA.box.maxY, common.maxY);
        scratch.edges.clear();
        auto gather = [&](const EdgeRun* runB) {
            if (!runB->box.Meets(reach))
                return;
            for (unsigned int j = runB->begin; j < runB->end; ++j)
            {
                EdgeBox e;
                e.start = j;
                e.end = j + 1 == nB ? 0 : j + 1;
                const _PointF& b0 = vb[e.start];
                const _PointF& b1 = vb[e.end];
                e.minX = std::min(b0.x, b1.x);
                e.minY = std::min(b0.y, b1.y);
                e.maxX = std::max(b0.x, b1.x);
                e.maxY = std::max(b0.y, b1.y);
                if (e.Meets(reach))
                    scratch.edges.push_back(e);
            }
        };
        if (cells.All())
            for (size_t k = 0; k < cells.Count(); ++k)
                gather(cells.At(k));
        else
            for (uint64_t near = cells.Near(reach); near != 0; near &= near - 1)
                gather(cells.Run(near));
        if (scratch.edges.empty())
            continue;
        const EdgeBox* candidates = scratch.edges.data();
        scratch.lanes.Fill(scratch.edges);
        for (unsigned int i = runA.begin; i < runA.end; ++i)
        {
            const unsigned int ia0 = i;
            const unsigned int ia1 = i + 1 == nA ? 0 : i + 1;
            const _PointF& a0 = va[ia0];
            const _PointF& a1 = va[ia1];
            Box edgeA;
            edgeA.Add(a0);
            edgeA.Add(a1);
            if (!edgeA.Meets(reach))
                continue;
            bool stop = false;
            scratch.lanes.ForEachMeeting(edgeA, [&](size_t k) {
                const EdgeBox& e = candidates[k];
                const _PointF& b0 = vb[e.start];
                const _PointF& b1 = vb[e.end];
                if (!SegmentsMeet(a0, a1, b0, b1, false))
                    return true;
                if (options.fast)
                    return !(stop = true);
                record.points.push_back(Crossing(a0, a1, b0, b1, ia0, ia1, e, options));
                return true;
            });
            if (stop)
                return true;
        }
    }
    if (record.points.empty())
    {
        giveBack();
        return false;
    }
    out.push_back(std::move(record));
    return true;
}

// InsideContour for a regular contour: the runs that lie wholly above or
// below the ray, or wholly left of p, hold no edge that counts.
bool InsideByRuns(const _PointF& p, const ContourExtent& e, const EdgeRun* runs)
{
    const CContour& contour = *e.contour;
    if (contour.noInside)
        return false;
    if (!COutlineCircle::WithinReach(p, contour.circles[0].center, contour.circles[0].radius))
        return false;
    const std::vector<_PointF>& v = contour.vertices;
    const unsigned int n = unsigned(v.size());
    bool inside = false;
    for (size_t r = 0; r < e.runCount; ++r)
    {
        const EdgeRun& run = runs[r];
        if (run.box.maxY <= p.y || run.box.minY > p.y || run.box.maxX < p.x)
            continue;
        for (unsigned int k = run.begin; k < run.end; ++k)
        {
            const _PointF& u = v[k];
            const _PointF& w = v[k + 1 == n ? 0 : k + 1];
            if ((u.y > p.y) == (w.y > p.y))
                continue;
            const int side = Orient(u, w, p);
            if (w.y > u.y ? side > 0 : side < 0)
                inside = !inside;
        }
    }
    return inside;
}
// Offers the vertices from..to (not to itself, going round) of a contour.
// The farthest point is the first of those whose distance, as a float, is
// the greatest; so with the contour's runs, a run that lies wholly in the
// stretch and holds no point as far as the farthest point of the most
// promising run is passed over: none of its vertices could be that point.
// Runs are bounded four at a time first, by the box around them, so that
// a long stretch is passed over a group at a time.
void OfferStretch(Farthest& far, const std::vector<_PointF>& v, unsigned int from, unsigned int to,
                  const ChordDistance& chord, const ContourExtent* extent, const EdgeRun* runs, StretchRuns& work)
{
    constexpr size_t Group = 4;
    const unsigned int n = unsigned(v.size());
    if (!extent || !extent->regular || extent->runCount == 0 || !extent->contour ||
        &extent->contour->vertices != &v)
        runs = nullptr;
    auto remaining = [&](unsigned int i) { return to >= i ? to - i : to + n - i; };
    auto whole = [&](unsigned int i) -> const EdgeRun* {
        if (!runs || i % RunLength != 0)
            return nullptr;
        const EdgeRun& run = runs[i / RunLength];
        return run.end - run.begin <= remaining(i) ? &run : nullptr;
    };
    auto next = [&](unsigned int i) { return i + 1 == n ? 0u : i + 1; };
    auto after = [&](const EdgeRun* run) { return run->end == n ? 0u : run->end; };
    // Below the float distance of the farthest point of the run with the
    // greatest bound (in the group with the greatest bound), no vertex
    // comes out as far as that point. The stretch is a head of single
    // vertices up to the first whole run, the whole runs, and a tail.
    work.runs.clear();
    work.groupBounds.clear();
    double below = -1;
    unsigned int headEnd = to;
    unsigned int tailStart = to;
    if (runs)
    {
        unsigned int i = from;
        while (i != to && !whole(i))
            i = next(i);
        headEnd = i;
        while (const EdgeRun* run = i != to ? whole(i) : nullptr)
        {
            work.runs.push_back(run);
            i = after(run);
        }
        tailStart = i;
        const size_t count = work.runs.size();
        work.bounds.assign(count, -1);
        size_t bestGroup = count;
        double most = -1;
        for (size_t g = 0; g * Group < count; ++g)
        {
            Box box;
            for (size_t k = g * Group; k < std::min(count, (g + 1) * Group); ++k)
            {
                box.Add(_PointF(work.runs[k]->box.minX, work.runs[k]->box.minY));
                box.Add(_PointF(work.runs[k]->box.maxX, work.runs[k]->box.maxY));
            }
            work.groupBounds.push_back(chord.Above(box));
            if (work.groupBounds.back() > most)
            {
                most = work.groupBounds.back();
                bestGroup = g;
            }
        }
        if (bestGroup < count)
        {
            const EdgeRun* best = nullptr;
            double top = -1;
            for (size_t k = bestGroup * Group; k < std::min(count, (bestGroup + 1) * Group); ++k)
            {
                work.bounds[k] = chord.Above(work.runs[k]->box);
                if (work.bounds[k] > top)
                {
                    top = work.bounds[k];
                    best = work.runs[k];
                }
            }
            double seed = -1;
            for (unsigned int k = best->begin; k < best->end; ++k)
                seed = std::max(seed, chord.Squared(v[k]));
            below = double(std::nextafter(float(std::sqrt(seed)), 0.0f));
        }
    }
    // A single point that lies nearer than the farthest so far is passed
    // over without working out its distance.
    auto offer = [&](unsigned int k) {
        if (!chord.Nearer(v[k], std::max(below, double(far.distance))))
            far.Offer(v[k], chord);
    };
    for (unsigned int i = from; i != headEnd; i = next(i))
        offer(i);
    // A run (or a group of them) whose points all lie nearer than the
    // farthest point so far is passed over too: a point as far as that one,
    // coming after it, would not be taken.
    const size_t count = work.runs.size();
    for (size_t r = 0; r < count;)
    {
        const double limit = std::max(below, double(far.distance));
        if (r % Group == 0 && work.groupBounds[r / Group] < limit)
        {
            r = std::min(count, r + Group);
            continue;
        }
        const EdgeRun* run = work.runs[r];
        if (work.bounds[r] < 0)
            work.bounds[r] = chord.Above(run->box);
        if (work.bounds[r++] < limit)
            continue;
        for (unsigned int k = run->begin; k < run->end; ++k)
            offer(k);
    }
    for (unsigned int i = tailStart; i != to; i = next(i))
        offer(i);
}

// ---- depth where edges of the two contours lie along one line
//
// Edges that overlap along a line do not cross, and the touches at the ends
// of the shared stretch pair up across it, so the crossings say nothing of
// how deep the contours run into each other there. The depth is then taken
// as for B grown and for B shrunk by a hair, where every meeting is a true
// crossing again, and the smaller of the two is the answer: the thickness
// of the overlap a user measures.

struct Point2
{
    double x = 0, y = 0;
};

// The nearest edge from edge i, stepping by step (+1 or -1), that has a
// length; i itself when it has one. n when there is none.
unsigned int EdgeWithLength(const std::vector<_PointF>& v, unsigned int i, int step)
{
    const unsigned int n = unsigned(v.size());
    for (unsigned int k = 0; k < n; ++k)
    {
        const unsigned int e = (i + n + unsigned(step) * k) % n;
        if (!(v[e] == v[(e + 1) % n]))
            return e;
    }
    return n;
}

// Whether edge i of a and edge j of b lie on one line and share a stretch
// of some length.
bool OverlapAlongALine(const std::vector<_PointF>& a, unsigned int i, const std::vector<_PointF>& b, unsigned int j)
{
    const _PointF& a0 = a[i];
    const _PointF& a1 = a[(i + 1) % a.size()];
    const _PointF& b0 = b[j];
    const _PointF& b1 = b[(j + 1) % b.size()];
    if (a0 == a1 || b0 == b1 || Orient(a0, a1, b0) != 0 || Orient(a0, a1, b1) != 0)
        return false;
    const double dx = double(a1.x) - a0.x, dy = double(a1.y) - a0.y;
    const auto along = [&](const _PointF& p) { return (double(p.x) - a0.x) * dx + (double(p.y) - a0.y) * dy; };
    const double lo = std::max(0.0, std::min(along(b0), along(b1)));
    const double hi = std::min(dx * dx + dy * dy, std::max(along(b0), along(b1)));
    return hi > lo;
}

// Whether any crossing of the record lies where the contours share a
// stretch of a line: the shared edges are those of the crossing or their
// neighbours.
bool SharesALine(const CCollidingContours& record)
{
    const std::vector<_PointF>& va = record.contourA->vertices;
    const std::vector<_PointF>& vb = record.contourB->vertices;
    const unsigned int nA = unsigned(va.size()), nB = unsigned(vb.size());
    if (nA < 2 || nB < 2)
        return false;
    for (const CCollisionPoint& c : record.points)
    {
        unsigned int edgesA[3] = {EdgeWithLength(va, c.aStart % nA, 1), EdgeWithLength(va, (c.aStart + nA - 1) % nA, -1),
                                  EdgeWithLength(va, (c.aStart + 1) % nA, 1)};
        unsigned int edgesB[3] = {EdgeWithLength(vb, c.bStart % nB, 1), EdgeWithLength(vb, (c.bStart + nB - 1) % nB, -1),
                                  EdgeWithLength(vb, (c.bStart + 1) % nB, 1)};
        for (unsigned int i : edgesA)
            for (unsigned int j : edgesB)
                if (i < nA && j < nB && OverlapAlongALine(va, i, vb, j))
                    return true;
    }
    return false;
}

// The vertices of a contour with every edge moved outward by d (inward when
// negative), each vertex to where the lines of its two edges now meet.
// Coinciding vertices move together; where the two edges run (almost)
// straight on or back, the vertex moves along the first edge's normal.
std::vector<Point2> Grown(const std::vector<_PointF>& v, double d)
{
    const size_t n = v.size();
    double area = 0;
    for (size_t k = 0; k < n; ++k)
        area += double(v[k].x) * v[(k + 1) % n].y - double(v[(k + 1) % n].x) * v[k].y;
    // Outward is left of the edges of a clockwise contour.
    const double side = area < 0 ? 1 : -1;
    std::vector<Point2> out(n);
    for (size_t k = 0; k < n; ++k)
    {
        size_t p = (k + n - 1) % n;
        while (p != k && v[p] == v[k])
            p = (p + n - 1) % n;
        size_t q = (k + 1) % n;
        while (q != k && v[q] == v[k])
            q = (q + 1) % n;
        out[k] = {v[k].x, v[k].y};
        if (p == k || q == k)
            continue;
        double ux = double(v[k].x) - v[p].x, uy = double(v[k].y) - v[p].y;
        double wx = double(v[q].x) - v[k].x, wy = double(v[q].y) - v[k].y;
        const double lu = std::hypot(ux, uy), lw = std::hypot(wx, wy);
        // Normals of the edge into the vertex and of the edge out of it.
        const double n1x = -side * uy / lu, n1y = side * ux / lu;
        const double n2x = -side * wy / lw, n2y = side * wx / lw;
        const double cosine = n1x * n2x + n1y * n2y;
        if (cosine > -0.9)
        {
            out[k].x += d * (n1x + n2x) / (1 + cosine);
            out[k].y += d * (n1y + n2y) / (1 + cosine);
        }
        else
        {
            out[k].x += d * n1x;
            out[k].y += d * n1y;
        }
    }
    return out;
}

struct Crossing2
{
    Point2 point;
    bool orientation = false;
    unsigned int aEnd = 0, bEnd = 0;
};

// Distance of p from the line through c1 and c2 (from c1 when they meet).
double FromLine(const Point2& p, const Point2& c1, const Point2& c2)
{
    const double dx = c2.x - c1.x, dy = c2.y - c1.y;
    const double len = std::hypot(dx, dy);
    if (len == 0)
        return std::hypot(p.x - c1.x, p.y - c1.y);
    return std::fabs((p.x - c1.x) * dy - (p.y - c1.y) * dx) / len;
}

struct DepthOf
{
    bool crossed = false;
    double depth = 0;
    Point2 start, end, normal;
};

// The depth rule over A and the moved B: crossings along A in A's order,
// paired and measured as for any record.
DepthOf DepthAgainst(const std::vector<_PointF>& va, const std::vector<Point2>& vb)
{
    const unsigned int nA = unsigned(va.size()), nB = unsigned(vb.size());
    std::vector<Crossing2> pts;
    for (unsigned int i = 0; i < nA; ++i)
    {
        const Point2 a0{va[i].x, va[i].y}, a1{va[(i + 1) % nA].x, va[(i + 1) % nA].y};
        const double dax = a1.x - a0.x, day = a1.y - a0.y;
        if (dax == 0 && day == 0)
            continue;
        for (unsigned int j = 0; j < nB; ++j)
        {
            const Point2& b0 = vb[j];
            const Point2& b1 = vb[(j + 1) % nB];
            const double dbx = b1.x - b0.x, dby = b1.y - b0.y;
            if (std::max(a0.x, a1.x) < std::min(b0.x, b1.x) || std::min(a0.x, a1.x) > std::max(b0.x, b1.x) ||
                std::max(a0.y, a1.y) < std::min(b0.y, b1.y) || std::min(a0.y, a1.y) > std::max(b0.y, b1.y))
                continue;
            const double den = dax * dby - day * dbx;
            if (den == 0)
                continue;
            const double ex = a0.x - b0.x, ey = a0.y - b0.y;
            const double s = (dax * ey - day * ex) / den;
            const double t = (dbx * ey - dby * ex) / den;
            if (s < 0 || s > 1 || t < 0 || t > 1)
                continue;
            Crossing2 c;
            c.point = {a0.x + t * dax, a0.y + t * day};
            c.orientation = den > 0;
            c.aEnd = (i + 1) % nA;
            c.bEnd = (j + 1) % nB;
            pts.push_back(c);
        }
    }
    DepthOf out;
    if (pts.empty())
        return out;
    out.crossed = true;
    if (pts.size() % 2 == 1)
    {
        Crossing2 twin = pts.back();
        twin.orientation = !twin.orientation;
        pts.push_back(twin);
    }
    const size_t n = pts.size();
    for (size_t k = 0; k < n; k += 2)
        if (!pts[k].orientation)
            std::swap(pts[k], pts[(k + 1) % n]);
    double sx = 0, sy = 0;
    for (size_t k = 0; k < n; k += 2)
    {
        const size_t ip = pts[k].orientation ? k : k + 1;
        const Point2& p = pts[ip].point;
        const Point2& q = pts[(ip + 1) % n].point;
        sx += p.y - q.y;
        sy += q.x - p.x;
    }
    const double len = std::hypot(sx, sy);
    if (len > 0)
        out.normal = {sx / len, sy / len};
    for (size_t k = 0; k < n; k += 2)
    {
        const Crossing2& c1 = pts[k];
        const Crossing2& c2 = pts[(k + 1) % n];
        double dA = FromLine(c1.point, c1.point, c2.point), dB = dA;
        Point2 onA = c1.point, onB = c1.point;
        for (unsigned int i = c1.aEnd % nA; i != c2.aEnd % nA; i = (i + 1) % nA)
        {
            const Point2 p{va[i].x, va[i].y};
            const double d = FromLine(p, c1.point, c2.point);
            if (d > dA)
            {
                dA = d;
                onA = p;
            }
        }
        for (unsigned int j = c2.bEnd % nB; j != c1.bEnd % nB; j = (j + 1) % nB)
        {
            const double d = FromLine(vb[j], c1.point, c2.point);
            if (d > dB)
            {
                dB = d;
                onB = vb[j];
            }
        }
        if (dA + dB > out.depth)
        {
            out.depth = dA + dB;
            out.start = onA;
            out.end = onB;
        }
    }
    return out;
}

// The depth of a record whose contours share a stretch of a line.
void DepthAlongALine(CCollidingContours& record)
{
    const std::vector<_PointF>& va = record.contourA->vertices;
    const std::vector<_PointF>& vb = record.contourB->vertices;
    double scale = 1;
    for (const std::vector<_PointF>* v : {&va, &vb})
        for (const _PointF& p : *v)
            scale = std::max(scale, std::max(std::fabs(double(p.x)), std::fabs(double(p.y))));
    // Far below a float's step at that size, far above a double's.
    const double hair = scale * 1e-9;
    const DepthOf grown = DepthAgainst(va, Grown(vb, hair));
    const DepthOf shrunk = DepthAgainst(va, Grown(vb, -hair));
    // Where one of the two leaves no crossing the contours only touched
    // there: the other answers, a hair for pieces laid edge to edge, never
    // the nought of a contour lying inside another without touching it.
    const bool takeShrunk = shrunk.crossed && (!grown.crossed || shrunk.depth <= grown.depth);
    const DepthOf& best = takeShrunk ? shrunk : grown;
    record.depth = float(best.depth);
    record.depthStart = _PointF(float(best.start.x), float(best.start.y));
    record.depthEnd = _PointF(float(best.end.x), float(best.end.y));
    if (best.normal.x != 0 || best.normal.y != 0)
        record.normal = _PointF(float(best.normal.x), float(best.normal.y));
}

// Normal, depth and depth points of every record, from its crossings. With
// the runs of the records' contours (record by record, from the same
// test) runs that cannot hold a farther point are passed over.
void Depths(std::vector<CCollidingContours>& records, const std::vector<RecordRuns>* runs, StretchRuns& work)
{
    for (size_t r = 0; r < records.size(); ++r)
    {
        CCollidingContours& record = records[r];
        const RecordRuns* known = runs && r < runs->size() ? &(*runs)[r] : nullptr;
        std::vector<CCollisionPoint>& pts = record.points;
        if (pts.empty())
            continue;
        // The crossings go in pairs, where B enters A and where it leaves;
        // a touch without its partner gets a mirrored twin.
        if (pts.size() % 2 == 1)
        {
            CCollisionPoint twin = pts.back();
            twin.orientation = !twin.orientation;
            pts.push_back(twin);
        }
        const size_t n = pts.size();
        for (size_t k = 0; k < n; k += 2)
        {
            if (!pts[k].orientation)
                std::swap(pts[k], pts[(k + 1) % n]);
        }

        double sx = 0;
        double sy = 0;
        for (size_t k = 0; k < n; k += 2)
        {
            const size_t ip = pts[k].orientation ? k : k + 1;
            const _PointF& p = pts[ip].point;
            const _PointF& q = pts[(ip + 1) % n].point;
            sx += double(p.y) - q.y;
            sy += double(q.x) - p.x;
        }
        const double len = std::hypot(sx, sy);
        // Crossings that cancel leave no direction; nothing reads it then.
        record.normal = len > 0 ? _PointF(float(sx / len), float(sy / len)) : _PointF();
        record.depth = 0;

        if (!record.contourA || !record.contourB)
            continue;
        const std::vector<_PointF>& va = record.contourA->vertices;
        const std::vector<_PointF>& vb = record.contourB->vertices;
        const unsigned int nA = unsigned(va.size());
        const unsigned int nB = unsigned(vb.size());
        if (nA == 0 || nB == 0)
            continue;
        for (size_t k = 0; k < n; k += 2)
        {
            const CCollisionPoint& c1 = pts[k];
            const CCollisionPoint& c2 = pts[(k + 1) % n];
            const ChordDistance chord(c1.point, c2.point);
            Farthest onA;
            onA.Offer(c1.point, chord);
            OfferStretch(onA, va, c1.aEnd % nA, c2.aEnd % nA, chord, known ? known->a : nullptr,
                         known ? known->runsA : nullptr, work);
            Farthest onB;
            onB.Offer(c1.point, chord);
            OfferStretch(onB, vb, c2.bEnd % nB, c1.bEnd % nB, chord, known ? known->b : nullptr,
                         known ? known->runsB : nullptr, work);
            if (onA.distance + onB.distance > record.depth)
            {
                record.depth = onA.distance + onB.distance;
                record.depthStart = onA.at;
                record.depthEnd = onB.at;
            }
        }
        if (SharesALine(record))
            DepthAlongALine(record);
    }
}
} // namespace

// The contours of an engine by the cells of a grid over their common box
// that their boxes touch, each cell's list in the engine's order. A box
// that meets a contour's box shares a cell with it, since the cell of a
// coordinate never decreases as the coordinate grows.
class ContourGrid
{
public:
    bool built = false;

    // usable stays false for too few contours or irregular ones.
    void Build(const std::vector<ContourExtent>& contours, const Box& all, bool allRegular)
    {
        built = true;
        m_usable = false;
        const size_t n = contours.size();
        if (n < MinContours || !allRegular || all.Empty())
            return;
        double sumW = 0, sumH = 0;
        for (const ContourExtent& e : contours)
        {
            if (e.box.Empty())
                continue;
            sumW += double(e.box.maxX) - e.box.minX;
            sumH += double(e.box.maxY) - e.box.minY;
        }
        m_all = all;
        const double w = double(all.maxX) - all.minX;
        const double h = double(all.maxY) - all.minY;
        // Cells about the size of a contour, at most four per contour.
        m_cols = Cells(w, sumW / double(n));
        m_rows = Cells(h, sumH / double(n));
        while (size_t(m_cols) * size_t(m_rows) > 4 * n)
        {
            m_cols = std::max(1, m_cols / 2);
            m_rows = std::max(1, m_rows / 2);
        }
        m_scaleX = w > 0 ? m_cols / w : 0;
        m_scaleY = h > 0 ? m_rows / h : 0;
        m_start.assign(size_t(m_cols) * size_t(m_rows) + 1, 0);
        for (const ContourExtent& e : contours)
            Visit(e.box, [&](size_t cell) { ++m_start[cell + 1]; });
        for (size_t c = 1; c < m_start.size(); ++c)
            m_start[c] += m_start[c - 1];
        m_items.assign(m_start.back(), 0);
        std::vector<unsigned int> fill(m_start.begin(), m_start.end() - 1);
        for (size_t k = 0; k < n; ++k)
            Visit(contours[k].box, [&](size_t cell) { m_items[fill[cell]++] = unsigned(k); });
        m_usable = true;
    }

    bool Usable() const { return m_usable; }

    // The contours whose cells the box touches, in the engine's order.
    void Near(const Box& box, std::vector<unsigned int>& out) const
    {
        out.clear();
        if (!box.Meets(m_all))
            return;
        Visit(box, [&](size_t cell) {
            out.insert(out.end(), m_items.begin() + m_start[cell], m_items.begin() + m_start[cell + 1]);
        });
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    static constexpr size_t MinContours = 16;

    static int Cells(double extent, double mean)
    {
        if (!(extent > 0) || !(mean > 0))
            return 1;
        return int(std::min(256.0, std::max(1.0, std::floor(extent / mean))));
    }

    template <typename F>
    void Visit(const Box& box, F&& f) const
    {
        if (box.Empty())
            return;
        const int c0 = CellOf(double(box.minX) - m_all.minX, m_scaleX, m_cols);
        const int c1 = CellOf(double(box.maxX) - m_all.minX, m_scaleX, m_cols);
        const int r0 = CellOf(double(box.minY) - m_all.minY, m_scaleY, m_rows);
        const int r1 = CellOf(double(box.maxY) - m_all.minY, m_scaleY, m_rows);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                f(size_t(r) * size_t(m_cols) + size_t(c));
    }

    bool m_usable = false;
    Box m_all;
    int m_cols = 1;
    int m_rows = 1;
    double m_scaleX = 0;
    double m_scaleY = 0;
    std::vector<unsigned int> m_start;
    std::vector<unsigned int> m_items;
};

struct CCollision::CWork
{
    Scratch scratch;
};

struct CCollision::CIndex
{
    std::vector<ContourExtent> contours;
    std::vector<EdgeRun> runs;
    // The working memory of the engine's own tests.
    CWork work;
    // Built on the first test that needs it; dropped by any move or change.
    ContourGrid grid;

    bool GridReady()
    {
        if (!grid.built)
            grid.Build(contours, all, allRegular);
        return grid.Usable();
    }
    // The box around all contours, and whether all of them are regular.
    Box all;
    bool allRegular = true;

    void Include(const ContourExtent& e)
    {
        allRegular = allRegular && e.regular;
        if (!e.box.Empty())
        {
            all.Add(_PointF(e.box.minX, e.box.minY));
            all.Add(_PointF(e.box.maxX, e.box.maxY));
        }
    }
    // Drops the extent of contour k, which the engine has just erased from
    // its contours; the extents after it point at their contours' new
    // places and the boxes around all are taken again.
    void Remove(size_t k, const std::deque<CContour>& remaining)
    {
        const ContourExtent gone = contours[k];
        runs.erase(runs.begin() + std::ptrdiff_t(gone.firstRun),
                   runs.begin() + std::ptrdiff_t(gone.firstRun + gone.runCount));
        contours.erase(contours.begin() + std::ptrdiff_t(k));
        all = Box();
        allRegular = true;
        grid.built = false;
        for (size_t j = 0; j < contours.size(); ++j)
        {
            ContourExtent& e = contours[j];
            e.contour = &remaining[j];
            if (e.firstRun > gone.firstRun)
                e.firstRun -= gone.runCount;
            Include(e);
        }
    }
};

void CCollision::CIndexFree::operator()(CIndex* index) const
{
    delete index;
}

const CCollision::CIndex& CCollision::Index() const
{
    if (!m_index)
        m_index.reset(new CIndex);
    CIndex& index = *m_index;
    // Every change of the contours through the engine either keeps the
    // index exact or marks it stale, and so does asking for GetContours; a
    // caller that kept that pointer and added or removed contours since is
    // caught by the count.
    if (!m_indexFresh || index.contours.size() != m_contours.size())
    {
        index.contours.assign(m_contours.size(), ContourExtent());
        index.runs.clear();
        size_t k = 0;
        index.all = Box();
        index.allRegular = true;
        index.grid.built = false;
        for (const CContour& c : m_contours)
        {
            Measure(c, index.contours[k], index.runs);
            index.Include(index.contours[k++]);
        }
        m_indexFresh = true;
        // Measured anew: the contours may have been edited through a kept
        // pointer since GetContours.
        NoteChange();
    }
    return index;
}

void CCollision::NoteChange() const
{
    m_stamp = NextStamp();
    m_wholeChange = m_stamp;
    m_changes.clear();
}

void CCollision::NoteChange(const CContour& contour)
{
    const Box box = BoxOf(contour.vertices);
    const bool finite = std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) &&
                        std::isfinite(box.maxY);
    if (!finite || box.Empty())
    {
        // No box stands for the contour (nor for none at all): everything.
        NoteChange();
        return;
    }
    if (m_changes.size() >= MostChanges)
    {
        const size_t drop = MostChanges / 2;
        m_wholeChange = m_changes[drop - 1].stamp;
        m_changes.erase(m_changes.begin(), m_changes.begin() + std::ptrdiff_t(drop));
    }
    m_stamp = NextStamp();
    m_changes.push_back({m_stamp, box.minX, box.minY, box.maxX, box.maxY});
}

bool CCollision::UnchangedWithin(uint64_t since, float minX, float minY, float maxX, float maxY) const
{
    if (m_wholeChange > since || !(minX <= maxX) || !(minY <= maxY))
        return false;
    for (auto it = m_changes.rbegin(); it != m_changes.rend() && it->stamp > since; ++it)
    {
        if (it->maxX >= minX && it->minX <= maxX && it->maxY >= minY && it->minY <= maxY)
            return false;
    }
    return true;
}

bool CCollision::GetVertexBox(float& minX, float& minY, float& maxX, float& maxY) const
{
    const CIndex& index = Index();
    const Box& all = index.all;
    if (all.Empty() || !std::isfinite(all.minX) || !std::isfinite(all.minY) || !std::isfinite(all.maxX) ||
        !std::isfinite(all.maxY))
        return false;
    minX = all.minX;
    minY = all.minY;
    maxX = all.maxX;
    maxY = all.maxY;
    return true;
}

CCollision::CCollision()
{
    NoteChange();
}

CCollision::CCollision(const CCollision& other) : m_collisionInfo(other.m_collisionInfo)
{
    CopyFrom(other);
    // A record of the source that points at one of its own contours now
    // points at the copy's contour in the same place.
    for (CCollidingContours& record : m_collisionInfo)
    {
        size_t k = 0;
        for (const CContour& c : other.m_contours)
        {
            if (record.contourA == &c)
                record.contourA = &m_contours[k];
            if (record.contourB == &c)
                record.contourB = &m_contours[k];
            ++k;
        }
    }
}

CCollision::~CCollision() = default;

CCollision& CCollision::operator=(const CCollision& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void CCollision::CopyFrom(const CCollision& other)
{
    NoteChange();
    m_indexFresh = false;
    m_contours = other.m_contours;
    // The copy's contours lie where the source's do: its index holds, once
    // it points at the copy's contours.
    const CIndex* source = other.m_indexFresh ? other.m_index.get() : nullptr;
    if (source && source->contours.size() == m_contours.size())
    {
        if (!m_index)
            m_index.reset(new CIndex);
        m_index->contours = source->contours;
        m_index->runs = source->runs;
        m_index->all = source->all;
        m_index->allRegular = source->allRegular;
        m_index->grid = source->grid;
        size_t k = 0;
        for (const CContour& c : m_contours)
            m_index->contours[k++].contour = &c;
        m_indexFresh = true;
    }
    m_bound = other.m_bound;
    m_pos = other.m_pos;
    m_angle = other.m_angle;
    m_scale = other.m_scale;
    m_hotspot = other.m_hotspot;
    m_insideTest = other.m_insideTest;
    m_calcuCross = other.m_calcuCross;
    m_calcuCrossNormal = other.m_calcuCrossNormal;
    m_calcuMeta = other.m_calcuMeta;
    m_calcuDepth = other.m_calcuDepth;
    m_fastCollision = other.m_fastCollision;
}

void CCollision::EnableCalcuDepth(bool on)
{
    m_calcuDepth = on;
    if (on)
    {
        m_calcuCross = true;
        m_calcuMeta = true;
    }
}

// ---------------------------------------------------------------- contours

void CCollision::AddContour(CContour& contour)
{
    PrepareContour(contour);
    m_contours.push_back(contour);
    NoteChange(m_contours.back());
    // The contours before it stay in place: the index grows by one.
    if (m_indexFresh && m_index && m_index->contours.size() + 1 == m_contours.size())
    {
        m_index->contours.emplace_back();
        Measure(m_contours.back(), m_index->contours.back(), m_index->runs);
        m_index->Include(m_index->contours.back());
        m_index->grid.built = false;
    }
    else
        m_indexFresh = false;
    CalculateRadius();
}

void CCollision::DeleteContour(int id)
{
    size_t k = 0;
    for (auto it = m_contours.begin(); it != m_contours.end(); ++it, ++k)
    {
        if (it->id == id)
        {
            NoteChange(*it);
            m_contours.erase(it);
            // The others stay as they were: the index loses one.
            if (m_indexFresh && m_index && m_index->contours.size() == m_contours.size() + 1)
                m_index->Remove(k, m_contours);
            else
                m_indexFresh = false;
            CalculateRadius();
            return;
        }
    }
}

void CCollision::EnableContour(int id, bool on)
{
    for (CContour& c : m_contours)
    {
        if (c.id == id)
        {
            // The bound holds every contour, enabled or not: it stays.
            if (c.enabled != on)
                NoteChange(c);
            c.enabled = on;
            return;
        }
    }
}

void CCollision::PrepareCollide()
{
    calculate_smallest_enclosing_discs();
    CalculateRadius();
}

void CCollision::PrepareAsAdded()
{
    NoteChange();
    m_indexFresh = false;
    for (CContour& c : m_contours)
    {
        // A contour the first turn leaves as it is meets the second one
        // unchanged; only a turned one is looked at again.
        if (SignedArea(c.vertices) > 0)
        {
            std::reverse(c.vertices.begin() + 1, c.vertices.end());
            TurnClockwise(c);
        }
        GiveCircle(c);
    }
    // The bound from the boxes the index measures anyway.
    Index();
    CalculateRadius();
}

void CCollision::calculate_smallest_enclosing_discs()
{
    NoteChange();
    m_indexFresh = false;
    for (CContour& c : m_contours)
        PrepareContour(c);
}

CCollision::CCircleF CCollision::minimum_enclosing_disc(const std::vector<_PointF>& points)
{
    return DiscOfBox(BoxOf(points), DiscMargin);
}

void CCollision::CalculateRadius()
{
    Box box;
    // A fresh index holds the boxes of the vertices as they are, and the
    // box around all of them is the same floats a walk over them gives.
    if (m_indexFresh && m_index && m_index->contours.size() == m_contours.size())
        box = m_index->all;
    else
        for (const CContour& c : m_contours)
        {
            for (const _PointF& v : c.vertices)
                box.Add(v);
        }
    m_bound = DiscOfBox(box, 2 * DiscMargin);
}

// ---------------------------------------------------------------- collision test

bool CCollision::Collide(const CCollision& other, bool reset)
{
    return Test(other, reset, m_collisionInfo, nullptr);
}

void CCollision::PrepareProbes() const
{
    Index();
    m_index->GridReady();
}

bool CCollision::Probe(const CCollision& other, CProbe& probe) const
{
    if (!probe.m_work)
        probe.m_work.reset(new CWork);
    return Test(other, true, probe.m_records, probe.m_work.get());
}

CCollision::CProbe::CProbe() = default;
CCollision::CProbe::~CProbe() = default;

void CCollision::CWorkFree::operator()(CWork* work) const
{
    delete work;
}

bool CCollision::Test(const CCollision& other, bool reset, std::vector<CCollidingContours>& records,
                      CWork* work) const
{
    if (reset)
    {
        CWork* keeper = work ? work : m_index ? &m_index->work : nullptr;
        if (keeper)
            for (CCollidingContours& record : records)
                if (record.points.capacity() > 0)
                {
                    record.points.clear();
                    keeper->scratch.spare.push_back(std::move(record.points));
                }
        records.clear();
    }
    const double reach = double(m_bound.radius) + other.m_bound.radius;
    if (!COutlineCircle::WithinReach(m_bound.center, other.m_bound.center, reach))
        return false;

    const bool insideTest = m_insideTest || other.m_insideTest;
    const CrossingOptions options{m_fastCollision, m_calcuCross, m_calcuCrossNormal, m_calcuMeta};
    const CIndex& mine = Index();
    const CIndex& theirs = other.Index();
    Scratch& scratch = (work ? work : &m_index->work)->scratch;
    // Which contours each record is of, for the depths.
    const bool depths = !m_fastCollision && m_calcuDepth && reset;
    scratch.records.clear();
    bool collided = false;
    // One contour of this engine against every contour of the other; true
    // when a collision in fast mode ends the test.
    auto test = [&](const ContourExtent& ea) {
        // Apart from every contour of the other engine.
        if (ea.regular && theirs.allRegular && !ea.box.Meets(theirs.all))
            return false;
        const CContour& a = *ea.contour;
        if (!a.enabled)
            return false;
        const EdgeRun* runsA = mine.runs.data() + ea.firstRun;
        for (const ContourExtent& eb : theirs.contours)
        {
            // Boxes apart: no crossing and no vertex inside the other.
            if (Apart(ea, eb))
                continue;
            const CContour& b = *eb.contour;
            if (!b.enabled)
                continue;
            const EdgeRun* runsB = theirs.runs.data() + eb.firstRun;
            const bool byRuns = ea.regular && eb.regular;
            const size_t before = records.size();
            auto noteRecords = [&] {
                if (depths)
                    for (size_t k = before; k < records.size(); ++k)
                        scratch.records.push_back({&ea, runsA, &eb, runsB});
            };
            // Contours whose circles all miss have no crossing to look for.
            if (CirclesMeet(a, b) &&
                (byRuns ? EdgesCrossByRuns(ea, eb, runsA, runsB, options, scratch, records)
                        : EdgesCross(a, b, true, options, records)))
            {
                if (m_fastCollision)
                    return true;
                collided = true;
                noteRecords();
                continue;
            }
            if (!insideTest)
                continue;
            if (!a.vertices.empty() &&
                (byRuns ? InsideByRuns(a.vertices.front(), eb, runsB) : InsideContour(a.vertices.front(), b)))
            {
                if (m_fastCollision)
                    return true;
                records.emplace_back(&a, &b, true);
                collided = true;
            }
            if (!b.vertices.empty() &&
                (byRuns ? InsideByRuns(b.vertices.front(), ea, runsA) : InsideContour(b.vertices.front(), a)))
            {
                if (m_fastCollision)
                    return true;
                records.emplace_back(&a, &b, true);
                collided = true;
            }
            noteRecords();
        }
        return false;
    };
    // Of many contours only those near the other engine's box, still in
    // the engine's order; the others are apart from all of it.
    if (theirs.allRegular && m_index->GridReady())
    {
        m_index->grid.Near(theirs.all, scratch.near);
        for (const unsigned int k : scratch.near)
        {
            if (test(mine.contours[k]))
                return true;
        }
    }
    else
    {
        for (const ContourExtent& ea : mine.contours)
        {
            if (test(ea))
                return true;
        }
    }
    if (!records.empty() && m_calcuDepth && reset)
        Depths(records, depths && scratch.records.size() == records.size() ? &scratch.records : nullptr,
               scratch.stretch);
    return collided;
}

bool CCollision::ContoursCollide(const CContour& a, const CContour& b, bool useCircles)
{
    const CrossingOptions options{m_fastCollision, m_calcuCross, m_calcuCrossNormal, m_calcuMeta};
    return EdgesCross(a, b, useCircles, options, m_collisionInfo);
}

bool CCollision::point_inside_contour(const _PointF& p, const CContour& contour)
{
    return InsideContour(p, contour);
}

bool CCollision::point_inside(const _PointF& p) const
{
    if (!COutlineCircle::WithinReach(p, m_bound.center, m_bound.radius))
        return false;
    for (const CContour& c : m_contours)
    {
        if (InsideContour(p, c))
            return true;
    }
    return false;
}

bool CCollision::intersects(const float* a, const float* b, bool collinear)
{
    return SegmentsMeet(_PointF(a[0], a[1]), _PointF(a[2], a[3]), _PointF(b[0], b[1]), _PointF(b[2], b[3]),
                        collinear);
}

_PointF CCollision::get_intersection(const float* a, const float* b)
{
    return CrossingPoint(_PointF(a[0], a[1]), _PointF(a[2], a[3]), _PointF(b[0], b[1]), _PointF(b[2], b[3]),
                         false);
}

_PointF CCollision::normal(const float* segment)
{
    return UnitNormal(_PointF(segment[0], segment[1]), _PointF(segment[2], segment[3]));
}

_PointF CCollision::midpoint(const _PointF& p, const _PointF& q)
{
    return _PointF(float((double(p.x) + q.x) / 2), float((double(p.y) + q.y) / 2));
}

bool CCollision::line_bounding_box_overlap(const std::vector<_PointF>& va, const std::vector<_PointF>& vb,
                                           unsigned int ia0, unsigned int ib0,
                                           unsigned int ia1, unsigned int ib1)
{
    Box a;
    a.Add(va[ia0]);
    a.Add(va[ia1]);
    Box b;
    b.Add(vb[ib0]);
    b.Add(vb[ib1]);
    return a.Meets(b);
}

void CCollision::calculate_penetration_depth(std::vector<CCollidingContours>& records)
{
    StretchRuns work;
    Depths(records, nullptr, work);
}

// ---------------------------------------------------------------- pose

void CCollision::Offset(float dx, float dy)
{
    NoteChange();
    const _PointF d(dx, dy);
    m_pos += d;
    for (CContour& c : m_contours)
    {
        for (_PointF& v : c.vertices)
            v += d;
        for (COutlineCircle& circle : c.circles)
            circle.center += d;
    }
    m_bound.center += d;
    // Every vertex moved by the same float sum, and float sums keep their
    // order: each box moves exactly as its vertices did.
    if (m_indexFresh && m_index)
    {
        auto move = [&](Box& box) {
            if (box.Empty())
                return true;
            box.minX += dx;
            box.maxX += dx;
            box.minY += dy;
            box.maxY += dy;
            return std::isfinite(box.minX) && std::isfinite(box.maxX) && std::isfinite(box.minY) &&
                   std::isfinite(box.maxY);
        };
        bool finite = true;
        for (ContourExtent& e : m_index->contours)
            finite = move(e.box) && finite;
        for (EdgeRun& run : m_index->runs)
            finite = move(run.box) && finite;
        finite = move(m_index->all) && finite;
        m_index->grid.built = false;
        if (!finite)
            m_indexFresh = false;
    }
}

void CCollision::OffsetPrepared(float dx, float dy)
{
    Offset(dx, dy);
    // The moved boxes are those of the moved vertices, measured anew where
    // the move left the index stale.
    const CIndex& index = Index();
    size_t k = 0;
    for (CContour& c : m_contours)
        GiveCircle(c, index.contours[k++].box);
    m_bound = DiscOfBox(index.all, 2 * DiscMargin);
}

void CCollision::SetPos(float x, float y)
{
    Offset(x - m_pos.x, y - m_pos.y);
    m_pos = _PointF(x, y);
}

void CCollision::Rotate(float a)
{
    m_angle += a;
    if (a != 0)
        Turn(a);
}

void CCollision::SetAngle(float a)
{
    const float turn = a - m_angle;
    if (turn != 0)
        Turn(turn);
    m_angle = a;
}

void CCollision::Turn(double degrees)
{
    NoteChange();
    m_indexFresh = false;
    const double cx = double(m_pos.x) + m_hotspot.x;
    const double cy = double(m_pos.y) + m_hotspot.y;
    const double t = degrees * RadiansPerDegree;
    const double cs = std::cos(t);
    const double sn = std::sin(t);
    auto turn = [&](_PointF& p) {
        const double dx = p.x - cx;
        const double dy = p.y - cy;
        p = _PointF(float(cx + dx * cs - dy * sn), float(cy + dx * sn + dy * cs));
    };
    for (CContour& c : m_contours)
    {
        for (_PointF& v : c.vertices)
            turn(v);
        for (COutlineCircle& circle : c.circles)
            turn(circle.center);
    }
    turn(m_bound.center);
}

void CCollision::SetScale(float sx, float sy)
{
    if ((sx == m_scale.x && sy == m_scale.y) || sx == 0 || sy == 0)
        return;
    const float rx = sx / m_scale.x;
    const float ry = sy / m_scale.y;
    const double px = m_pos.x;
    const double py = m_pos.y;
    NoteChange();
    m_indexFresh = false;
    auto scale = [&](_PointF& p) {
        p = _PointF(float(px + rx * (p.x - px)), float(py + ry * (p.y - py)));
    };
    for (CContour& c : m_contours)
    {
        for (_PointF& v : c.vertices)
            scale(v);
    }
    // A uniform change keeps the bound a circle around everything once its
    // radius follows the factor (by size: a negative factor mirrors). A
    // change that differs between the axes, also from factors that differed
    // before, needs the bound measured anew.
    if (rx == ry)
    {
        scale(m_bound.center);
        m_bound.radius *= std::fabs(rx);
        calculate_smallest_enclosing_discs();
    }
    else
    {
        calculate_smallest_enclosing_discs();
        CalculateRadius();
    }
    m_scale = _PointF(sx, sy);
}

void CCollision::Optimize(float tolerance)
{
    NoteChange();
    m_indexFresh = false;
    for (CContour& c : m_contours)
        c.Optimize(tolerance);
}

// ---------------------------------------------------------------- convex hulls

void CCollision::calculate_convex_hulls()
{
    NoteChange();
    m_indexFresh = false;
    for (CContour& c : m_contours)
        c.vertices = convex_hull_from_polygon(c.vertices);
    calculate_smallest_enclosing_discs();
}

std::vector<_PointF> CCollision::convex_hull_from_polygon(const std::vector<_PointF>& v)
{
    if (v.size() < 3)
        return v;
    // A walk along the outline alone misses corners where the outline folds
    // back over itself, so the hull is taken of the vertices as a point set
    // (monotone chains) and then given the outline's order.
    std::vector<_PointF> pts(v);
    std::sort(pts.begin(), pts.end(), [](const _PointF& p, const _PointF& q) {
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() == 1)
        return pts;

    // Counter-clockwise from the lowest of the leftmost points; only strict
    // turns stay.
    std::vector<_PointF> hull;
    hull.reserve(2 * pts.size());
    for (const _PointF& p : pts)
    {
        while (hull.size() >= 2 && Orient(hull[hull.size() - 2], hull.back(), p) <= 0)
            hull.pop_back();
        hull.push_back(p);
    }
    const size_t lower = hull.size() + 1;
    for (size_t i = pts.size() - 1; i-- > 0;)
    {
        while (hull.size() >= lower && Orient(hull[hull.size() - 2], hull.back(), pts[i]) <= 0)
            hull.pop_back();
        hull.push_back(pts[i]);
    }
    hull.pop_back();

    // Leftmost with the greatest y, rightmost with the smallest y.
    const _PointF left = *std::min_element(pts.begin(), pts.end(), [](const _PointF& p, const _PointF& q) {
        return p.x < q.x || (p.x == q.x && p.y > q.y);
    });
    if (hull.size() < 3)
    {
        const _PointF right = *std::min_element(pts.begin(), pts.end(), [](const _PointF& p, const _PointF& q) {
            return p.x > q.x || (p.x == q.x && p.y < q.y);
        });
        return {left, right};
    }
    std::reverse(hull.begin(), hull.end());
    std::rotate(hull.begin(), std::find(hull.begin(), hull.end(), left), hull.end());
    return hull;
}

float CCollision::point_right_of_line(const _PointF& a, const _PointF& b, const _PointF& c)
{
    return float((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}
