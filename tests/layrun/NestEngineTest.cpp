// The nesting engine: its no-fit polygons against plain polygon clipping,
// and whole runs checked by the independent layout check and by the
// marker's own collision engine.
#include <gtest/gtest.h>

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>

#include "layrun/nest/NestEngine.h"
#include "layrun/nest/NestModel.h"
#include "layrun/nest/OverlapSearch.h"
#include "tests/layrun/CollisionCheck.h"
#include "tests/layrun/LayoutCheck.h"

namespace {
constexpr double Pi = 3.14159265358979323846;

std::vector<NESTPOINT> Rectangle(double w, double h)
{
    return {{0, 0}, {w, 0}, {w, h}, {0, h}};
}

// A star-like concave outline of n corners about the origin.
std::vector<NESTPOINT> Blob(std::mt19937& random, int n, double radius)
{
    std::uniform_real_distribution<double> r(0.45, 1.0);
    std::vector<NESTPOINT> out;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * Pi * i / n;
        const double d = radius * r(random);
        out.push_back({d * std::cos(a), d * std::sin(a)});
    }
    return out;
}

// A square frame drawn as one outline: round the outside, in along a cut,
// round the hole the other way and back out along the same cut.
std::vector<NESTPOINT> Frame(double outer, double inner)
{
    const double a = (outer - inner) / 2;
    const double b = a + inner;
    return {{0, 0}, {outer, 0}, {outer, outer}, {0, outer}, {0, a}, {a, a}, {a, b}, {b, b}, {b, a}, {a, a}, {0, a}};
}

// Two star-like outlines of the given corners, the first turned by the
// given angle too, and a frame, on a strip 100 wide.
CNestProblem BlobsAndFrame(std::mt19937& random, double gap, int cornersA, int cornersB, double turnA)
{
    CNestProblem problem;
    problem.width = 100;
    problem.gap = gap;
    problem.pieces.push_back({Blob(random, cornersA, 10), 1, {0, turnA}, "a"});
    problem.pieces.push_back({Blob(random, cornersB, 7), 1, {0, 180}, "b"});
    problem.pieces.push_back({Frame(20, 12), 1, {0}, "frame"});
    return problem;
}

void ExpectSound(const CNestProblem& problem, const CNestLayout& layout)
{
    const double w = problem.width;
    EXPECT_EQ(CLayoutCheck::Check(problem, layout, 1e-9 * w * w, 1e-6 * w), "");
    EXPECT_EQ(CCollisionCheck::Check(problem, layout), "");
}

CNestLayout Nest(const CNestProblem& problem, double seconds, int threads = 2)
{
    CNestEngine engine;
    NESTOPTIONS options;
    options.seconds = seconds;
    options.threads = threads;
    std::string error;
    EXPECT_TRUE(engine.Run(problem, options, nullptr, nullptr, error)) << error;
    EXPECT_EQ(engine.Refused(), 0);
    return engine.Best();
}
// The edges of a no-fit polygon's rings, for the distance to its outline
// worked out directly.
class COutlineEdges
{
public:
    COutlineEdges(const CNoFitPolygon& nfp, double scale)
    {
        for (const ClipperLib::Path& ring : nfp.Paths())
        {
            for (size_t i = 0; i < ring.size(); ++i)
            {
                const ClipperLib::IntPoint& p = ring[i];
                const ClipperLib::IntPoint& q = ring[(i + 1) % ring.size()];
                m_edges.push_back({double(p.X) / scale, double(p.Y) / scale, double(q.X) / scale,
                                   double(q.Y) / scale});
            }
        }
    }
    const std::vector<std::array<double, 4>>& Edges() const { return m_edges; }
    double Nearest(double x, double y) const
    {
        double best = std::numeric_limits<double>::infinity();
        for (const auto& [ax, ay, bx, by] : m_edges)
        {
            const double dx = bx - ax;
            const double dy = by - ay;
            const double len2 = dx * dx + dy * dy;
            const double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0;
            best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
        }
        return best;
    }

private:
    std::vector<std::array<double, 4>> m_edges;
};
} // namespace

