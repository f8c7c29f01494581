// The engine skips far contours and far stretches of outline by the boxes it
// keeps between tests, and moves those boxes along with its contours. Its
// records must stay exactly those of the plain walk over every pair of
// contours and every pair of edges: here the walk is done by hand beside
// the engine while both engines are moved, switched, edited and added to.
//
// Corners lie on a grid of quarter units and moves are whole quarters, so
// every sum and cross product is exact in float and double, and the plain
// formulas give the crossing points and orientations without rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/Collision.h"

namespace {
class WalkProbe : public CCollision
{
public:
    using CCollision::get_intersection;
    using CCollision::calculate_penetration_depth;
    using CCollision::intersects;
    using CCollision::line_bounding_box_overlap;
    using CCollision::normal;
    using CCollision::point_inside_contour;

    WalkProbe() = default;
    // The contours without GetContours, which would make the engine measure
    // them afresh and so hide whether it kept its boxes right.
    const std::deque<CContour>& Contours() const { return m_contours; }
};

// A star-shaped outline of n corners about (cx, cy) on the quarter grid.
CContour Star(std::mt19937& rng, float cx, float cy, float radius, int n, int id)
{
    std::uniform_real_distribution<double> reach(0.4, 1.0);
    CContour c;
    c.id = id;
    for (int i = 0; i < n; ++i)
    {
        const double t = -2 * 3.14159265358979 * i / n;
        const double r = radius * reach(rng);
        const float x = std::round(float(cx + r * std::cos(t)) * 4) / 4;
        const float y = std::round(float(cy + r * std::sin(t)) * 4) / 4;
        if (!c.vertices.empty() && c.vertices.back() == _PointF(x, y))
            continue;
        c.vertices.emplace_back(x, y);
    }
    return c;
}

// Whether edge i of a and edge j of b lie on one line and share a stretch
// of it (exact on the quarter grid).
bool OnOneLine(const std::vector<_PointF>& a, size_t i, const std::vector<_PointF>& b, size_t j)
{
    const _PointF& a0 = a[i % a.size()];
    const _PointF& a1 = a[(i + 1) % a.size()];
    const _PointF& b0 = b[j % b.size()];
    const _PointF& b1 = b[(j + 1) % b.size()];
    const auto cross = [](const _PointF& o, const _PointF& p, const _PointF& q) {
        return (double(p.x) - o.x) * (double(q.y) - o.y) - (double(p.y) - o.y) * (double(q.x) - o.x);
    };
    if (cross(a0, a1, b0) != 0 || cross(a0, a1, b1) != 0)
        return false;
    const auto along = [&](const _PointF& p) {
        return (double(p.x) - a0.x) * (double(a1.x) - a0.x) + (double(p.y) - a0.y) * (double(a1.y) - a0.y);
    };
    return std::min(along(a1), std::max(along(b0), along(b1))) > std::max(0.0, std::min(along(b0), along(b1)));
}

// Collide of a against b as the plain walk gives it, full mode with
// crossing points, normals, edge indices and depths.
std::vector<CCollidingContours> Walk(const WalkProbe& a, const WalkProbe& b)
{
    std::vector<CCollidingContours> records;
    for (const CContour& ca : a.Contours())
    {
        if (!ca.enabled)
            continue;
        for (const CContour& cb : b.Contours())
        {
            if (!cb.enabled)
                continue;
            const std::vector<_PointF>& va = ca.vertices;
            const std::vector<_PointF>& vb = cb.vertices;
            const unsigned int nA = unsigned(va.size());
            const unsigned int nB = unsigned(vb.size());
            CCollidingContours record(&ca, &cb, false);
            if (ca.circles[0].Collide(cb.circles[0]))
            {
                for (unsigned int i = 0; i < nA; ++i)
                {
                    for (unsigned int j = 0; j < nB; ++j)
                    {
                        const unsigned int i1 = (i + 1) % nA;
                        const unsigned int j1 = (j + 1) % nB;
                        const float ea[4] = {va[i].x, va[i].y, va[i1].x, va[i1].y};
                        const float eb[4] = {vb[j].x, vb[j].y, vb[j1].x, vb[j1].y};
                        if (!WalkProbe::line_bounding_box_overlap(va, vb, i, j, i1, j1) ||
                            !WalkProbe::intersects(ea, eb, false))
                            continue;
                        CCollisionPoint p;
                        p.point = WalkProbe::get_intersection(ea, eb);
                        p.normal = WalkProbe::normal(eb);
                        p.aStart = i;
                        p.aEnd = i1;
                        p.bStart = j;
                        p.bEnd = j1;
                        p.orientation = (ea[2] - ea[0]) * (eb[3] - eb[1]) - (ea[3] - ea[1]) * (eb[2] - eb[0]) > 0;
                        record.points.push_back(p);
                    }
                }
            }
            if (!record.points.empty())
            {
                records.push_back(record);
                continue;
            }
            if (WalkProbe::point_inside_contour(va.front(), cb))
                records.emplace_back(&ca, &cb, true);
            if (WalkProbe::point_inside_contour(vb.front(), ca))
                records.emplace_back(&ca, &cb, true);
        }
    }
    // The depth as its rule reads: the farthest points of both stretches
    // from the chord of each pair of crossings.
    for (CCollidingContours& r : records)
    {
        std::vector<CCollisionPoint>& pts = r.points;
        if (pts.empty())
            continue;
        // Where the two share a stretch of a line at a crossing the depth
        // is measured otherwise (CollisionTest holds its cases): the
        // engine's own depth of the plain record stands for it.
        bool shared = false;
        for (const CCollisionPoint& p : pts)
            for (size_t da : {size_t(0), r.contourA->vertices.size() - 1, size_t(1)})
                for (size_t db : {size_t(0), r.contourB->vertices.size() - 1, size_t(1)})
                    shared = shared || OnOneLine(r.contourA->vertices, p.aStart + da, r.contourB->vertices, p.bStart + db);
        if (shared)
        {
            std::vector<CCollidingContours> one{r};
            WalkProbe::calculate_penetration_depth(one);
            r = one.front();
            continue;
        }
        if (pts.size() % 2 == 1)
        {
            pts.push_back(pts.back());
            pts.back().orientation = !pts.back().orientation;
        }
        const size_t n = pts.size();
        for (size_t k = 0; k < n; k += 2)
        {
            if (!pts[k].orientation)
                std::swap(pts[k], pts[(k + 1) % n]);
        }
        double sx = 0, sy = 0;
        for (size_t k = 0; k < n; k += 2)
        {
            const size_t ip = pts[k].orientation ? k : k + 1;
            sx += double(pts[ip].point.y) - pts[(ip + 1) % n].point.y;
            sy += double(pts[(ip + 1) % n].point.x) - pts[ip].point.x;
        }
        const double len = std::hypot(sx, sy);
        r.normal = len > 0 ? _PointF(float(sx / len), float(sy / len)) : _PointF();
        const std::vector<_PointF>& va = r.contourA->vertices;
        const std::vector<_PointF>& vb = r.contourB->vertices;
        auto farthest = [](const std::vector<_PointF>& chain, const _PointF& c1, const _PointF& c2, _PointF& at) {
            float best = -FLT_MAX;
            for (const _PointF& p : chain)
            {
                const float d = CMathOp::PtToSegment(p.x, p.y, c1.x, c1.y, c2.x, c2.y);
                if (d > best)
                {
                    best = d;
                    at = p;
                }
            }
            return best;
        };
        for (size_t k = 0; k < n; k += 2)
        {
            const CCollisionPoint& c1 = pts[k];
            const CCollisionPoint& c2 = pts[(k + 1) % n];
            std::vector<_PointF> chainA{c1.point};
            for (size_t i = c1.aEnd; i != c2.aEnd; i = (i + 1) % va.size())
                chainA.push_back(va[i]);
            std::vector<_PointF> chainB{c1.point};
            for (size_t i = c2.bEnd; i != c1.bEnd; i = (i + 1) % vb.size())
                chainB.push_back(vb[i]);
            _PointF atA, atB;
            const float d = farthest(chainA, c1.point, c2.point, atA) + farthest(chainB, c1.point, c2.point, atB);
            if (d > r.depth)
            {
                r.depth = d;
                r.depthStart = atA;
                r.depthEnd = atB;
            }
        }
    }
    return records;
}

void ExpectSame(const _PointF& got, const _PointF& want, const std::string& what)
{
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
}

void ExpectSameRecords(const std::vector<CCollidingContours>& got, const std::vector<CCollidingContours>& want,
                       const std::string& step)
{
    ASSERT_EQ(got.size(), want.size()) << step;
    for (size_t r = 0; r < got.size(); ++r)
    {
        const std::string what = step + ", pair " + std::to_string(r);
        EXPECT_EQ(got[r].contourA, want[r].contourA) << what;
        EXPECT_EQ(got[r].contourB, want[r].contourB) << what;
        EXPECT_EQ(got[r].inside, want[r].inside) << what;
        ASSERT_EQ(got[r].points.size(), want[r].points.size()) << what;
        for (size_t k = 0; k < got[r].points.size(); ++k)
        {
            const CCollisionPoint& g = got[r].points[k];
            const CCollisionPoint& w = want[r].points[k];
            const std::string at = what + ", crossing " + std::to_string(k);
            ExpectSame(g.point, w.point, at);
            ExpectSame(g.normal, w.normal, at);
            EXPECT_EQ(g.orientation, w.orientation) << at;
            EXPECT_EQ(g.aStart, w.aStart) << at;
            EXPECT_EQ(g.aEnd, w.aEnd) << at;
            EXPECT_EQ(g.bStart, w.bStart) << at;
            EXPECT_EQ(g.bEnd, w.bEnd) << at;
        }
        EXPECT_EQ(got[r].depth, want[r].depth) << what;
        ExpectSame(got[r].normal, want[r].normal, what + ", normal");
        ExpectSame(got[r].depthStart, want[r].depthStart, what + ", depth start");
        ExpectSame(got[r].depthEnd, want[r].depthEnd, what + ", depth end");
    }
}

TEST(CollisionWalk, RecordsAreThoseOfThePlainWalkWhileEnginesChange)
{
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> corners(3, 60);
    std::uniform_int_distribution<int> quarters(-12, 12);
    WalkProbe marker;
    int id = 1;
    // Enough contours that the engine sorts them into cells.
    for (int i = 0; i < 5; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            CContour c = Star(rng, 20.0f * i, 20.0f * j, 12, corners(rng), id++);
            marker.AddContour(c);
        }
    }
    marker.EnableInsideTest(true);
    marker.EnableCalcuDepth(true);
    marker.EnableCalcuCrossNormal(true);
    marker.EnableFastCollision(false);
    WalkProbe fast(marker);
    fast.EnableFastCollision(true);

