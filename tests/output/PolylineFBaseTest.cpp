/*
 * Checks the measuring and reshaping methods of CPolylineFBase on small hand-made polylines. It
 * covers arc-length lookup and length, offset and rotation, the bounding box, the mean point and
 * the smallest enclosing circle. It also covers closure, orientation, even-odd point containment,
 * morphing onto a new chord, flag copying, and robustness to NaN and infinite coordinates. Results
 * are compared with values worked out by hand: exact equality where the arithmetic is exact, small
 * tolerances elsewhere.
 */
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "output/PolylineFBase.h"
#include "tests/support/PolylineHelpers.h"

using namespace PolylineHelpers;

namespace {
// An L: 10 along x, then 10 up.
const Points L = {{0, 0}, {10, 0}, {10, 10}};
} // namespace

TEST(PolylineMeasure, PointAtArcLengthFromEitherEndIsClamped)
{
    const CPolylineFBase p = Poly(L);
    struct Case
    {
        float d;
        bool fromEnd;
        float x;
        float y;
    };
    // Distances are clamped to the polyline: 25 gives the end and -3 the start. Measured from the
    // end, 4 lands 4 down the second leg at (10, 6), and 12 passes the corner to 8 along x at (8,
    // 0).
    const Case cases[] = {
        {0, false, 0, 0},   {4, false, 4, 0},   {10, false, 10, 0}, {15, false, 10, 5},
        {25, false, 10, 10}, {-3, false, 0, 0}, {0, true, 10, 10},  {4, true, 10, 6},
        {12, true, 8, 0},   {99, true, 0, 0},   {-1, true, 10, 10},
    };
    for (const Case& c : cases)
    {
        float x = -1;
        float y = -1;
        ASSERT_TRUE(p.GetPoint(c.d, x, y, c.fromEnd)) << c.d;
        EXPECT_NEAR(x, c.x, 1e-5f) << "d " << c.d << " fromEnd " << c.fromEnd;
        EXPECT_NEAR(y, c.y, 1e-5f) << "d " << c.d << " fromEnd " << c.fromEnd;
    }
}