TEST(LayrunNoFitPolygon, DepthTellsOverlapAsClippingDoes)
{
    using namespace ClipperLib;
    std::mt19937 random(11);
    const CNestProblem problem = BlobsAndFrame(random, 0.3, 9, 14, 180);
    CNestModel model;
    std::string error;
    ASSERT_TRUE(model.Prepare(problem, 2, nullptr, error)) << error;
    const double scale = model.Scale();
    int inside = 0;
    int apart = 0;
    for (int a = 0; a < model.ShapeCount(); ++a)
    {
        for (int b = 0; b < model.ShapeCount(); ++b)
        {
            const CNoFitPolygon& nfp = model.Nfp(a, b);
            std::uniform_real_distribution<double> ux(nfp.MinX() - 1, nfp.MaxX() + 1);
            std::uniform_real_distribution<double> uy(nfp.MinY() - 1, nfp.MaxY() + 1);
            for (int k = 0; k < 300; ++k)
            {
                const double tx = ux(random);
                const double ty = uy(random);
                const double depth = nfp.Depth(tx, ty);
                Paths moved = model.Shape(b).Region();
                for (Path& ring : moved)
                {
                    for (IntPoint& p : ring)
                        p = IntPoint(p.X + cInt(std::llround(tx * scale)), p.Y + cInt(std::llround(ty * scale)));
                }
                Clipper c;
                c.AddPaths(model.Shape(a).Region(), ptSubject, true);
                c.AddPaths(moved, ptClip, true);
                Paths common;
                c.Execute(ctIntersection, common, pftNonZero, pftNonZero);
                double area = 0;
                for (const Path& r : common)
                    area += std::fabs(Area(r));
                area /= scale * scale;
                // Away from the outline (a few units of rounding) both agree.
                if (depth > 1e-3)
                {
                    EXPECT_GT(area, 0) << a << " " << b << " at " << tx << ", " << ty;
                    ++inside;
                }
                else if (depth == 0 && area > 1e-6)
                    ADD_FAILURE() << a << " " << b << " at " << tx << ", " << ty << ": overlap " << area
                                  << " but depth 0";
                else
                    ++apart;
            }
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_GT(apart, 100);
}

TEST(LayrunNoFitPolygon, DepthIsTheDistanceToTheNearestEdge)
{
    // The depth read through the polygon's grid against every edge of its
    // outline, at points spread over its box and at points just off its
    // corners, where the nearest edges of neighbouring cells compete.
    std::mt19937 random(5);
    CNestModel model;
    std::string error;
    ASSERT_TRUE(model.Prepare(BlobsAndFrame(random, 0.2, 40, 25, 90), 2, nullptr, error)) << error;
    int inside = 0;
    const int shapes = model.ShapeCount();
    for (int pair = 0; pair < shapes * shapes; ++pair)
    {
        const int a = pair / shapes;
        const int b = pair % shapes;
        const double scale = model.Scale();
        const CNoFitPolygon& nfp = model.Nfp(a, b);
        const COutlineEdges outline(nfp, scale);
        const std::vector<std::array<double, 4>>& edges = outline.Edges();
        auto nearest = [&](double x, double y) { return outline.Nearest(x, y); };
        ASSERT_FALSE(edges.empty());
        const double size = std::max(nfp.MaxX() - nfp.MinX(), nfp.MaxY() - nfp.MinY());
        std::uniform_real_distribution<double> ux(nfp.MinX(), nfp.MaxX());
        std::uniform_real_distribution<double> uy(nfp.MinY(), nfp.MaxY());
        std::uniform_real_distribution<double> near(-0.05 * size, 0.05 * size);
        for (int k = 0; k < 600; ++k)
        {
            double x = ux(random);
            double y = uy(random);
            if (k % 2 == 1)
            {
                const auto& e = edges[size_t(random()) % edges.size()];
                x = e[0] + near(random);
                y = e[1] + near(random);
            }
            double toX = 0;
            double toY = 0;
            const double depth = nfp.Depth(x, y);
            EXPECT_EQ(nfp.Escape(x, y, toX, toY), depth);
            if (depth <= 0)
                continue;
            ++inside;
            EXPECT_NEAR(depth, nearest(x, y), 1e-9 * size) << a << " " << b << " at " << x << ", " << y;
            EXPECT_NEAR(std::hypot(toX - x, toY - y), depth, 1e-9 * size);
            EXPECT_NEAR(nearest(toX, toY), 0, 1e-9 * size);
        }
    }
    EXPECT_GT(inside, 1000);
}

TEST(LayrunNoFitPolygon, FloorNeverExceedsTheDepth)
{
    // The raster's floor lets the search drop a place, and the depth query
    // skip its inside test, without reading the outline: where it says
    // apart the offset must lie outside, elsewhere the floor must be no
    // more than the distance to the outline, and above 0 only inside; near
    // the outline as much as deep inside. Checked against the rings and
    // every edge directly.
    std::mt19937 random(7);
    CNestModel model;
    std::string error;
    ASSERT_TRUE(model.Prepare(BlobsAndFrame(random, 0.2, 40, 25, 90), 2, nullptr, error)) << error;
    const double scale = model.Scale();
    int apart = 0;
    int deep = 0;
    const int shapes = model.ShapeCount();
    for (int pair = 0; pair < shapes * shapes; ++pair)
    {
        const CNoFitPolygon& nfp = model.Nfp(pair / shapes, pair % shapes);
        auto inside = [&](double x, double y) {
            const ClipperLib::IntPoint p(ClipperLib::cInt(std::llround(x * scale)),
                                         ClipperLib::cInt(std::llround(y * scale)));
            bool in = false;
            for (const ClipperLib::Path& ring : nfp.Paths())
                in ^= ClipperLib::PointInPolygon(p, ring) != 0;
            return in;
        };
        const COutlineEdges outline(nfp, scale);
        auto nearest = [&](double x, double y) { return outline.Nearest(x, y); };
        const double size = std::max(nfp.MaxX() - nfp.MinX(), nfp.MaxY() - nfp.MinY());
        std::uniform_real_distribution<double> ux(nfp.MinX() - 0.05 * size, nfp.MaxX() + 0.05 * size);
        std::uniform_real_distribution<double> uy(nfp.MinY() - 0.05 * size, nfp.MaxY() + 0.05 * size);
        std::uniform_real_distribution<double> near(-0.02 * size, 0.02 * size);
        const ClipperLib::Path& ring = nfp.Paths().front();
        for (int k = 0; k < 400; ++k)
        {
            double x = ux(random);
            double y = uy(random);
            if (k % 2 == 1)
            {
                const ClipperLib::IntPoint& p = ring[size_t(random()) % ring.size()];
                x = double(p.X) / scale + near(random);
                y = double(p.Y) / scale + near(random);
            }
            const double floor = nfp.Floor(x, y);
            // A few units of rounding off the outline either way.
            const double off = nearest(x, y);
            if (off < 4 / scale)
                continue;
            if (floor < 0)
            {
                EXPECT_FALSE(inside(x, y)) << pair << " at " << x << ", " << y;
                ++apart;
            }
            else if (floor > 0)
            {
                EXPECT_TRUE(inside(x, y)) << pair << " at " << x << ", " << y;
                EXPECT_LE(floor, off) << pair << " at " << x << ", " << y;
                ++deep;
            }
        }
    }
    EXPECT_GT(apart, 1000);
    EXPECT_GT(deep, 1000);
}

TEST(LayrunNoFitPolygon, ShapesKeepTheGapAfterSimplifying)
{
    using namespace ClipperLib;
    // A wavy outline of many vertices is simplified outwards: the region
    // still holds the outline grown by the gap.
    std::vector<NESTPOINT> wavy;
    for (int i = 0; i < 600; ++i)
    {
        const double a = 2 * Pi * i / 600;
        const double r = 20 + 2 * std::sin(7 * a);
        wavy.push_back({r * std::cos(a), r * std::sin(a)});
    }
    CNestShape shape;
    const double scale = 1e4;
    ASSERT_TRUE(shape.Build(wavy, 180, false, 0.25, 0.2501, scale, 48));
    size_t vertices = 0;
    for (const Path& r : shape.Region())
        vertices += r.size();
    EXPECT_LE(vertices, 120u);
    Path ring;
    for (const NESTPOINT& p : shape.Outline())
        ring.emplace_back(cInt(std::llround(p.x * scale)), cInt(std::llround(p.y * scale)));
    ClipperOffset offset(2.0, 0.001 * scale);
    offset.AddPath(ring, jtRound, etClosedPolygon);
    Paths grown;
    offset.Execute(grown, 0.25 * scale);
    Clipper c;
    c.AddPaths(grown, ptSubject, true);
    c.AddPaths(shape.Region(), ptClip, true);
    Paths outside;
    c.Execute(ctDifference, outside, pftNonZero, pftNonZero);
    double area = 0;
    for (const Path& r : outside)
        area += std::fabs(Area(r));
    EXPECT_LT(area / (scale * scale), 1e-6);
    // Turned by half a turn the box starts at the corner again.
    double minX = 1e9, minY = 1e9;
    for (const NESTPOINT& p : shape.Outline())
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(minY, 0);
}

TEST(LayrunOverlapSearch, KeepsItsOverlapsAsARecountFindsThem)
{
    // The search keeps the overlaps of the pairs up to date move by move:
    // after items are brought inside a shorter strip, and after two trade
    // places, the total is the one a search loading the same layout counts.
    std::mt19937 random(11);
    CNestProblem problem = BlobsAndFrame(random, 0.2, 30, 20, 90);
    problem.pieces[0].count = 6;
    problem.pieces[1].count = 9;
    problem.pieces[2].count = 3;
    CNestModel model;
    std::string error;
    ASSERT_TRUE(model.Prepare(problem, 1, nullptr, error)) << error;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<NESTSTATE> start;
    for (const NESTITEM& item : model.Items())
    {
        const int shape = item.shapes.back();
        const double room = model.Top() - model.Bottom() - model.Shape(shape).Height();
        start.push_back({shape, model.Left() + 200 * unit(random), model.Bottom() + room * unit(random)});
    }
    COverlapSearch search(model, 7);
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        search.Shrink(start, 60 + 10 * round);
        if (round % 2 == 1)
            search.Disrupt();
        COverlapSearch recount(model, 1);
        recount.Load(search.State());
        EXPECT_GT(search.TotalOverlap(), 0);
        EXPECT_NEAR(search.TotalOverlap(), recount.TotalOverlap(), 1e-9 * recount.TotalOverlap());
        start = search.State();
        for (NESTSTATE& s : start)
            s.x += 100 * unit(random);
    }
}

TEST(LayrunNestEngine, LaysMixedPiecesSoundly)
{
    std::mt19937 random(5);
    CNestProblem problem;
    problem.width = 60;
    problem.gap = 0.25;
    problem.marginBottom = 1;
    problem.marginTop = 1.5;
    problem.marginLeft = 2;
    problem.pieces.push_back({Rectangle(20, 12), 4, {0, 180}, "rect"});
    problem.pieces.push_back({Blob(random, 11, 9), 5, {0, 180}, "blob"});
    problem.pieces.push_back({Blob(random, 7, 6), 6, {0, 180}, "small"});
    // As given, mirrored or not, and never turned.
    std::vector<NESTPOINT> left = {{0, 0}, {18, 0}, {18, 5}, {6, 9}, {0, 9}};
    problem.pieces.push_back({left, 3, {0}, "left"});
    const CNestLayout layout = Nest(problem, 2);
    ASSERT_EQ(layout.placed.size(), 18u);
    ExpectSound(problem, layout);
    for (const NESTPLACED& p : layout.placed)
    {
        EXPECT_FALSE(p.flip);
        if (p.piece == 3)
            EXPECT_EQ(p.angle, 0);
        else
            EXPECT_TRUE(p.angle == 0 || p.angle == 180) << p.angle;
    }
    double area = 0;
    for (const NESTPLACED& p : layout.placed)
    {
        const std::vector<NESTPOINT> o = CLayoutCheck::Placed(problem, p);
        double twice = 0;
        for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++)
            twice += o[j].x * o[i].y - o[i].x * o[j].y;
        area += std::fabs(twice) / 2;
    }
    EXPECT_NEAR(layout.area, area, 1e-9 * area);
    EXPECT_NEAR(layout.Efficiency(60), area / (60 * layout.length), 1e-12);
}

