/*
 * Unit tests for the collision engine CCollision. They cover option flags, enclosing discs,
 * collision answers and records, crossings, penetration depth and normals, contour switching and
 * deletion, the change journal, copying, the ray-based inside test, exact segment tests, pose
 * changes, simplification and convex hulls. CollisionProbe lifts the engine's protected helpers
 * into public scope so they can be called directly, and small builders make contours. Most tests
 * build two engines with one contour each and set them up as the marker does. They then call
 * Collide with reset set to true and read the records from GetCollisionInfo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "garvel/marker/Collision.h"

namespace {
// Absolute tolerance for coordinates of single digits; the test with coordinates up to 78 uses a
// looser 1e-4.
constexpr float Near = 1e-5f;
// Recurs as the depth of two 2 x 2 squares overlapping by a 1 x 1 corner, and as 1/Root2 in
// diagonal normals.
const float Root2 = std::sqrt(2.0f);

// Opens the engine's inner steps and its bound to the tests.
class CollisionProbe : public CCollision
{
public:
    using CCollision::calculate_convex_hulls;
    using CCollision::calculate_penetration_depth;
    using CCollision::convex_hull_from_polygon;
    using CCollision::get_intersection;
    using CCollision::intersects;
    using CCollision::line_bounding_box_overlap;
    using CCollision::minimum_enclosing_disc;
    using CCollision::normal;
    using CCollision::point_inside;
    using CCollision::point_right_of_line;

    // The engine-wide circle around all contours; tests check that it follows adds, deletes,
    // offsets and scales, and that switching a contour off leaves it alone.
    const CCircleF& Bound() const { return m_bound; }
    // Goes through GetContours, which the journal test expects to count as a change everywhere, so
    // each call here marks the engine as changed.
    CContour& Contour(size_t i) { return (*GetContours())[i]; }
};

// Row label for SCOPED_TRACE, so a failing table row can be told apart.
std::string Trace(int row)
{
    return "case " + std::to_string(row);
}

// Keeps the points in the order given. Every contour made without an id shares -1, which matters
// when contours are switched by id.
CContour Polygon(std::initializer_list<_PointF> points, int id = -1)
{
    CContour c;
    c.vertices = points;
    c.id = id;
    return c;
}

// Clockwise (y up) from the lower left corner, as the marker hands them in.
CContour Square(float x, float y, float size, int id = -1)
{
    // Vertex 0 is the lower left corner, 1 the upper left, 2 the upper right and 3 the lower
    // right; the crossing records' aStart, aEnd, bStart and bEnd refer to these indices.
    return Polygon({{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}}, id);
}

CContour SquareCcw(float x, float y, float size, int id = -1)
{
    // The same four corners counter-clockwise, still starting at the lower left.
    return Polygon({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}, id);
}

// AddContour writes circles into the contour it is given, as the disc test shows on a local;
// passing a copy leaves table rows untouched.
void Add(CCollision& engine, CContour contour)
{
    engine.AddContour(contour);
}

// The options the marker keeps its engine with.
void MarkerOptions(CCollision& engine)
{
    // Enabling depth also turns on crossings and edge data, as the first test checks; fast mode
    // off makes Collide build full records instead of stopping early.
    engine.EnableInsideTest(true);
    engine.EnableCalcuDepth(true);
    engine.EnableFastCollision(false);
}

// Compares each coordinate separately, so the allowed error is per axis, not a distance.
void ExpectPoint(const _PointF& actual, float x, float y, float tolerance = Near)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

// Shoelace sum: negative for clockwise with y up. Square(0, 0, 2) gives (0 - 4 - 4 + 0) / 2 = -4.
double SignedArea(const std::vector<_PointF>& v)
{
    double sum = 0;
    for (size_t i = 0; i < v.size(); ++i)
    {
        const _PointF& p = v[i];
        const _PointF& q = v[(i + 1) % v.size()];
        // Products in double keep float rounding out of the sign.
        sum += double(p.x) * q.y - double(q.x) * p.y;
    }
    return sum / 2;
}
} // namespace

TEST(Collision, DepthAsksForCrossingsAndEdges)
{
    // A fresh engine is in fast mode with the inside test, crossings and edge data all off.
    CCollision engine;
    EXPECT_TRUE(engine.IsFastCollision());
    EXPECT_FALSE(engine.IsInsideTest());
    EXPECT_FALSE(engine.IsCalcuCross());
    EXPECT_FALSE(engine.IsCalcuMeta());

    // Depth needs crossings and edge data, so switching it on turns them on too, but not crossing
    // normals.
    engine.EnableCalcuDepth(true);
    EXPECT_TRUE(engine.IsCalcuCross());
    EXPECT_TRUE(engine.IsCalcuMeta());
    EXPECT_FALSE(engine.IsCalcuCrossNormal());

    // Switching depth off again leaves crossings and edge data on.
    engine.EnableCalcuDepth(false);
    EXPECT_FALSE(engine.IsCalcuDepth());
    EXPECT_TRUE(engine.IsCalcuCross());
    EXPECT_TRUE(engine.IsCalcuMeta());
}

TEST(Collision, DiscsAreTheCircumcirclesOfTheBoxes)
{
    // With no points the disc sits at the origin with radius 0.01, never zero.
    const CCollision::CCircleF none = CollisionProbe::minimum_enclosing_disc({});
    ExpectPoint(none.center, 0, 0);
    EXPECT_NEAR(none.radius, 0.01f, Near);

    // The expected disc is the circumcircle of the box (0, 0)-(4, 3): centre (2, 1.5), half
    // diagonal 2.5, plus 0.01.
    const CCollision::CCircleF disc = CollisionProbe::minimum_enclosing_disc({{0, 0}, {4, 1}, {2, 3}});
    ExpectPoint(disc.center, 2, 1.5f);
    EXPECT_NEAR(disc.radius, 2.5f + 0.01f, Near);

    // The contour itself receives its circle: half the diagonal + 0.02.
    CollisionProbe engine;
    CContour square = Square(0, 0, 2, 5);
    // AddContour fills the given contour's circles: one circle over vertices 0 up to 4, centre (1,
    // 1), radius sqrt(2) + 0.02.
    engine.AddContour(square);
    ASSERT_EQ(square.circles.size(), 1u);
    ExpectPoint(square.circles[0].center, 1, 1);
    EXPECT_NEAR(square.circles[0].radius, Root2 + 0.02f, Near);
    EXPECT_EQ(square.circles[0].begin, 0u);
    EXPECT_EQ(square.circles[0].end, 4u);
    EXPECT_EQ(engine.Contour(0).circles[0].radius, square.circles[0].radius);

    // Both squares span the box (0, 0)-(10, 8): centre (5, 4), half diagonal sqrt(25 + 16) =
    // sqrt(41), plus 0.02.
    Add(engine, Square(8, 6, 2));
    ExpectPoint(engine.Bound().center, 5, 4);
    EXPECT_NEAR(engine.Bound().radius, std::sqrt(41.0f) + 0.02f, Near);
}

TEST(Collision, HandMadeCases)
{
    struct Case
    {
        // insideA and insideB switch the inside test on each engine; fast is applied to engine a
        // only.
        const char* what;
        CContour a;
        CContour b;
        bool insideA;
        bool insideB;
        bool fast;
        bool collides;
        // Records after a full test, and whether the first is an inside one.
        size_t records;
        bool inside;
    };
    // Rows check that touching at an edge or corner collides, and that a gap just above 1 does
    // not. A contour inside another collides only when either engine asks for the inside test.
    // Fast mode answers without records.
    const Case cases[] = {
        {"unit squares 5 apart", Square(0, 0, 1), Square(6, 0, 1), true, true, false, false, 0, false},
        {"sharing one edge", Square(0, 0, 1), Square(1, 0, 1), false, false, false, true, 1, false},
        {"sharing one corner", Square(0, 0, 1), Square(1, 1, 1), false, false, false, true, 1, false},
        {"a hair apart", Square(0, 0, 1), Square(1.0000001f, 0, 1), true, true, false, false, 0, false},
        {"small inside large, no inside test", Square(0, 0, 10), Square(4, 4, 1), false, false, false, false, 0, false},
        {"small inside large, test on this engine", Square(0, 0, 10), Square(4, 4, 1), true, false, false, true, 1, true},
        {"small inside large, test on the other", Square(0, 0, 10), Square(4, 4, 1), false, true, false, true, 1, true},
        {"large around small", Square(4, 4, 1), Square(0, 0, 10), true, false, false, true, 1, true},
        {"small inside large, fast", Square(0, 0, 10), Square(4, 4, 1), true, false, true, true, 0, false},
        {"overlapping corners, fast", Square(0, 0, 2), Square(1, 1, 2), false, false, true, true, 0, false},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i) + ": " + c.what);
        CCollision a;
        CCollision b;
        Add(a, c.a);
        Add(b, c.b);
        a.EnableInsideTest(c.insideA);
        b.EnableInsideTest(c.insideB);
        // Depth is on for every row, so the records hold crossings wherever the outlines meet.
        a.EnableCalcuDepth(true);
        a.EnableFastCollision(c.fast);
        EXPECT_EQ(a.Collide(b, true), c.collides);
        ASSERT_EQ(a.GetCollisionInfo()->size(), c.records);
        if (c.records == 0)
            continue;
        const CCollidingContours& r = a.GetCollisionInfo()->front();
        EXPECT_EQ(r.inside, c.inside);
        // Records point at the contours stored inside each engine, not at the table's copies.
        EXPECT_EQ(r.contourA, &a.GetContours()->front());
        EXPECT_EQ(r.contourB, &b.GetContours()->front());
        if (c.inside)
        {
            // A containment record has no crossings and depth 0.
            EXPECT_TRUE(r.points.empty());
            EXPECT_EQ(r.depth, 0);
        }
    }
}

// Two 2 x 2 squares overlapping by a 1 x 1 corner; whichever way the caller
// ordered the points, the engine answers as for clockwise contours.
TEST(Collision, OverlappingSquaresCrossingsDepthAndNormal)
{
    struct Case
    {
        CContour a;
        CContour b;
    };
    // A and B run clockwise or counter-clockwise in all four combinations; the expected indices
    // are the same for each, so turning a counter-clockwise contour round keeps vertex 0 in place.
    const Case cases[] = {
        {Square(0, 0, 2), Square(1, 1, 2)},
        {SquareCcw(0, 0, 2), Square(1, 1, 2)},
        {Square(0, 0, 2), SquareCcw(1, 1, 2)},
        {SquareCcw(0, 0, 2), SquareCcw(1, 1, 2)},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        SCOPED_TRACE(Trace(i));
        CCollision a;
        CCollision b;
        Add(a, cases[i].a);
        Add(b, cases[i].b);
        MarkerOptions(a);
        a.EnableCalcuCrossNormal(true);
        ASSERT_TRUE(a.Collide(b, true));
        ASSERT_EQ(a.GetCollisionInfo()->size(), 1u);
        const CCollidingContours& r = a.GetCollisionInfo()->front();
        EXPECT_FALSE(r.inside);
        ASSERT_EQ(r.points.size(), 2u);

        // Along A: its top edge meets B's left edge, its right edge B's bottom.
        const CCollisionPoint& p = r.points[0];
        // A's edge 1-2, from (0, 2) to (2, 2), meets B's edge 0-1, from (1, 1) to (1, 3), at (1,
        // 2). The normal (-1, 0) is B's edge direction (0, 2) turned left and normalised.
        ExpectPoint(p.point, 1, 2);
        ExpectPoint(p.normal, -1, 0);
        EXPECT_TRUE(p.orientation);
        EXPECT_EQ(p.aStart, 1u);
        EXPECT_EQ(p.aEnd, 2u);
        EXPECT_EQ(p.bStart, 0u);
        EXPECT_EQ(p.bEnd, 1u);
        const CCollisionPoint& q = r.points[1];
        // A's edge 2-3 meets B's edge 3-0, from (3, 1) to (1, 1), at (2, 1). Direction (-2, 0)
        // turned left gives (0, -1). The two crossings carry opposite orientation flags.
        ExpectPoint(q.point, 2, 1);
        ExpectPoint(q.normal, 0, -1);
        EXPECT_FALSE(q.orientation);
        EXPECT_EQ(q.aStart, 2u);
        EXPECT_EQ(q.aEnd, 3u);
        EXPECT_EQ(q.bStart, 3u);
        EXPECT_EQ(q.bEnd, 0u);

        // The corners (2, 2) of A and (1, 1) of B each lie 1/sqrt(2) from the
        // chord; B leaves A towards the upper right.
        EXPECT_NEAR(r.depth, Root2, Near);
        // The chord from (1, 2) to (2, 1) lies on x + y = 3, and each corner is |4 - 3| / sqrt(2)
        // or |2 - 3| / sqrt(2) from it. The normal is the chord's, pointing from A's corner (2, 2)
        // outward.
        ExpectPoint(r.normal, 1 / Root2, 1 / Root2);
        ExpectPoint(r.depthStart, 2, 2);
        ExpectPoint(r.depthEnd, 1, 1);
    }
}

// The normal points the way B leaves A; the depth is how far it has to go.
TEST(Collision, DepthAndNormalPointTheWayOut)
{
    struct Case
    {
        const char* what;
        CContour b;
        // Expected normal of the way out, and depth along it.
        float nx, ny;
        float depth;
    };
    // A is the square (0, 0)-(2, 2). From the left, B reaches x = 1, so depth 1. From above, B
    // starts at y = 1.5, so depth 0.5. From below, B ends at y = 0.25. The wedge's tip (1.5, 1)
    // lies 0.5 inside A's right edge.
    const Case cases[] = {
        {"from the left", Polygon({{-1, 0.5f}, {-1, 1.5f}, {1, 1.5f}, {1, 0.5f}}), -1, 0, 1},
        {"from above", Polygon({{0.5f, 1.5f}, {0.5f, 3}, {1.5f, 3}, {1.5f, 1.5f}}), 0, 1, 0.5f},
        {"from below, counter-clockwise", Polygon({{0.5f, -1}, {1.5f, -1}, {1.5f, 0.25f}, {0.5f, 0.25f}}), 0, -1, 0.25f},
        {"from the right, a wedge", Polygon({{1.5f, 1}, {3, 1.75f}, {3, 0.25f}}), 1, 0, 0.5f},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i) + ": " + c.what);
        CCollision a;
        CCollision b;
        Add(a, Square(0, 0, 2));
        Add(b, c.b);
        MarkerOptions(a);
        ASSERT_TRUE(a.Collide(b, true));
        ASSERT_EQ(a.GetCollisionInfo()->size(), 1u);
        const CCollidingContours& r = a.GetCollisionInfo()->front();
        ExpectPoint(r.normal, c.nx, c.ny);
        EXPECT_NEAR(r.depth, c.depth, Near);
    }
}

// Pieces laid along one line (the cloth's edge) share stretches of their
// edges; the depth is then the thickness of the overlap, whichever contour
// is A, whichever way they run and with the doubled joints the marker's
// contours have. Where the edges truly cross the depth rule stands.
TEST(Collision, DepthWhereEdgesRunAlongOneLine)
{
    // Clockwise box from its lower left corner, w wide and h high.
    const auto box = [](float x, float y, float w, float h) {
        return Polygon({{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}});
    };
    struct Case
    {
        const char* what;
        CContour a;
        CContour b;
        float depth;
    };
    // Most rows overlap two boxes by a strip whose long sides lie on shared lines; the expected
    // depth is the strip's thickness, 2, 0.5 or 3. The last two rows repeat true crossings from
    // the earlier tests.
    const Case cases[] = {
        {"2 cm sideways, top and bottom shared", box(0, 0, 40, 30), box(38, 0, 40, 30), 2},
        {"0.5 cm sideways, small squares", box(15, 45, 10, 10), box(24.5f, 45, 10, 10), 0.5f},
        {"3 cm up and down, both sides shared", box(0, 0, 30, 40), box(0, 37, 30, 40), 3},
        {"the second taller, the bottom shared", box(0, 0, 40, 30), box(38, 0, 40, 40), 2},
        {"the first taller, the bottom shared", box(0, 0, 40, 40), box(38, 0, 40, 30), 2},
        {"a wedge standing on the shared line", box(0, 0, 40, 30), Polygon({{38, 0}, {38, 10}, {60, 0}}), 2},
        {"edge to edge, touching only", box(0, 0, 40, 30), box(40, 0, 40, 30), 0},
        {"overlapping corners, no shared line", Square(0, 0, 2), Square(1, 1, 2), Root2},
        {"a wedge from the right, no shared line", Square(0, 0, 2), Polygon({{1.5f, 1}, {3, 1.75f}, {3, 0.25f}}), 0.5f},
    };
    // Applied to the second contour only, so the two run in opposite directions.
    const auto reversed = [](CContour c) {
        std::reverse(c.vertices.begin(), c.vertices.end());
        return c;
    };
    // Each vertex appears twice in a row, giving zero-length edges between them.
    const auto doubled = [](CContour c) {
        std::vector<_PointF> twice;
        for (const _PointF& p : c.vertices)
            twice.insert(twice.end(), {p, p});
        c.vertices = twice;
        return c;
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        // Bit 0 swaps which contour is A, bit 1 reverses the second, and bit 2 doubles both: all
        // eight combinations per row.
        for (int variant = 0; variant < 8; ++variant)
        {
            SCOPED_TRACE(Trace(i) + ": " + c.what + ", variant " + std::to_string(variant));
            CContour first = variant & 1 ? c.b : c.a;
            CContour second = variant & 1 ? c.a : c.b;
            if (variant & 2)
                second = reversed(second);
            if (variant & 4)
            {
                first = doubled(first);
                second = doubled(second);
            }
            CCollision a;
            CCollision b;
            Add(a, first);
            Add(b, second);
            MarkerOptions(a);
            ASSERT_TRUE(a.Collide(b, true));
            ASSERT_EQ(a.GetCollisionInfo()->size(), 1u);
            const CCollidingContours& r = a.GetCollisionInfo()->front();
            // The touching row expects 0 here but above zero below, so its depth must fall in (0,
            // 1e-4].
            EXPECT_NEAR(r.depth, c.depth, 1e-4);
            // Crossings, if only touches, give some depth: nought is left to
            // a contour lying inside another without touching it.
            EXPECT_GT(r.depth, 0);
        }
    }
}

TEST(Collision, OddCrossingsGetAMirroredTwin)
{
    // B's top edge runs along A's top edge, so the corner (2, 2) and the
    // point (1, 2) are met once each: three crossings.
    CCollision a;
    CCollision b;
    Add(a, Square(0, 0, 2));
    // B's top edge lies on y = 2 from x 1 to 3, over A's top edge. Its edge from (3, 1) to (1, 2)
    // passes x = 2 at y = 1.5.
    Add(b, Polygon({{1, 2}, {3, 2}, {3, 1}}));
    MarkerOptions(a);
    // With depth off, Collide leaves the three crossings as found, and the depth step can be run
    // by hand on a copy below.
    a.EnableCalcuDepth(false);
    ASSERT_TRUE(a.Collide(b, true));
    std::vector<CCollidingContours> records = *a.GetCollisionInfo();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].points.size(), 3u);
    const CCollisionPoint last = records[0].points.back();
    ExpectPoint(last.point, 2, 1.5f);

    // Called on the copy; it adds one crossing matching the last one in point and edges but with
    // the opposite orientation, so crossings pair up (three become four).
    CollisionProbe::calculate_penetration_depth(records);
    const std::vector<CCollisionPoint>& pts = records[0].points;
    ASSERT_EQ(pts.size(), 4u);
    int same = 0;
    int mirrored = 0;
    for (const CCollisionPoint& p : pts)
    {
        if (p.point != last.point || p.aStart != last.aStart || p.bStart != last.bStart)
            continue;
        (p.orientation == last.orientation ? same : mirrored) += 1;
    }
    EXPECT_EQ(same, 1);
    EXPECT_EQ(mirrored, 1);
    EXPECT_TRUE(std::isfinite(records[0].depth));
    EXPECT_GE(records[0].depth, 0);
}

TEST(Collision, WithoutResetRecordsAreAppendedAndNoDepthComputed)
{
    CCollision a;
    CCollision b;
    Add(a, Square(0, 0, 2));
    Add(b, Square(1, 1, 2));
    MarkerOptions(a);
    ASSERT_TRUE(a.Collide(b, true));
    // A call without reset appends a second record and leaves its depth at 0 and its normal at (0,
    // 0).
    ASSERT_TRUE(a.Collide(b, false));
    const std::vector<CCollidingContours>& records = *a.GetCollisionInfo();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NEAR(records[0].depth, Root2, Near);
    EXPECT_EQ(records[1].depth, 0);
    ExpectPoint(records[1].normal, 0, 0);

    // A reset test starts again from an empty list.
    ASSERT_TRUE(a.Collide(b, true));
    EXPECT_EQ(a.GetCollisionInfo()->size(), 1u);
}

TEST(Collision, ClothBorderCatchesPiecesCrossingIt)
{
    // The marker's overlap engine: its pieces plus the border of a cloth
    // 100 cm long and 50 cm wide.
    const float length = 100 + 0.1f;
    const float width = 50 + 0.1f;
    CContour border = Polygon({{-0.1f, -0.1f}, {length, -0.1f}, {length, width}, {-0.1f, width}}, -100);
    // Without this, a piece lying wholly on the cloth would count as inside the border and
    // collide.
    border.noInside = true;

    struct Case
    {
        const char* what;
        float x, y;
        bool collides;
    };
    // Square pieces of side 5: at x 98 to 103 the piece crosses x = 100.1, and at y -1 to 4 it
    // crosses y = -0.1. At x 120 it lies wholly off the cloth and meets nothing.
    const Case cases[] = {
        {"lying on the cloth", 40, 20, false},
        {"crossing the far side", 98, 20, true},
        {"crossing the near edge", 40, -1, true},
        {"off the cloth", 120, 20, false},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i) + ": " + c.what);
        CCollision marker;
        MarkerOptions(marker);
        // The marker's own piece, id 1, lies at (0, 0)-(10, 10), away from every test position, so
        // any record found comes from the border.
        Add(marker, Square(0, 0, 10, 1));
        marker.AddContour(border);
        CCollision piece;
        piece.EnableInsideTest(true);
        Add(piece, Square(c.x, c.y, 5, 7));
        EXPECT_EQ(marker.Collide(piece, true), c.collides);
        if (!c.collides)
            continue;
        ASSERT_EQ(marker.GetCollisionInfo()->size(), 1u);
        const CContour* hit = marker.GetCollisionInfo()->front().contourA;
        EXPECT_EQ(hit->id, -100);
        EXPECT_TRUE(hit->noInside);
    }
}

TEST(Collision, DisabledContoursAreNeverReportedButKeepTheBound)
{
    CollisionProbe a;
    MarkerOptions(a);
    // Only contour 1, at (0, 0)-(2, 2), overlaps b's square at (1, 1)-(3, 3); contour 2 at x 10 to
    // 12 is apart.
    Add(a, Square(0, 0, 2, 1));
    Add(a, Square(10, 0, 2, 2));
    CCollision b;
    Add(b, Square(1, 1, 2, 9));

    const CCollision::CCircleF before = a.Bound();
    // Switched off by id: the test expects no collision and no records, while the bound still
    // includes it.
    a.EnableContour(1, false);
    EXPECT_FALSE(a.Collide(b, true));
    EXPECT_TRUE(a.GetCollisionInfo()->empty());
    EXPECT_EQ(a.Bound().center, before.center);
    EXPECT_EQ(a.Bound().radius, before.radius);

    // Disabled on the other side as well.
    a.EnableContour(1, true);
    b.EnableContour(9, false);
    EXPECT_FALSE(a.Collide(b, true));
    b.EnableContour(9, true);
    EXPECT_TRUE(a.Collide(b, true));

    // An unknown id changes nothing.
    a.EnableContour(42, false);
    EXPECT_TRUE(a.Collide(b, true));
}

TEST(Collision, DeleteContourRemovesTheFirstWithTheId)
{
    CollisionProbe engine;
    Add(engine, Square(0, 0, 1, 7));
    Add(engine, Square(20, 0, 1, 3));
    Add(engine, Square(40, 0, 1, 7));

    // Id 5 is absent; the list stays 7, 3, 7.
    engine.DeleteContour(5);
    std::vector<int> ids;
    for (const CContour& c : *engine.GetContours())
        ids.push_back(c.id);
    EXPECT_EQ(ids, (std::vector<int>{7, 3, 7}));

    // Only the first contour with id 7, the one at (0, 0), goes.
    engine.DeleteContour(7);
    ASSERT_EQ(engine.GetContours()->size(), 2u);
    EXPECT_EQ(engine.Contour(0).id, 3);
    EXPECT_EQ(engine.Contour(1).id, 7);
    EXPECT_EQ(engine.Contour(1).vertices[0], _PointF(40, 0));
    // The bound follows: it now spans x 20 to 41 only.
    ExpectPoint(engine.Bound().center, 30.5f, 0.5f);
}

// The journal of changes: a test confined to the box (10, 10)-(20, 20)
// answers as before while only contours elsewhere come and go.
TEST(Collision, ChangesAreKnownByTheBoxTheyReach)
{
    CCollision engine;
    // Id 1 lies at (0, 0)-(5, 5), outside the box; id 2 at (12, 12)-(14, 14) lies within it.
    Add(engine, Square(0, 0, 5, 1));
    Add(engine, Square(12, 12, 2, 2));
    // True when nothing changed since the stamp that reaches the box (10, 10)-(20, 20).
    auto unchanged = [&](uint64_t since) { return engine.UnchangedWithin(since, 10, 10, 20, 20); };
    uint64_t stamp = engine.GetChangeStamp();
    EXPECT_TRUE(unchanged(stamp));

    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool withinBox;
    };
    // Square(20, 8, 2) spans x 20 to 22 and y 8 to 10, meeting the box only at its corner (20,
    // 10), yet this counts. Enabling a contour already on is no change. Moves, turns, opening the
    // contours, assignment and copying count everywhere.
    const Step steps[] = {
        {"added far", [&] { Add(engine, Square(30, 30, 2, 3)); }, false},
        {"added touching the box", [&] { Add(engine, Square(20, 8, 2, 4)); }, true},
        {"far one switched off", [&] { engine.EnableContour(3, false); }, false},
        {"near one switched as it was", [&] { engine.EnableContour(2, true); }, false},
        {"near one switched off", [&] { engine.EnableContour(2, false); }, true},
        {"far one removed", [&] { engine.DeleteContour(1); }, false},
        {"near one removed", [&] { engine.DeleteContour(2); }, true},
        {"moved", [&] { engine.Offset(100, 0); }, true},
        {"opened for editing", [&] { engine.GetContours(); }, true},
        {"turned", [&] { engine.Rotate(90); }, true},
        {"assigned", [&] { engine = CCollision(); }, true},
        {"copied", [&] { engine = CCollision(engine); }, true},
    };
    for (const Step& step : steps)
    {
        step.change();
        EXPECT_EQ(unchanged(stamp), !step.withinBox) << step.what;
        // A fresh stamp after each step, so each step is judged on its own.
        stamp = engine.GetChangeStamp();
    }
    // Many changes far away are forgotten at last, and then count as all.
    const uint64_t old = engine.GetChangeStamp();
    // The journal has a limit: after this many far additions the old stamp no longer answers true,
    // as if everything had changed.
    for (int i = 0; i < 2000; ++i)
        Add(engine, Square(100.0f + 3 * float(i), 0, 1, 10 + i));
    EXPECT_FALSE(engine.UnchangedWithin(old, 10, 10, 20, 20));
    EXPECT_TRUE(engine.UnchangedWithin(engine.GetChangeStamp(), 10, 10, 20, 20));
}

TEST(Collision, RecordsSurviveContoursAddedAfterwards)
{
    CCollision a;
    CCollision b;
    MarkerOptions(a);
    Add(a, Square(0, 0, 2, 1));
    Add(b, Square(1, 1, 2, 2));
    ASSERT_TRUE(a.Collide(b, true));
    // A copy of the record; its pointers are what the rest of the test checks.
    const CCollidingContours record = a.GetCollisionInfo()->front();

    // Enough contours to make any contiguous storage move its elements.
    for (int i = 0; i < 300; ++i)
    {
        Add(a, Square(100.0f + 3 * i, 0, 1, 100 + i));
        Add(b, Square(100.0f + 3 * i, 50, 1, 1000 + i));
    }
    EXPECT_EQ(record.contourA, &a.GetContours()->front());
    EXPECT_EQ(record.contourB, &b.GetContours()->front());
    EXPECT_EQ(record.contourA->id, 1);
    EXPECT_EQ(record.contourB->id, 2);
    EXPECT_EQ(record.contourB->vertices[0], _PointF(1, 1));
}

TEST(Collision, CopiesPointAtTheirOwnContoursAndAssignmentKeepsRecords)
{
    CCollision a;
    CCollision b;
    MarkerOptions(a);
    Add(a, Square(0, 0, 2, 1));
    Add(b, Square(1, 1, 2, 2));
    ASSERT_TRUE(a.Collide(b, true));

    CCollision copy(a);
    ASSERT_EQ(copy.GetCollisionInfo()->size(), 1u);
    const CCollidingContours& r = copy.GetCollisionInfo()->front();
    // The copy's records point at its own contours on the A side, while B stays b's contour.
    EXPECT_EQ(r.contourA, &copy.GetContours()->front());
    EXPECT_EQ(r.contourB, &b.GetContours()->front());
    EXPECT_NEAR(r.depth, Root2, Near);
    EXPECT_TRUE(copy.IsInsideTest());
    EXPECT_FALSE(copy.IsFastCollision());

    // Assignment takes the contours and options but leaves the records.
    a = b;
    EXPECT_EQ(a.GetCollisionInfo()->size(), 1u);
    EXPECT_EQ(a.GetContours()->front().id, 2);
    EXPECT_TRUE(a.IsFastCollision());
    EXPECT_FALSE(a.IsInsideTest());
}

// The inside test counts crossings of a ray to the right of the first vertex;
// a ray through a corner of the outline or along one of its edges must count
// as the outline really runs.
TEST(Collision, InsideTestRaysThroughCornersAndAlongEdges)
{
    struct Case
    {
        const char* what;
        CContour outline;
        bool inside;
    };
    // The ray runs from (2, 5) to the right. First row: the outline passes down through the corner
    // (12, 5), one crossing. Second row: it turns back at (8, 5), so it adds none, and (12,
    // 10)-(12, 0) gives one. Third row: it drops from (10, 10) to y = 5, runs along it and drops
    // on to (14, 0), one crossing. Fourth row: it rises at x = 4 and again at x = 10, then comes
    // down at x = 14, two crossings, so outside.
    const Case cases[] = {
        {"ray through a corner the outline passes", Polygon({{0, 0}, {0, 10}, {10, 10}, {12, 5}, {10, 0}}), true},
        {"ray through a corner the outline turns back at",
         Polygon({{0, 0}, {0, 10}, {5, 10}, {8, 5}, {11, 10}, {12, 10}, {12, 0}}), true},
        {"ray along an edge", Polygon({{0, 0}, {0, 10}, {10, 10}, {10, 5}, {14, 5}, {14, 0}}), true},
        {"ray along an edge, point outside", Polygon({{4, 0}, {4, 5}, {10, 5}, {10, 10}, {14, 10}, {14, 0}}), false},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i) + ": " + c.what);
        CCollision outline;
        Add(outline, c.outline);
        outline.EnableInsideTest(true);
        outline.EnableFastCollision(false);
        // A small square whose first vertex (2, 5) sits at the height of
        // the corner or edge; its edges stay clear of the outline.
        CCollision piece;
        Add(piece, Polygon({{2, 5}, {2, 5.5f}, {2.5f, 5.5f}, {2.5f, 5}}));
        // Here the inside test is asked for by the other engine, the outline.
        EXPECT_EQ(piece.Collide(outline, true), c.inside);
        EXPECT_EQ(outline.Collide(piece, true), c.inside);
    }
}

TEST(Collision, PointInsideLooksAtEveryContour)
{
    CollisionProbe engine;
    Add(engine, Square(0, 0, 2));
    Add(engine, Square(10, 0, 2));
    // The id switched off is the default one both squares carry; the point tests still find points
    // in either square.
    engine.EnableContour(-1, false);
    EXPECT_TRUE(engine.point_inside(_PointF(1, 1)));
    EXPECT_TRUE(engine.point_inside(_PointF(11, 1)));
    EXPECT_FALSE(engine.point_inside(_PointF(5, 1)));
    EXPECT_FALSE(engine.point_inside(_PointF(50, 50)));
}

TEST(Collision, SegmentTestIsExact)
{
    // One float step off the line of a.
    const float below = std::nextafter(0.875f, 0.0f);
    const float belowFar = std::nextafter(4096.875f, 0.0f);
    struct Case
    {
        const char* what;
        float a[4];
        float b[4];
        bool collinear;
        bool meet;
    };
    // The flag decides whether segments on one line may count: without it they never meet, and
    // with it they meet when they share a point. Parallel segments apart never meet. A segment of
    // no length does not meet one it lies on. At x = 0.375 the line gives 7 * 0.375 / 3 = 0.875
    // exactly, and the far rows shift all by 4096, where 0.875 is still exact.
    const Case cases[] = {
        {"crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, false, true},
        {"end on the other's middle", {0, 0, 2, 0}, {1, 0, 1, 5}, false, true},
        {"shared end", {0, 0, 2, 0}, {2, 0, 3, 4}, false, true},
        {"apart", {0, 0, 2, 0}, {3, 1, 4, 5}, false, false},
        {"parallel", {0, 0, 2, 0}, {0, 1, 2, 1}, true, false},
        {"on one line, overlapping", {0, 0, 2, 0}, {1, 0, 3, 0}, false, false},
        {"on one line, overlapping, counted", {0, 0, 2, 0}, {1, 0, 3, 0}, true, true},
        {"on one line, touching at an end, counted", {0, 0, 2, 0}, {2, 0, 3, 0}, true, true},
        {"on one line, apart, counted", {0, 0, 2, 0}, {3, 0, 4, 0}, true, false},
        {"no length, on the other", {1, 0, 1, 0}, {0, 0, 2, 0}, false, false},
        {"end exactly on the line", {0, 0, 3, 7}, {0.375f, 0.875f, 0.375f, -3}, false, true},
        {"end one step below the line", {0, 0, 3, 7}, {0.375f, below, 0.375f, -3}, false, false},
        {"far off: end exactly on the line", {4096, 4096, 4099, 4103}, {4096.375f, 4096.875f, 4096.375f, 4000}, false, true},
        {"far off: one step below", {4096, 4096, 4099, 4103}, {4096.375f, belowFar, 4096.375f, 4000}, false, false},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i) + ": " + c.what);
        EXPECT_EQ(CollisionProbe::intersects(c.a, c.b, c.collinear), c.meet);
        // Swapping the segments must not change the answer.
        EXPECT_EQ(CollisionProbe::intersects(c.b, c.a, c.collinear), c.meet);
    }
}

// A piece touching its neighbour exactly collides; one float step away it
// does not, also far from the origin.
TEST(Collision, TouchingIsDecidedExactly)
{
    // One float step at 4096.875, the smallest move the coordinates allow there.
    const float step = std::nextafter(4096.875f, FLT_MAX) - 4096.875f;
    struct Case
    {
        float dy;
        bool collides;
    };
    // A move by +step puts b's tip above a's left side and outside a, while -step puts it just
    // inside.
    const Case cases[] = {{0, true}, {step, false}, {-step, true}};
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        SCOPED_TRACE(Trace(i));
        CCollision a;
        Add(a, Polygon({{4096, 4096}, {4099, 4103}, {4100, 4096}}));
        // A triangle hanging from the point (4096.375, 4096.875 + dy) on
        // the left side of the first one.
        CCollision b;
        const float y = 4096.875f + cases[i].dy;
        Add(b, Polygon({{4096.375f, y}, {4096, y + 5}, {4094, y}}));
        // Engine a stays in fast mode, so the swapped call below covers fast mode on the other
        // side.
        b.EnableFastCollision(false);
        EXPECT_EQ(a.Collide(b, true), cases[i].collides);
        EXPECT_EQ(b.Collide(a, true), cases[i].collides);
    }
}

TEST(Collision, IntersectionPointsAndNormals)
{
    const float crossA[4] = {0, 0, 4, 4};
    const float crossB[4] = {0, 4, 4, 0};
    // The diagonals of the 4 x 4 box cross at its centre.
    ExpectPoint(CollisionProbe::get_intersection(crossA, crossB), 2, 2);
    const float lineA[4] = {0, 0, 2, 0};
    const float lineB[4] = {1, 0, 5, 0};
    // For overlapping segments on one line the test expects A's end (2, 0). For parallel ones it
    // expects (0, 0).
    ExpectPoint(CollisionProbe::get_intersection(lineA, lineB), 2, 0);
    const float parallel[4] = {0, 1, 2, 1};
    ExpectPoint(CollisionProbe::get_intersection(lineA, parallel), 0, 0);

    // The edge direction (dx, dy) turned left to (-dy, dx) and normalised: (2, 0) gives (0, 1) and
    // (4, -4) gives (1, 1) / sqrt(2). A segment of no length gives (0, 0).
    ExpectPoint(CollisionProbe::normal(lineA), 0, 1);
    ExpectPoint(CollisionProbe::normal(crossB), 1 / Root2, 1 / Root2);
    const float dot[4] = {3, 3, 3, 3};
    ExpectPoint(CollisionProbe::normal(dot), 0, 0);
}

TEST(Collision, EdgeBoxesOverlapWithTheirBorders)
{
    const std::vector<_PointF> a = {{0, 0}, {2, 2}};
    const std::vector<_PointF> touching = {{2, 2}, {4, 3}};
    const std::vector<_PointF> apart = {{2.5f, 0}, {4, 1}};
    // Boxes (0, 0)-(2, 2) and (2, 2)-(4, 3) share only a corner, which counts as overlap; the
    // second pair is apart in x, from 2 to 2.5.
    EXPECT_TRUE(CollisionProbe::line_bounding_box_overlap(a, touching, 0, 0, 1, 1));
    EXPECT_FALSE(CollisionProbe::line_bounding_box_overlap(a, apart, 0, 0, 1, 1));
}

// ---------------------------------------------------------------- pose

TEST(CollisionPose, OffsetAndSetPosMoveEverything)
{
    CollisionProbe engine;
    Add(engine, Square(0, 0, 2));
    const CContour before = engine.Contour(0);
    const CCollision::CCircleF bound = engine.Bound();

    // A zero offset leaves the vertices exactly as they were.
    engine.Offset(0, 0);
    EXPECT_EQ(engine.Contour(0).vertices, before.vertices);

    // Offset moves the vertices, the circles, the bound and the position together.
    engine.Offset(2, 3);
    EXPECT_EQ(engine.GetPos(), _PointF(2, 3));
    ExpectPoint(engine.Contour(0).vertices[2], 4, 5);
    ExpectPoint(engine.Contour(0).circles[0].center, 3, 4);
    ExpectPoint(engine.Bound().center, bound.center.x + 2, bound.center.y + 3);

    // SetPos is absolute: (0, 0) undoes the earlier offset of (2, 3).
    engine.SetPos(0, 0);
    EXPECT_EQ(engine.GetPos(), _PointF(0, 0));
    for (size_t i = 0; i < before.vertices.size(); ++i)
        ExpectPoint(engine.Contour(0).vertices[i], before.vertices[i].x, before.vertices[i].y);

    // InitPos moves nothing.
    engine.InitPos(5, 5);
    ExpectPoint(engine.Contour(0).vertices[2], 2, 2);
}

TEST(CollisionPose, TurnsAboutThePositionPlusTheHotspot)
{
    CollisionProbe engine;
    Add(engine, Polygon({{1, 0}, {1, 1}, {2, 0}}));
    // The pivot is position (0, 0) plus hotspot (0, 0). A quarter turn counter-clockwise takes (1,
    // 0) to (0, 1) and (2, 0) to (0, 2).
    engine.Rotate(90);
    EXPECT_EQ(engine.GetAngle(), 90);
    ExpectPoint(engine.Contour(0).vertices[0], 0, 1);
    ExpectPoint(engine.Contour(0).vertices[2], 0, 2);
    // SetAngle is absolute: 90 again moves nothing, and 0 turns back.
    engine.SetAngle(90);
    ExpectPoint(engine.Contour(0).vertices[0], 0, 1);
    engine.SetAngle(0);
    ExpectPoint(engine.Contour(0).vertices[0], 1, 0);
    // The circle's centre is the middle of the triangle's box, from x 1 to 2 and y 0 to 1.
    ExpectPoint(engine.Contour(0).circles[0].center, 1.5f, 0.5f);
    ExpectPoint(engine.Bound().center, 1.5f, 0.5f);

    // The hot spot is relative to the position and moves with it.
    engine.InitPos(1, 0);
    // The pivot is position (1, 0) plus hotspot (1, 0), that is (2, 0), so a half turn takes (1,
    // 0) to (3, 0).
    engine.SetRotateHotspot(_PointF(1, 0));
    engine.Rotate(180);
    ExpectPoint(engine.Contour(0).vertices[0], 3, 0);
    // The offset moves the vertex to (4, 0) and the pivot to (3, 0); the half turn takes the
    // vertex to (2, 0). The hotspot stays relative.
    engine.Offset(1, 0);
    engine.Rotate(180);
    ExpectPoint(engine.Contour(0).vertices[0], 2, 0);
    ExpectPoint(engine.GetRotateHotspot(), 1, 0);
}

TEST(CollisionPose, UniformScaleDoublesDistancesAndTheBound)
{
    CollisionProbe engine;
    // Scaling pivots on this position.
    engine.InitPos(1, 1);
    Add(engine, Square(1, 1, 2));
    const float radius = engine.Bound().radius;

    // About (1, 1), (3, 3) goes to (5, 5) and the centre (2, 2) to (3, 3); the radius, padding
    // included, doubles.
    engine.SetScale(2, 2);
    EXPECT_EQ(engine.GetScale(), _PointF(2, 2));
    ExpectPoint(engine.Contour(0).vertices[2], 5, 5);
    ExpectPoint(engine.Bound().center, 3, 3);
    EXPECT_NEAR(engine.Bound().radius, 2 * radius, Near);
    ExpectPoint(engine.Contour(0).circles[0].center, 3, 3);

    // SetScale is absolute, so repeating (2, 2) moves nothing; a zero factor is ignored and the
    // scale stays (2, 2).
    engine.SetScale(2, 2);
    ExpectPoint(engine.Contour(0).vertices[2], 5, 5);
    engine.SetScale(0, 1);
    engine.SetScale(1, 0);
    EXPECT_EQ(engine.GetScale(), _PointF(2, 2));
    ExpectPoint(engine.Contour(0).vertices[2], 5, 5);
}

// Whatever the sequence of factors (mirroring ones included), the bound and
// the circles still enclose every vertex, and the contours still run
// clockwise, so collisions are neither missed nor measured the wrong way.
TEST(CollisionPose, ScaledEnginesStayEnclosedAndClockwise)
{
    struct Case
    {
        const char* what;
        std::vector<_PointF> factors;
    };
    // Negative factors mirror the contours, yet each must still have a negative signed area
    // afterwards.
    const Case cases[] = {
        {"uniform", {{3, 3}}},
        {"uneven", {{2, 1}}},
        {"uneven, then even", {{2, 1}, {2, 2}}},
        {"mirrored", {{-1, 1}}},
        {"turned half round", {{-2, -2}}},
        {"uneven, then mirrored", {{1, 3}, {-3, 3}}},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i) + ": " + c.what);
        CollisionProbe engine;
        Add(engine, Square(0, 0, 2));
        // A concave contour next to the square.
        Add(engine, Polygon({{4, 0}, {4, 1}, {5, 6}, {6, 1}, {6, 0}}));
        for (const _PointF& f : c.factors)
            engine.SetScale(f.x, f.y);
        const CCollision::CCircleF& bound = engine.Bound();
        EXPECT_GT(bound.radius, 0);
        for (const CContour& contour : *engine.GetContours())
        {
            EXPECT_LT(SignedArea(contour.vertices), 0);
            for (const _PointF& v : contour.vertices)
            {
                EXPECT_LE(v.distance(bound.center), bound.radius);
                EXPECT_LE(v.distance(contour.circles[0].center), contour.circles[0].radius);
            }
        }
        // A speck on any vertex is still found: neither the bound nor a
        // circle rejects it.
        for (const CContour& contour : *engine.GetContours())
        {
            for (const _PointF& v : contour.vertices)
            {
                // A 0.1 square on the vertex; the engine is in its default fast mode here.
                CCollision speck;
                Add(speck, Square(v.x - 0.05f, v.y - 0.05f, 0.1f));
                EXPECT_TRUE(engine.Collide(speck, true));
            }
        }
    }
}

TEST(CollisionPose, OptimizeSimplifiesEveryContour)
{
    CollisionProbe engine;
    Add(engine, Polygon({{0, 0}, {0, 1}, {0, 2}, {2, 2}, {2, 0}}));
    Add(engine, Polygon({{5, 0}, {5, 2}, {6, 2}, {7, 2}, {7, 0}}));
    // Drops the straight-through points (0, 1) and (6, 2).
    engine.Optimize(0.001f);
    EXPECT_EQ(engine.Contour(0).vertices, (std::vector<_PointF>{{0, 0}, {0, 2}, {2, 2}, {2, 0}}));
    EXPECT_EQ(engine.Contour(1).vertices, (std::vector<_PointF>{{5, 0}, {5, 2}, {7, 2}, {7, 0}}));
}

// ---------------------------------------------------------------- hulls

TEST(CollisionHull, HullCornersClockwiseFromTheLeft)
{
    struct Case
    {
        const char* what;
        std::vector<_PointF> polygon;
        std::vector<_PointF> hull;
    };
    // Hulls run clockwise from the leftmost corner, the upper one on a tie, and drop points on
    // straight edges. Points on one line keep only their two ends, and two points come back as
    // they are.
    const Case cases[] = {
        {"square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {"dent", {{0, 0}, {0, 1}, {1, 1}, {0.5f, 0.5f}, {1, 0}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {"counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {"points on the edges", {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 0}}, {{0, 2}, {2, 2}, {2, 0}, {0, 0}}},
        // The outline folds back over itself; a walk along it loses (9, 18).
        {"folded outline",
         {{3, 19}, {17, 3}, {17, 7}, {9, 18}, {18, 12}, {18, 2}, {8, 11}, {2, 18}},
         {{2, 18}, {3, 19}, {9, 18}, {18, 12}, {18, 2}, {8, 11}}},
        {"one line", {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {2, 2}}},
        {"two points", {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i) + ": " + c.what);
        EXPECT_EQ(CollisionProbe::convex_hull_from_polygon(c.polygon), c.hull);
    }
}

TEST(CollisionHull, ContoursBecomeTheirHulls)
{
    CollisionProbe engine;
    // The notch dips from the top edge down to (2, 1).
    Add(engine, Polygon({{0, 0}, {0, 4}, {2, 1}, {4, 4}, {4, 0}}));
    engine.EnableInsideTest(true);
    // A piece in the notch.
    CCollision piece;
    // The piece, from (1.8, 3) to (2.2, 3.4), sits in the notch between the two arms and touches
    // neither.
    Add(piece, Square(1.8f, 3, 0.4f));
    EXPECT_FALSE(engine.Collide(piece, true));

    // The contour becomes the 4 x 4 square and its circle is rebuilt; the piece then collides
    // because it lies within the hull and the inside test is on.
    engine.calculate_convex_hulls();
    EXPECT_EQ(engine.Contour(0).vertices, (std::vector<_PointF>{{0, 4}, {4, 4}, {4, 0}, {0, 0}}));
    ExpectPoint(engine.Contour(0).circles[0].center, 2, 2);
    EXPECT_EQ(engine.Contour(0).circles[0].end, 4u);
    EXPECT_TRUE(engine.Collide(piece, true));
}

TEST(CollisionHull, PointRightOfLineIsPositiveOnTheLeft)
{
    // Positive for a point left of the directed line from (0, 0) to (1, 0), negative on the right,
    // zero on it.
    EXPECT_GT(CollisionProbe::point_right_of_line({0, 0}, {1, 0}, {0, 1}), 0);
    EXPECT_LT(CollisionProbe::point_right_of_line({0, 0}, {1, 0}, {0, -1}), 0);
    EXPECT_EQ(CollisionProbe::point_right_of_line({0, 0}, {1, 0}, {5, 0}), 0);
}

