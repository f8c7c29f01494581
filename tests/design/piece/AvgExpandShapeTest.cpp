// The slash-and-spread shape the average expand dialog draws: where the
// cuts fall, how each opens (parallel gap or wedge about its pivot), the
// fold points, the swapped fixed end, the smoothed sides, and cuts whose
// opening is undefined, which stay shut and never yield NaN.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "design/piece/AvgExpandShape.h"
#include "garvel/foundation/MathOp.h"

namespace {
using Point = AvgExpandShape::Point;

CPolylineFBase Line(float x1, float y1, float x2, float y2)
{
    CPolylineFBase line;
    line.AddPoint(x1, y1);
    line.AddPoint(x2, y2);
    return line;
}

Point LastOf(const CPolylineFBase& line)
{
    Point p;
    line.GetPoint(line.GetCount() - 1, p.x, p.y);
    return p;
}

float Dist(const Point& a, const Point& b)
{
    return CMathOp::Dist(a.x, a.y, b.x, b.y);
}

#define EXPECT_POINT(p, ex, ey)                                                                                    \
    do                                                                                                             \
    {                                                                                                              \
        EXPECT_NEAR((p).x, (ex), 0.001f);                                                                          \
        EXPECT_NEAR((p).y, (ey), 0.001f);                                                                          \
    } while (false)

bool AllFinite(const AvgExpandShape& shape)
{
    for (const CPolylineFBase& side : shape.sides)
        for (int i = 0; i < side.GetCount(); ++i)
        {
            float x = 0, y = 0;
            side.GetPoint(i, x, y);
            if (!std::isfinite(x) || !std::isfinite(y))
                return false;
        }
    for (const AvgExpandShape::Cut& c : shape.cuts)
        for (const Point& p : {c.pa, c.pb, c.qa, c.qb, c.fa, c.fb})
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
    for (const auto* curve : {&shape.curveA, &shape.curveB})
        for (const Point& p : *curve)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
    return true;
}

// Side A along y = 0 and side B along y = 10, both from x 0 to x 12: their
// starts face each other.
const CPolylineFBase A = Line(0, 0, 12, 0);
const CPolylineFBase B = Line(0, 10, 12, 10);

AvgExpandInput Input(int cuts, float a, float b)
{
    AvgExpandInput in;
    in.cutCount = cuts;
    in.amountA = a;
    in.amountB = b;
    return in;
}
} // namespace

TEST(AvgExpandShape, EqualAmountsOpenParallelGapsAtEqualPartsAndFoldAtTheirMiddles)
{
    const AvgExpandShape shape = BuildAvgExpandShape(A, B, Input(3, 1, 1));
    ASSERT_EQ(shape.cuts.size(), 3u);
    // Each cut falls 3 along the original line, the earlier gaps pushing it on.
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const AvgExpandShape::Cut& c = shape.cuts[size_t(i)];
        const float at = 3.0f * float(i + 1) + float(i);
        EXPECT_TRUE(c.opened);
        EXPECT_POINT(c.pa, at, 0);
        EXPECT_POINT(c.pb, at, 10);
        EXPECT_POINT(c.qa, at + 1, 0);
        EXPECT_POINT(c.qb, at + 1, 10);
        EXPECT_POINT(c.fa, at + 0.5f, 0);
        EXPECT_POINT(c.fb, at + 0.5f, 10);
    }
    // A1, B1 of each cut and the last A2, B2.
    ASSERT_EQ(shape.sides.size(), 8u);
    EXPECT_POINT(LastOf(shape.sides[6]), 15, 0);
    EXPECT_POINT(LastOf(shape.sides[7]), 15, 10);
    EXPECT_TRUE(shape.curveA.empty());

    // Counter-clockwise folds take the parts before the cut: the same
    // midpoints on straight sides.
    AvgExpandInput ccw = Input(3, 1, 1);
    ccw.counterClockwise = true;
    const AvgExpandShape other = BuildAvgExpandShape(A, B, ccw);
    ASSERT_EQ(other.cuts.size(), 3u);
    EXPECT_POINT(other.cuts[1].fa, 7.5f, 0);
    EXPECT_POINT(other.cuts[1].fb, 7.5f, 10);
}