TEST(LayrunNestEngine, FillsHolesAndKeepsPiecesWhereTheyAre)
{
    // A frame as tall as the cloth, and squares that fit only into its
    // hole unless the layout grows longer than the frame.
    CNestProblem problem;
    problem.width = 30;
    problem.gap = 0.2;
    problem.pieces.push_back({Frame(30, 20), 1, {0, 180}, "frame"});
    problem.pieces.push_back({Rectangle(8, 8), 4, {0, 180}, "square"});
    CNestLayout layout = Nest(problem, 3);
    ASSERT_EQ(layout.placed.size(), 5u);
    ExpectSound(problem, layout);
    EXPECT_LE(layout.length, 30 + 1e-6);

    // Kept pieces stay as they are, turned by any angle, and the others
    // keep clear of them.
    CNestProblem kept;
    kept.width = 50;
    kept.gap = 0.25;
    kept.pieces.push_back({Rectangle(30, 10), 3, {0, 180}, "band"});
    kept.pieces.push_back({{{0, 0}, {12, 0}, {6, 14}}, 4, {0, 180}, "tri"});
    kept.kept.push_back({0, 30, false, 5, 3});
    kept.kept.push_back({1, 0, true, 40, 20});
    layout = Nest(kept, 1.5);
    ASSERT_EQ(layout.placed.size(), 9u);
    EXPECT_EQ(layout.placed[0].angle, 30);
    EXPECT_EQ(layout.placed[0].x, 5);
    EXPECT_EQ(layout.placed[0].y, 3);
    EXPECT_TRUE(layout.placed[1].flip);
    EXPECT_EQ(layout.placed[1].x, 40);
    ExpectSound(kept, layout);
}

