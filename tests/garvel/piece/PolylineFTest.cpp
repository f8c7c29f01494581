/*
 * Tests CPolylineF, a list of float points with a one-byte flag. It covers the saved record and
 * the two load formats, assignment from the base class, building from a line, spline or circle in
 * a drawing store, moving the ends with Extend, and drawing the polyline as a wave line. A damaged
 * record must make a load fail, empty the polyline and leave the stream just past the record. The
 * circle cases check segment counts against the radius. The wave cases compare the output with a
 * curve built through the expected crest points by the same spline library.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "bspline/BSpline.h"
#include "garvel/drawing/Circle.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/PolylineF.h"
#include "output/PolylineFArray.h"
#include "tests/garvel/foundation/RecordBytes.h"
#include "tests/garvel/drawing/StoreFixture.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/TestData.h"

using PolylineHelpers::ExpectPoints;
using PolylineHelpers::Points;
using PolylineHelpers::PointsOf;
using RecordBytes::Attach;
using RecordBytes::Record;

namespace {

// Gives the starting content that a load or conversion must then replace or keep.
CPolylineF Poly(const Points& pts, unsigned char flag = 0)
{
    CPolylineF p;
    PolylineHelpers::AddPoints(p, pts);
    p.SetFlag(flag);
    return p;
}

// ---------------------------------------------------------------------------
// Record.

TEST(PolylineFRecord, LaysOutFlagCountAndPoints)
{
    CMemFile f;
    ASSERT_TRUE(Poly({{1.5f, -2}, {3, 4.25f}}, 1).Save(&f));
    // Layout: the flag byte, a 32-bit count, then x and y of each point as 32-bit floats.
    const std::string expected = Record().U8(1).I32(2).F32(1.5f).F32(-2).F32(3).F32(4.25f).bytes;
    EXPECT_EQ(RecordBytes::Of(f), expected);

    CMemFile empty;
    CPolylineF().Save(&empty);
    // An empty polyline still writes its flag and a zero count, so five zero bytes.
    EXPECT_EQ(RecordBytes::Of(empty), std::string(5, '\0'));
}

TEST(PolylineFRecord, RoundTripsByteForByte)
{
    // The largest allowed coordinate must come back unchanged, as must negative zero and a tiny
    // value.
    const float big = CMathOp::MaxCoordinate;
    const CPolylineF cases[] = {
        CPolylineF(),
        Poly({{0, 0}}, 1),
        Poly({{-0.0f, 1e-30f}, {big, -big}, {0.1f, 0.2f}, {-7, 3}}, 0),
        Poly({{1, 2}, {3, 4}}, 0x5A),
    };
    for (const CPolylineF& original : cases)
    {
        CMemFile first;
        original.Save(&first);
        first.Write(int32_t(77)); // what follows the record stays for the next reader

        // Loaded over a polyline that has other points and flag.
        CPolylineF loaded = Poly({{9, 9}, {8, 8}, {7, 7}}, 1);
        first.SeekToBegin();
        // Loading replaces the three earlier points and the flag entirely.
        ASSERT_TRUE(loaded.Load(&first));
        int32_t next = 0;
        first.Read(next);
        EXPECT_EQ(next, 77);
        EXPECT_EQ(loaded.GetFlag(), original.GetFlag());

        CMemFile second;
        loaded.Save(&second);
        second.Write(int32_t(77));
        // Saving the loaded copy gives the same bytes, trailer included, so nothing was lost or
        // rounded.
        EXPECT_EQ(RecordBytes::Of(second), RecordBytes::Of(first));
    }
}

TEST(PolylineFRecord, CountTheDataCannotHoldIsDamage)
{
    // A negative count, a count of three with data for only two points, and a count far beyond the
    // data.
    const std::string records[] = {
        Record().U8(0).I32(-1).bytes,
        Record().U8(0).I32(3).F32(1).F32(2).F32(3).F32(4).bytes,
        Record().U8(0).I32(0x7FFFFFFF).bytes,
    };
    for (const std::string& record : records)
    {
        CMemFile f;
        Attach(f, record);
        CPolylineF p = Poly({{1, 1}, {2, 2}});
        EXPECT_FALSE(p.Load(&f));
        // A failed load leaves the polyline empty, not holding its earlier points.
        EXPECT_EQ(p.GetCount(), 0);
    }
}

TEST(PolylineFRecord, PointsThatAreNotModelCoordinatesAreDamage)
{
    // (0,0) (10,0) (10,5) (NaN,0) (-1.7e38,0): the wave line through such
    // points made the curve library read through a null pointer.
    const std::string fault = TestData(__FILE__, "polyline-nan-and-huge-point.bin");
    // The data file must be found; otherwise the first case would check an empty record.
    ASSERT_FALSE(fault.empty());
    const float inf = std::numeric_limits<float>::infinity();
    // The next float past the limit, so values just outside the range are refused as well as NaN
    // and infinity.
    const float beyond = std::nextafter(CMathOp::MaxCoordinate, inf);
    const std::string records[] = {
        fault,
        Record().U8(0).I32(2).F32(0).F32(0).F32(std::numeric_limits<float>::quiet_NaN()).F32(1).bytes,
        Record().U8(0).I32(2).F32(0).F32(0).F32(1).F32(-inf).bytes,
        Record().U8(0).I32(2).F32(0).F32(0).F32(-beyond).F32(1).bytes,
    };
    for (const std::string& record : records)
    {
        // The current Load and the older LoadCad1 must both refuse the same points.
        for (bool older : {false, true})
        {
            CMemFile f;
            Attach(f, record);
            CPolylineF p = Poly({{1, 1}, {2, 2}});
            EXPECT_FALSE(older ? p.LoadCad1(&f) : p.Load(&f));
            EXPECT_EQ(p.GetCount(), 0);
        }
    }
}

TEST(PolylineFRecord, NoStreamNoRecord)
{
    CPolylineF p = Poly({{1, 1}, {2, 2}}, 1);
    EXPECT_FALSE(p.Save(nullptr));
    EXPECT_FALSE(p.Load(nullptr));
    EXPECT_FALSE(p.LoadCad1(nullptr));
    // With no stream, every call fails and the points stay as they were.
    EXPECT_EQ(p.GetCount(), 2);
}

TEST(PolylineFRecord, OlderRecordWithItsMarkerCarriesTheFlag)
{
    CMemFile f;
    // A marker, the flag byte, a count of one, one point, then a trailing value that must be left
    // unread.
    Attach(f, Record().I32(0x66778899).U8(1).I32(1).F32(2.5f).F32(-1).I32(77).bytes);
    CPolylineF p = Poly({{9, 9}});
    ASSERT_TRUE(p.LoadCad1(&f));
    EXPECT_EQ(p.GetFlag(), 1);
    ExpectPoints(p, {{2.5f, -1}}, 0);
    int32_t next = 0;
    f.Read(next);
    EXPECT_EQ(next, 77);
}

TEST(PolylineFRecord, OlderRecordWithoutMarkerStartsWithTheCount)
{
    for (unsigned char before : {0, 1})
    {
        CMemFile f;
        Attach(f, Record().I32(2).F32(1).F32(2).F32(3).F32(4).I32(77).bytes);
        CPolylineF p = Poly({{9, 9}}, before);
        ASSERT_TRUE(p.LoadCad1(&f));
        // With no marker the record holds no flag, so the flag already set is kept.
        EXPECT_EQ(p.GetFlag(), before);
        ExpectPoints(p, {{1, 2}, {3, 4}}, 0);
        int32_t next = 0;
        f.Read(next);
        EXPECT_EQ(next, 77);
    }
}

TEST(PolylineFRecord, OlderRecordCutShortReadsAsEmpty)
{
    // Fewer than four bytes: there is no marker to hand back.
    CMemFile f;
    Attach(f, std::string(2, '\x05'));
    CPolylineF p = Poly({{9, 9}});
    // The load still succeeds and simply leaves no points.
    EXPECT_TRUE(p.LoadCad1(&f));
    EXPECT_EQ(p.GetCount(), 0);
}

// ---------------------------------------------------------------------------
// Copies.

TEST(PolylineF, AssignsFromAnyPolyline)
{
    CPolylineFBase base;
    base.AddPoint(1, 2);
    base.AddPoint(3, 4);
    base.SetFlag(1);
    CPolylineF p = Poly({{7, 7}});
    // Assigning a plain CPolylineFBase copies both its points and its flag.
    p = base;
    EXPECT_EQ(p.GetFlag(), 1);
    ExpectPoints(p, {{1, 2}, {3, 4}}, 0);
}

// ---------------------------------------------------------------------------
// Paths of drawing objects.

class PolylineFromVector : public StoreTest
{
};

TEST_F(PolylineFromVector, LineGivesItsTwoPointsAndCutFlag)
{
    CLine* line = Line(1, 2, 3, 5);
    // The line's cut setting becomes the polyline's flag, which IsCut reads back.
    line->EnableCut(true);
    CPolylineF p = Poly({{9, 9}, {8, 8}, {7, 7}});
    // Returns the number of points, and the three earlier points are replaced.
    EXPECT_EQ(p.FromVector(&store, line->GetID()), 2);
    ExpectPoints(p, {{1, 2}, {3, 5}}, 0);
    EXPECT_TRUE(p.IsCut());
}

TEST_F(PolylineFromVector, SplineGivesItsCurveSamples)
{
    CSpline* spline = Spline({{0, 0}, {5, 3}, {10, 0}, {15, -2}});
    double* pts = nullptr;
    // The expected samples come from the spline itself; the caller frees the array.
    const int n = spline->GetSplinePts(&pts);
    ASSERT_GT(n, 4);
    Points expected;
    for (int i = 0; i < n; ++i)
        expected.emplace_back(float(pts[2 * i]), float(pts[2 * i + 1]));
    delete[] pts;

    CPolylineF p = Poly({{9, 9}}, 1);
    EXPECT_EQ(p.FromVector(spline), n);
    ExpectPoints(p, expected, 0);
    // The earlier flag is replaced: a spline not set to cut gives an uncut polyline.
    EXPECT_FALSE(p.IsCut());
    EXPECT_NEAR(expected.front().first, 0, 1e-4);
    EXPECT_NEAR(expected.back().first, 15, 1e-4);
}

TEST_F(PolylineFromVector, NothingToConvertLeavesTheFlag)
{
    CPolylineF p = Poly({{9, 9}}, 1);
    // An unknown id or a missing store returns 0 and leaves both points and flag untouched.
    EXPECT_EQ(p.FromVector(&store, 4711), 0);
    ExpectPoints(p, {{9, 9}}, 0);
    EXPECT_EQ(p.FromVector(nullptr, 1), 0);
    ExpectPoints(p, {{9, 9}}, 0);

    // A null object clears the points but still keeps the flag.
    EXPECT_EQ(p.FromVector(nullptr), 0);
    EXPECT_EQ(p.GetCount(), 0);
    EXPECT_EQ(p.GetFlag(), 1);
}

// Radius in centimetres, and the circle's segment count: a sagitta of 1%
// of the radius, capped at 0.1 mm, and 50 to 500 segments.
struct CircleCase
{
    float radius;
    int segments;
};

class PolylineFromCircle : public StoreTest, public ::testing::WithParamInterface<CircleCase>
{
};

TEST_P(PolylineFromCircle, SegmentsFollowTheRadius)
{
    const CircleCase& c = GetParam();
    CCircle* circle = store.AddCircle(Pt(3, -2), c.radius);
    circle->EnableCut(true);
    CPolylineF p;
    // One point more than the segment count, because the last point repeats the first to close the
    // circle.
    ASSERT_EQ(p.FromVector(circle), c.segments + 1);
    EXPECT_TRUE(p.IsCut());

    const Points pts = PointsOf(p);
    // The tolerance grows with the radius, since float error on large circles scales with their
    // size.
    EXPECT_NEAR(pts.front().first, 3 + c.radius, 1e-5 * (1 + c.radius));
    EXPECT_NEAR(pts.front().second, -2, 1e-5 * (1 + c.radius));
    EXPECT_EQ(pts.back(), pts.front());
    for (size_t i = 0; i < pts.size(); ++i)
    {
        EXPECT_NEAR(std::hypot(pts[i].first - 3.0, pts[i].second + 2.0), c.radius, 1e-5 * (1 + c.radius));
        if (i > 0)
        {
            // Even steps counter-clockwise.
            const double a0 = std::atan2(pts[i - 1].second + 2.0, pts[i - 1].first - 3.0);
            const double a1 = std::atan2(pts[i].second + 2.0, pts[i].first - 3.0);
            // Each step must turn by 2π/segments; the remainder absorbs the jump at ±π.
            EXPECT_NEAR(std::remainder(a1 - a0 - 2 * M_PI / c.segments, 2 * M_PI), 0, 1e-4) << i;
        }
    }
}

// The count is 2π / acos(1 − s/r), rounded, where s is the sagitta. For r = 10, s = 0.01 and
// acos(0.999) ≈ 0.0447, so 6.2832 / 0.0447 ≈ 140.48, which rounds to 140.
INSTANTIATE_TEST_SUITE_P(PolylineF, PolylineFromCircle,
                         ::testing::Values(CircleCase{0.5f, 50},   // 44.4 raised
                                           CircleCase{1, 50},      // where the 0.1 mm cap begins
                                           CircleCase{1.28f, 50},  // 50.23
                                           CircleCase{1.3f, 51},   // 50.62
                                           CircleCase{10, 140},    // 140.48
                                           CircleCase{126, 499},   // 498.71
                                           CircleCase{126.5f, 500}, // 499.70
                                           CircleCase{1000, 500})); // 1405 lowered

TEST_F(PolylineFromVector, CircleCountsInMillimetres)
{
    // In millimetres the cap is s = 0.1 unit. For r = 12.8, acos(1 − 0.1/12.8) ≈ 0.1250 gives
    // 50.25, so 50 segments and 51 points; r = 13 gives 50.64, so 51 segments and 52 points.
    garment.GetSizeGrid()->SetUnit(UNIT_MM);
    CPolylineF p;
    EXPECT_EQ(p.FromVector(store.AddCircle(Pt(0, 0), 100)), 141);
    EXPECT_EQ(p.FromVector(store.AddCircle(Pt(0, 0), 12.8f)), 51);
    EXPECT_EQ(p.FromVector(store.AddCircle(Pt(0, 0), 13)), 52);
}

TEST_F(PolylineFromVector, NegativeRadiusIsTheSameCircle)
{
    CPolylineF neg;
    CPolylineF pos;
    // A negative radius yields the same points as its positive.
    EXPECT_EQ(neg.FromVector(store.AddCircle(Pt(1, 1), -10)), 141);
    EXPECT_EQ(pos.FromVector(store.AddCircle(Pt(1, 1), 10)), 141);
    ExpectPoints(neg, PointsOf(pos), 0);
}

TEST_F(PolylineFromVector, CircleOfNoRadiusStaysOnItsCentre)
{
    for (float r : {0.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        CCircle* circle = store.AddCircle(Pt(4, 5), r);
        circle->EnableCut(true);
        CPolylineF p;
        // Zero and NaN radii give the lowest count of 50 segments, every point on the centre.
        ASSERT_EQ(p.FromVector(circle), 51);
        EXPECT_TRUE(p.IsCut());
        for (const auto& q : PointsOf(p))
            EXPECT_EQ(q, std::make_pair(4.0f, 5.0f));
    }
}

// ---------------------------------------------------------------------------
// Lengthening and shortening.

struct ExtendCase
{
    const char* name;
    Points in;
    float atStart;
    float atEnd;
    Points out;
};

class PolylineExtend : public ::testing::TestWithParam<ExtendCase>
{
};

TEST_P(PolylineExtend, MovesTheEnds)
{
    const ExtendCase& c = GetParam();
    CPolylineF p = Poly(c.in);
    // A positive amount adds a new point beyond that end along its end segment. A negative amount
    // moves the end point inward along the segment. Amounts as small as 0.000009 leave the end
    // alone.
    p.Extend(c.atStart, c.atEnd);
    ExpectPoints(p, c.out);
}

const ExtendCase kExtendCases[] = {
    {"LongerStartShorterEnd", {{0, 0}, {10, 0}}, 2, -1, {{-2, 0}, {0, 0}, {9, 0}}},
    {"ShorterStartLongerEnd", {{0, 0}, {10, 0}}, -3, 2, {{3, 0}, {10, 0}, {12, 0}}},
    {"AlongTheEndSegments", {{0, 0}, {10, 0}, {10, 10}}, 1, 1, {{-1, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 11}}},
    {"EndShortenedAfterTheStart", {{0, 0}, {1, 0}}, -0.5f, -0.25f, {{0.5f, 0}, {0.75f, 0}}},
    {"TooLittleToMove", {{0, 0}, {10, 0}}, 0.000009f, -0.000009f, {{0, 0}, {10, 0}}},
    // The cut point lies beyond the first segment, off the polyline.
    {"ShorteningPastTheEndSegment", {{0, 0}, {10, 0}, {10, 10}}, -15, 0, {{0, 0}, {10, 0}, {10, 10}}},
    // A repeated end point gives no direction; the next distinct one does.
    {"RepeatedEndPoints",
     {{0, 0}, {0, 0}, {10, 0}, {10, 0}},
     2,
     3,
     {{-2, 0}, {0, 0}, {0, 0}, {10, 0}, {10, 0}, {13, 0}}},
    {"AllPointsTogether", {{5, 5}, {5, 5}}, 2, 3, {{5, 5}, {5, 5}}},
    {"SinglePoint", {{5, 5}}, 2, 3, {{5, 5}}},
};

INSTANTIATE_TEST_SUITE_P(PolylineF, PolylineExtend, ::testing::ValuesIn(kExtendCases),
                         [](const ::testing::TestParamInfo<ExtendCase>& info) { return std::string(info.param.name); });

TEST(PolylineF, ExtendIgnoresAmountsThatAreNotNumbers)
{
    CPolylineF p = Poly({{0, 0}, {10, 0}});
    // NaN and infinite amounts leave both ends where they were.
    p.Extend(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
    ExpectPoints(p, {{0, 0}, {10, 0}}, 0);
}

// ---------------------------------------------------------------------------
// Wave line.

// The samples of a curve through the given points, as the wave's smoothing
// gives them.
Points CurveThrough(const Points& pts)
{
    CBSpline curve;
    for (const auto& q : pts)
        curve.AddPoint(q.first, q.second);
    // Generate must succeed for the expected samples to mean anything.
    EXPECT_TRUE(curve.Generate());
    double* samples = nullptr;
    const int n = curve.GetSplinePts(&samples);
    Points out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(float(samples[2 * i]), float(samples[2 * i + 1]));
    // GetSplinePts hands back a new array, which the caller deletes.
    delete[] samples;
    return out;
}

struct WaveCase
{
    const char* name;
    Points line;
    float wave;
    Points crests; // the points the wave is smoothed through
};

class PolylineWave : public ::testing::TestWithParam<WaveCase>
{
};

TEST_P(PolylineWave, RunsThroughItsCrests)
{
    const WaveCase& c = GetParam();
    CPolylineF p = Poly(c.line);
    CPolylineFBase& asBase = p; // the model's wave, even through the base
    CPolylineFArray out;
    asBase.MakeWaveLine(&out, c.wave);
    ASSERT_EQ(out.GetCount(), 1u);
    // The output matches a spline through the crests, and the source polyline itself is unchanged.
    ExpectPoints(out[0], CurveThrough(c.crests), 1e-4f);
    ExpectPoints(p, c.line, 0);
}

// Crests lie half a wave apart, standing half a wave off the chord on alternating sides. A wave of
// 5 gives steps and heights of 2.5; a wave of 6 gives 3.
const WaveCase kWaveCases[] = {
    // Crests at 2.5 (left), 5 (right) and 7.5 (left), then the end point.
    {"EvenSteps", {{0, 0}, {10, 0}}, 5, {{0, 0}, {2.5f, 2.5f}, {5, -2.5f}, {7.5f, 2.5f}, {10, 0}}},
    // The last step is shorter: the end point follows the crest at 9.
    {"UnevenSteps", {{0, 0}, {10, 0}}, 6, {{0, 0}, {3, 3}, {6, -3}, {9, 3}, {10, 0}}},
    // Each crest stands off the chord from the previous crest's foot, not
    // off the segment: after the corner the chord runs up the side.
    {"AroundACorner", {{0, 0}, {4, 0}, {4, 4}}, 4, {{0, 0}, {2, 2}, {4, -2}, {2, 2}, {4, 4}}},
    {"OneCrest", {{0, 0}, {4, 0}}, 5, {{0, 0}, {2.5f, 2.5f}, {4, 0}}},
};

INSTANTIATE_TEST_SUITE_P(PolylineF, PolylineWave, ::testing::ValuesIn(kWaveCases),
                         [](const ::testing::TestParamInfo<WaveCase>& info) { return std::string(info.param.name); });

TEST(PolylineF, WaveOfALineNoLongerThanHalfAWaveIsEmpty)
{
    // A length of 2 or 2.5 against a half wave of 2.5 gives one empty polyline, not no output.
    for (float length : {2.0f, 2.5f})
    {
        CPolylineF p = Poly({{0, 0}, {length, 0}});
        CPolylineFArray out;
        p.MakeWaveLine(&out, 5);
        ASSERT_EQ(out.GetCount(), 1u);
        EXPECT_EQ(out[0].GetCount(), 0);
    }
}

TEST(PolylineF, WaveNeedsTwoPoints)
{
    CPolylineFArray out;
    Poly({{1, 1}}).MakeWaveLine(&out, 5);
    CPolylineF().MakeWaveLine(&out, 5);
    // With fewer than two points nothing is appended. A null output array is simply called and
    // must return.
    EXPECT_EQ(out.GetCount(), 0u);
    Poly({{0, 0}, {10, 0}}).MakeWaveLine(nullptr, 5);
}

TEST(PolylineF, WaveWithoutALengthDrawsThePolylineItself)
{
    const Points line = {{0, 0}, {10, 0}, {10, 10}};
    // Zero, negative, NaN and vanishingly small waves all give the polyline's own points and keep
    // its cut flag.
    for (float wave : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), 1e-6f})
    {
        CPolylineFArray out;
        Poly(line, 1).MakeWaveLine(&out, wave);
        ASSERT_EQ(out.GetCount(), 1u) << wave;
        ExpectPoints(out[0], line, 0);
        EXPECT_TRUE(out[0].IsCut());
    }
}

TEST(PolylineF, WaveAsFineAsTheFloatsFarOutGivesALine)
{
    // Crests a float step apart, 25 000 units out: the curve through them
    // made the curve library's length estimate read through a null pointer.
    CPolylineF far = Poly({{-25443.21484375f, -25443.38671875f}, {-25443.38671875f, -25443.482421875f}});
    for (float parts : {4.0f, 64.0f})
    {
        CPolylineFArray out;
        // Waves of a quarter and a sixty-fourth of the length; only more than one output point is
        // required.
        far.MakeWaveLine(&out, far.Length() / parts);
        ASSERT_EQ(out.GetCount(), 1u);
        EXPECT_GT(out[0].GetCount(), 1);
    }
}

TEST(PolylineF, WaveOfMoreCrestsThanTheCurveShowsIsThePolylineItself)
{
    // 500 crests of a 1 wide wave on a line 250 long: still a wave.
    CPolylineFArray out;
    Poly({{0, 0}, {250, 0}}).MakeWaveLine(&out, 1);
    ASSERT_EQ(out.GetCount(), 1u);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    out[0].GetBoundBox(x1, y1, x2, y2);
    // A spread of more than half a unit across the line shows the crests were still drawn.
    EXPECT_GT(y2 - y1, 0.5f);
    // One crest more; and a 1,000 m line with 2 cm waves (100,000 crests),
    // as the wave line of a long object was found: plain.
    struct Case
    {
        Points line;
        float wave;
    };
    for (const Case& c : {Case{{{0, 0}, {250.5f, 0}}, 1}, Case{{{0, 0}, {100000, 0}}, 2}})
    {
        CPolylineFArray plain;
        Poly(c.line, 1).MakeWaveLine(&plain, c.wave);
        ASSERT_EQ(plain.GetCount(), 1u);
        // Both the line's points and its cut flag come through unchanged.
        ExpectPoints(plain[0], c.line, 0);
        EXPECT_TRUE(plain[0].IsCut());
    }
}

TEST(PolylineF, WaveKeepsTheCutMark)
{
    CPolylineFArray out;
    Poly({{0, 0}, {10, 0}}, 1).MakeWaveLine(&out, 5);
    ASSERT_EQ(out.GetCount(), 1u);
    EXPECT_TRUE(out[0].IsCut());
}

} // namespace