TEST(AvgExpandShape, UnequalAmountsOpenAWedgeAboutItsPivot)
{
    struct Case
    {
        const char* name;
        float a, b;
        Point pivot;
        float openA, openB;
    } cases[] = {
        // R = L: the pivot is PB itself and B stays shut.
        {"a 2, b 0", 2, 0, {6, 10}, 2, 0},
        // R = 2L/3: the pivot lies between PA and PB; B closes by 1.
        {"a 2, b -1", 2, -1, {6, 10.0f * 2 / 3}, 2, 1},
        // The other branch: b opens most, the pivot is PA.
        {"a 0, b 2", 0, 2, {6, 0}, 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const AvgExpandShape shape = BuildAvgExpandShape(A, B, Input(1, c.a, c.b));
        ASSERT_EQ(shape.cuts.size(), 1u);
        const AvgExpandShape::Cut& cut = shape.cuts[0];
        EXPECT_TRUE(cut.opened);
        EXPECT_POINT(cut.pa, 6, 0);
        EXPECT_POINT(cut.pb, 6, 10);
        EXPECT_NEAR(Dist(cut.pa, cut.qa), c.openA, 0.001f);
        EXPECT_NEAR(Dist(cut.pb, cut.qb), c.openB, 0.001f);
        // A turn about the pivot keeps the distances to it.
        EXPECT_NEAR(Dist(cut.pa, c.pivot), Dist(cut.qa, c.pivot), 0.001f);
        EXPECT_NEAR(Dist(cut.pb, c.pivot), Dist(cut.qb, c.pivot), 0.001f);
        // A opens away from its fixed start (the far end of A lies at
        // greater x), B closes towards it when b < 0.
        if (c.openA > 0)
        {
            EXPECT_GT(cut.qa.x, cut.pa.x);
        }
        if (c.b < 0)
        {
            EXPECT_LT(cut.qb.x, cut.pb.x);
        }
        // The far part of A turned with the cut: its start is QA.
        ASSERT_EQ(shape.sides.size(), 4u);
        Point start;
        shape.sides[2].GetPoint(0, start.x, start.y);
        EXPECT_POINT(start, cut.qa.x, cut.qa.y);
    }
}

TEST(AvgExpandShape, SwapFixupSpreadsFromTheOtherEnds)
{
    AvgExpandInput in = Input(3, 1, 1);
    in.startFixed = false;
    const AvgExpandShape shape = BuildAvgExpandShape(A, B, in);
    ASSERT_EQ(shape.cuts.size(), 3u);
    EXPECT_POINT(shape.cuts[0].pa, 9, 0);
    EXPECT_POINT(shape.cuts[0].qa, 8, 0);
    EXPECT_POINT(shape.cuts[0].pb, 9, 10);
    // The starts now move, by 3 the other way.
    ASSERT_EQ(shape.sides.size(), 8u);
    EXPECT_POINT(LastOf(shape.sides[6]), -3, 0);
    EXPECT_POINT(LastOf(shape.sides[7]), -3, 10);
}

TEST(AvgExpandShape, SmoothingGathersTheCurvePointsInsteadOfFolds)
{
    AvgExpandInput in = Input(1, 2, 0);
    in.smooth = true;
    const AvgExpandShape shape = BuildAvgExpandShape(A, B, in);
    EXPECT_TRUE(shape.sides.empty());
    ASSERT_EQ(shape.curveA.size(), 3u);
    ASSERT_EQ(shape.cuts.size(), 1u);
    EXPECT_POINT(shape.curveA[0], 0, 0);
    EXPECT_POINT(shape.curveA[1], 6, 0); // PA
    // The moved end of A: 6 from the pivot PB's foot, turned by the wedge.
    const AvgExpandShape::Cut& cut = shape.cuts[0];
    EXPECT_NEAR(Dist(shape.curveA[2], cut.pb), std::hypot(6.0f, 10.0f), 0.001f);
    EXPECT_GT(shape.curveA[2].x, 12);
    // B turned about PB with A: its end stays 6 from the pivot.
    ASSERT_EQ(shape.curveB.size(), 3u);
    EXPECT_NEAR(Dist(shape.curveB[2], cut.pb), 6, 0.001f);
    EXPECT_GT(shape.curveB[2].y, 10);

    // Three gaps of 2: the cuts before the middle give their PA, the
    // later ones their QA.
    in.cutCount = 3;
    in.amountB = 2;
    const AvgExpandShape three = BuildAvgExpandShape(A, B, in);
    ASSERT_EQ(three.curveA.size(), 5u);
    EXPECT_POINT(three.curveA[1], 3, 0);  // PA of the first cut
    EXPECT_POINT(three.curveA[2], 8, 0);  // PA of the second (6 + 2)
    EXPECT_POINT(three.curveA[3], 15, 0); // QA of the last (9 + 4 + 2)
    EXPECT_POINT(three.curveA[4], 18, 0);
}

TEST(AvgExpandShape, CutsWithoutADefinedOpeningStayShutWithoutNaN)
{
    struct Case
    {
        const char* name;
        CPolylineFBase a, b;
        float amountA, amountB;
    } cases[] = {
        // The cut line has no length: the sides touch where it falls.
        {"cut line of length 0", Line(0, 0, 12, 0), Line(0, 0, 12, 0), 2, 0},
        // |a - b| beyond twice the cut: |a| is above 2R.
        {"wedge wider than its radius", A, B, 30, 5},
        {"wedge wider on B", A, B, -5, 30},
        {"parallel gap on no length", Line(0, 0, 12, 0), Line(0, 0, 12, 0), 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const AvgExpandShape shape = BuildAvgExpandShape(c.a, c.b, Input(2, c.amountA, c.amountB));
        ASSERT_EQ(shape.cuts.size(), 2u);
        EXPECT_TRUE(AllFinite(shape));
        for (const AvgExpandShape::Cut& cut : shape.cuts)
        {
            EXPECT_FALSE(cut.opened);
            EXPECT_POINT(cut.qa, cut.pa.x, cut.pa.y);
            EXPECT_POINT(cut.qb, cut.pb.x, cut.pb.y);
        }
    }
    // Amounts that are not numbers and no cuts give nothing to draw.
    EXPECT_TRUE(BuildAvgExpandShape(A, B, Input(2, NAN, 1)).cuts.empty());
    EXPECT_TRUE(BuildAvgExpandShape(A, B, Input(0, 1, 1)).cuts.empty());
    EXPECT_TRUE(BuildAvgExpandShape(CPolylineFBase(), B, Input(1, 1, 1)).cuts.empty());
}

TEST(AvgExpandShape, AFoldRayThatMissesItsPartFallsBackToTheMidpoint)
{
    // Sides 0.6 long opened by gaps of 1: the mirrored midpoints lie beyond
    // the short parts past the cut, so neither ray meets its part, and each
    // fold point is the midpoint of its gap (not the mirrored one).
    const AvgExpandShape shape =
        BuildAvgExpandShape(Line(0, 0, 0.6f, 0), Line(0, 10, 0.6f, 10), Input(1, 1, 1));
    ASSERT_EQ(shape.cuts.size(), 1u);
    const AvgExpandShape::Cut& cut = shape.cuts[0];
    ASSERT_TRUE(cut.opened);
    EXPECT_POINT(cut.qa, 1.3f, 0);
    EXPECT_POINT(cut.fa, 0.8f, 0);
    EXPECT_POINT(cut.fb, 0.8f, 10);
    EXPECT_TRUE(AllFinite(shape));
}