TEST(LayrunNestEngine, RefusesOverlappingKeptPieces)
{
    CNestProblem problem;
    problem.width = 50;
    problem.pieces.push_back({Rectangle(10, 10), 1, {0}, "a"});
    problem.kept.push_back({0, 0, false, 0, 0});
    problem.kept.push_back({0, 0, false, 9, 0});
    CNestEngine engine;
    NESTOPTIONS options;
    options.keptTolerance = 0.01;
    std::string error;
    EXPECT_FALSE(engine.Run(problem, options, nullptr, nullptr, error));
    EXPECT_TRUE(engine.KeptConflict());
    EXPECT_NE(error.find("overlap"), std::string::npos) << error;

    // Touching, or apart by less than the gap, is the user's choice.
    problem.kept[1].x = 10;
    problem.gap = 1;
    EXPECT_TRUE(engine.Run(problem, options, nullptr, nullptr, error)) << error;
    // Off the cloth is refused as well.
    problem.kept[1].y = 45;
    EXPECT_FALSE(engine.Run(problem, options, nullptr, nullptr, error));
    EXPECT_TRUE(engine.KeptConflict());
}

TEST(LayrunNestEngine, StartsFromAGivenLayoutAndLeavesOutWhatCannotFit)
{
    CNestProblem problem;
    problem.width = 40;
    problem.pieces.push_back({Rectangle(10, 10), 3, {0, 180}, "a"});
    problem.pieces.push_back({Rectangle(5, 45), 1, {0, 180}, "too tall"});
    problem.start.push_back({0, 0, false, 0, 0});
    problem.start.push_back({0, 180, false, 0, 20});
    problem.start.push_back({0, 0, false, 30, 0});
    CNestEngine engine;
    NESTOPTIONS options;
    options.improve = false;
    std::string error;
    ASSERT_TRUE(engine.Run(problem, options, nullptr, nullptr, error)) << error;
    EXPECT_TRUE(engine.StartKept());
    EXPECT_EQ(engine.Dropped(), (std::vector<int>{1}));
    CNestLayout layout = engine.Best();
    ASSERT_EQ(layout.placed.size(), 3u);
    EXPECT_EQ(layout.placed[2].x, 30);
    EXPECT_EQ(layout.length, 40);

    // Overlapping starts are freed first.
    problem.start[2].x = 5;
    ASSERT_TRUE(engine.Run(problem, options, nullptr, nullptr, error)) << error;
    EXPECT_FALSE(engine.StartKept());
    ExpectSound(problem, engine.Best());
}

