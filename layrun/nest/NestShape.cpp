/*
 * Builds one orientation of a piece for the nesting search. Transform mirrors and turns the
 * outline, and Build moves it to its box corner and measures its width, height and area. Build
 * then converts it to integer units for ClipperLib and derives two path sets: the body, which is
 * the inside grown by the gap, and the region, which is the inside plus a band along every edge,
 * grown by grow. A region with more vertices than the budget may be replaced by a simplified ring
 * grown by the tolerance, but only when almost no area of the original is lost. Build clears both
 * path sets first and must run before the accessors are read.
 */
#include "layrun/nest/NestShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ClipperLib;

namespace {
constexpr double Pi = 3.14159265358979323846;

size_t VertexCount(const Paths& paths)
{
    size_t n = 0;
    for (const Path& p : paths)
        n += p.size();
    return n;
}

// Sums signed ring areas, so rings of opposite winding cancel part of each other; callers take the
// absolute value.
double AreaOf(const Paths& paths)
{
    double a = 0;
    for (const Path& p : paths)
        a += ClipperLib::Area(p);
    return a;
}

// Projects p onto ab and clamps the parameter to [0, 1], so a point beyond an end measures to that
// end; a zero-length segment gives the distance to a. E.g. a=(0,0), b=(10,0), p=(15,5): t clamps
// to 1 and the distance is hypot(5,5), about 7.07.
double DistanceToSegment(const IntPoint& p, const IntPoint& a, const IntPoint& b)
{
    const double dx = double(b.X) - double(a.X);
    const double dy = double(b.Y) - double(a.Y);
    const double px = double(p.X) - double(a.X);
    const double py = double(p.Y) - double(a.Y);
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0)
        return std::hypot(px, py);
    const double t = std::clamp((px * dx + py * dy) / len2, 0.0, 1.0);
    return std::hypot(px - t * dx, py - t * dy);
}

// Douglas-Peucker on the stretch of a closed ring from index first to index
// last (walking forwards, wrapping); marks the vertices that stay.
void Simplify(const Path& ring, size_t first, size_t last, double tolerance, std::vector<bool>& keep)
{
    const size_t n = ring.size();
    // An explicit stack of index spans replaces recursion; a span is split at its farthest vertex
    // only while that vertex lies beyond the tolerance.
    std::vector<std::pair<size_t, size_t>> stack{{first, last}};
    while (!stack.empty())
    {
        const auto [a, b] = stack.back();
        stack.pop_back();
        double worst = -1;
        size_t at = a;
        // Indices advance modulo n, so the span from far back to 0 wraps past the end; a span with
        // no interior vertex leaves worst at -1 and splits nothing.
        for (size_t i = (a + 1) % n; i != b; i = (i + 1) % n)
        {
            const double d = DistanceToSegment(ring[i], ring[a], ring[b]);
            if (d > worst)
            {
                worst = d;
                at = i;
            }
        }
        if (worst > tolerance)
        {
            keep[at] = true;
            stack.emplace_back(a, at);
            stack.emplace_back(at, b);
        }
    }
}

Path SimplifyRing(const Path& ring, double tolerance)
{
    const size_t n = ring.size();
    // Rings of four or fewer vertices are returned unchanged.
    if (n <= 4)
        return ring;
    // Anchored at the first vertex and the one farthest from it.
    size_t far = 0;
    double best = -1;
    for (size_t i = 1; i < n; ++i)
    {
        const double d = std::hypot(double(ring[i].X - ring[0].X), double(ring[i].Y - ring[0].Y));
        if (d > best)
        {
            best = d;
            far = i;
        }
    }
    std::vector<bool> keep(n, false);
    keep[0] = keep[far] = true;
    Simplify(ring, 0, far, tolerance, keep);
    Simplify(ring, far, 0, tolerance, keep);
    Path out;
    for (size_t i = 0; i < n; ++i)
    {
        if (keep[i])
            out.push_back(ring[i]);
    }
    // Falls back to the unsimplified ring when fewer than three vertices survive, so a ring never
    // collapses.
    return out.size() >= 3 ? out : ring;
}

Paths Grow(const Paths& paths, EndType end, double delta)
{
    // Miter joins with a limit of 2: corners whose miter would reach farther are squared off.
    ClipperOffset offset(2.0);
    offset.AddPaths(paths, jtMiter, end);
    Paths out;
    offset.Execute(out, delta);
    return out;
}

Paths Union(const Paths& a, const Paths& b)
{
    Clipper c;
    c.AddPaths(a, ptSubject, true);
    c.AddPaths(b, ptClip, true);
    Paths out;
    c.Execute(ctUnion, out, pftNonZero, pftNonZero);
    return out;
}
} // namespace

std::vector<NESTPOINT> CNestShape::Transform(const std::vector<NESTPOINT>& outline, double angle, bool flip)
{
    // Quarter turns exactly, so that a half turn gives back the outline's
    // own numbers with their signs changed.
    double c;
    double s;
    const double quarters = angle / 90.0;
    if (quarters == std::round(quarters))
    {
        // Normalises negative turns: -90 gives ((-1 % 4) + 4) % 4 = 3, so c = 0 and s = -1.
        const long q = ((long(std::round(quarters)) % 4) + 4) % 4;
        static const double cs[4] = {1, 0, -1, 0};
        static const double sn[4] = {0, 1, 0, -1};
        c = cs[q];
        s = sn[q];
    }
    else
    {
        c = std::cos(angle * Pi / 180.0);
        s = std::sin(angle * Pi / 180.0);
    }
    std::vector<NESTPOINT> out;
    out.reserve(outline.size());
    for (const NESTPOINT& p : outline)
    {
        // y is negated before the turn, so a flip mirrors across the x axis first, the order
        // NESTPLACED describes.
        const double y = flip ? -p.y : p.y;
        out.push_back({p.x * c - y * s, p.x * s + y * c});
    }
    return out;
}

