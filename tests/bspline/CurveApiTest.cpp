#include "bspline/BSplineApi.h"

#include <math.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <sisl.h>

#include "bspline/BSpline.h"
#include "output/FloatArray.h"
#include "tests/bspline/Curves.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/bspline/NotANumber.h"

namespace {

using PolylineHelpers::Points;

// Both arrays start with rubbish, which the functions must empty.
class Crossings : public testing::Test
{
protected:
    void SetUp() override
    {
        xs.Add(-7, 3);
        ys.Add(-7, 2);
    }

    Points Stored() const
    {
        EXPECT_EQ(xs.GetCount(), ys.GetCount());
        return PolylineHelpers::PointsOf(xs, ys);
    }

    // The same points in any order, each within tol.
    static void ExpectSamePoints(Points actual, Points expected, float tol = 0.002f)
    {
        ASSERT_EQ(actual.size(), expected.size());
        std::sort(actual.begin(), actual.end());
        std::sort(expected.begin(), expected.end());
        for (size_t i = 0; i < actual.size(); i++)
        {
            EXPECT_NEAR(actual[i].first, expected[i].first, tol);
            EXPECT_NEAR(actual[i].second, expected[i].second, tol);
        }
    }

    CFloatArray xs, ys;
    float x = -7, y = -7;
};

TEST_F(Crossings, SegmentWithSegment)
{
    const struct
    {
        const char* name;
        float s[8];
        int count;
        float x, y;
    } cases[] = {
        {"crossing", {0, 0, 10, 10, 0, 10, 10, 0}, 1, 5, 5},
        {"meeting at an end", {0, 0, 10, 0, 4, 0, 4, 6}, 1, 4, 0},
        {"parallel", {0, 0, 10, 0, 0, 1, 10, 1}, 0, 0, 0},
        {"apart", {0, 0, 10, 0, 20, -5, 20, 5}, 0, 0, 0},
        {"of no length", {3, 3, 3, 3, 0, 0, 10, 10}, 0, 0, 0},
        {"NaN", {0, 0, NaN, 10, 0, 10, 10, 0}, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        x = y = -7;
        EXPECT_EQ(apiCross(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7], &x, &y), c.count);
        EXPECT_NEAR(x, c.x, 1e-4);
        EXPECT_NEAR(y, c.y, 1e-4);
    }
    EXPECT_EQ(apiCross(0, 0, 10, 10, 0, 10, 10, 0, &x, nullptr), 0);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(Crossings, SegmentWithCircle)
{
    // Through the centre, longer than the diameter: two crossings; the
    // single form takes the last in SISL's list, which the array form also
    // stores last.
    EXPECT_EQ(apiCross(-20, 0, 20, 0, 0, 0, 10, &xs, &ys), 2);
    ExpectSamePoints(Stored(), {{-10, 0}, {10, 0}});
    EXPECT_EQ(apiCross(-20, 0, 20, 0, 0, 0, 10, &x, &y), 2);
    EXPECT_EQ(x, xs[1]);
    EXPECT_EQ(y, ys[1]);

    // Ending inside: one.
    EXPECT_EQ(apiCross(0, 0, 20, 0, 0, 0, 10, &xs, &ys), 1);
    ExpectSamePoints(Stored(), {{10, 0}});
    EXPECT_EQ(apiCross(0, 0, 20, 0, 0, 0, 10, &x, &y), 1);
    EXPECT_NEAR(x, 10, 0.002);

    // Through the circle's start point at (10, 0) and on to (0, 10).
    EXPECT_EQ(apiCross(20, -10, -5, 15, 0, 0, 10, &xs, &ys), 2);
    ExpectSamePoints(Stored(), {{10, 0}, {0, 10}});

    const struct
    {
        const char* name;
        float s[4];
        float r;
    } misses[] = {
        {"wholly inside", {-5, 0, 5, 0}, 10},
        {"outside", {20, 20, 30, 20}, 10},
        {"no radius", {-20, 0, 20, 0}, 0},
        {"NaN radius", {-20, 0, 20, 0}, NaN},
    };
    for (const auto& m : misses)
    {
        SCOPED_TRACE(m.name);
        x = y = -7;
        EXPECT_EQ(apiCross(m.s[0], m.s[1], m.s[2], m.s[3], 0, 0, m.r, &x, &y), 0);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 0.0f);
        EXPECT_EQ(apiCross(m.s[0], m.s[1], m.s[2], m.s[3], 0, 0, m.r, &xs, &ys), 0);
        EXPECT_EQ(xs.GetCount(), 0u);
        EXPECT_EQ(ys.GetCount(), 0u);
    }
}

TEST_F(Crossings, CirclesWithCircles)
{
    EXPECT_EQ(apiCross(0, 0, 5, 8, 0, 5, &xs, &ys), 2);
    ExpectSamePoints(Stored(), {{4, 3}, {4, -3}});
    EXPECT_EQ(apiCross(0, 0, 5, 8, 0, 5, &x, &y), 2);
    EXPECT_NEAR(x, 4, 0.002);
    EXPECT_NEAR(fabsf(y), 3, 0.002);

    // Touching from outside: one.
    EXPECT_EQ(apiCross(0, 0, 10, 20, 0, 10, &xs, &ys), 1);
    ExpectSamePoints(Stored(), {{10, 0}});

    // One inside the other.
    EXPECT_EQ(apiCross(0, 0, 10, 1, 0, 2, &x, &y), 0);
    EXPECT_EQ(apiCross(0, 0, 10, 1, 0, 2, &xs, &ys), 0);
    EXPECT_EQ(xs.GetCount(), 0u);
}

TEST_F(Crossings, FiguresWithCurves)
{
    CBSpline line = Curve({{-20, 0}, {20, 0}});

    EXPECT_EQ(apiCross(5, -5, 5, 5, &line, &x, &y), 1);
    EXPECT_NEAR(x, 5, 1e-4);
    EXPECT_NEAR(y, 0, 1e-4);
    EXPECT_EQ(apiCross(5, -5, 5, 5, &line, &xs, &ys), 1);
    ExpectSamePoints(Stored(), {{5, 0}});

    // The crossing is taken on the circle, the first figure.
    EXPECT_EQ(apiCross(0, 0, 10, &line, &xs, &ys), 2);
    ExpectSamePoints(Stored(), {{-10, 0}, {10, 0}});
    EXPECT_EQ(apiCross(0, 0, 10, &line, &x, &y), 2);
    EXPECT_NEAR(fabsf(x), 10, 0.002);

    CBSpline other = Curve({{0, -10}, {10, 10}});
    EXPECT_EQ(apiCross(&line, &other, &x, &y), 1);
    EXPECT_NEAR(x, 5, 1e-3);
    EXPECT_NEAR(y, 0, 1e-4);
    EXPECT_EQ(apiCross(&line, &other, &xs, &ys), 1);
    ExpectSamePoints(Stored(), {{5, 0}});
}

TEST_F(Crossings, TheCallersCurvesStayAsTheyWere)
{
    CBSpline line = Curve({{-20, 0}, {20, 0}});
    CBSpline other = Curve({{0, -10}, {10, 10}});
    ASSERT_EQ(apiCross(&line, &other, &xs, &ys), 1);
    ASSERT_EQ(apiCross(0, 0, 10, &line, &xs, &ys), 2);
    // SISL would have kept its search boxes in the curves it was given.
    EXPECT_EQ(static_cast<SISLCurve*>(line.GetHandle())->pbox, nullptr);
    EXPECT_EQ(static_cast<SISLCurve*>(other.GetHandle())->pbox, nullptr);
}

TEST_F(Crossings, ACurvePassingTwiceThroughOneCrossingIsStoredOnce)
{
    // A loop that leaves (0, 0) upwards and comes back to it.
    CBSpline line = Curve({{-10, 0}, {10, 0}});
    CBSpline loop = Curve({{-5, -5}, {0, 0}, {5, 5}, {0, 10}, {-5, 5}, {0, 0}, {5, -5}});
    for (const bool loopFirst : {false, true})
    {
        SCOPED_TRACE(loopFirst ? "loop first" : "line first");
        const int stored = loopFirst ? apiCross(&loop, &line, &xs, &ys) : apiCross(&line, &loop, &xs, &ys);
        EXPECT_EQ(stored, 1);
        ExpectSamePoints(Stored(), {{0, 0}}, 1e-4f);
    }
}

// Each crossing of a circle lies on both figures, and they come in order
// round the circle from its start point (cx + r, cy), counterclockwise; a
// crossing at the start point comes last, as the old intersection of two
// curves listed it.
// Among them are crossings the old intersection of two curves missed:
// two circles crossing where one circle starts, a segment all but
// touching, a curve passing back out.
TEST_F(Crossings, CircleCrossingsLieOnBothFiguresInOrderRoundTheCircle)
{
    const float cx = 0, cy = 0, r = 10;
    // Where a point lies round the circle, from its start (the start point,
    // or a rounding off it, counting as the end).
    const auto around = [&](float px, float py) {
        const double a = atan2(py - cy, px - cx);
        return a <= 1e-6 ? a + 2 * M_PI : a;
    };
    const auto check = [&](int count, const char* what, const std::function<float(float, float)>& offOther) {
        SCOPED_TRACE(what);
        ASSERT_EQ(int(xs.GetCount()), count);
        for (unsigned i = 0; i < xs.GetCount(); i++)
        {
            EXPECT_NEAR(hypot(xs[i] - cx, ys[i] - cy), r, 1e-4) << "point " << i;
            EXPECT_LT(offOther(xs[i], ys[i]), 1e-3) << "point " << i;
            if (i > 0)
            {
                EXPECT_LT(around(xs[i - 1], ys[i - 1]), around(xs[i], ys[i])) << "point " << i;
            }
        }
    };
    const auto offSegment = [](float x1, float y1, float x2, float y2) {
        return [=](float px, float py) {
            const double dx = x2 - x1, dy = y2 - y1;
            return float(fabs((px - x1) * dy - (py - y1) * dx) / hypot(dx, dy));
        };
    };
    const auto offCircle = [](float ox, float oy, float orad) {
        return [=](float px, float py) { return float(fabs(hypot(px - ox, py - oy) - orad)); };
    };

    EXPECT_EQ(apiCross(5, -20, 5, 20, cx, cy, r, &xs, &ys), 2);
    check(2, "a vertical segment", offSegment(5, -20, 5, 20));
    EXPECT_NEAR(ys[0], 8.660254f, 1e-4);
    EXPECT_EQ(apiCross(-5, 9, 6, 12, cx, cy, r, &xs, &ys), 2);
    check(2, "a segment passing 0.0015 inside", offSegment(-5, 9, 6, 12));

    EXPECT_EQ(apiCross(cx, cy, r, 7, -12, 4, &xs, &ys), 2);
    check(2, "a small circle", offCircle(7, -12, 4));
    EXPECT_EQ(apiCross(cx, cy, r, 10, 2, 2, &xs, &ys), 2);
    check(2, "a circle through the start point", offCircle(10, 2, 2));
    EXPECT_NEAR(xs[1], 10, 1e-4);
    EXPECT_NEAR(ys[1], 0, 1e-4);

    const auto offCurve = [](const CBSpline& curve) {
        return [&curve](float px, float py) {
            float nx = px, ny = py;
            curve.GetNearestPt(nx, ny);
            return float(hypot(nx - px, ny - py));
        };
    };
    // In at the right, out again near the top: the old crossing found one.
    CBSpline curve = Curve({{-4, 11}, {7, 2}, {20, 12}});
    EXPECT_EQ(apiCross(cx, cy, r, &curve, &xs, &ys), 2);
    check(2, "a curve", offCurve(curve));
    // Through the circle's start point, which is also one of the curve's
    // knots: found there once.
    CBSpline knotted = Curve({{-20, 0}, {10, 0}, {20, 5}});
    EXPECT_EQ(apiCross(cx, cy, r, &knotted, &xs, &ys), 2);
    check(2, "a curve through a knot on the start point", offCurve(knotted));
    EXPECT_NEAR(xs[1], 10, 1e-4);
    EXPECT_NEAR(ys[1], 0, 1e-4);
    // A line through the centre: the crossing at the start point is the
    // last, so the single form of segment with circle takes it, and of
    // circle with curve the other one.
    EXPECT_EQ(apiCross(-20, 0, 20, 0, cx, cy, r, &xs, &ys), 2);
    check(2, "a segment through the centre", offSegment(-20, 0, 20, 0));
    EXPECT_NEAR(xs[0], -10, 1e-4);
    EXPECT_NEAR(xs[1], 10, 1e-4);
    EXPECT_EQ(apiCross(-20, 0, 20, 0, cx, cy, r, &x, &y), 2);
    EXPECT_NEAR(x, 10, 1e-4);
    CBSpline across = Curve({{-20, 0}, {20, 0}});
    EXPECT_EQ(apiCross(cx, cy, r, &across, &x, &y), 2);
    EXPECT_NEAR(x, -10, 1e-4);

    // The single forms take the first of the list; segment with circle the
    // last one on the segment.
    EXPECT_EQ(apiCross(cx, cy, r, &curve, &xs, &ys), 2);
    EXPECT_EQ(apiCross(cx, cy, r, &curve, &x, &y), 2);
    EXPECT_EQ(x, xs[0]);
    EXPECT_EQ(y, ys[0]);
    EXPECT_EQ(apiCross(5, -20, 5, 20, cx, cy, r, &xs, &ys), 2);
    EXPECT_EQ(apiCross(5, -20, 5, 20, cx, cy, r, &x, &y), 2);
    EXPECT_EQ(x, xs[1]);
    EXPECT_EQ(y, ys[1]);
}

// A figure that comes within 0.001 of a circle without crossing it
// touches it once, where it comes nearest.
TEST_F(Crossings, FiguresWithinTheToleranceOfACircleTouchItOnce)
{
    const struct
    {
        const char* what;
        std::function<int()> cross;
        float x, y;
    } cases[] = {
        {"a tangent segment", [&] { return apiCross(-20, 10, 20, 10, 0, 0, 10, &xs, &ys); }, 0, 10},
        {"a segment ending 0.0005 short", [&] { return apiCross(-20, 0, -10.0005f, 0, 0, 0, 10, &xs, &ys); },
         -10.0005f, 0},
        {"a circle inside, touching", [&] { return apiCross(0, 0, 10, 0, 6, 4, &xs, &ys); }, 0, 10},
        {"a curve ending 0.0005 short", [&] {
             CBSpline line = Curve({{0, -20}, {0, -10.0005f}});
             return apiCross(0, 0, 10, &line, &xs, &ys);
         }, 0, -10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.cross(), 1);
        ExpectSamePoints(Stored(), {{c.x, c.y}}, 1e-4f);
    }
}

TEST_F(Crossings, MissingCurvesFindNothing)
{
    CBSpline line = Curve({{-20, 0}, {20, 0}});
    CBSpline ungenerated;
    ungenerated.AddPoint(0, -5);
    ungenerated.AddPoint(0, 5);
    for (CBSpline* missing : {static_cast<CBSpline*>(nullptr), &ungenerated})
    {
        SCOPED_TRACE(missing ? "not generated" : "null");
        const auto check = [&](int found) {
            EXPECT_EQ(found, 0);
            EXPECT_EQ(x, 0.0f);
            EXPECT_EQ(y, 0.0f);
        };
        const auto checkArrays = [&](int found) {
            EXPECT_EQ(found, 0);
            EXPECT_EQ(xs.GetCount(), 0u);
            EXPECT_EQ(ys.GetCount(), 0u);
            xs.Add(-7);
            ys.Add(-7);
        };
        x = y = -7;
        check(apiCross(0, -5, 0, 5, missing, &x, &y));
        checkArrays(apiCross(0, -5, 0, 5, missing, &xs, &ys));
        x = y = -7;
        check(apiCross(0, 0, 10, missing, &x, &y));
        checkArrays(apiCross(0, 0, 10, missing, &xs, &ys));
        x = y = -7;
        check(apiCross(missing, &line, &x, &y));
        checkArrays(apiCross(&line, missing, &xs, &ys));
    }
    EXPECT_EQ(apiCross(&line, &line, &xs, nullptr), 0);
    EXPECT_EQ(xs.GetCount(), 0u);
}

TEST(CurveJoin, JoinsTheChosenEnds)
{
    CBSpline a = Curve({{0, 0}, {10, 0}});
    CBSpline b = Curve({{20, 0}, {20, 10}});
    // The second curve moves so that its chosen end meets the first one's.
    const struct
    {
        bool aStart, bStart;
        std::pair<float, float> from, to;
    } cases[] = {
        {false, true, {0, 0}, {10, 10}},
        {false, false, {0, 0}, {10, -10}},
        {true, true, {10, 0}, {0, 10}},
        {true, false, {10, 0}, {0, -10}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "a " << (c.aStart ? "start" : "end") << ", b "
                                        << (c.bStart ? "start" : "end"));
        const std::unique_ptr<CBSpline> joined(apiJoin(&a, c.aStart, &b, c.bStart, 0));
        ASSERT_TRUE(joined);
        EXPECT_EQ(joined->GetPointCount(), 20);
        EXPECT_NEAR(PointOf(*joined, 0).first, c.from.first, 1e-4);
        EXPECT_NEAR(PointOf(*joined, 0).second, c.from.second, 1e-4);
        EXPECT_NEAR(LastPointOf(*joined).first, c.to.first, 1e-4);
        EXPECT_NEAR(LastPointOf(*joined).second, c.to.second, 1e-4);
    }
    const std::unique_ptr<CBSpline> five(apiJoin(&a, false, &b, true, 5));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->GetPointCount(), 5);