    WalkProbe held;
    for (int k = 0; k < 2; ++k)
    {
        CContour c = Star(rng, 25.0f + 8 * k, 15, 7, corners(rng), 100 + k);
        held.AddContour(c);
    }

    for (int step = 0; step < 300; ++step)
    {
        const std::string what = "step " + std::to_string(step);
        // Now and then the engines change otherwise than by a move.
        switch (step % 50)
        {
        case 10:
            marker.EnableContour(1 + step / 50 % 20, false);
            fast.EnableContour(1 + step / 50 % 20, false);
            break;
        case 20:
            marker.EnableContour(1 + step / 50 % 20, true);
            fast.EnableContour(1 + step / 50 % 20, true);
            break;
        case 30:
        {
            CContour c = Star(rng, 30, 30, 9, corners(rng), id++);
            marker.AddContour(c);
            fast.AddContour(c);
            break;
        }
        case 35:
            marker.DeleteContour(id - 1);
            fast.DeleteContour(id - 1);
            break;
        case 15:
            // One of the first: those after it move up in the engine.
            marker.DeleteContour(2 + 3 * (step / 50));
            fast.DeleteContour(2 + 3 * (step / 50));
            break;
        case 25:
        case 45:
        {
            // Copies take the engine's boxes along and keep them right.
            WalkProbe copy(marker);
            EXPECT_EQ(copy.Collide(held, true), !Walk(copy, held).empty()) << what;
            ExpectSameRecords(*copy.GetCollisionInfo(), Walk(copy, held), what + ", copy");
            fast = marker;
            fast.EnableFastCollision(true);
            break;
        }
        case 40:
            // Edited in place, then prepared as the engine asks.
            for (_PointF& v : held.GetContours()->front().vertices)
                v = _PointF(v.y - 15 + 25, 25 - v.x + 15);
            held.PrepareCollide();
            break;
        default:
            break;
        }
        // A random walk over the marker, turned back at its borders.
        float cx = 0, cy = 0;
        held.Contours().front().GetCenter(cx, cy);
        const float dx = quarters(rng) / 4.0f + (cx < 0 ? 3 : (cx > 80 ? -3 : 0));
        const float dy = quarters(rng) / 4.0f + (cy < 0 ? 3 : (cy > 60 ? -3 : 0));
        held.Offset(dx, dy);
        const std::vector<CCollidingContours> want = Walk(marker, held);
        EXPECT_EQ(marker.Collide(held, true), !want.empty()) << what;
        ExpectSameRecords(*marker.GetCollisionInfo(), want, what);
        EXPECT_EQ(fast.Collide(held, true), !want.empty()) << what;
        // The other way round, the held engine keeps its own boxes.
        held.EnableInsideTest(true);
        held.EnableCalcuDepth(true);
        held.EnableCalcuCrossNormal(true);
        held.EnableFastCollision(false);
        ExpectSameRecords(held.Collide(marker, true) ? *held.GetCollisionInfo() : std::vector<CCollidingContours>(),
                          Walk(held, marker), what + ", held first");
        if (HasFailure())
            return;
    }
}
// Long wavy outlines at float places, as a marker holds them: the depth rule
// passes over runs of vertices there, and must still find the very points
// and depths of the plain walk.
// A wavy outline of n corners about (cx, cy) at float places.
CContour Wavy(std::mt19937& rng, float cx, float cy, float rx, float ry, int n, int id)
{
    std::uniform_real_distribution<float> wobble(-0.04f, 0.04f);
    CContour c;
    c.id = id;
    for (int i = 0; i < n; ++i)
    {
        const double t = -2 * 3.14159265358979 * i / n;
        const double r = 1 + 0.12 * std::sin(5 * t) + wobble(rng);
        c.vertices.emplace_back(float(cx + rx * r * std::cos(t)), float(cy + ry * r * std::sin(t)));
    }
    return c;
}

