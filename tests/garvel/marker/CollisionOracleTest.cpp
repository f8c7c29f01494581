// The collision test against an independent polygon library: for random
// pairs of simple polygons, convex and concave, Collide must answer "overlap"
// exactly when the two closed polygons share a point.
//
// The polygons have integer corners, so that both sides see the same exact
// shapes (the engine gets them as floats scaled by a power of two, the
// library as large integers). Two cases are told apart:
// - Polygons whose outlines only touch (a corner on the other's outline,
//   edges along each other) collide for the engine but have an overlap of no
//   area. Such contacts are found exactly here, on the integers.
// - Otherwise the outlines either miss or cross properly, and the polygons
//   share a point exactly when their intersection has an area. Corners off
//   the other outline lie at least 1/68 grid units from it, so every
//   overlap holds a wedge far larger than the library's rounding.
#include <gtest/gtest.h>

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "garvel/marker/Collision.h"

namespace {
struct GridPoint
{
    int64_t x;
    int64_t y;
    bool operator==(const GridPoint& o) const { return x == o.x && y == o.y; }
};
using GridPolygon = std::vector<GridPoint>;

// Grid units as the library sees them: fine enough that its rounded
// crossing points cannot close any overlap the grid allows.
constexpr int64_t LibraryScale = int64_t(1) << 20;

int64_t Cross(const GridPoint& o, const GridPoint& a, const GridPoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool OnSegment(const GridPoint& p, const GridPoint& a, const GridPoint& b)
{
    return Cross(a, b, p) == 0 && p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) &&
           p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
}

int SignOf(int64_t v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool ClosedSegmentsMeet(const GridPoint& a0, const GridPoint& a1, const GridPoint& b0, const GridPoint& b1)
{
    const int d1 = SignOf(Cross(b0, b1, a0));
    const int d2 = SignOf(Cross(b0, b1, a1));
    const int d3 = SignOf(Cross(a0, a1, b0));
    const int d4 = SignOf(Cross(a0, a1, b1));
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return OnSegment(a0, b0, b1) || OnSegment(a1, b0, b1) || OnSegment(b0, a0, a1) || OnSegment(b1, a0, a1);
}

bool IsSimple(const GridPolygon& p)
{
    const size_t n = p.size();
    if (n < 3)
        return false;
    int64_t area = 0;
    for (size_t i = 0; i < n; ++i)
        area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    if (area == 0)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        const GridPoint& a0 = p[i];
        const GridPoint& a1 = p[(i + 1) % n];
        for (size_t j = i + 1; j < n; ++j)
        {
            const GridPoint& b0 = p[j];
            const GridPoint& b1 = p[(j + 1) % n];
            if (j == i + 1)
            {
                // Neighbours share a1 = b0 and must not fold back onto each other.
                if (OnSegment(a0, b0, b1) || OnSegment(b1, a0, a1))
                    return false;
            }
            else if (i == 0 && j == n - 1)
            {
                if (OnSegment(a1, b0, b1) || OnSegment(b0, a0, a1))
                    return false;
            }
            else if (ClosedSegmentsMeet(a0, a1, b0, b1))
                return false;
        }
    }
    return true;
}

// The hull of random points: convex, counter-clockwise.
GridPolygon ConvexPolygon(std::mt19937& rng, GridPoint centre, int radius)
{
    std::uniform_int_distribution<int> count(3, 9);
    std::uniform_int_distribution<int> offset(-radius, radius);
    for (;;)
    {
        GridPolygon pts;
        const int k = count(rng);
        for (int i = 0; i < k; ++i)
            pts.push_back({centre.x + offset(rng), centre.y + offset(rng)});
        std::sort(pts.begin(), pts.end(), [](const GridPoint& a, const GridPoint& b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
        pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
        if (pts.size() < 3)
            continue;
        GridPolygon hull;
        for (int pass = 0; pass < 2; ++pass)
        {
            const size_t start = hull.size();
            for (const GridPoint& p : pts)
            {
                while (hull.size() >= start + 2 && Cross(hull[hull.size() - 2], hull.back(), p) <= 0)
                    hull.pop_back();
                hull.push_back(p);
            }
            hull.pop_back();
            std::reverse(pts.begin(), pts.end());
        }
        if (hull.size() >= 3)
            return hull;
    }
}

// Points sorted by their direction from the centre: a star-shaped polygon,
// mostly concave, with straight corners now and then.
GridPolygon StarPolygon(std::mt19937& rng, GridPoint centre, int radius)
{
    std::uniform_int_distribution<int> count(4, 14);
    std::uniform_int_distribution<int> offset(-radius, radius);
    for (;;)
    {
        GridPolygon pts;
        const int k = count(rng);
        for (int i = 0; i < k; ++i)
        {
            const GridPoint p{centre.x + offset(rng), centre.y + offset(rng)};
            if (!(p == centre))
                pts.push_back(p);
        }
        std::sort(pts.begin(), pts.end(), [&](const GridPoint& a, const GridPoint& b) {
            return std::atan2(double(a.y - centre.y), double(a.x - centre.x)) <
                   std::atan2(double(b.y - centre.y), double(b.x - centre.x));
        });
        bool star = pts.size() >= 3;
        for (size_t i = 0; star && i < pts.size(); ++i)
            star = Cross(centre, pts[i], pts[(i + 1) % pts.size()]) > 0;
        if (star && IsSimple(pts))
            return pts;
    }
}

bool Touching(const GridPolygon& a, const GridPolygon& b)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        const GridPolygon& p = pass == 0 ? a : b;
        const GridPolygon& q = pass == 0 ? b : a;
        for (const GridPoint& v : p)
        {
            for (size_t j = 0; j < q.size(); ++j)
            {
                if (OnSegment(v, q[j], q[(j + 1) % q.size()]))
                    return true;
            }
        }
    }
    return false;
}

double OverlapArea(const GridPolygon& a, const GridPolygon& b)
{
    auto path = [](const GridPolygon& p) {
        ClipperLib::Path out;
        for (const GridPoint& v : p)
            out.emplace_back(ClipperLib::cInt(v.x) * LibraryScale, ClipperLib::cInt(v.y) * LibraryScale);
        return out;
    };
    ClipperLib::Clipper clipper;
    clipper.AddPath(path(a), ClipperLib::ptSubject, true);
    clipper.AddPath(path(b), ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    clipper.Execute(ClipperLib::ctIntersection, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0;
    for (const ClipperLib::Path& p : result)
        area += std::fabs(ClipperLib::Area(p));
    return area;
}

// The engine's contour: grid units of 0.25 cm well away from the origin,
// exact in float; in either winding and from any starting corner, as a
// caller might hand it in.
CContour ToContour(const GridPolygon& p, bool reverse, size_t start, int id)
{
    CContour c;
    c.id = id;
    for (size_t i = 0; i < p.size(); ++i)
    {
        const size_t k = (start + (reverse ? p.size() - i : i)) % p.size();
        c.vertices.emplace_back(1000 + 0.25f * float(p[k].x), 500 + 0.25f * float(p[k].y));
    }
    return c;
}

std::string Describe(const GridPolygon& a, const GridPolygon& b)
{
    std::ostringstream out;
    for (const GridPolygon* p : {&a, &b})
    {
        out << (p == &a ? "A:" : " B:");
        for (const GridPoint& v : *p)
            out << " (" << v.x << ", " << v.y << ")";
    }
    return out.str();
}
} // namespace

TEST(CollisionOracle, AgreesWithAPolygonLibraryOnRandomPairs)
{
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> quarter(0, 3);
    std::uniform_int_distribution<int> shift(-24, 24);
    std::uniform_int_distribution<int> nudge(-2, 2);
    std::uniform_int_distribution<int> bigRadius(3, 16);
    std::uniform_int_distribution<int> smallRadius(1, 3);
    std::uniform_int_distribution<size_t> startAt(0, 13);

    const GridPoint centre{32, 32};
    for (int round = 0; round < 4000; ++round)
    {
        auto shape = [&](GridPoint at, int radius) {
            return coin(rng) == 0 ? ConvexPolygon(rng, at, radius) : StarPolygon(rng, at, radius);
        };
        GridPolygon a = shape(centre, bigRadius(rng));
        GridPolygon b;
        if (quarter(rng) == 0)
        {
            // A small polygon about the middle of the large one: inside it,
            // around its notches, or across its outline.
            b = shape({centre.x + nudge(rng), centre.y + nudge(rng)}, smallRadius(rng));
            if (coin(rng) == 0)
                std::swap(a, b);
        }
        else
            b = shape({centre.x + shift(rng), centre.y + shift(rng)}, bigRadius(rng));

        const bool touching = Touching(a, b);
        const bool expected = touching || OverlapArea(a, b) > 0;

        CCollision ea;
        CCollision eb;
        CContour ca = ToContour(a, coin(rng) == 1, startAt(rng), 1);
        CContour cb = ToContour(b, coin(rng) == 1, startAt(rng), 2);
        ea.AddContour(ca);
        eb.AddContour(cb);

        // As the marker keeps its engine: full records with depths.
        ea.EnableInsideTest(true);
        ea.EnableCalcuDepth(true);
        ea.EnableFastCollision(false);
        EXPECT_EQ(ea.Collide(eb, true), expected)
            << "round " << round << (touching ? ", touching " : " ") << Describe(a, b);
        for (const CCollidingContours& r : *ea.GetCollisionInfo())
        {
            EXPECT_TRUE(r.inside || !r.points.empty());
            EXPECT_TRUE(std::isfinite(r.depth) && r.depth >= 0) << "round " << round;
        }

        // The other way round, with the inside test asked for by the other
        // engine, and in fast mode.
        EXPECT_EQ(eb.Collide(ea, true), expected) << "round " << round << " reversed " << Describe(a, b);
        ea.EnableFastCollision(true);
        EXPECT_EQ(ea.Collide(eb, true), expected) << "round " << round << " fast " << Describe(a, b);
    }
}