TEST(PolylineMeasure, PointAtArcLengthStepsOverRepeatedPointsAndNeedsAPoint)
{
    // The repeated (2, 0) adds a zero-length segment that the walk steps over: 3 along gives 2 on
    // x, then 1 up, so (2, 1).
    const CPolylineFBase p = Poly({{0, 0}, {2, 0}, {2, 0}, {2, 3}});
    float x = 0;
    float y = 0;
    ASSERT_TRUE(p.GetPoint(3.0f, x, y, false));
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FLOAT_EQ(y, 1);

    x = 7;
    y = 8;
    EXPECT_FALSE(CPolylineFBase().GetPoint(1.0f, x, y, false));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    // With int arguments GetPoint takes a point index instead; 4 and -1 lie outside the four
    // points, so both fail and leave x as it was.
    EXPECT_FALSE(p.GetPoint(4, x, y));
    EXPECT_FALSE(p.GetPoint(-1, x, y));
    EXPECT_EQ(x, 7);

    // A single point is returned for any distance, here 5 from the end.
    ASSERT_TRUE(Poly({{3, 4}}).GetPoint(5.0f, x, y, true));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST(PolylineMeasure, LengthOffsetAndRotate)
{
    CPolylineFBase p = Poly(L);
    EXPECT_FLOAT_EQ(p.Length(), 20);
    EXPECT_FLOAT_EQ(CPolylineFBase().Length(), 0);

    p.Offset(1, -2);
    ExpectPoints(p, {{1, -2}, {11, -2}, {11, 8}});

    // Counter-clockwise, in degrees; quarter turns land exactly.
    CPolylineFBase q = Poly({{2, 1}, {1, 1}});
    // A quarter turn counter-clockwise about (1, 1) takes (2, 1) to (1, 2). Then -270 degrees, the
    // same quarter turn, takes (1, 2) to (0, 1). Exact equality checks that quarter turns carry no
    // rounding.
    q.Rotate(90, 1, 1);
    EXPECT_EQ(PointsOf(q), (Points{{1, 2}, {1, 1}}));
    q.Rotate(-270, 1, 1);
    EXPECT_EQ(PointsOf(q), (Points{{0, 1}, {1, 1}}));
    CPolylineFBase r = Poly({{1, 0}});
    r.Rotate(30, 0, 0);
    // 30 degrees takes (1, 0) to (cos 30, sin 30).
    ExpectPoints(r, {{std::sqrt(3.0f) / 2, 0.5f}}, 1e-6f);
}

TEST(PolylineMeasure, BoundBoxOfNothingIsInvertedAndFalse)
{
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
    EXPECT_FALSE(CPolylineFBase().GetBoundBox(minX, minY, maxX, maxY));
    EXPECT_EQ(minX, FLT_MAX);
    EXPECT_EQ(minY, FLT_MAX);
    EXPECT_EQ(maxX, -FLT_MAX);
    EXPECT_EQ(maxY, -FLT_MAX);

    ASSERT_TRUE(Poly({{3, -1}, {-2, 4}, {1, 1}}).GetBoundBox(minX, minY, maxX, maxY));
    EXPECT_EQ(minX, -2);
    EXPECT_EQ(minY, -1);
    EXPECT_EQ(maxX, 3);
    EXPECT_EQ(maxY, 4);
}

TEST(PolylineMeasure, BaryCenterIsTheMeanOfThePoints)
{
    float x = 9;
    float y = 9;
    EXPECT_FALSE(CPolylineFBase().GetBaryCenter(x, y));
    EXPECT_EQ(x, 9);
    // The mean counts every point, repeats included: x = (0 + 4 + 4 + 0) / 4 = 2 and y = 8 / 4 =
    // 2. That differs from the triangle's area centroid (4/3, 8/3).
    ASSERT_TRUE(Poly({{0, 0}, {4, 0}, {4, 0}, {0, 8}}).GetBaryCenter(x, y));
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FLOAT_EQ(y, 2);
}

TEST(PolylineMeasure, CircleIsTheSmallestAroundThePoints)
{
    struct Case
    {
        Points points;
        float cx;
        float cy;
        float r;
    };
    // Worked circumcircle: the centre (3, k) is as far from (0, 0) as from (3, 6), so 9 + k² = (6
    // - k)², giving k = 2.25 and r = √(9 + 2.25²) = 3.75. For the points on one line, the
    // outermost two, (-1, -1) and (3, 3), span the diameter.
    const Case cases[] = {
        {{{5, 5}}, 5, 5, 0},
        {{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}}, 1, 1, std::sqrt(2.0f)},
        // Obtuse: the long side is the diameter; the third point lies inside.
        {{{0, 0}, {5, 1}, {10, 0}}, 5, 0, 5},
        // On one line.
        {{{0, 0}, {3, 3}, {1, 1}, {-1, -1}}, 1, 1, std::sqrt(8.0f)},
        // Equilateral-ish: the circumcircle.
        {{{0, 0}, {6, 0}, {3, 6}}, 3, 2.25f, 3.75f},
    };
    for (const Case& c : cases)
    {
        float cx = 0;
        float cy = 0;
        float r = 0;
        ASSERT_TRUE(Poly(c.points).GetCircle(cx, cy, r));
        EXPECT_NEAR(cx, c.cx, 1e-5f);
        EXPECT_NEAR(cy, c.cy, 1e-5f);
        EXPECT_NEAR(r, c.r, 1e-5f);
    }
    float cx = 0;
    float cy = 0;
    float r = 0;
    EXPECT_FALSE(CPolylineFBase().GetCircle(cx, cy, r));
}