// Full mode with crossing normals and depths, as the marker asks.
void FullMode(CCollision& engine)
{
    engine.EnableInsideTest(true);
    engine.EnableCalcuDepth(true);
    engine.EnableCalcuCrossNormal(true);
    engine.EnableFastCollision(false);
}

// Eighteen long wavy outlines in three rows, as a marker holds them.
void FillMarker(std::mt19937& rng, WalkProbe& marker)
{
    int id = 1;
    for (int i = 0; i < 6; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            CContour c = Wavy(rng, 31.7f * float(i), 17.3f * float(j), 15, 8, 250, id++);
            marker.AddContour(c);
        }
    }
    FullMode(marker);
}

TEST(CollisionWalk, DepthsOfLongOutlinesAreThoseOfThePlainWalk)
{
    std::mt19937 rng(77);
    WalkProbe marker;
    FillMarker(rng, marker);
    WalkProbe held;
    CContour h = Wavy(rng, 40, 20, 16, 9, 253, 100);
    held.AddContour(h);
    FullMode(held);
    std::uniform_real_distribution<float> move(-7.3f, 7.3f);
    int deep = 0;
    for (int step = 0; step < 60; ++step)
    {
        const std::string what = "step " + std::to_string(step);
        float cx = 0, cy = 0;
        held.Contours().front().GetCenter(cx, cy);
        held.Offset(move(rng) + (cx < 0 ? 8 : (cx > 150 ? -8 : 0)), move(rng) + (cy < 0 ? 8 : (cy > 40 ? -8 : 0)));
        const std::vector<CCollidingContours> want = Walk(marker, held);
        EXPECT_EQ(marker.Collide(held, true), !want.empty()) << what;
        ExpectSameRecords(*marker.GetCollisionInfo(), want, what);
        ExpectSameRecords(held.Collide(marker, true) ? *held.GetCollisionInfo() : std::vector<CCollidingContours>(),
                          Walk(held, marker), what + ", held first");
        for (const CCollidingContours& r : want)
            deep += r.depth > 1 ? 1 : 0;
        if (HasFailure())
            return;
    }
    EXPECT_GT(deep, 30);
}

