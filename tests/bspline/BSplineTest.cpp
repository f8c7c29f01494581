#include "bspline/BSpline.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <sisl.h>

#include "bspline/PlaneGeometry.h"
#include "tests/bspline/Curves.h"
#include "tests/bspline/NotANumber.h"

namespace {
constexpr float Inf = std::numeric_limits<float>::infinity();

// The samples of GetSplinePts in a vector, the array freed.
std::vector<double> Samples(CBSpline& curve)
{
    double* pts = nullptr;
    const int count = curve.GetSplinePts(&pts);
    std::vector<double> xy(pts, pts + 2 * count);
    delete[] pts;
    return xy;
}

// An arc of the circle of radius r through (0, 0), bottom-centred, of the
// given length, through n points.
CBSpline Arc(double r, double length, int n)
{
    CBSpline curve;
    const double angle = length / r;
    for (int i = 0; i < n; i++)
    {
        const double a = -angle / 2 + angle * i / (n - 1);
        curve.AddPoint(float(r * sin(a)), float(r - r * cos(a)));
    }
    curve.Generate();
    return curve;
}

// The length between t1 and t2 as the chords between points at 4096 even
// steps through each knot span, so that a short span is followed as
// closely as a long one.
double FineLength(const CBSpline& curve, float t1, float t2)
{
    const SISLCurve* sisl = static_cast<SISLCurve*>(curve.GetHandle());
    double length = 0;
    std::pair<float, float> last = CurvePointAt(curve, t1);
    for (int k = sisl->ik - 1; k < sisl->in; k++)
    {
        const double a = std::max(sisl->et[k], double(t1));
        const double b = std::min(sisl->et[k + 1], double(t2));
        for (int i = 1; a < b && i <= 4096; i++)
        {
            const std::pair<float, float> p = CurvePointAt(curve, float(a + (b - a) * i / 4096));
            length += hypot(p.first - last.first, p.second - last.second);
            last = p;
        }
    }
    return length;
}

// Every sample must be one of the curve points at the multiples of
// 1/spans: that is how the sampling step shows through the thinning.
void ExpectSampledAtStep(const CBSpline& curve, const std::vector<double>& xy, int spans)
{
    std::vector<std::pair<float, float>> grid;
    for (int k = 0; k <= spans; k++)
        grid.push_back(CurvePointAt(curve, float(k) / float(spans)));
    for (size_t i = 0; i < xy.size(); i += 2)
    {
        double nearest = 1e30;
        for (const auto& p : grid)
            nearest = std::min(nearest, hypot(p.first - xy[i], p.second - xy[i + 1]));
        EXPECT_LT(nearest, 1e-5) << "sample " << i / 2 << " is off the 1/" << spans << " steps";
    }
}

TEST(BSplineGenerate, SkipsRepeatedPointsAndNeedsTwoDistinctOnes)
{
    // The repeated point is skipped: a straight curve from (0, 0) to (5, 5),
    // while the list keeps all three points.
    CBSpline two = Curve({{0, 0}, {0, 0}, {5, 5}});
    ASSERT_NE(two.GetHandle(), nullptr);
    EXPECT_EQ(two.GetPointCount(), 3);
    EXPECT_NEAR(two.Length(), sqrtf(50), 1e-4);
    EXPECT_NEAR(CurvePointAt(two, 0.5f).first, 2.5f, 1e-5);
    EXPECT_NEAR(CurvePointAt(two, 0.5f).second, 2.5f, 1e-5);

    const struct
    {
        const char* name;
        PointList points;
    } failures[] = {
        {"no points", {}},
        {"one point", {{1, 1}}},
        {"one point twice", {{1, 1}, {1, 1}}},
        {"a NaN point", {{0, 0}, {NaN, 1}, {5, 5}}},
        {"an infinite point", {{0, 0}, {5, Inf}}},
        {"a point beyond the bound", {{0, 0}, {-1e9f, 5}}},
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.name);
        CBSpline curve;
        for (const auto& p : f.points)
            curve.AddPoint(p.first, p.second);
        EXPECT_FALSE(curve.Generate());
        EXPECT_EQ(curve.GetHandle(), nullptr);
    }

