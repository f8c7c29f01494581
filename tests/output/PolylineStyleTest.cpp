/*
 * Checks the line-style makers of CPolylineFBase, each of which turns a source polyline into
 * pieces appended to a CPolylineFArray. The Styles table wraps each maker in a lambda together
 * with the band of distances from the source its output must keep. DistanceTo measures that
 * distance against the source's segments. Further tests trace dash counts and lengths, the
 * placement of double lines, and that degenerate points or lengths give no broken pieces.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "output/PolylineFArray.h"
#include "output/PolylineFBase.h"
#include "tests/support/PolylineHelpers.h"

using namespace PolylineHelpers;

namespace {
// Distance from (x, y) to the nearest point of the polyline.
double DistanceTo(const CPolylineFBase& p, double x, double y)
{
    // Each point is projected onto each segment with t clamped to [0,1], and the nearest result is
    // kept; a source of fewer than two points leaves the distance infinite.
    double best = INFINITY;
    const Points pts = PointsOf(p);
    for (size_t i = 0; i + 1 < pts.size(); ++i)
    {
        const double ax = pts[i].first;
        const double ay = pts[i].second;
        const double bx = pts[i + 1].first;
        const double by = pts[i + 1].second;
        const double len2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        // A zero-length segment takes t = 0, measuring to its start point.
        double t = len2 > 0 ? ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / len2 : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        best = std::fmin(best, std::hypot(ax + t * (bx - ax) - x, ay + t * (by - ay) - y));
    }
    return best;
}

using Maker = std::function<void(CPolylineFBase&, CPolylineFArray*)>;

// One maker under test: name labels failures, make calls it, and nearest and farthest bound every
// output point's distance from the source.
struct Style
{
    const char* name;
    Maker make;
    // Every point of every piece lies between these distances of the source.
    double nearest;
    double farthest;
};

// The lengths the model passes (0.5 cm dashes, 0.3 cm gaps, ...), here in
// millimetres so the shapes are easy to check.
const Style Styles[] = {
    {"dash", [](CPolylineFBase& p, CPolylineFArray* o) { p.MakeDashLine(o, 5, 3); }, 0, 1e-4},
    {"dot-dash", [](CPolylineFBase& p, CPolylineFArray* o) { p.MakeDotDashLine(o, 5, 1.5f); }, 0, 1e-4},
    {"dot-dot-dash", [](CPolylineFBase& p, CPolylineFArray* o) { p.MakeDotDotDashLine(o, 5, 1.5f); }, 0, 1e-4},
    {"chain", [](CPolylineFBase& p, CPolylineFArray* o) { p.MakeChainLine(o, 5); }, 0, 1.25 + 1e-4},
    {"wave", [](CPolylineFBase& p, CPolylineFArray* o) { p.MakeWaveLine(o, 5); }, 0, 2.5 + 1e-4},
    {"wall", [](CPolylineFBase& p, CPolylineFArray* o) { p.MakeWallLine(o, 5); }, 0, 2.5 + 1e-4},
    // A right-angled source: the mitres reach sqrt(2) times the offset.
    {"double solid", [](CPolylineFBase& p, CPolylineFArray* o) { p.MakeDoubleSolidLine(o, 3); }, 1.5 - 1e-4,
     1.5 * std::sqrt(2.0) + 1e-4},
    {"double dash", [](CPolylineFBase& p, CPolylineFArray* o) { p.MakeDoubleDashLine(o, 3, 5, 3); }, 1.5 - 1e-4,
     1.5 * std::sqrt(2.0) + 1e-4},
    {"solid and dash", [](CPolylineFBase& p, CPolylineFArray* o) { p.MakeSolidDashLine(o, 3, 5, 3); }, 1.5 - 1e-4,
     1.5 * std::sqrt(2.0) + 1e-4},
};

// A staircase with turns both ways, its sides long against the lengths.
const Points Stairs = {{0, 0}, {40, 0}, {40, 30}, {90, 30}, {90, 80}};

// Starts at index from, so pieces already in the array can be left out of the sum.
double DrawnLength(const CPolylineFArray& out, unsigned from)
{
    double sum = 0;
    for (unsigned i = from; i < out.GetCount(); ++i)
        sum += out[i].Length();
    return sum;
}
} // namespace

TEST(PolylineStyle, EveryMakerAppendsPiecesNearTheSourceAndLeavesItAlone)
{
    for (const Style& style : Styles)
    {
        SCOPED_TRACE(style.name);
        CPolylineFBase source = Poly(Stairs);
        // The flag and outline mark are set so the test can see each piece inherit them.
        source.SetFlag(1);
        source.SetOutline(true);
        CPolylineFArray out;
        // A piece placed first shows that makers append to the array rather than clear it.
        out.Add(Poly({{-100, -100}, {-99, -99}}));
        // Through the base, as callers reach a maker.
        CPolylineFBase& base = source;
        style.make(base, &out);

        // The maker leaves the source's points as they were but marks the source as cut.
        EXPECT_EQ(PointsOf(source), Stairs);
        EXPECT_TRUE(source.IsCut());
        ASSERT_GT(out.GetCount(), 1u);
        EXPECT_EQ(PointsOf(out[0]), (Points{{-100, -100}, {-99, -99}}));
        for (unsigned i = 1; i < out.GetCount(); ++i)
        {
            // Every appended piece has at least two points and carries the source's flag and
            // outline mark.
            EXPECT_GE(out[i].GetCount(), 2);
            EXPECT_EQ(out[i].GetFlag(), 1);
            EXPECT_TRUE(out[i].IsOutline());
            for (const auto& q : PointsOf(out[i]))
            {
                const double d = DistanceTo(source, q.first, q.second);
                EXPECT_GE(d, style.nearest) << "piece " << i << " at " << q.first << ", " << q.second;
                EXPECT_LE(d, style.farthest) << "piece " << i << " at " << q.first << ", " << q.second;
            }
        }
    }
}

TEST(PolylineStyle, DashesCoverTheirShareOfTheLengthAndRunOnAcrossVertices)
{
    // 16 long with the corner at 6: the pattern (0.5 on, 0.3 off) is half
    // way through a dash there, so one dash turns the corner.
    const CPolylineFBase source = Poly({{0, 0}, {6, 0}, {6, 10}});
    CPolylineFBase copy = source;
    CPolylineFArray out;
    copy.MakeDashLine(&out, 0.5f, 0.3f);
    // Length 16 over a period of 0.8 gives 20 periods with one dash each, and 20 dashes of 0.5
    // draw 10, which is 16 * 0.5 / 0.8.
    EXPECT_EQ(out.GetCount(), 20u);
    EXPECT_NEAR(DrawnLength(out, 0), 16 * 0.5 / 0.8, 1e-4);
    int turning = 0;
    for (unsigned i = 0; i < out.GetCount(); ++i)
        turning += out[i].GetCount() == 3 ? 1 : 0;
    // The corner at 6 falls 0.4 into the eighth period (7 * 0.8 = 5.6), inside its 0.5 dash, so
    // that single dash keeps the corner as a third point.
    EXPECT_EQ(turning, 1);
    float x = 0;
    float y = 0;
    out[0].GetPoint(0, x, y);
    EXPECT_EQ(x, 0);
    out[0].GetPoint(1, x, y);
    // The first dash starts at the source's start and ends 0.5 along it.
    EXPECT_NEAR(x, 0.5f, 1e-6f);
}

TEST(PolylineStyle, DoubleLinesLieEitherSideAndCloseWhenTheSourceDoes)
{
    CPolylineFBase square = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    CPolylineFArray out;
    square.MakeDoubleSolidLine(&out, 2);
    ASSERT_EQ(out.GetCount(), 2u);
    // Left of a counter-clockwise square is inside.
    EXPECT_EQ(PointsOf(out[0]), (Points{{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}));
    EXPECT_EQ(PointsOf(out[1]), (Points{{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}}));

    // A hairpin turn is bevelled, not mitred out to a spike.
    CPolylineFBase hairpin = Poly({{0, 0}, {10, 0}, {0, 0.5f}});
    CPolylineFArray pin;
    // The segments meet at almost 180 degrees, where a mitre would reach far past the tip; the 4.0
    // bound holds only if the corner is bevelled.
    hairpin.MakeDoubleSolidLine(&pin, 2);
    ASSERT_EQ(pin.GetCount(), 2u);
    for (unsigned i = 0; i < pin.GetCount(); ++i)
        for (const auto& q : PointsOf(pin[i]))
            EXPECT_LE(DistanceTo(hairpin, q.first, q.second), 4.0);
}

TEST(PolylineStyle, DegenerateSourcesAndLengthsDoNoHarm)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The sources are empty, a single point, two equal points, and a line with a NaN and a
    // repeated point; the lengths are zero, negative, NaN, tiny and huge.
    const Points sources[] = {{}, {{1, 1}}, {{1, 1}, {1, 1}}, {{0, 0}, {nan, 1}, {5, 0}, {5, 0}, {5, 5}}};
    const float lengths[] = {0, -1, nan, 1e-9f, 1e30f};
    for (const Points& pts : sources)
    {
        for (float len : lengths)
        {
            CPolylineFBase p = Poly(pts);
            CPolylineFArray out;
            for (const Style& style : Styles)
                style.make(p, &out);
            p.MakeDashLine(&out, len, 1);
            p.MakeDashLine(&out, 1, len);
            p.MakeDotDashLine(&out, len, len);
            p.MakeChainLine(&out, len);
            p.MakeWaveLine(&out, len);
            p.MakeWallLine(&out, len);
            p.MakeDoubleSolidLine(&out, len);
            p.MakeDoubleDashLine(&out, len, len, len);
            p.MakeSolidDashLine(&out, 1, len, 1);
            // A null output array is passed as well, and the call must return without harm.
            p.MakeDashLine(nullptr, 1, 1);
            for (unsigned i = 0; i < out.GetCount(); ++i)
                EXPECT_GE(out[i].GetCount(), 2);
            // Only sources of fewer than two points must give no pieces at all; for the others,
            // the test only checks that pieces have two or more points.
            if (pts.size() < 2)
            {
                EXPECT_EQ(out.GetCount(), 0u);
            }
        }
    }
    // A pattern finer than anything can show is drawn solid.
    CPolylineFBase line = Poly({{0, 0}, {100, 0}});
    CPolylineFArray out;
    // At 1e-6 on and off, 100 units would need 5e7 periods; instead one solid piece of the full
    // length comes back.
    line.MakeDashLine(&out, 1e-6f, 1e-6f);
    ASSERT_EQ(out.GetCount(), 1u);
    EXPECT_FLOAT_EQ(out[0].Length(), 100);
}