// Six blobs on a wide cloth, asked to stop once the given number of layouts
// has been reported (an event, not a fixed time, which a busy machine may
// reach before any layout exists): the run ends soon after, its best layout
// sound.
static void ExpectStopSoonAfter(int layouts)
{
    std::mt19937 random(3);
    CNestProblem many;
    many.width = 80;
    for (int i = 0; i < 6; ++i)
        many.pieces.push_back({Blob(random, 10, 8), 5, {0, 180}, "b"});
    std::atomic<bool> stop{false};
    std::chrono::steady_clock::time_point asked;
    CNestEngine engine;
    NESTOPTIONS options;
    options.seconds = 60;
    options.threads = 2;
    int better = 0;
    std::string error;
    engine.Run(
        many, options, &stop,
        [&](const CNestLayout&) {
            if (++better == layouts)
            {
                asked = std::chrono::steady_clock::now();
                stop = true;
            }
        },
        error);
    ASSERT_TRUE(stop.load()) << "fewer than " << layouts << " layouts were reported";
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1500));
    ASSERT_TRUE(engine.HasBest());
    EXPECT_GE(better, layouts);
    ExpectSound(many, engine.Best());
}

TEST(LayrunNestEngine, StopsEarlyAtTheBoundAndWhenAsked)
{
    // One piece laid at the left margin cannot be bettered.
    CNestProblem one;
    one.width = 50;
    one.marginLeft = 1;
    one.pieces.push_back({Rectangle(10, 20), 1, {0, 180}, "a"});
    auto started = std::chrono::steady_clock::now();
    CNestLayout layout = Nest(one, 30);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_DOUBLE_EQ(layout.length, 11);

    // Asked as soon as the first layout is out.
    ExpectStopSoonAfter(1);
}

