#include "bspline/BSplineApi.h"

#include <math.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sisl.h>

#include "bspline/BSpline.h"
#include "bspline/PlaneGeometry.h"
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

// The curves SISL is given for a segment and a circle, made here as the
// library is to make them; a circle starts at (cx + r, cy) and closes.
SISLCurve* SislSegment(float x1, float y1, float x2, float y2)
{
    double start[2] = {x1, y1}, end[2] = {x2, y2}, endParameter = 0;
    SISLCurve* curve = nullptr;
    int status = 0;
    s1602(start, end, 4, 2, 0.0, &endParameter, &curve, &status);
    return curve;
}

SISLCurve* SislCircle(float cx, float cy, float r)
{
    double start[2] = {double(cx) + r, cy}, centre[2] = {cx, cy};
    SISLCurve* curve = nullptr;
    int status = 0;
    s1303(start, 0.001, 7.0, centre, nullptr, 2, &curve, &status);
    return curve;
}

// SISL's list of the crossings of two curves, each point evaluated on the
// first curve, in the list's order; frees both curves.
Points SislCrossings(SISLCurve* first, SISLCurve* second)
{
    int found = 0, overlaps = 0, status = 0;
    double *onFirst = nullptr, *onSecond = nullptr;
    SISLIntcurve** overlapList = nullptr;
    s1857(first, second, 0.0, 0.001, &found, &onFirst, &onSecond, &overlaps, &overlapList, &status);
    Points points;
    for (int i = 0; status >= 0 && i < found; i++)
    {
        double p[2];
        int left = 0, evaluated = 0;
        s1221(first, 0, onFirst[i], &left, p, &evaluated);
        points.push_back({float(p[0]), float(p[1])});
    }
    free(onFirst);
    free(onSecond);
    if (overlapList)
        freeIntcrvlist(overlapList, overlaps);
    freeCurve(first);
    freeCurve(second);
    return points;
}

// What the all-crossings forms keep of a list: no point repeating the one
// kept before it within 0.000001.
Points WithoutRepeats(const Points& list)
{
    Points kept;
    for (const auto& p : list)
        if (kept.empty() || fabsf(kept.back().first - p.first) >= 1e-6f ||
            fabsf(kept.back().second - p.second) >= 1e-6f)
            kept.push_back(p);
    return kept;
}