TEST(PolylineMeasure, CircleHoldsEveryPointOfALongCurve)
{
    CPolylineFBase p;
    for (int i = 0; i < 2000; ++i)
        p.AddPoint(float(i) * 0.01f, std::sin(float(i) * 0.05f) * 3.0f + 1000.0f);
    float cx = 0;
    float cy = 0;
    float r = 0;
    ASSERT_TRUE(p.GetCircle(cx, cy, r));
    for (const auto& q : PointsOf(p))
        EXPECT_LE(std::hypot(double(q.first) - cx, double(q.second) - cy), double(r));
    // No larger than the circle through the corners of the bounding box.
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
    p.GetBoundBox(minX, minY, maxX, maxY);
    // The 1e-3 allowance absorbs float rounding in the bound.
    EXPECT_LE(r, std::hypot(maxX - minX, maxY - minY) / 2 + 1e-3f);
}

TEST(PolylineMeasure, ClosedWhenTheEndsAreLessThanAThousandthApart)
{
    // Ends 0.0005 apart count as closed and 0.002 apart do not; one point or none is not closed.
    EXPECT_TRUE(Poly({{0, 0}, {1, 0}, {1, 1}, {0.0005f, 0}}).IsClosed());
    EXPECT_FALSE(Poly({{0, 0}, {1, 0}, {1, 1}, {0.002f, 0}}).IsClosed());
    EXPECT_FALSE(Poly({{0, 0}}).IsClosed());
    EXPECT_FALSE(CPolylineFBase().IsClosed());
}

TEST(PolylineMeasure, OrientationIsTwiceTheSignedAreaPositiveCounterClockwise)
{
    const CPolylineFBase ccw = Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    // The 2 by 2 square has area 4, so the value is 8. Repeating the start point adds a
    // zero-length closing edge and keeps 8; reversing the points flips the sign.
    EXPECT_FLOAT_EQ(ccw.Orientation(), 8);
    CPolylineFBase closed = ccw;
    closed.AddPoint(0, 0);
    EXPECT_FLOAT_EQ(closed.Orientation(), 8);
    CPolylineFBase cw = ccw;
    cw.Invert();
    EXPECT_FLOAT_EQ(cw.Orientation(), -8);
    // Far from the origin the sign still holds.
    CPolylineFBase far = ccw;
    // Offset by 100000, the coordinates dwarf the square's size, yet the sign must stay positive.
    far.Offset(100000, 100000);
    EXPECT_GT(far.Orientation(), 0);
    // Two points enclose no area.
    EXPECT_EQ(Poly({{0, 0}, {1, 1}}).Orientation(), 0);
}