    CBSpline ungenerated;
    EXPECT_EQ(apiJoin(nullptr, false, &b, true, 0), nullptr);
    EXPECT_EQ(apiJoin(&a, false, &ungenerated, true, 0), nullptr);
}

std::vector<std::pair<float, float>> CirclePoints(float cx, float cy, float r)
{
    float* pts = nullptr;
    const int count = apiGetCirclePts(cx, cy, r, &pts);
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < count; i++)
        points.push_back({pts[2 * i], pts[2 * i + 1]});
    delete[] pts;
    return points;
}

TEST(CirclePoints, NoLengthNoPoints)
{
    for (const float r : {0.0f, 1e-8f, NaN})
    {
        SCOPED_TRACE(testing::Message() << "r = " << r);
        float unused;
        float* pts = &unused;
        EXPECT_EQ(apiGetCirclePts(1, 1, r, &pts), 0);
        EXPECT_EQ(pts, nullptr);
    }
    EXPECT_EQ(apiGetCirclePts(1, 1, 5, nullptr), 0);
}

TEST(CirclePoints, ATinyCircleTakesFiveSpans)
{
    // About 0.063 long: fewer than two spans by length, so five, each
    // bending by 72 degrees.
    const auto points = CirclePoints(3, 4, 0.01f);
    ASSERT_EQ(points.size(), 6u);
    for (size_t i = 0; i < points.size(); i++)
    {
        const double a = 2 * M_PI * double(i) / 5;
        EXPECT_NEAR(points[i].first, 3 + 0.01 * cos(a), 0.001) << "point " << i;
        EXPECT_NEAR(points[i].second, 4 + 0.01 * sin(a), 0.001) << "point " << i;
    }
}