// A point made as "the crossing" of a circle and another figure is replayed
// on the order SISL lists the crossings in, in every garment saved, so the
// crossings with a circle are SISL's own list to the last bit: the single
// forms take its first point (segment with circle: its last one on the
// segment, counted from 1), the all-crossings forms keep its order.
TEST_F(Crossings, CircleCrossingsAreSislsOwnList)
{
    // SISL lists the crossing near the top first, not the one nearer the
    // circle's start point.
    EXPECT_EQ(apiCross(0, 0, 10, 8, 6, 5, &x, &y), 2);
    EXPECT_NEAR(x, 4.095f, 0.001f);
    EXPECT_NEAR(y, 9.123f, 0.001f);

    std::mt19937 random(1103);
    std::uniform_real_distribution<float> place(-20, 20), radius(0.5f, 15);
    int crossed[3] = {0, 0, 0};
    for (int i = 0; i < 300; i++)
    {
        SCOPED_TRACE(testing::Message() << "figures " << i);
        const float x1 = place(random), y1 = place(random), x2 = place(random), y2 = place(random);
        const float cx = place(random) / 2, cy = place(random) / 2, r = radius(random);
        const float ox = place(random) / 2, oy = place(random) / 2, orad = radius(random);
        CBSpline curve;
        for (int k = 3 + i % 4; k > 0; k--)
            curve.AddPoint(place(random), place(random));
        ASSERT_TRUE(curve.Generate());

        // Segment with circle.
        const Points onSegment = SislCrossings(SislSegment(x1, y1, x2, y2), SislCircle(cx, cy, r));
        Points inBox;
        int last = 0;
        for (size_t k = 0; k < onSegment.size(); k++)
        {
            const auto& p = onSegment[k];
            if (std::min(x1, x2) <= p.first && p.first <= std::max(x1, x2) && std::min(y1, y2) <= p.second &&
                p.second <= std::max(y1, y2))
            {
                inBox.push_back(p);
                last = int(k) + 1;
            }
        }
        EXPECT_EQ(apiCross(x1, y1, x2, y2, cx, cy, r, &x, &y), last);
        EXPECT_EQ(std::make_pair(x, y), last ? onSegment[last - 1] : std::make_pair(0.0f, 0.0f));
        apiCross(x1, y1, x2, y2, cx, cy, r, &xs, &ys);
        EXPECT_EQ(Stored(), WithoutRepeats(inBox));
        crossed[0] += !inBox.empty();

        // Circle with circle, and circle with curve.
        const Points lists[] = {
            SislCrossings(SislCircle(cx, cy, r), SislCircle(ox, oy, orad)),
            SislCrossings(SislCircle(cx, cy, r), copyCurve(static_cast<SISLCurve*>(curve.GetHandle()))),
        };
        for (int pairing = 0; pairing < 2; pairing++)
        {
            SCOPED_TRACE(pairing ? "circle with curve" : "circle with circle");
            const Points& list = lists[pairing];
            const int found = pairing ? apiCross(cx, cy, r, &curve, &x, &y) : apiCross(cx, cy, r, ox, oy, orad, &x, &y);
            EXPECT_EQ(found, int(list.size()));
            EXPECT_EQ(std::make_pair(x, y), list.empty() ? std::make_pair(0.0f, 0.0f) : list[0]);
            if (pairing)
                apiCross(cx, cy, r, &curve, &xs, &ys);
            else
                apiCross(cx, cy, r, ox, oy, orad, &xs, &ys);
            EXPECT_EQ(Stored(), WithoutRepeats(list));
            crossed[pairing + 1] += !list.empty();
        }
    }
    // Enough of them cross for the order to matter.
    for (const int count : crossed)
        EXPECT_GT(count, 50);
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

// A circle is cut into a span for every tenth of SISL's estimate of its
// length (s1240, which is not 2 pi r to the tenth: radius 0.2567 gets 15
// spans where 2 pi r would give 16), the samples evaluated evenly on SISL's
// circle and thinned where they bend by at most half a degree; notches and
// tools replay on these points.
TEST(CirclePoints, SpansCountedFromSislsLengthEstimate)
{
    for (int i = 1; i <= 60; i++)
    {
        const float r = 0.05f * float(i) + 0.0067f;
        SCOPED_TRACE(testing::Message() << "r = " << r);
        SISLCurve* circle = SislCircle(1, 2, r);
        double length = 0, t0 = 0, t1 = 0;
        int status = 0;
        s1240(circle, 0.001, &length, &status);
        s1363(circle, &t0, &t1, &status);
        const int spans = int(trunc(10 * length));
        const int n = spans < 2 ? 5 : spans;
        std::vector<std::pair<float, float>> samples;
        for (int k = 0; k <= n; k++)
        {
            double p[2];
            int left = 0;
            s1221(circle, 0, k == n ? t1 : t0 + k * ((t1 - t0) / n), &left, p, &status);
            samples.push_back({float(p[0]), float(p[1])});
        }
        freeCurve(circle);
        std::vector<std::pair<float, float>> kept{samples[0]};
        for (int k = 1; k < n; k++)
        {
            const auto& [px, py] = kept.back();
            const auto& [sx, sy] = samples[k];
            const auto& [nx, ny] = samples[k + 1];
            if (fabsf(GeoSegSegAngle(px, py, sx, sy, sx, sy, nx, ny, true)) > 0.5f)
                kept.push_back(samples[k]);
        }
        kept.push_back(samples[n]);
        EXPECT_EQ(CirclePoints(1, 2, r), kept);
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