TEST(PolylineMeasure, PointInPolygonEvenOddClosedImplicitly)
{
    // A U: the notch between x = 1 and 3 from y = 1 up is outside.
    const CPolylineFBase u = Poly({{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    struct Case
    {
        float x;
        float y;
        bool inside;
    };
    // (2, 2) lies in the notch, outside the U, and (2, -0.1) and (2, 3.5) lie just below and above
    // it. The edge from (0, 3) back to (0, 0) is implied, so adding it explicitly changes no
    // result.
    const Case cases[] = {
        {0.5f, 2, true}, {2, 0.5f, true}, {3.5f, 2.5f, true}, {2, 2, false},
        {-1, 1, false},  {5, 0.5f, false}, {2, -0.1f, false}, {2, 3.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u.PtInPoly(c.x, c.y), c.inside) << c.x << ", " << c.y;
    CPolylineFBase closed = u;
    closed.AddPoint(0, 0);
    for (const Case& c : cases)
        EXPECT_EQ(closed.PtInPoly(c.x, c.y), c.inside) << c.x << ", " << c.y;
    // A two-point polyline has no inside, even on its own segment, and a NaN coordinate is
    // outside.
    EXPECT_FALSE(Poly({{0, 0}, {4, 0}}).PtInPoly(2, 0));
    EXPECT_FALSE(u.PtInPoly(NAN, 1));
}

TEST(PolylineMeasure, PolyInPolyNeedsEveryPointInside)
{
    const CPolylineFBase square = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // One vertex at (11, 1) outside the square is enough to fail. An empty polyline is not inside
    // anything, and a two-point polyline contains nothing.
    EXPECT_TRUE(square.PolyInPoly(Poly({{1, 1}, {9, 1}, {5, 9}})));
    EXPECT_FALSE(square.PolyInPoly(Poly({{1, 1}, {11, 1}, {5, 9}})));
    EXPECT_FALSE(square.PolyInPoly(CPolylineFBase()));
    EXPECT_FALSE(Poly({{1, 1}, {2, 2}}).PolyInPoly(Poly({{1.5f, 1.5f}})));
}

TEST(PolylineMeasure, MorphCarriesTheInnerPointsWithTheChord)
{
    struct Case
    {
        const char* what;
        Points before;
        float x1, y1, x2, y2;
        bool mirror;
        Points after;
    };
    // The old chord, from first to last point, is turned, scaled and moved onto the new one, and
    // mirror reflects across the new chord. Worked: (0, 0)-(2, 0) goes to (0, 0)-(0, 4), a quarter
    // turn and scale 2, so (1, 1) turns to (-1, 1) and becomes (-2, 2), or (2, 2) mirrored. With a
    // zero-length old chord, inner points only move: (2, 3) lies (1, 2) from (1, 1), so it lands
    // at (1, 2).
    const Case cases[] = {
        {"same offset at both ends moves everything by it", {{0, 0}, {1, 1}, {3, -1}, {4, 0}}, 10, 5, 14, 5, false,
         {{10, 5}, {11, 6}, {13, 4}, {14, 5}}},
        {"mirrored across the new chord", {{0, 0}, {1, 1}, {3, -1}, {4, 0}}, 10, 5, 14, 5, true,
         {{10, 5}, {11, 4}, {13, 6}, {14, 5}}},
        {"turned a quarter and scaled twice about the new start", {{0, 0}, {1, 1}, {2, 0}}, 0, 0, 0, 4, false,
         {{0, 0}, {-2, 2}, {0, 4}}},
        {"turned, scaled and mirrored", {{0, 0}, {1, 1}, {2, 0}}, 0, 0, 0, 4, true, {{0, 0}, {2, 2}, {0, 4}}},
        {"an old chord of no length is not scaled", {{1, 1}, {2, 3}, {1, 1}}, 0, 0, 5, 0, false,
         {{0, 0}, {1, 2}, {5, 0}}},
        {"one point stays", {{1, 1}}, 5, 5, 6, 6, false, {{1, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPolylineFBase p = Poly(c.before);
        p.Morph(c.x1, c.y1, c.x2, c.y2, c.mirror);
        ExpectPoints(p, c.after);
    }
}

TEST(PolylineMeasure, CopiesCarryTheFlags)
{
    CPolylineFBase p = Poly(L);
    p.SetCut(true);
    p.SetOutline(true);
    // A copy keeps the cut and outline state; Destroy removes the points but leaves the cut state
    // set.
    const CPolylineFBase q = p;
    EXPECT_TRUE(q.IsCut());
    EXPECT_TRUE(q.IsOutline());
    p.Destroy();
    EXPECT_EQ(p.GetCount(), 0);
    EXPECT_TRUE(p.IsCut());
}

TEST(PolylineMeasure, PointsThatAreNotNumbersDoNoHarm)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and infinite points in the middle must not spread into the results checked here.
    CPolylineFBase p = Poly({{0, 0}, {nan, 1}, {5, 0}, {inf, 2}, {5, 5}});
    float x = 0;
    float y = 0;
    float r = 0;
    float a = 0;
    float b = 0;
    EXPECT_TRUE(std::isfinite(p.Length()));
    EXPECT_TRUE(p.GetPoint(3.0f, x, y, false));
    EXPECT_TRUE(p.GetCircle(x, y, r));
    EXPECT_TRUE(p.GetBoundBox(x, y, a, b));
    // The box's maximum x is 5, so the infinite and NaN x values are left out of it.
    EXPECT_EQ(a, 5);
    p.PtInPoly(1, 1);
    p.Orientation();
    p.Morph(0, 0, 1, 1, true);
    p.Rotate(nan, 0, 0);
    p.ExtendEnd(nan);
    p.ExtendBegin(inf);
    // ExtendEnd and ExtendBegin each add one point even with a NaN or infinite distance, taking
    // five points to seven. The calls whose results go unchecked only need to return.
    EXPECT_EQ(p.GetCount(), 7);
}
