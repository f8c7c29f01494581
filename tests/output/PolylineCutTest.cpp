/*
 * Checks how CPolylineFBase splits and trims: CutByScale and CutByLength at a fraction or an arc
 * length, and CutByPoint at a point within a tolerance. It also covers Before and After trimming a
 * polyline in place, ExtendBegin and ExtendEnd adding a point, and Connected joining two polylines
 * at matching ends. The cut point ends the first piece and starts the second, without repeating a
 * vertex it lands on. Outputs are replaced rather than appended to, they carry the flag and
 * outline state, and the pieces checked are marked as cut.
 */
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "output/PolylineFBase.h"
#include "tests/support/PolylineHelpers.h"

using namespace PolylineHelpers;

namespace {
// An L 20 long in all: 10 along x to the corner (10, 0), then 10 up.
const Points L = {{0, 0}, {10, 0}, {10, 10}};

// Sets flag 1 and the outline state so the tests can see both carried into the cut pieces.
CPolylineFBase FlaggedL()
{
    CPolylineFBase p = Poly(L);
    p.SetFlag(1);
    p.SetOutline(true);
    return p;
}
} // namespace

TEST(PolylineCut, ByScaleAndLengthTheCutPointEndsTheHeadAndStartsTheRest)
{
    struct Case
    {
        const char* what;
        bool byScale;
        float at;
        Points head;
        Points rest;
    };
    // At scale 0.5 the cut lies 10 along the 20-long L, exactly at the corner, so the head ends
    // and the rest starts there with no extra point. Lengths are clamped: 25 leaves the rest as
    // the single end point, and -2 leaves the head as the single start point. A length 5e-6 short
    // of the corner snaps onto it.
    const Case cases[] = {
        {"half of an L: at its corner, not repeated", true, 0.5f, {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}},
        {"a quarter", true, 0.25f, {{0, 0}, {5, 0}}, {{5, 0}, {10, 0}, {10, 10}}},
        {"three quarters", true, 0.75f, {{0, 0}, {10, 0}, {10, 5}}, {{10, 5}, {10, 10}}},
        {"a length on the second leg", false, 13, {{0, 0}, {10, 0}, {10, 3}}, {{10, 3}, {10, 10}}},
        {"a length beyond the end", false, 25, {{0, 0}, {10, 0}, {10, 10}}, {{10, 10}}},
        {"a length before the start", false, -2, {{0, 0}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"a hair before the corner lands on it", false, 9.999995f, {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CPolylineFBase p = FlaggedL();
        // The outputs start with stray points to show that a cut replaces their content instead of
        // appending to it.
        CPolylineFBase head = Poly({{7, 7}});
        CPolylineFBase rest = Poly({{8, 8}});
        ASSERT_TRUE(c.byScale ? p.CutByScale(c.at, head, rest) : p.CutByLength(c.at, head, rest));
        ExpectPoints(head, c.head);
        ExpectPoints(rest, c.rest);
        EXPECT_EQ(head.GetFlag(), 1);
        EXPECT_TRUE(rest.IsCut());
        EXPECT_TRUE(head.IsOutline());
        EXPECT_TRUE(rest.IsOutline());
        // The source polyline itself stays as it was.
        ExpectPoints(p, L);
    }
}

TEST(PolylineCut, CutsOfNothingFailAndEmptyTheOutputs)
{
    CPolylineFBase head = Poly({{7, 7}});
    CPolylineFBase rest = Poly({{8, 8}});
    // Cutting an empty polyline fails and leaves both outputs empty. A NaN length fails too, and
    // clears the rest even after a point was added to it.
    EXPECT_FALSE(CPolylineFBase().CutByScale(0.5f, head, rest));
    EXPECT_EQ(head.GetCount(), 0);
    EXPECT_EQ(rest.GetCount(), 0);
    rest.AddPoint(1, 1);
    EXPECT_FALSE(Poly(L).CutByLength(NAN, head, rest));
    EXPECT_EQ(rest.GetCount(), 0);
}

TEST(PolylineCut, AnOutputMayBeThePolylineItself)
{
    CPolylineFBase p = Poly(L);
    CPolylineFBase rest;
    // The head may be written into the source itself: cutting at 15 rewrites p as the first 15 of
    // its length, while rest gets (10, 5) onward.
    ASSERT_TRUE(p.CutByLength(15, p, rest));
    ExpectPoints(p, {{0, 0}, {10, 0}, {10, 5}});
    ExpectPoints(rest, {{10, 5}, {10, 10}});

    // A point that misses leaves a piece cut "in place" as it was.
    CPolylineFBase after;
    // Unlike the failing cut with separate outputs further down, which empties them, a miss here
    // leaves p intact.
    EXPECT_FALSE(p.CutByPoint(3, 3, p, after, 0.001f));
    ExpectPoints(p, {{0, 0}, {10, 0}, {10, 5}});
}

TEST(PolylineCut, ByPointOnTheLineWithinTheTolerance)
{
    struct Case
    {
        const char* what;
        float x, y, tol;
        Points before;
        Points after;
    };
    // The point need only lie within tol of the polyline: (5, 0.0005) is 0.0005 from the first leg
    // and cuts at its foot (5, 0). At the start, the part before is the single start point. At the
    // end, even with zero tolerance, the part after is the single end point.
    const Case cases[] = {
        {"on the second leg", 10, 3, 0.001f, {{0, 0}, {10, 0}, {10, 3}}, {{10, 3}, {10, 10}}},
        {"beside the first leg: the foot is the cut",
         5,
         0.0005f,
         0.001f,
         {{0, 0}, {5, 0}},
         {{5, 0}, {10, 0}, {10, 10}}},
        {"at the corner", 10, 0, 0.001f, {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}},
        {"at the start", 0, 0, 0.001f, {{0, 0}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"at the end", 10, 10, 0, {{0, 0}, {10, 0}, {10, 10}}, {{10, 10}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CPolylineFBase p = FlaggedL();
        CPolylineFBase before;
        CPolylineFBase after;
        ASSERT_TRUE(p.CutByPoint(c.x, c.y, before, after, c.tol));
        ExpectPoints(before, c.before);
        ExpectPoints(after, c.after);
        EXPECT_TRUE(before.IsCut());
        EXPECT_TRUE(after.IsOutline());
    }
}

TEST(PolylineCut, ByPointOffTheLineIsFalse)
{
    CPolylineFBase before = Poly({{1, 1}});
    CPolylineFBase after = Poly({{1, 1}});
    // A point 0.002 off the first leg exceeds the 0.001 tolerance, and a NaN coordinate matches
    // nothing; both failures empty the two outputs.
    EXPECT_FALSE(Poly(L).CutByPoint(5, 0.002f, before, after, 0.001f));
    EXPECT_FALSE(Poly(L).CutByPoint(NAN, 0, before, after, 0.001f));
    EXPECT_EQ(before.GetCount(), 0);
    EXPECT_EQ(after.GetCount(), 0);
}

TEST(PolylineCut, BeforeAndAfterKeepAPartInPlace)
{
    // As the model lengthens a line by 2 at its start and shortens it by 1
    // at its end: the point inserted first, then the part before (9, 0).
    const Points extended = {{-2, 0}, {0, 0}, {10, 0}};
    struct Case
    {
        const char* what;
        bool before;
        float x, y;
        bool ok;
        Points result;
    };
    // Before keeps the part up to the point and After the part from it; both rewrite the polyline
    // in place and keep its cut state. A point within tolerance is replaced by its foot, so (-1,
    // 0.0004) becomes (-1, 0). A point 1 off the line, or 0.01 past the end, fails and leaves the
    // polyline unchanged.
    const Case cases[] = {
        {"before a point on the last segment", true, 9, 0, true, {{-2, 0}, {0, 0}, {9, 0}}},
        {"after a point on the last segment", false, 9, 0, true, {{9, 0}, {10, 0}}},
        {"before a vertex", true, 0, 0, true, {{-2, 0}, {0, 0}}},
        {"after a vertex", false, 0, 0, true, {{0, 0}, {10, 0}}},
        {"after a point on the first segment", false, -1, 0.0004f, true, {{-1, 0}, {0, 0}, {10, 0}}},
        {"a point off the line", true, 5, 1, false, extended},
        {"a point past the end", false, 10.01f, 0, false, extended},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPolylineFBase p = Poly(extended);
        p.SetCut(true);
        EXPECT_EQ(c.before ? p.Before(c.x, c.y, 0.001f) : p.After(c.x, c.y, 0.001f), c.ok);
        ExpectPoints(p, c.result);
        EXPECT_TRUE(p.IsCut());
    }
    CPolylineFBase empty;
    // An empty polyline has nothing to trim.
    EXPECT_FALSE(empty.Before(0, 0, 1));
}

TEST(PolylineCut, ExtendAddsExactlyOnePointAlongTheEndSegment)
{
    struct Case
    {
        const char* what;
        Points poly;
        bool atBegin;
        float d;
        Points result;
    };
    // The new point lies d beyond the end point, along the end segment's direction. For (0, 0) to
    // (3, 4), which is 5 long, d = 5 adds the offset (3, 4) again, giving (6, 8). A zero-length
    // end segment is passed over for the one before it, and a negative d steps back along the
    // segment. A single point, having no direction, is repeated, and an empty polyline gets
    // nothing.
    const Case cases[] = {
        {"the end of an L", L, false, 0.1f, {{0, 0}, {10, 0}, {10, 10}, {10, 10.1f}}},
        {"the start of an L", L, true, 2, {{-2, 0}, {0, 0}, {10, 0}, {10, 10}}},
        {"a slanted end", {{0, 0}, {3, 4}}, false, 5, {{0, 0}, {3, 4}, {6, 8}}},
        {"a repeated end point takes the segment before",
         {{0, 0}, {3, 4}, {3, 4}},
         false,
         5,
         {{0, 0}, {3, 4}, {3, 4}, {6, 8}}},
        {"a negative distance turns back", L, false, -4, {{0, 0}, {10, 0}, {10, 10}, {10, 6}}},
        {"one point is repeated", {{1, 2}}, true, 3, {{1, 2}, {1, 2}}},
        {"no points stay none", {}, false, 3, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPolylineFBase p = Poly(c.poly);
        if (c.atBegin)
            p.ExtendBegin(c.d);
        else
            p.ExtendEnd(c.d);
        ExpectPoints(p, c.result);
    }
}

TEST(PolylineCut, ConnectedJoinsAtEachPairOfEndsReversingWhenNeeded)
{
    // This one runs (0, 0) -> (1, 0); it keeps its direction and its own
    // point at the joint.
    struct Case
    {
        const char* what;
        Points other;
        bool joined;
        Points result;
    };
    // This polyline goes first or last as the joint demands, and the other is reversed when its
    // matching end is the wrong one. Ends match within a thousandth; this polyline's own point (1,
    // 0) is then kept and the other's (1.0005, 0) dropped. The other is left unchanged in each
    // case.
    const Case cases[] = {
        {"its end meets the other's start", {{1, 0}, {2, 0}, {2, 1}}, true, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
        {"its end meets the other's end", {{2, 1}, {2, 0}, {1, 0}}, true, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
        {"its start meets the other's end", {{-1, 1}, {-1, 0}, {0, 0}}, true, {{-1, 1}, {-1, 0}, {0, 0}, {1, 0}}},
        {"its start meets the other's start", {{0, 0}, {-1, 0}, {-1, 1}}, true, {{-1, 1}, {-1, 0}, {0, 0}, {1, 0}}},
        {"within a thousandth", {{1.0005f, 0}, {2, 0}}, true, {{0, 0}, {1, 0}, {2, 0}}},
        {"a hundredth apart", {{1.01f, 0}, {2, 0}}, false, {{0, 0}, {1, 0}}},
        {"nothing to join", {}, false, {{0, 0}, {1, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPolylineFBase p = Poly({{0, 0}, {1, 0}});
        p.SetCut(true);
        CPolylineFBase other = Poly(c.other);
        EXPECT_EQ(p.Connected(other), c.joined);
        ExpectPoints(p, c.result);
        EXPECT_TRUE(p.IsCut());
        ExpectPoints(other, c.other);
    }
    // The two ends coincide, but joining a polyline to itself is refused and leaves its three
    // points.
    CPolylineFBase self = Poly({{0, 0}, {1, 0}, {0, 0}});
    EXPECT_FALSE(self.Connected(self));
    EXPECT_EQ(self.GetCount(), 3);
}