TEST(LayrunNestEngine, StopsSoonWhenAskedInTheMiddleOfTheSearch)
{
    // Asked once the search has bettered the first layout.
    ExpectStopSoonAfter(2);
}

TEST(LayrunNestEngine, EndsWhenTheCallersClockSaysTheTimeIsUp)
{
    // A clock of the caller's that stands still until the search has
    // bettered the first layout, then jumps past the time given: the run
    // ends soon after although the wall clock has a long way to go.
    std::mt19937 random(3);
    CNestProblem many;
    many.width = 80;
    for (int i = 0; i < 6; ++i)
        many.pieces.push_back({Blob(random, 10, 8), 5, {0, 180}, "b"});
    std::atomic<double> now{0};
    std::chrono::steady_clock::time_point over;
    CNestEngine engine;
    NESTOPTIONS options;
    options.seconds = 600;
    options.threads = 2;
    options.clock = [&]() { return now.load(); };
    int better = 0;
    std::string error;
    ASSERT_TRUE(engine.Run(
        many, options, nullptr,
        [&](const CNestLayout&) {
            if (++better == 2)
            {
                over = std::chrono::steady_clock::now();
                now = 601;
            }
        },
        error))
        << error;
    ASSERT_GE(better, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - over, std::chrono::milliseconds(1500));
    EXPECT_DOUBLE_EQ(engine.Progress(), 1);
    ExpectSound(many, engine.Best());
}

TEST(LayrunNestEngine, EveryLayoutReportedIsSoundWithASmallGap)
{
    // Pieces that fit closely together, kept apart by a deliberately small
    // gap: every layout handed out as better passes both independent checks
    // and is shorter than the one before it.
    CNestProblem problem;
    problem.width = 60;
    problem.gap = 0.001;
    problem.marginBottom = 0.5;
    problem.marginTop = 0.5;
    problem.pieces.push_back({Rectangle(12, 10), 8, {0, 180}, "block"});
    problem.pieces.push_back({{{0, 0}, {12, 0}, {0, 10}}, 12, {0, 180}, "wedge"});
    problem.pieces.push_back({Rectangle(5, 19), 6, {0, 180}, "strip"});
    problem.pieces.push_back({Frame(20, 12), 2, {0, 180}, "frame"});
    CNestEngine engine;
    NESTOPTIONS options;
    options.seconds = 3;
    options.threads = 2;
    std::vector<CNestLayout> reported;
    std::string error;
    ASSERT_TRUE(engine.Run(problem, options, nullptr, [&](const CNestLayout& l) { reported.push_back(l); }, error))
        << error;
    EXPECT_EQ(engine.Refused(), 0);
    ASSERT_GE(reported.size(), 2u);
    for (size_t i = 0; i < reported.size(); ++i)
    {
        SCOPED_TRACE("layout " + std::to_string(i));
        ASSERT_EQ(reported[i].placed.size(), 28u);
        ExpectSound(problem, reported[i]);
        if (i > 0)
        {
            EXPECT_LT(reported[i].length, reported[i - 1].length);
        }
    }
}