bool CNestShape::Build(const std::vector<NESTPOINT>& outline, double turn, bool mirrored, double gap, double grow,
                       double scale, size_t vertexBudget)
{
    angle = turn;
    flip = mirrored;
    m_region.clear();
    m_body.clear();
    m_outline = Transform(outline, turn, mirrored);
    if (m_outline.size() < 3)
        return false;
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (const NESTPOINT& p : m_outline)
    {
        // A non-finite vertex, after the turn, fails the build.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    for (NESTPOINT& p : m_outline)
    {
        p.x -= minX;
        p.y -= minY;
    }
    m_width = maxX - minX;
    m_height = maxY - minY;
    // Shoelace sum with j starting at the last vertex, so the implied closing edge is counted; the
    // absolute value makes the winding irrelevant.
    double twice = 0;
    for (size_t i = 0, j = m_outline.size() - 1; i < m_outline.size(); j = i++)
        twice += m_outline[j].x * m_outline[i].y - m_outline[i].x * m_outline[j].y;
    m_area = std::fabs(twice) / 2;
    // The negated test also rejects a NaN area.
    if (!(m_area > 0) || !std::isfinite(m_area))
        return false;

    Path ring;
    for (const NESTPOINT& p : m_outline)
    {
        // Rounding to integer units can make neighbours equal, so consecutive duplicates are
        // dropped.
        const IntPoint q(cInt(std::llround(p.x * scale)), cInt(std::llround(p.y * scale)));
        if (ring.empty() || !(ring.back() == q))
            ring.push_back(q);
    }
    // A closing copy of the first vertex is removed; Clipper rings close implicitly.
    while (ring.size() > 1 && ring.front() == ring.back())
        ring.pop_back();
    if (ring.size() < 3)
        return false;
    Paths inside;
    // Even-odd simplification splits a self-crossing ring, so a ring drawn back through itself
    // leaves a hole.
    SimplifyPolygon(ring, inside, pftEvenOdd);
    // As a closed line the ring is offset to both sides, giving a band along every edge, including
    // edges that close nothing; with no gap the body is the bare inside.
    m_body = gap > 0 ? Union(Grow(inside, etClosedPolygon, gap * scale), Grow(Paths{ring}, etClosedLine, gap * scale))
                     : inside;
    const double delta = grow * scale;
    m_region = Union(Grow(inside, etClosedPolygon, delta), Grow(Paths{ring}, etClosedLine, delta));
    // An empty region fails the build.
    if (m_region.empty())
        return false;

    if (VertexCount(m_region) > vertexBudget)
    {
        // Simplified outwards: every vertex dropped lies within the
        // tolerance of the simplified outline, which is then grown by it.
        const double diameter = std::hypot(m_width, m_height) * scale;
        const Paths original = m_region;
        const double area = std::fabs(AreaOf(original));
        // Each tolerance is a fraction of the diagonal in integer units, at least 2. E.g. a 100 by
        // 50 shape at scale 1000 has a diagonal of about 111803 units, so the first try uses about
        // 11.2 units.
        for (double f : {1e-4, 2e-4, 3e-4, 5e-4, 7e-4, 1e-3, 1.5e-3, 2e-3, 3e-3, 5e-3, 1e-2})
        {
            const double tolerance = std::max(2.0, f * diameter);
            Paths rings;
            for (const Path& p : original)
                rings.push_back(SimplifyRing(p, tolerance));
            Paths candidate = Grow(rings, etClosedPolygon, tolerance);
            Clipper check;
            check.AddPaths(original, ptSubject, true);
            check.AddPaths(candidate, ptClip, true);
            Paths lost;
            check.Execute(ctDifference, lost, pftNonZero, pftNonZero);
            // A candidate that loses more of the original than 1e-9 of its area plus 16 square
            // units is skipped, and the next, larger tolerance is tried.
            if (std::fabs(AreaOf(lost)) > 1e-9 * area + 16)
                continue;
            // An accepted candidate replaces the region even when it is over budget, so the last
            // accepted one stands if none meets the budget; with none accepted the original stays.
            m_region = candidate;
            if (VertexCount(m_region) <= vertexBudget)
                break;
        }
    }
    cInt box[4] = {0, 0, 0, 0};
    bool first = true;
    for (const Path& p : m_region)
    {
        for (const IntPoint& q : p)
        {
            if (first)
                box[0] = box[2] = q.X, box[1] = box[3] = q.Y;
            first = false;
            box[0] = std::min(box[0], q.X);
            box[1] = std::min(box[1], q.Y);
            box[2] = std::max(box[2], q.X);
            box[3] = std::max(box[3], q.Y);
        }
    }
    // The box is taken from the integer region and divided back by the scale into the caller's
    // unit.
    for (int i = 0; i < 4; ++i)
        m_regionBox[i] = double(box[i]) / scale;
    return true;
}
