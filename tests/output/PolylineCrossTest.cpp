/*
 * Checks how CPolylineFBase finds where it meets a segment, another polyline, an infinite line or
 * a ray. Segment and polyline crossings are appended to a pair of CFloatArray outputs and counted.
 * They are ordered along the segment, or along the polyline the call is made on. The single-result
 * forms write one x and y, and leave them untouched when nothing is found.
 */
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "output/FloatArray.h"
#include "output/PolylineFBase.h"
#include "tests/support/PolylineHelpers.h"

using namespace PolylineHelpers;

namespace {
// Every crossing comparison in this file shares this 1e-4 tolerance and the "crossing" label.
void ExpectNear(const Points& got, const Points& expected)
{
    ExpectPointsNear(got, expected, 1e-4f, "crossing");
}

// A closed square from the origin whose last point repeats the first, so the seam at (0, 0) is a
// vertex shared by two sides.
const Points Square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
// A diamond whose left and right corners lie on y = 5.
const Points Diamond = {{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}};
// A zig-zag touching y = 5 at its peak (5, 5).
const Points Roof = {{0, 0}, {5, 5}, {10, 0}};
} // namespace

TEST(PolylineCross, SegmentCrossingsInOrderAlongTheSegmentOncePerPlace)
{
    struct Case
    {
        const char* what;
        Points poly;
        float x1, y1, x2, y2;
        Points crossings;
    };
    // Each place where the segment meets the polyline is expected once, even at a vertex shared by
    // two sides: the diamond's corners and the square's seam each give one crossing, not two. The
    // zig-zag case runs right to left from x = 4, so its crossings come in falling x: 3.5 on the
    // last leg first, 0.5 on the first leg last.
    const Case cases[] = {
        {"across a square", Square, -5, 5, 15, 5, {{0, 5}, {10, 5}}},
        {"across a square, the other way", Square, 15, 5, -5, 5, {{10, 5}, {0, 5}}},
        {"through two corners of a diamond", Diamond, -1, 5, 11, 5, {{0, 5}, {10, 5}}},
        {"touching a peak", Roof, 11, 5, -1, 5, {{5, 5}}},
        {"through the seam of a closed square", Square, -1, -1, 11, 11, {{0, 0}, {10, 10}}},
        {"ending short of the second side", Square, 5, 5, 20, 5, {{10, 5}}},
        {"missing it", Square, 11, 0, 11, 10, {}},
        {"along a side: the ends of the common part", Square, 3, 0, 20, 0, {{3, 0}, {10, 0}}},
        {"many crossings of a zig-zag",
         {{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}},
         4,
         1,
         0,
         1,
         {{3.5f, 1}, {2.5f, 1}, {1.5f, 1}, {0.5f, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CFloatArray xs;
        CFloatArray ys;
        // The return value counts the crossings found by this call and must equal the number of
        // points appended.
        EXPECT_EQ(Poly(c.poly).Cross(c.x1, c.y1, c.x2, c.y2, &xs, &ys), int(c.crossings.size()));
        ExpectNear(PointsOf(xs, ys), c.crossings);
    }
}

TEST(PolylineCross, SegmentCrossingsAreAppendedAndCountedPerCall)
{
    CFloatArray xs;
    CFloatArray ys;
    // A point already in the arrays shows that crossings are appended after it rather than written
    // over it.
    xs.Add(-7);
    ys.Add(-7);
    const CPolylineFBase p = Poly(Square);
    EXPECT_EQ(p.Cross(-5, 5, 15, 5, &xs, &ys), 2);
    // The vertical segment at x = 5 adds (5, 0) then (5, 10) after the first call's two crossings;
    // the return counts only this call's crossings.
    EXPECT_EQ(p.Cross(5, -5, 5, 15, &xs, &ys), 2);
    ExpectNear(PointsOf(xs, ys), {{-7, -7}, {0, 5}, {10, 5}, {5, 0}, {5, 10}});
    // The count alone, without arrays.
    EXPECT_EQ(p.Cross(-5, 5, 15, 5, nullptr, nullptr), 2);
    // An empty polyline, a single point and a NaN coordinate all give zero. The count check at the
    // end shows that none of them appended anything, and neither did the call with null arrays.
    EXPECT_EQ(CPolylineFBase().Cross(-5, 5, 15, 5, &xs, &ys), 0);
    EXPECT_EQ(Poly({{1, 1}}).Cross(0, 0, 2, 2, &xs, &ys), 0);
    EXPECT_EQ(p.Cross(NAN, 5, 15, 5, &xs, &ys), 0);
    EXPECT_EQ(xs.GetCount(), 5u);
}

TEST(PolylineCross, PolylineCrossingsInOrderAlongThisOne)
{
    // The polyline form orders results along the polyline the call is made on, here the zig-zag
    // rising in x, so swapping the roles reverses the order.
    const CPolylineFBase zig = Poly({{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}});
    const CPolylineFBase line = Poly({{4, 1}, {0, 1}});
    CFloatArray xs;
    CFloatArray ys;
    EXPECT_EQ(zig.Cross(line, &xs, &ys), 4);
    ExpectNear(PointsOf(xs, ys), {{0.5f, 1}, {1.5f, 1}, {2.5f, 1}, {3.5f, 1}});

    // Seen from the line, the order follows the line.
    CFloatArray lx;
    CFloatArray ly;
    EXPECT_EQ(line.Cross(zig, &lx, &ly), 4);
    ExpectNear(PointsOf(lx, ly), {{3.5f, 1}, {2.5f, 1}, {1.5f, 1}, {0.5f, 1}});

    // A crossing at a vertex of either polyline is reported once.
    CFloatArray vx;
    CFloatArray vy;
    // The line's middle vertex (5, 5) lies inside the diamond, away from its corners. Both diamond
    // corners on y = 5 are still reported once each, in the diamond's order: (10, 5) before (0,
    // 5).
    EXPECT_EQ(Poly(Diamond).Cross(Poly({{-1, 5}, {5, 5}, {11, 5}}), &vx, &vy), 2);
    ExpectNear(PointsOf(vx, vy), {{10, 5}, {0, 5}});
}

TEST(PolylineCross, PolylinesMeetingOnlyAtAnEndCrossThere)
{
    CFloatArray xs;
    CFloatArray ys;
    // Touching end to end at (5, 0) counts as one crossing; a gap of one unit gives none.
    EXPECT_EQ(Poly({{0, 0}, {5, 0}}).Cross(Poly({{5, 0}, {5, 5}}), &xs, &ys), 1);
    ExpectNear(PointsOf(xs, ys), {{5, 0}});
    EXPECT_EQ(Poly({{0, 0}, {5, 0}}).Cross(Poly({{6, 0}, {6, 5}}), &xs, &ys), 0);
}

TEST(PolylineCross, OneCrossingNearestTheChosenEndsOfBoth)
{
    // A comb crossing the x axis at 2, 5 and 8; along the comb those
    // crossings lie 1, 6 and 11 from its start (12 long in all).
    const CPolylineFBase axis = Poly({{0, 0}, {10, 0}});
    const CPolylineFBase comb = Poly({{2, -1}, {2, 1}, {5, 1}, {5, -1}, {8, -1}, {8, 1}});
    struct Case
    {
        bool atStart;
        bool otherAtStart;
        float x;
    };
    // The smallest sum of the distances from the two chosen ends wins.
    const Case cases[] = {{true, true, 2}, {false, false, 8}, {true, false, 8}, {false, true, 2}};
    for (const Case& c : cases)
    {
        float x = -1;
        float y = -1;
        ASSERT_TRUE(axis.Cross(c.atStart, c.otherAtStart, comb, x, y));
        EXPECT_FLOAT_EQ(x, c.x) << c.atStart << " " << c.otherAtStart;
        EXPECT_FLOAT_EQ(y, 0);
    }
    // Slot sides extended past their joint: the crossing near the joint.
    const CPolylineFBase side = Poly({{0, 0}, {4, 0}, {10.1f, 0}});
    // The side overshoots the paired line by 0.1 at x = 10.1, and the paired line overshoots y = 0
    // by 0.1; the crossing (10, 0) lies on the side's last segment, near its end.
    const CPolylineFBase paired = Poly({{10, -5}, {10, 0.1f}});
    float x = 0;
    float y = 0;
    ASSERT_TRUE(side.Cross(false, false, paired, x, y));
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 0);

    // The largest finite float serves as a sentinel. After the two failed calls, one with a
    // parallel line and one with a single-point polyline, the outputs must still hold it.
    x = 3.4028235e38f;
    y = 3.4028235e38f;
    EXPECT_FALSE(axis.Cross(true, false, Poly({{0, 1}, {10, 1}}), x, y));
    EXPECT_FALSE(axis.Cross(true, true, Poly({{5, 5}}), x, y));
    EXPECT_EQ(x, 3.4028235e38f);
    EXPECT_EQ(y, 3.4028235e38f);
}

TEST(PolylineCross, OneCrossingWithAWholeLineNearAnEnd)
{
    // A U open at the top: a horizontal line meets both arms.
    const CPolylineFBase u = Poly({{0, 10}, {0, 0}, {10, 0}, {10, 10}});
    struct Case
    {
        const char* what;
        bool nearStart;
        float x1, y1, x2, y2;
        float x, y;
    };
    // The two points only fix the line. The line y = 5 meets the U's left arm at (0, 5) and its
    // right arm at (10, 5), and nearStart picks the one nearer the U's start. The vertical line x
    // = 5 meets the bottom at (5, 0), although both its points lie below the U.
    const Case cases[] = {
        {"near the start", true, 3, 5, 4, 5, 0, 5},
        {"near the end", false, 3, 5, 4, 5, 10, 5},
        {"a line far beyond its two points", true, 5, -3, 5, -2, 5, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        float x = -1;
        float y = -1;
        ASSERT_TRUE(u.Cross(c.nearStart, c.x1, c.y1, c.x2, c.y2, x, y));
        EXPECT_NEAR(x, c.x, 1e-5f);
        EXPECT_NEAR(y, c.y, 1e-5f);
    }
    float x = -1;
    float y = -1;
    // The line y = 11 passes above both arms, and two equal points define no line; neither call
    // may touch x or y.
    EXPECT_FALSE(u.Cross(true, 0, 11, 1, 11, x, y));
    EXPECT_FALSE(u.Cross(true, 2, 2, 2, 2, x, y));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

TEST(PolylineCross, RayFindsTheFirstCrossingAndLeavesTheOutputsOnAMiss)
{
    const CPolylineFBase square = Poly(Square);
    struct Case
    {
        const char* what;
        float x, y, dx, dy;
        float ox, oy;
    };
    // Only the direction's sense matters, not its length. A ray starting on the outline skips the
    // crossing at its own start, and a ray through the corner (10, 10) yields that corner.
    const Case cases[] = {
        {"from the centre along +x", 5, 5, 1, 0, 10, 5},
        {"a longer direction vector", 5, 5, 0, -7, 5, 0},
        {"from outside: the near side", -5, 5, 1, 0, 0, 5},
        {"from a point on the outline: the next crossing", 0, 5, 1, 0, 10, 5},
        {"through a corner", 5, 5, 1, 1, 10, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        float ox = -1;
        float oy = -1;
        ASSERT_TRUE(square.Ray(c.x, c.y, c.dx, c.dy, ox, oy));
        EXPECT_NEAR(ox, c.ox, 1e-5f);
        EXPECT_NEAR(oy, c.oy, 1e-5f);
    }
    float ox = 42;
    float oy = 43;
    // The misses are a ray pointing away from the square, a zero direction, and a ray parallel to
    // an open two-point line; each leaves 42 and 43 in place.
    EXPECT_FALSE(square.Ray(-5, 5, -1, 0, ox, oy));
    EXPECT_FALSE(square.Ray(5, 5, 0, 0, ox, oy));
    EXPECT_FALSE(Poly({{0, 0}, {10, 0}}).Ray(5, 1, 0, 1, ox, oy));
    EXPECT_EQ(ox, 42);
    EXPECT_EQ(oy, 43);
}

TEST(PolylineCross, LongWigglyCurvesCrossWhereTheyChangeSides)
{
    // Two sampled waves of different frequency: every crossing found lies
    // on both, and they alternate sides in between.
    CPolylineFBase a;
    CPolylineFBase b;
    // Both curves are sampled at the same 1001 x values, so they differ only in y, and a crossing
    // between samples shows as a sign change of ay - by.
    for (int i = 0; i <= 1000; ++i)
    {
        const float x = float(i) * 0.1f;
        a.AddPoint(x, std::sin(x));
        b.AddPoint(x, 0.5f * std::sin(1.7f * x + 0.3f));
    }
    CFloatArray xs;
    CFloatArray ys;
    const int n = a.Cross(b, &xs, &ys);
    int signChanges = 0;
    float previous = 0;
    for (int i = 0; i <= 1000; ++i)
    {
        float ax = 0, ay = 0, bx = 0, by = 0;
        a.GetPoint(i, ax, ay);
        b.GetPoint(i, bx, by);
        const float d = ay - by;
        // A zero difference is skipped without updating previous, so a crossing exactly at a
        // sample is counted once, between the nonzero differences on either side.
        if (d != 0)
        {
            if (previous != 0 && (d > 0) != (previous > 0))
                ++signChanges;
            previous = d;
        }
    }
    EXPECT_EQ(n, signChanges);
    // Since a runs in rising x, crossings ordered along a must come in strictly rising x.
    for (unsigned i = 0; i + 1 < xs.GetCount(); ++i)
        EXPECT_LT(xs[i], xs[i + 1]);
}