    // A failing Generate also drops the curve made before.
    CBSpline curve = Curve({{0, 0}, {10, 0}});
    curve.AddPoint(NaN, 0);
    EXPECT_FALSE(curve.Generate());
    EXPECT_EQ(curve.GetHandle(), nullptr);
}

TEST(BSplineGenerate, PointsTooNearForTheParameterCountAsRepeated)
{
    // 3.4e-16 and 3.4e-15 beyond (0, 0) after a chord of 8.125: SISL could
    // not tell their parameters apart, failed and leaked. Taken as repeats,
    // the curve is the straight one from (0, 8.125) to (0, 0).
    for (const bool onlyPoints : {false, true})
    {
        SCOPED_TRACE(onlyPoints ? "approximated" : "interpolated");
        const CBSpline curve = Curve({{0, 8.125f}, {0, 0}, {0, -3.41232067e-16f}, {0, -3.41232072e-15f}}, onlyPoints);
        ASSERT_NE(curve.GetHandle(), nullptr);
        EXPECT_EQ(curve.GetPointCount(), 4);
        EXPECT_NEAR(curve.Length(), 8.125f, 1e-4);
    }
    // Chords of 2e-34 before one of 3.8e-6 (a wave too fine for its floats):
    // SISL's length estimate read through a null pointer on that curve.
    CBSpline fine = Curve({{48.5644531f, 1.42718841e-37f},
                           {48.5644531f, 2.0641977e-34f},
                           {48.5644531f, 4.12696827e-34f},
                           {48.5644531f, 6.18973907e-34f},
                           {48.5644531f, 8.25250942e-34f},
                           {48.5644569f, 1.03152798e-33f},
                           {48.5644569f, 1.2378051e-33f},
                           {48.5644569f, 1.44408214e-33f},
                           {48.5644569f, 1.65035917e-33f}});
    ASSERT_NE(fine.GetHandle(), nullptr);
    EXPECT_GT(Samples(fine).size(), 0u);

    // Points a micrometre apart are still points of their own.
    const CBSpline near = Curve({{0, 0}, {1e-4f, 0}, {10, 10}});
    const CBSpline two = Curve({{0, 0}, {10, 10}});
    ASSERT_NE(near.GetHandle(), nullptr);
    EXPECT_EQ(static_cast<SISLCurve*>(near.GetHandle())->in, static_cast<SISLCurve*>(two.GetHandle())->in + 1);
}