TEST(CirclePoints, ACircleIsSampledInSpansOfATenthOfItsLength2PiR)
{
    // Ten spans a unit of 2 pi r, cut down to a whole number: 20 pi r just
    // above 20 gives 20 spans, as 20.5 does, and 21 points (bends of 18
    // degrees, none dropped), each on SISL's circle (within its 0.001).
    for (const double tenths : {20.003, 20.5, 47.003, 47.9})
    {
        const float r = float(tenths / (20 * M_PI));
        SCOPED_TRACE(testing::Message() << "r = " << r);
        const auto points = CirclePoints(1, 2, r);
        EXPECT_EQ(points.size(), size_t(trunc(tenths)) + 1);
        for (const auto& p : points)
            EXPECT_NEAR(hypot(p.first - 1, p.second - 2), r, 0.001);
    }
}

TEST(CirclePoints, TenSamplesAUnitAndNoneDropped)
{
    // Radius 10: spans about 0.1 long bend by about 0.57 degrees, above the
    // half degree at which points are dropped, so every sample stays.
    const auto points = CirclePoints(2, -1, 10);
    ASSERT_GT(points.size(), 600u);
    EXPECT_EQ(points.front(), (std::pair<float, float>{12, -1}));
    EXPECT_NEAR(points.back().first, 12, 1e-4);
    EXPECT_NEAR(points.back().second, -1, 1e-4);
    for (size_t i = 0; i < points.size(); i++)
    {
        EXPECT_NEAR(hypot(points[i].first - 2, points[i].second + 1), 10, 0.001) << "point " << i;
        if (i > 0)
        {
            const double step = hypot(points[i].first - points[i - 1].first, points[i].second - points[i - 1].second);
            EXPECT_GT(step, 0.095) << "point " << i;
            EXPECT_LT(step, 0.11) << "point " << i;
        }
    }
}

TEST(CirclePoints, HugeRadiiAreSampledWithinBounds)
{
    // Sampled at ten a unit this would take billions of points; the count is
    // capped and the bends under half a degree are dropped as ever.
    const auto points = CirclePoints(0, 0, 1e9f);
    ASSERT_GT(points.size(), 100u);
    ASSERT_LT(points.size(), 100002u);
    for (const auto& p : points)
        EXPECT_NEAR(hypot(p.first, p.second) / 1e9, 1, 1e-5);
}
} // namespace