// Probes of one marker from several threads at once, each with its own
// moving engine: every probe holds the records of the plain walk, and the
// marker's own records stay as its last test left them.
TEST(CollisionWalk, ProbesFromSeveralThreadsAreThoseOfThePlainWalk)
{
    std::mt19937 rng(31);
    WalkProbe marker;
    FillMarker(rng, marker);
    constexpr int Threads = 4, Steps = 40;
    std::vector<WalkProbe> held(Threads);
    for (int t = 0; t < Threads; ++t)
    {
        CContour h = Wavy(rng, 20 + 35.0f * float(t), 10 + 7.0f * float(t), 16, 9, 253, 100 + t);
        held[size_t(t)].AddContour(h);
        FullMode(held[size_t(t)]);
    }
    marker.Collide(held[0], true);
    const std::vector<CCollidingContours> own = *marker.GetCollisionInfo();
    marker.PrepareProbes();
    struct Step
    {
        bool collided = false;
        std::vector<CCollidingContours> got, want;
    };
    std::vector<std::vector<Step>> steps(Threads, std::vector<Step>(Steps));
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            std::mt19937 walk(unsigned(500 + t));
            std::uniform_real_distribution<float> move(-7.3f, 7.3f);
            CCollision::CProbe probe;
            WalkProbe& mine = held[size_t(t)];
            for (Step& step : steps[size_t(t)])
            {
                float cx = 0, cy = 0;
                mine.Contours().front().GetCenter(cx, cy);
                mine.Offset(move(walk) + (cx < 0 ? 8 : (cx > 150 ? -8 : 0)),
                            move(walk) + (cy < 0 ? 8 : (cy > 40 ? -8 : 0)));
                step.collided = marker.Probe(mine, probe);
                step.got = probe.GetCollisionInfo();
                step.want = Walk(marker, mine);
            }
        });
    for (std::thread& t : threads)
        t.join();
    int deep = 0;
    for (int t = 0; t < Threads; ++t)
        for (int k = 0; k < Steps; ++k)
        {
            const Step& step = steps[size_t(t)][size_t(k)];
            const std::string what = "thread " + std::to_string(t) + ", step " + std::to_string(k);
            EXPECT_EQ(step.collided, !step.want.empty()) << what;
            ExpectSameRecords(step.got, step.want, what);
            for (const CCollidingContours& r : step.want)
                deep += r.depth > 1 ? 1 : 0;
        }
    EXPECT_GT(deep, 40);
    ExpectSameRecords(*marker.GetCollisionInfo(), own, "the marker's own");
}
} // namespace