TEST(BSplineGenerate, KnotsRunFromZeroToOne)
{
    // SISL parametrises the points by chord length when interpolating and
    // by their index when approximating; after Generate the knots are
    // fractions of either range: four 0s, the inner knots between, four 1s.
    for (const bool onlyPoints : {false, true})
    {
        SCOPED_TRACE(onlyPoints ? "approximated" : "interpolated");
        const CBSpline curve = Curve({{0, 0}, {10, 0}, {20, 5}, {30, 0}}, onlyPoints);
        ASSERT_NE(curve.GetHandle(), nullptr);
        EXPECT_EQ(curve.MinKnot(), 0.0f);
        EXPECT_EQ(curve.MaxKnot(), 1.0f);
        const SISLCurve* sisl = static_cast<SISLCurve*>(curve.GetHandle());
        EXPECT_EQ(sisl->ik, 4);
        for (int k = 0; k < 4; k++)
        {
            EXPECT_EQ(sisl->et[k], 0.0);
            EXPECT_EQ(sisl->et[sisl->in + k], 1.0);
        }
        for (int k = 4; k < sisl->in; k++)
        {
            EXPECT_GT(sisl->et[k], 0.0);
            EXPECT_LT(sisl->et[k], 1.0);
        }
    }
    // Equal steps along a line: the inner knots are the thirds.
    const CBSpline fourPoints = Curve({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    const SISLCurve* line = static_cast<SISLCurve*>(fourPoints.GetHandle());
    ASSERT_EQ(line->in, 6);
    EXPECT_NEAR(line->et[4], 1.0 / 3, 1e-12);
    EXPECT_NEAR(line->et[5], 2.0 / 3, 1e-12);
}

TEST(BSplineGenerate, ApproximationStaysNearThePoints)
{
    const CBSpline curve = Curve({{0, 0}, {10, 4}, {20, 0}, {30, 4}, {40, 0}}, true);
    ASSERT_NE(curve.GetHandle(), nullptr);
    for (int i = 0; i < curve.GetPointCount(); i++)
    {
        float x, y;
        curve.GetPoint(i, x, y);
        const float t = curve.GetNearestPt(x, y);
        ASSERT_GE(t, 0.0f);
        float px, py;
        curve.GetPoint(i, px, py);
        EXPECT_LT(hypotf(x - px, y - py), 0.001f) << "point " << i;
    }
}

// A straight curve from (0, 0) to (100, 0): its parameter is a fraction of
// its length.
class StraightCurve : public testing::Test
{
protected:
    CBSpline line = Curve({{0, 0}, {100, 0}});
};

TEST_F(StraightCurve, PointsTangentsAndNormals)
{
    EXPECT_NEAR(CurvePointAt(line, 0.25f).first, 25, 1e-4);
    EXPECT_NEAR(CurvePointAt(line, 0.25f).second, 0, 1e-6);
    // Beyond the range the end pieces go on.
    EXPECT_NEAR(CurvePointAt(line, 1.1f).first, 110, 1e-3);
    EXPECT_NEAR(CurvePointAt(line, -0.1f).first, -10, 1e-3);

    float dx, dy, nx, ny;
    ASSERT_TRUE(line.GetTangent(0.5f, dx, dy));
    EXPECT_NEAR(dx, 1, 1e-6);
    EXPECT_NEAR(dy, 0, 1e-6);
    ASSERT_TRUE(line.GetNormal(0.5f, nx, ny));
    EXPECT_NEAR(nx, 0, 1e-6);
    EXPECT_NEAR(ny, 1, 1e-6);
}

TEST_F(StraightCurve, Lengths)
{
    EXPECT_NEAR(line.Length(), 100, 1e-3);
    const struct
    {
        float t1, t2, length;
    } parts[] = {
        {0.25f, 0.75f, 50},
        {0.75f, 0.25f, 50},
        {0, 1, 100},
        {-1, 2, 100},          // clamped to the curve
        {0.3f, 0.3000005f, 0}, // closer than 0.000001
        {1.5f, 2, 0},          // wholly beyond the end
        {NaN, 0.5f, 0},
    };
    for (const auto& p : parts)
    {
        SCOPED_TRACE(testing::Message() << p.t1 << " to " << p.t2);
        EXPECT_NEAR(line.Length(p.t1, p.t2), p.length, 1e-3);
    }
}

TEST(BSplineLength, LongSpanBesideShortOnes)
{
    // Through (0, h), (0, 0), (10 s, 0) and (3.75 s, 0): a long span, then a
    // turn back over spans thousands of times shorter, where the curve all
    // but stops. SISL's length estimate halved the piece around that turn
    // down to its parameter resolution and read through a null pointer, from
    // 30 m beside a tenth of a millimetre up to the 2.5 km of a pasted curve.
    const struct
    {
        float height, scale;
    } shapes[] = {
        {248832, 1}, {248800, 1}, {100000, 0.1f}, {30000, 0.1f}, {30000, 0.001f}, {3000, 0.01f}, {3000, 0.0001f},
    };
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE(testing::Message() << "h " << shape.height << ", s " << shape.scale);
        CBSpline curve = Curve({{0, shape.height}, {0, 0}, {10 * shape.scale, 0}, {3.75f * shape.scale, 0}});
        ASSERT_NE(curve.GetHandle(), nullptr);
        const double whole = FineLength(curve, 0, 1);
        EXPECT_NEAR(curve.Length(), whole, 1e-3 * whole);
        // The part from the middle of the long span over the short ones.
        const double part = FineLength(curve, 0.5f, 1);
        EXPECT_NEAR(curve.Length(0.5f, 1), part, 1e-3 * part);
        EXPECT_GT(Samples(curve).size(), 2u);
    }
}

TEST_F(StraightCurve, NearestPoints)
{
    EXPECT_NEAR(line.FindKnot(30, 5), 0.3f, 1e-5);
    EXPECT_NEAR(line.FindKnot(1), 1.0f, 1e-6);
    EXPECT_EQ(line.FindKnot(2), -1.0f);
    EXPECT_EQ(line.FindKnot(-1), -1.0f);

    float x = 30, y = 5;
    EXPECT_NEAR(line.GetNearestPt(x, y), 0.3f, 1e-5);
    EXPECT_NEAR(x, 30, 1e-3);
    EXPECT_NEAR(y, 0, 1e-6);

    // Beyond the ends nothing on the curve is nearest but its ends.
    EXPECT_EQ(line.FindKnot(-10, 3), 0.0f);
    EXPECT_EQ(line.FindKnot(120, 0), 1.0f);
    x = 120, y = 7;
    EXPECT_EQ(line.GetNearestPt(x, y), 1.0f);
    EXPECT_NEAR(x, 100, 1e-3);
    EXPECT_NEAR(y, 0, 1e-6);
}

TEST(BSplineNearest, NoNearestPointFallsToTheNearerListEnd)
{
    // Far above a U, the nearest curve points are its two ends: SISL finds
    // no point in between, and the nearer list end decides, the start on a
    // tie.
    const CBSpline u = Curve({{0, 10}, {0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(u.FindKnot(5, 100), 0.0f);
    EXPECT_EQ(u.FindKnot(6, 100), 1.0f);
    EXPECT_EQ(u.FindKnot(4, 100), 0.0f);
    EXPECT_NEAR(u.FindKnot(5, -100), 0.5f, 1e-4);
}

TEST_F(StraightCurve, BoxAndHits)
{
    const CBSpline slanted = Curve({{0, 0}, {100, 50}});
    float minX, minY, maxX, maxY;
    ASSERT_TRUE(slanted.GetBox(minX, minY, maxX, maxY));
    EXPECT_NEAR(minX, 0, 1e-4);
    EXPECT_NEAR(minY, 0, 1e-4);
    EXPECT_NEAR(maxX, 100, 1e-4);
    EXPECT_NEAR(maxY, 50, 1e-4);

    // Points-only: the box of the list.
    const CBSpline zigzag = Curve({{0, 0}, {10, 8}, {20, -3}}, true);
    ASSERT_TRUE(zigzag.GetBox(minX, minY, maxX, maxY));
    EXPECT_EQ(minX, 0.0f);
    EXPECT_EQ(minY, -3.0f);
    EXPECT_EQ(maxX, 20.0f);
    EXPECT_EQ(maxY, 8.0f);

    const struct
    {
        float x, y, tol;
        bool hit;
    } hits[] = {
        {50, 2, 2, true}, {50, 2, 1.9f, false}, {-3, 0, 3, true}, {-3, 0, 2.9f, false}, {50, -1, 1, true},
    };
    for (const auto& h : hits)
    {
        SCOPED_TRACE(testing::Message() << h.x << ", " << h.y << " within " << h.tol);
        EXPECT_EQ(line.HitTest(h.x, h.y, h.tol), h.hit);
    }

    const CBSpline three = Curve({{0, 0}, {50, 0}, {100, 0}});
    EXPECT_EQ(three.HitTestPoint(51, 1, 2), 1);
    EXPECT_EQ(three.HitTestPoint(51, 1, 1), -1);
    EXPECT_EQ(three.HitTestPoint(50, 0, 100), 0); // the first within reach
}

// Four points along x, 10 apart: the knots lie at 1/3 and 2/3.
class FourPointLine : public testing::Test
{
protected:
    CBSpline line = Curve({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
};

TEST_F(FourPointLine, KnotSpans)
{
    const struct
    {
        float t;
        int span;
    } cases[] = {{-1, 3}, {0, 3}, {0.2f, 3}, {0.34f, 4}, {0.5f, 4}, {0.7f, 5}, {1, 5}, {1.5f, 5}, {NaN, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        EXPECT_EQ(line.FindSpan(c.t), c.span);
    }
}

TEST_F(FourPointLine, InsertPositions)
{
    // Beside the middle of the first span: after the first point; beyond
    // the last point: appended.
    const struct
    {
        float x, y;
        int position;
    } near[] = {{5, 1, 1}, {15, -1, 2}, {25, 2, 3}, {40, 0, 4}, {NaN, 0, -1}};
    for (const auto& n : near)
    {
        SCOPED_TRACE(testing::Message() << n.x << ", " << n.y);
        EXPECT_EQ(line.CalcuInsertPos(n.x, n.y), n.position);
    }

    const struct
    {
        float t;
        int position;
    } at[] = {{-0.5f, 0}, {0.1f, 1}, {0.5f, 2}, {0.9f, 3}, {1, 4}, {NaN, -1}};
    for (const auto& a : at)
    {
        SCOPED_TRACE(testing::Message() << "t = " << a.t);
        EXPECT_EQ(line.CalcuInsertPos(a.t), a.position);
    }
}

TEST_F(FourPointLine, SetPointCountResamplesTheListOnly)
{
    void* const curveBefore = line.GetHandle();
    ASSERT_TRUE(line.SetPointCount(7));
    EXPECT_EQ(line.GetHandle(), curveBefore);
    ASSERT_EQ(line.GetPointCount(), 7);
    for (int i = 0; i < 7; i++)
    {
        EXPECT_NEAR(PointOf(line, i).first, 5.0f * float(i), 1e-4);
        EXPECT_NEAR(PointOf(line, i).second, 0, 1e-6);
    }
    EXPECT_TRUE(line.SetPointCount(7));
    EXPECT_FALSE(line.SetPointCount(1));
    EXPECT_EQ(line.GetPointCount(), 7);
}

TEST(BSplineSamples, StepFollowsTheLengthAndThePointCount)
{
    // Length about 3, four points: ten samples a unit, 30 steps.
    CBSpline middle = Arc(2, 3.08, 4);
    ExpectSampledAtStep(middle, Samples(middle), 30);

    // Length 0.1 gives one step, fewer than the four points: twice the point
    // count, 8 steps, and on this tight arc none is dropped.
    CBSpline tiny = Arc(0.02, 0.1, 4);
    const std::vector<double> tinySamples = Samples(tiny);
    EXPECT_EQ(tinySamples.size(), 2u * 9);
    ExpectSampledAtStep(tiny, tinySamples, 8);

    // A spiral about 94 long: capped at 500 steps.
    CBSpline spiral;
    for (int i = 0; i <= 32; i++)
    {
        const double a = i * (4 * M_PI / 32);
        const double r = 5 + 5.0 * i / 32;
        spiral.AddPoint(float(r * cos(a)), float(r * sin(a)));
    }
    ASSERT_TRUE(spiral.Generate());
    const std::vector<double> spiralSamples = Samples(spiral);
    EXPECT_LE(spiralSamples.size(), 2u * 501);
    EXPECT_GT(spiralSamples.size(), 2u * 450);
    ExpectSampledAtStep(spiral, spiralSamples, 500);
}

TEST(BSplineSamples, StraightStretchesKeepOnlyTheirEnds)
{
    CBSpline collinear = Curve({{0, 0}, {5, 5}, {10, 10}});
    EXPECT_EQ(Samples(collinear), (std::vector<double>{0, 0, 10, 10}));

    // Points-only: the list itself, a straight stretch thinned the same way.
    CBSpline zigzag = Curve({{0, 0}, {10, 8}, {20, 0}, {25, 0}, {30, 0}}, true);
    EXPECT_EQ(Samples(zigzag), (std::vector<double>{0, 0, 10, 8, 20, 0, 30, 0}));
}

// The samples as each parameter evaluated alone gives them: SISL's length
// estimate on the curve moved to start at the origin, the parameters evenly
// spaced, each point found by a knot search from the start, and every inner
// sample whose bend from the last one kept is at most half a degree dropped.
std::vector<double> SamplesOneByOne(const CBSpline& curve)
{
    const SISLCurve* sisl = static_cast<const SISLCurve*>(curve.GetHandle());
    SISLCurve* moved = copyCurve(const_cast<SISLCurve*>(sisl));
    for (int i = 0; i < sisl->in; i++)
        for (int d = 0; d < 2; d++)
            moved->ecoef[i * 2 + d] -= sisl->ecoef[d];
    double length = 0;
    int status = 0;
    s1240(moved, 0.001, &length, &status);
    freeCurve(moved);
    double spans = trunc(10 * length);
    if (spans < curve.GetPointCount())
        spans = 2.0 * curve.GetPointCount();
    spans = std::min(spans, 500.0);
    double t0 = 0, t1 = 0;
    s1363(const_cast<SISLCurve*>(sisl), &t0, &t1, &status);
    const int n = int(spans);
    std::vector<double> xy;
    for (int i = 0; i <= n; i++)
    {
        double p[2];
        int left = 0;
        s1221(const_cast<SISLCurve*>(sisl), 0, i == n ? t1 : t0 + i * ((t1 - t0) / n), &left, p, &status);
        xy.insert(xy.end(), {p[0], p[1]});
    }
    std::vector<double> kept{xy[0], xy[1]};
    for (int i = 1; i < n; i++)
    {
        const size_t k = kept.size();
        const float bend = GeoSegSegAngle(float(kept[k - 2]), float(kept[k - 1]), float(xy[2 * i]),
                                          float(xy[2 * i + 1]), float(xy[2 * i]), float(xy[2 * i + 1]),
                                          float(xy[2 * i + 2]), float(xy[2 * i + 3]), true);
        if (fabsf(bend) > 0.5f)
            kept.insert(kept.end(), {xy[2 * i], xy[2 * i + 1]});
    }
    kept.insert(kept.end(), {xy[2 * n], xy[2 * n + 1]});
    return kept;
}

TEST(BSplineSamples, SameBitsAsEachParameterEvaluatedAlone)
{
    std::vector<CBSpline> curves;
    curves.push_back(Curve({{0, 0}, {10, 5}, {20, 0}}));
    curves.push_back(Curve({{0, 0}, {5, 5}, {10, 10}}));                  // straight
    curves.push_back(Curve({{0, 0}, {0.02f, 0.03f}, {0.05f, 0.01f}}));     // tiny
    curves.push_back(Curve({{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 1}})); // nearly closed, sharp turns
    curves.push_back(Curve({{1e5f, 2e5f}, {1e5f + 3, 2e5f + 1}, {1e5f + 5, 2e5f - 2}, {1e5f + 9, 2e5f}}));
    curves.push_back(Curve({{0, 0}, {10, 0}, {10.001f, 0.001f}, {20, 0}})); // a kink between straights
    CBSpline wave;
    for (int i = 0; i < 20; i++)
        wave.AddPoint(float(i) * 15.0f, 20.0f * sinf(float(i) * 0.7f));
    curves.push_back(wave);
    CBSpline spiral;
    for (int i = 0; i <= 32; i++)
    {
        const double a = i * (4 * M_PI / 32);
        spiral.AddPoint(float((5 + 5.0 * i / 32) * cos(a)), float((5 + 5.0 * i / 32) * sin(a)));
    }
    curves.push_back(spiral);
    for (size_t c = 0; c < curves.size(); c++)
    {
        SCOPED_TRACE(testing::Message() << "curve " << c);
        CBSpline& curve = curves[c];
        ASSERT_TRUE(curve.GetHandle() || curve.Generate());
        const std::vector<double> want = SamplesOneByOne(curve);
        const std::vector<double> got = Samples(curve);
        ASSERT_EQ(got.size(), want.size());
        EXPECT_EQ(memcmp(got.data(), want.data(), got.size() * sizeof(double)), 0);
    }
}

TEST(BSplineSamples, CacheHandsOutEqualSeparateCopies)
{
    CBSpline curve = Curve({{0, 0}, {10, 5}, {20, 0}});
    double* first = nullptr;
    double* second = nullptr;
    const int n1 = curve.GetSplinePts(&first);
    const int n2 = curve.GetSplinePts(&second);
    const std::unique_ptr<double[]> own1(first), own2(second);
    ASSERT_GT(n1, 2);
    ASSERT_EQ(n1, n2);
    EXPECT_NE(first, second);
    EXPECT_EQ(std::vector<double>(first, first + 2 * n1), std::vector<double>(second, second + 2 * n2));

    // A change of the list or the flag samples afresh.
    curve.OnlyUsePts(true);
    EXPECT_EQ(Samples(curve), (std::vector<double>{0, 0, 10, 5, 20, 0}));
    curve.OnlyUsePts(false);
    curve.AddPoint(30, 0);
    ASSERT_TRUE(curve.Generate());
    const std::vector<double> longer = Samples(curve);
    EXPECT_NEAR(longer[longer.size() - 2], 30, 1e-4);
}

TEST(BSplineCopy, CopiesAreDeepAndIndependent)
{
    auto original = std::make_unique<CBSpline>(Curve({{0, 0}, {10, 5}, {20, 0}}));
    const std::vector<double> samples = Samples(*original);

    const CBSpline constructed(*original);
    CBSpline assigned;
    assigned = *original;
    EXPECT_NE(constructed.GetHandle(), original->GetHandle());
    EXPECT_NE(assigned.GetHandle(), original->GetHandle());
    const float length = original->Length();
    original.reset();

    for (const CBSpline* copy : std::initializer_list<const CBSpline*>{&constructed, &assigned})
    {
        EXPECT_EQ(copy->GetPointCount(), 3);
        EXPECT_NEAR(copy->Length(), length, 1e-4);
        EXPECT_EQ(PointOf(*copy, 1), (std::pair<float, float>{10, 5}));
    }
    CBSpline sampled(constructed);
    EXPECT_EQ(Samples(sampled), samples);

    assigned = static_cast<const CBSpline&>(assigned);
    EXPECT_EQ(assigned.GetPointCount(), 3);
    EXPECT_NEAR(assigned.Length(), length, 1e-4);

    // Destroy empties everything, the points-only flag too.
    assigned.OnlyUsePts(true);
    assigned.Destroy();
    EXPECT_EQ(assigned.GetPointCount(), 0);
    EXPECT_EQ(assigned.GetHandle(), nullptr);
    EXPECT_FALSE(assigned.OnlyUsePts());
}

// Objects that cannot be evaluated: every question gets its failure value.
TEST(BSplineDegenerate, EveryOperationFailsQuietly)
{
    CBSpline stale = Curve({{0, 0}, {10, 0}});
    stale.AddPoint(NaN, NaN);
    stale.Generate();

    const struct
    {
        const char* name;
        CBSpline curve;
    } cases[] = {
        {"empty", CBSpline()},
        {"one point", Curve({{3, 3}})},
        {"one point twice", Curve({{3, 3}, {3, 3}})},
        {"not generated", [] {
             CBSpline c;
             c.AddPoint(0, 0);
             c.AddPoint(10, 0);
             return c;
         }()},
        {"a NaN point", stale},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBSpline curve = c.curve;
        float x = 7, y = 7, a, b, d;
        EXPECT_EQ(curve.MinKnot(), 0.0f);
        EXPECT_EQ(curve.MaxKnot(), 0.0f);
        EXPECT_FALSE(curve.GetSplinePt(0.5f, x, y));
        EXPECT_FALSE(curve.GetTangent(0.5f, x, y));
        EXPECT_FALSE(curve.GetNormal(0.5f, x, y));
        EXPECT_EQ(curve.FindKnot(1.0f, 1.0f), -1.0f);
        EXPECT_EQ(curve.FindKnot(0), -1.0f);
        EXPECT_EQ(curve.GetNearestPt(x, y), -1.0f);
        EXPECT_EQ(x, 7.0f);
        EXPECT_EQ(curve.FindSpan(0.5f), -1);
        EXPECT_EQ(curve.CalcuInsertPos(1.0f, 1.0f), -1);
        EXPECT_EQ(curve.CalcuInsertPos(0.5f), -1);
        EXPECT_EQ(curve.Length(), 0.0f);
        EXPECT_EQ(curve.Length(0, 1), 0.0f);
        double unused;
        double* pts = &unused;
        EXPECT_EQ(curve.GetSplinePts(&pts), 0);
        EXPECT_EQ(pts, nullptr);
        EXPECT_FALSE(curve.GetBox(a, b, d, x));
        EXPECT_EQ(a, 0.0f);
        EXPECT_FALSE(curve.HitTest(0, 0, 100));
        EXPECT_FALSE(curve.SetPointCount(5));
    }
}

TEST_F(StraightCurve, NonNumbersAreRefused)
{
    float x = NaN, y = 0;
    EXPECT_FALSE(line.GetSplinePt(NaN, x, y));
    EXPECT_FALSE(line.GetTangent(Inf, x, y));
    EXPECT_EQ(line.FindKnot(NaN, 0), -1.0f);
    EXPECT_EQ(line.GetNearestPt(x, y), -1.0f);
    EXPECT_FALSE(line.HitTest(NaN, 0, 1));
    EXPECT_EQ(line.FindSpan(Inf), -1);
    EXPECT_EQ(line.CalcuInsertPos(Inf), -1);
}
} // namespace
