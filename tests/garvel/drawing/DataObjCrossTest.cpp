/*
 * Checks how drawing objects kept in a store (lines, circles and splines) cross one another, a
 * bare curve or a raw segment, and how they report angles, points lying on them, shared end points
 * and joins. Most tests are tables: Make builds each shape through the fixture, then both forms of
 * Cross run on it. One form writes a single crossing into x, y and returns a count. The other
 * fills two float arrays. ExpectFirst and ExpectAll compare the results within a tolerance.
 * Degenerate objects, null partners and NaN input must give a zero count and leave x, y at zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "bspline/BSpline.h"
#include "output/FloatArray.h"
#include "tests/garvel/drawing/StoreFixture.h"
#include "tests/support/PolylineHelpers.h"

namespace
{
using Pts = PolylineHelpers::Points;

// The curve library crosses with a geometric tolerance of 0.001.
constexpr float Near = 0.002f;
// Quiet NaN used to build broken circles, splines, lines and segments in the degenerate-object
// test.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// An object of a table: a line from its two points, a circle from its centre
// and radius, a spline from its control points.
struct Shape
{
    // Chooses the branch in Make: 'L' is a line, 'C' a circle, and any other letter a spline.
    char kind;
    // Holds two end points for a line, the single centre for a circle, or every control point for
    // a spline.
    Pts pts;
    // Used only for circles; lines and splines carry 0.
    float r;
};

Shape L(float x1, float y1, float x2, float y2)
{
    return {'L', {{x1, y1}, {x2, y2}}, 0};
}

Shape C(float cx, float cy, float r)
{
    return {'C', {{cx, cy}}, r};
}

Shape S(Pts pts)
{
    return {'S', std::move(pts), 0};
}

// End points of a raw segment, passed as four separate floats to the segment overloads of Cross.
struct Seg
{
    float x1, y1, x2, y2;
};

// Straight and curved shapes whose crossings are known by hand.
const Pts Vertical = {{0, -2}, {0, 0}, {0, 2}};       // x = 0
const Pts VerticalAtOne = {{1, -2}, {1, 0}, {1, 2}};  // x = 1
const Pts Arch = {{-2, 0}, {0, 2}, {2, 0}};           // passes (0, 2)
const Pts Upward = {{0, 0}, {0, 1}, {0, 3}};          // x = 0 from the origin up
const Pts AlongX = {{0, 0}, {1, 0}, {2, 0}};          // y = 0, 0 <= x <= 2
const Pts AboveX = {{0, 1}, {1, 1}, {2, 1}};          // parallel to AlongX
const Pts RisingAtThree = {{3, 1}, {3, 2}, {3, 3}};   // x = 3 above y = 1
const Pts ThroughCentre = {{0, -5}, {0, 0}, {0, 5}};  // through a circle at the origin

// Builds a curve outside the store, owned by the returned pointer. If Generate fails, the test
// fails but the ungenerated curve is still returned.
std::unique_ptr<CBSpline> Curve(const Pts& pts)
{
    std::unique_ptr<CBSpline> curve(new CBSpline);
    for (const auto& p : pts)
        curve->AddPoint(p.first, p.second);
    EXPECT_TRUE(curve->Generate());
    return curve;
}

// Formats points for failure messages only; std::to_string prints six decimals, so (1, 0) shows as
// "(1.000000, 0.000000) ".
std::string Show(const Pts& pts)
{
    std::string s;
    for (const auto& p : pts)
        s += "(" + std::to_string(p.first) + ", " + std::to_string(p.second) + ") ";
    return s;
}

// The first crossing: (x, y) near one of the candidates.
void ExpectFirst(const char* what, int n, float x, float y, bool found, const Pts& candidates)
{
    // A miss still goes on to check x, y against the candidates, because the tables also pin where
    // the first-crossing call leaves x, y when it finds nothing.
    if (found)
        EXPECT_GT(n, 0) << what;
    else
        EXPECT_EQ(n, 0) << what;
    // Near is true when x and y are both within Near of some one candidate. Several candidates
    // cover cases where either of two crossings may come first.
    bool near = false;
    for (const auto& c : candidates)
        near = near || (std::fabs(x - c.first) < Near && std::fabs(y - c.second) < Near);
    EXPECT_TRUE(near) << what << ": got (" << x << ", " << y << "), expected one of " << Show(candidates);
}

// All crossings: the same points in any order.
void ExpectAll(const char* what, int n, const CFloatArray& xs, const CFloatArray& ys, Pts expected)
{
    // An ASSERT here returns from this helper only; the calling loop goes on with the next case.
    ASSERT_EQ(xs.GetCount(), ys.GetCount()) << what;
    Pts got = PolylineHelpers::PointsOf(xs, ys);
    // The returned count must match what is left in the arrays. A caller that seeds them
    // beforehand therefore also checks that the call replaces their old contents.
    EXPECT_EQ(n, int(got.size())) << what;
    // Sorting both lists by (x, y) lets crossings arrive in any order. That is why expected is
    // taken by value.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(got.size(), expected.size()) << what << ": got " << Show(got);
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_NEAR(got[i].first, expected[i].first, Near) << what;
        EXPECT_NEAR(got[i].second, expected[i].second, Near) << what;
    }
}
} // namespace

class DataObjCross : public StoreTest
{
protected:
    // Builds the shape through the fixture's Line and Spline helpers or store.AddCircle. The test
    // never deletes the returned objects.
    CDataObj* Make(const Shape& s)
    {
        switch (s.kind)
        {
        case 'L':
            return Line(s.pts[0].first, s.pts[0].second, s.pts[1].first, s.pts[1].second);
        case 'C':
            return store.AddCircle(Pt(s.pts[0].first, s.pts[0].second), s.r);
        default:
            return Spline(s.pts);
        }
    }
};

TEST_F(DataObjCross, FirstAndAllCrossingsOfTwoObjects)
{
    struct Case
    {
        const char* what;
        Shape a, b;
        bool extend;
        bool found;
        Pts first; // candidates for the first crossing, or where x, y stay
        // Every crossing the all-crossings form should report; empty means it must report none and
        // leave the arrays empty.
        Pts all;
    } cases[] = {
        {"segments crossing", L(0, 0, 4, 4), L(0, 4, 4, 0), false, true, {{2, 2}}, {{2, 2}}},
        {"segments meeting only prolonged", L(0, 0, 1, 1), L(4, 0, 3, 1), false, false, {{0, 0}}, {}},
        {"... prolonged: the whole lines cross", L(0, 0, 1, 1), L(4, 0, 3, 1), true, true, {{2, 2}}, {{2, 2}}},
        {"parallel lines prolonged", L(0, 0, 1, 0), L(0, 1, 1, 1), true, false, {{0, 0}}, {}},

        {"segment ending in a circle", L(0, 0, 3, 0), C(3, 0, 1), false, true, {{2, 0}}, {{2, 0}}},
        {"circle with a line goes to the line", C(3, 0, 1), L(0, 0, 3, 0), false, true, {{2, 0}}, {{2, 0}}},
        {"segment through a circle", L(-5, 0, 5, 0), C(0, 0, 2), false, true, {{-2, 0}, {2, 0}}, {{-2, 0}, {2, 0}}},
        {"segment short of a circle", L(0, 0, 1, 0), C(4, 0, 2), false, false, {{0, 0}}, {}},
        // The foot is at t = 4: the second end moves to t = 5, (5, 0), which
        // reaches the near side of the circle only.
        {"... prolonged: lengthened past the foot", L(0, 0, 1, 0), C(4, 0, 2), true, true, {{2, 0}}, {{2, 0}}},
        {"... circle behind the start", L(0, 0, 1, 0), C(-4, 0, 2), true, true, {{-2, 0}}, {{-2, 0}}},
        // Foot (3, 0) at t = 0.5; lengthened to (4, 0), still inside: x, y
        // stay at the foot.
        {"segment inside a circle prolonged", L(2.5f, 0, 3.5f, 0), C(3, 0.5f, 2), true, false, {{3, 0}}, {}},
        {"line missing a circle prolonged", L(0, 0, 4, 0), C(2, 3, 1), true, false, {{2, 2}}, {}},
        {"... circle first", C(2, 3, 1), L(0, 0, 4, 0), true, false, {{2, 2}}, {}},
        {"line missing a circle, plain", L(0, 0, 4, 0), C(2, 3, 1), false, false, {{0, 0}}, {}},

        {"segment across a straight spline", L(-1, 1, 3, 1), S(Vertical), false, true, {{0, 1}}, {{0, 1}}},
        {"spline with a line goes to the line", S(Vertical), L(-1, 1, 3, 1), false, true, {{0, 1}}, {{0, 1}}},
        {"segment through an arch's top", L(0, -1, 0, 5), S(Arch), false, true, {{0, 2}}, {{0, 2}}},
        {"segment short of a spline", L(0, 0, 0.5f, 0), S(VerticalAtOne), false, false, {{0, 0}}, {}},
        {"... prolonged", L(0, 0, 0.5f, 0), S(VerticalAtOne), true, true, {{1, 0}}, {{1, 0}}},
        {"segment and spline both short, prolonged", L(0, 0, 1, 0), S(RisingAtThree), true, true, {{3, 0}}, {{3, 0}}},
        {"... spline first", S(RisingAtThree), L(0, 0, 1, 0), true, true, {{3, 0}}, {{3, 0}}},

        {"circles crossing", C(0, 0, 5), C(6, 0, 5), false, true, {{3, 4}, {3, -4}}, {{3, 4}, {3, -4}}},
        {"circles apart", C(0, 0, 1), C(5, 0, 1), false, false, {{0, 0}}, {}},
        // Towards the other centre on the first circle; all crossings never
        // extend.
        {"... prolonged", C(0, 0, 1), C(5, 0, 1), true, false, {{1, 0}}, {}},
        {"... the other circle first", C(5, 0, 1), C(0, 0, 1), true, false, {{4, 0}}, {}},
        {"circle inside a circle prolonged", C(0, 0, 5), C(1, 0, 1), true, false, {{5, 0}}, {}},

        {"circle and a spline from its centre", C(0, 0, 2), S(Upward), false, true, {{0, 2}}, {{0, 2}}},
        {"spline with a circle goes to the circle", S(Upward), C(0, 0, 2), false, true, {{0, 2}}, {{0, 2}}},
        {"circle and a spline through it", C(0, 0, 2), S(ThroughCentre), false, true, {{0, 2}, {0, -2}},
         {{0, 2}, {0, -2}}},
        // Ends (3, 0) and (0, 5), 2 and 4 from the circle: the nearer one
        // moved onto it, in either order.
        {"spline missing a circle, start nearer", C(0, 0, 1), S({{3, 0}, {2, 4}, {0, 5}}), true, false, {{1, 0}}, {}},
        {"spline missing a circle, end nearer", C(0, 0, 1), S({{0, 5}, {2, 4}, {3, 0}}), true, false, {{1, 0}}, {}},
        {"spline missing a circle, plain", C(0, 0, 1), S({{0, 5}, {2, 4}, {3, 0}}), false, false, {{0, 0}}, {}},

        {"arch and an upright spline", S(Arch), S(Upward), false, true, {{0, 2}}, {{0, 2}}},
        {"splines meeting only prolonged", S(AlongX), S(RisingAtThree), false, false, {{0, 0}}, {}},
        {"... prolonged", S(AlongX), S(RisingAtThree), true, true, {{3, 0}}, {{3, 0}}},
        // No nearest distance between parallel straight curves: nothing is
        // lengthened and nothing found.
        {"parallel straight splines prolonged", S(AlongX), S(AboveX), true, false, {{0, 0}}, {}},
    };
    for (const Case& c : cases)
    {
        CDataObj* a = Make(c.a);
        CDataObj* b = Make(c.b);
        // The -99 values are never among the candidates, so every case also proves that the call
        // writes x, y, hit or miss.
        float x = -99, y = -99;
        const int n = a->Cross(b, x, y, c.extend);
        ExpectFirst(c.what, n, x, y, c.found, c.first);
        CFloatArray xs, ys;
        // A leftover -99 entry would make ExpectAll's count or point checks fail. The
        // all-crossings call must discard what the arrays held before.
        xs.Add(-99);
        ys.Add(-99);
        ExpectAll(c.what, a->Cross(b, xs, ys, c.extend), xs, ys, c.all);
    }
}

// A negative GetNearDist means the two curves have no single nearest distance. Prolonging must
// then lengthen nothing, as the table's parallel-spline cases expect.
TEST_F(DataObjCross, ParallelStraightSplinesHaveNoNearestDistance)
{
    // The case the prolonging of two curves must not take for a distance.
    CSpline* a = Spline(AlongX);
    CSpline* b = Spline(AboveX);
    EXPECT_LT(a->GetBSpline()->GetNearDist(b->GetBSpline()), 0);
}

// The spline passes through its five control points, so it meets the axis at x = 0, 2 and 4.
TEST_F(DataObjCross, WavySplineCrossesAStraightOneThreeTimes)
{
    CSpline* wave = Spline({{0, 0}, {1, 1}, {2, 0}, {3, -1}, {4, 0}});
    CSpline* axis = Spline({{-1, 0}, {2, 0}, {5, 0}});
    CFloatArray xs, ys;
    ExpectAll("wave and axis", wave->Cross(axis, xs, ys, false), xs, ys, {{0, 0}, {2, 0}, {4, 0}});
    float x = 0, y = 0;
    // When prolonged, the first crossing may be any of the three, so all of them are candidates.
    const int n = wave->Cross(axis, x, y, true);
    ExpectFirst("wave and axis", n, x, y, true, {{0, 0}, {2, 0}, {4, 0}});
}

// Same checks as above, but the partner is a standalone generated curve rather than an object in
// the store.
TEST_F(DataObjCross, CrossingsWithACurve)
{
    struct Case
    {
        const char* what;
        Shape a;
        Pts curve;
        bool extend;
        bool found;
        Pts first;
        Pts all;
    } cases[] = {
        {"segment across a curve", L(-1, 1, 3, 1), Vertical, false, true, {{0, 1}}, {{0, 1}}},
        {"segment short of a curve", L(0, 0, 0.5f, 0), VerticalAtOne, false, false, {{0, 0}}, {}},
        {"... prolonged", L(0, 0, 0.5f, 0), VerticalAtOne, true, true, {{1, 0}}, {{1, 0}}},
        {"circle and a curve from its centre", C(0, 0, 2), Upward, false, true, {{0, 2}}, {{0, 2}}},
        // Its ends at the least and greatest knot; all crossings never extend.
        {"circle missing a curve prolonged", C(0, 0, 1), {{0, 5}, {2, 4}, {3, 0}}, true, false, {{1, 0}}, {}},
        {"spline and a curve", S(Arch), Upward, false, true, {{0, 2}}, {{0, 2}}},
        {"spline and a curve meeting only prolonged", S(AlongX), RisingAtThree, true, true, {{3, 0}}, {{3, 0}}},
        {"spline and a parallel curve prolonged", S(AlongX), AboveX, true, false, {{0, 0}}, {}},
        {"line and a parallel curve prolonged", L(0, 0, 2, 0), AboveX, true, false, {{0, 0}}, {}},
    };
    for (const Case& c : cases)
    {
        CDataObj* a = Make(c.a);
        // The curve is freed at the end of each iteration, while the object a stays in the store.
        std::unique_ptr<CBSpline> curve = Curve(c.curve);
        float x = -99, y = -99;
        const int n = a->Cross(curve.get(), x, y, c.extend);
        ExpectFirst(c.what, n, x, y, c.found, c.first);
        CFloatArray xs, ys;
        ExpectAll(c.what, a->Cross(curve.get(), xs, ys, c.extend), xs, ys, c.all);
    }
}

// The partner here is a raw segment given by its end points. Prolonging may lengthen it as well as
// the object.
TEST_F(DataObjCross, CrossingsWithASegment)
{
    struct Case
    {
        const char* what;
        Shape a;
        Seg s;
        bool extend;
        bool found;
        Pts first;
        Pts all;
    } cases[] = {
        {"line and segment", L(0, 0, 4, 4), {0, 4, 4, 0}, false, true, {{2, 2}}, {{2, 2}}},
        {"line and segment meeting only prolonged", L(0, 0, 1, 1), {4, 0, 3, 1}, false, false, {{0, 0}}, {}},
        {"... prolonged", L(0, 0, 1, 1), {4, 0, 3, 1}, true, true, {{2, 2}}, {{2, 2}}},
        {"line and parallel segment prolonged", L(0, 0, 1, 0), {0, 1, 1, 1}, true, false, {{0, 0}}, {}},
        {"spline and segment", S(Vertical), {-1, 1, 3, 1}, false, true, {{0, 1}}, {{0, 1}}},
        {"spline and segment both short, prolonged", S(RisingAtThree), {0, 0, 1, 0}, true, true, {{3, 0}}, {{3, 0}}},
        {"circle and segment", C(3, 0, 1), {0, 0, 3, 0}, false, true, {{2, 0}}, {{2, 0}}},
        // The circle's point nearest to the segment's line, prolonged or not.
        {"circle and a segment whose line misses it", C(2, 3, 1), {0, 0, 4, 0}, false, false, {{2, 2}}, {}},
        {"... prolonged", C(2, 3, 1), {0, 0, 4, 0}, true, false, {{2, 2}}, {}},
        {"circle and a segment short of it", C(4, 0, 2), {0, 0, 1, 0}, false, false, {{0, 0}}, {}},
        {"... prolonged", C(4, 0, 2), {0, 0, 1, 0}, true, true, {{2, 0}}, {{2, 0}}},
        // Foot at t = -1: the first end moves to t = -2, (-0.5, 0), still
        // inside; x, y become that lengthened first point moved onto the
        // circle, along (-1, -1) from the centre.
        {"circle and a segment inside it prolonged", C(0, 0.5f, 2), {0.5f, 0, 1, 0}, true, false,
         {{-1.414214f, 0.5f - 1.414214f}}, {}},
        {"degenerate segment", L(0, 0, 4, 4), {2, 2, 2, 2.000001f}, true, false, {{0, 0}}, {}},
        {"degenerate segment on a circle", C(0, 0, 1), {5, 5, 5, 5}, true, false, {{0, 0}}, {}},
    };
    for (const Case& c : cases)
    {
        CDataObj* a = Make(c.a);
        float x = -99, y = -99;
        // Both calls get the same segment and extend flag, so the first crossing and the full list
        // describe one geometry.
        const int n = a->Cross(c.s.x1, c.s.y1, c.s.x2, c.s.y2, x, y, c.extend);
        ExpectFirst(c.what, n, x, y, c.found, c.first);
        CFloatArray xs, ys;
        ExpectAll(c.what, a->Cross(c.s.x1, c.s.y1, c.s.x2, c.s.y2, xs, ys, c.extend), xs, ys, c.all);
    }
}

// Each broken object must cross nothing in any form, give a zero angle and connect or join to
// nothing. Sound objects must do the same when given null partners, NaN segments or an ungenerated
// curve.
TEST_F(DataObjCross, DegenerateObjectsCrossNothing)
{
    // A line without its second point, a line of no length, a circle without
    // centre, circles of no radius and of NaN radius, a spline of one point,
    // a spline with a NaN point, a line with a NaN end, and an object of no
    // kind.
    CLine halfLine(&store);
    halfLine.SetPt1(Pt(0, 0));
    CCircle noCentre(&store);
    noCentre.SetR(2);
    CDataObj noKind(&store);
    // The list mixes stack objects that have a missing part with store objects made degenerate by
    // their values.
    CDataObj* broken[] = {
        &halfLine,
        Line(1, 1, 1, 1),
        &noCentre,
        store.AddCircle(Pt(0, 0), 0),
        store.AddCircle(Pt(0, 0), NaN),
        Spline({{0, 0}}),
        Spline({{0, 0}, {NaN, 1}, {2, 0}}),
        Line(0, 0, NaN, 1),
        &noKind,
    };
    CDataObj* sound[] = {Line(-5, -5, 5, 5), store.AddCircle(Pt(0, 0), 2), Spline(ThroughCentre)};
    std::unique_ptr<CBSpline> curve = Curve(ThroughCentre);
    // Every broken object is tried against every sound one, in both argument orders and with both
    // extend flags.
    for (CDataObj* bad : broken)
    {
        for (bool extend : {false, true})
        {
            for (CDataObj* good : sound)
            {
                for (auto pair : {std::make_pair(bad, good), std::make_pair(good, bad)})
                {
                    float x = -99, y = -99;
                    EXPECT_EQ(pair.first->Cross(pair.second, x, y, extend), 0);
                    // Each miss must reset x, y to zero rather than leave the -99 sentinel.
                    EXPECT_EQ(x, 0);
                    EXPECT_EQ(y, 0);
                    CFloatArray xs, ys;
                    EXPECT_EQ(pair.first->Cross(pair.second, xs, ys, extend), 0);
                    EXPECT_TRUE(xs.IsEmpty() && ys.IsEmpty());
                }
            }
            // The same broken object is also crossed with a bare curve and a raw segment. x is not
            // reset between these calls, so each must write zero again.
            float x = -99, y = -99;
            EXPECT_EQ(bad->Cross(curve.get(), x, y, extend), 0);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(bad->Cross(-5, 0, 5, 0, x, y, extend), 0);
            EXPECT_EQ(x, 0);
            CFloatArray xs, ys;
            EXPECT_EQ(bad->Cross(-5, 0, 5, 0, xs, ys, extend), 0);
            EXPECT_EQ(bad->Cross(curve.get(), xs, ys, extend), 0);
        }
        // Angle must come out 0 either way round. The join must be refused even when join is asked
        // for.
        EXPECT_EQ(bad->Angle(sound[0]), 0);
        EXPECT_EQ(sound[0]->Angle(bad), 0);
        EXPECT_FALSE(bad->IsConnect(sound[0]));
        EXPECT_FALSE(bad->ConnectIfNearest(sound[0], true));
    }
    // Missing partners and NaN segments.
    for (CDataObj* good : sound)
    {
        for (bool extend : {false, true})
        {
            float x = -99, y = -99;
            // The casts pick between the CDataObj* and CBSpline* overloads of Cross, which a bare
            // nullptr would leave ambiguous.
            EXPECT_EQ(good->Cross(static_cast<CDataObj*>(nullptr), x, y, extend), 0);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(good->Cross(static_cast<CBSpline*>(nullptr), x, y, extend), 0);
            // A NaN in the segment's first coordinate must count as no segment at all.
            EXPECT_EQ(good->Cross(NaN, 0, 5, 0, x, y, extend), 0);
            EXPECT_EQ(x, 0);
            // A curve that was never generated must be treated like a missing one.
            CBSpline ungenerated;
            EXPECT_EQ(good->Cross(&ungenerated, x, y, extend), 0);
            CFloatArray xs, ys;
            EXPECT_EQ(good->Cross(static_cast<CDataObj*>(nullptr), xs, ys, extend), 0);
            EXPECT_EQ(good->Cross(static_cast<CBSpline*>(nullptr), xs, ys, extend), 0);
            EXPECT_EQ(good->Cross(&ungenerated, xs, ys, extend), 0);
        }
        EXPECT_EQ(good->Angle(nullptr), 0);
        EXPECT_FALSE(good->IsConnect(nullptr));
        EXPECT_FALSE(good->ConnectIfNearest(nullptr, true));
    }
}

// The angle is signed, in degrees. Swapping the two objects flips its sign, e.g. 90 for up against
// right and -90 the other way.
TEST_F(DataObjCross, AngleWhereTwoObjectsFirstCross)
{
    struct Case
    {
        const char* what;
        Shape a, b;
        float degrees;
    } cases[] = {
        {"up against right", L(0, -1, 0, 1), L(-1, 0, 1, 0), 90},
        {"right against up", L(-1, 0, 1, 0), L(0, -1, 0, 1), -90},
        {"diagonal against right", L(-1, -1, 1, 1), L(-2, 0, 2, 0), 45},
        // Crossing (2, 2) found only by prolonging: 45 degrees against 135.
        {"prolonged lines", L(0, 0, 1, 1), L(4, 0, 3, 1), -90},
        {"parallel lines", L(0, 0, 1, 0), L(0, 1, 1, 1), 0},
        {"circles apart", C(0, 0, 1), C(5, 0, 1), 0},
        {"line missing a circle", L(0, 0, 4, 0), C(2, 3, 1), 0},
        // At (0, 1) the circle runs towards -x.
        {"line up through a circle's top", L(0, 0, 0, 2), C(0, 0, 1), -90},
        {"circle against a line up through it", C(0, 0, 1), L(0, 0, 0, 2), 90},
        {"spline along x against a line up", S(AlongX), L(1, -1, 1, 1), -90},
        {"line up against a spline along x", L(1, -1, 1, 1), S(AlongX), 90},
        {"parallel straight splines", S(AlongX), S(AboveX), 0},
    };
    // Each object is built fresh for its call. The tolerance is 0.05 degrees.
    for (const Case& c : cases)
        EXPECT_NEAR(Make(c.a)->Angle(Make(c.b)), c.degrees, 0.05) << c.what;
}

// A point counts as on the object when it is within a hundredth, so 0.008 away is on and 0.012 is
// off.
TEST_F(DataObjCross, PointOnObjectWithinAHundredth)
{
    struct Case
    {
        const char* what;
        Shape a;
        float x, y;
        bool on;
    } cases[] = {
        {"near a line", L(0, 0, 10, 0), 5, 0.008f, true},
        {"off a line", L(0, 0, 10, 0), 5, 0.012f, false},
        {"beyond a segment's end", L(0, 0, 10, 0), 10.5f, 0, false},
        {"near a circle", C(0, 0, 2), 2.008f, 0, true},
        {"near a circle of negative radius", C(0, 0, -2), 0, -1.992f, true},
        {"at a circle's centre", C(0, 0, 2), 0, 0, false},
        {"near a spline", S(AlongX), 1.5f, 0.008f, true},
        {"off a spline", S(AlongX), 1.5f, 0.012f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.a)->PtOnObject(c.x, c.y), c.on) << c.what;
}

// Two objects are connected only when one end point of each is the very same CPointF object. Equal
// coordinates held in two point objects do not count, and neither does an inner spline point or a
// circle's centre.
TEST_F(DataObjCross, ConnectedOnlyThroughTheSameEndPoint)
{
    CPointF* shared = Pt(5, 5);
    CPointF* inner = Pt(1, 1);
    CLine* line = store.AddLine(Pt(0, 0), shared);
    CSpline* through = store.AddSpline();
    // inner becomes the spline's middle control point, so the spline passes through it but does
    // not end there.
    for (CPointF* p : {Pt(-3, 0), inner, Pt(3, 0)})
        through->AddPoint(p);
    CSpline* ending = store.AddSpline();
    for (CPointF* p : {Pt(9, 9), shared})
        ending->AddPoint(p);
    struct Case
    {
        const char* what;
        CDataObj* a;
        CDataObj* b;
        bool connected;
    } cases[] = {
        {"lines sharing end and start", line, store.AddLine(shared, Pt(9, 0)), true},
        {"lines sharing their starts", line, store.AddLine(line->GetPt1(), Pt(-9, 0)), true},
        {"ends at one place, two points", line, Line(5, 5, 9, 0), false},
        {"spline ending where a line ends", ending, line, true},
        {"line and a spline through its start, not ending there", store.AddLine(inner, Pt(1, 5)), through, false},
        {"circle about a line's end", line, store.AddCircle(shared, 1), false},
        {"line's end at a circle's centre", store.AddCircle(shared, 1), line, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a->IsConnect(c.b), c.connected) << c.what;
}

// Joining replaces the other object's end point with this line's own point object, so afterwards
// both hold one shared point. A gap of 0.0005 is close enough and 0.002 is not.
TEST_F(DataObjCross, ConnectIfNearestJoinsTheFirstClosePair)
{
    struct Case
    {
        const char* what;
        Shape other;
        bool join;
        bool near;
        int otherIndex; // the other's end that takes this line's point
        // Which of this line's points the other's end must then hold; -1 in both indexes means no
        // point may change.
        int mineIndex;
    } cases[] = {
        // This line runs from (0, 0) to (10, 0).
        {"start 0.0005 from the other's end", L(-5, 3, 0.0005f, 0), true, true, 1, 0},
        {"... without join", L(-5, 3, 0.0005f, 0), false, true, -1, -1},
        {"start 0.002 from the other's end", L(-5, 3, 0.002f, 0), true, false, -1, -1},
        {"end near the other's start", L(10, 0.0004f, 15, 3), true, true, 0, 1},
        // Both starts and both ends lie together: start with start wins.
        {"start-start before end-end", L(0.0001f, 0, 10.0001f, 0), true, true, 0, 0},
        {"spline's end near this start", S({{-5, 3}, {-2, 2}, {0, 0.0003f}}), true, true, 2, 0},
        {"circle with its centre on the start", C(0, 0, 1), true, false, -1, -1},
    };
    for (const Case& c : cases)
    {
        // A fresh line for each case keeps one case's join from affecting the next.
        CLine* mine = Line(0, 0, 10, 0);
        CDataObj* other = Make(c.other);
        const int count = other->NumPoints();
        // Keeps the other's point pointers so the check can tell which one, if any, was swapped.
        std::vector<CPointF*> before;
        for (int i = 0; i < count; ++i)
            before.push_back(other->Point(i));
        EXPECT_EQ(mine->ConnectIfNearest(other, c.join), c.near) << c.what;
        for (int i = 0; i < count; ++i)
        {
            // The changed end must now be this line's own point object; every other point must
            // still be the object it held before.
            CPointF* expected = i == c.otherIndex ? mine->Point(c.mineIndex) : before[size_t(i)];
            EXPECT_EQ(other->Point(i), expected) << c.what << " point " << i;
        }
        if (c.otherIndex >= 0)
        {
            // After a join the two objects share a point object, so IsConnect must report them
            // connected.
            EXPECT_TRUE(mine->IsConnect(other)) << c.what;
        }
        // Nothing ever changes on this side.
        EXPECT_FLOAT_EQ(mine->GetLength(), 10) << c.what;
    }
    // Circles join nothing, whichever side they are on.
    CCircle* circle = store.AddCircle(Pt(0, 0), 1);
    // A circle asked to join refuses, even though the line starts at its centre.
    EXPECT_FALSE(circle->ConnectIfNearest(Line(0, 0, 1, 1), true));
}
