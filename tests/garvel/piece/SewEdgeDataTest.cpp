/*
 * Tests the seam line that CSewEdgeData builds for one edge, on the SeamTest fixture, which makes
 * pieces (Polygon, Edge, Pt, store) and reads points back (SeamPoints, ExpectPoints). Most tests
 * give a piece's edge its two widths with SetSewEdge or SetSewData, may add a MULEDGE section,
 * then call GenData and compare the points it leaves. The rest work on a bare point list
 * (InsertData, MoveData, RemoveData, Offset, Cross, HasCross, AnalyseData), on copies and on
 * ChangeUnit. Cases are tables looped over, with each case's label streamed into the failure
 * message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "garvel/piece/MulEdge.h"
#include "garvel/piece/SewEdgeData.h"
#include "tests/garvel/piece/SeamFixture.h"

// The seam line of single edges: widths, the outward side, sections.
using SewEdgeData = SeamTest;

namespace {
// A 10 by 10 square with a corner at the origin; the section tests rely on its Edge(piece, 0)
// being the bottom edge from (0, 0) to (10, 0).
const SeamTest::Points kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Builds a MULEDGE from its fields, taken in this order; edgeId, stepIndex and any other field not
// set here keep what MULEDGE's own construction gives them.
MULEDGE Section(bool fromStart, float startPos, int32_t type, float dist, float width, bool scale, float length)
{
    MULEDGE m;
    m.fromStart = fromStart;
    m.startPos = startPos;
    m.cornerType = type;
    m.cornerDist = dist;
    m.edgeWidth = width;
    m.scale = scale;
    m.edgeLength = length;
    return m;
}
} // namespace

TEST_F(SewEdgeData, WidthsGrowAlongTheEdgeOnTheOuterSideWhicheverWayTheFrameRuns)
{
    // The bottom edge from (0, 0) to (10, 0), drawn either way, in a square
    // traversed either way: the seam is always below it.
    struct Case
    {
        const char* what;
        Points pts;
        // Handed to Polygon unchanged; the labels read its bits as which edges are drawn
        // backwards.
        unsigned flips;
    } cases[] = {
        {"counter-clockwise", kSquare, 0},
        {"clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 0},
        {"edges drawn every which way", kSquare, 0b1010},
        {"clockwise, others flipped", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 0b0110},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // Each case makes its own piece in the shared store, under a name of its own (P0, P1,
        // ...).
        CPiece* piece = Polygon(c.pts, c.flips, ("P" + std::to_string(n++)).c_str());
        // The edge whose points are (0, 0) and (10, 0).
        CDataObj* bottom = nullptr;
        // Traversal and flips move the bottom edge to a different index, so it is found by its
        // points rather than by index.
        for (int k = 0; k < 4; ++k)
        {
            CDataObj* e = Edge(piece, k);
            if (e->Point(0)->y() == 0 && e->Point(1)->y() == 0)
                bottom = e;
        }
        ASSERT_NE(bottom, nullptr);
        // Widths follow the edge's own direction, so a reversed edge takes 2 at its start and 1 at
        // its end; either way the seam is 1 wide at x = 0 and 2 wide at x = 10.
        const bool forward = bottom->Point(0)->x() == 0;
        piece->SetSewEdge(bottom, forward ? 1 : 2, forward ? 2 : 1);
        CSewEdgeData* seam = piece->GetSewEdge(bottom);
        ASSERT_TRUE(seam->GenData()) << c.what;
        // Negative y is outside the square for every case, and the points run in the edge's
        // direction, which is why the reversed edge expects them swapped.
        Points expected = {{0, -1}, {10, -2}};
        if (!forward)
            expected = {{10, -2}, {0, -1}};
        ExpectPoints(SeamPoints(seam), expected, 1e-5, c.what);
    }
}

TEST_F(SewEdgeData, SectionsStepAtTheirFractions)
{
    struct Case
    {
        const char* what;
        MULEDGE section;
        // The widths at the edge's start and end, passed to SetSewEdge.
        float start, end;
        Points expected;
    } cases[] = {
        {"square steps from the start: none at the start, one at the far end",
         Section(true, 0, MULEDGE::APEAK, 0, 3, true, 0.4f), 1, 1,
         {{0, -3}, {4, -3}, {4, -1}, {10, -1}}},
        {"square step that would stand within 0.001 of the end is left out",
         Section(true, 0, MULEDGE::APEAK, 0, 3, true, 0.9995f), 1, 1,
         {{0, -3}, {9.995f, -3}, {10, -1}}},
        {"square steps from the end", Section(false, 0, MULEDGE::APEAK, 0, 3, true, 0.3f), 1, 1,
         {{0, -1}, {7, -1}, {7, -3}, {10, -3}}},
        {"straight steps between widths that grow",
         Section(true, 2, MULEDGE::BEVEL, 1, 3, false, 4), 1, 2,
         {{0, -1}, {2, -1.2f}, {3, -3}, {5, -3}, {6, -1.6f}, {10, -2}}},
        {"a section of width 0 still steps square", Section(true, 3, MULEDGE::APEAK, 0, 0, false, 4), 1, 1,
         {{0, -1}, {3, -1}, {3, 0}, {7, 0}, {7, -1}, {10, -1}}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        CPiece* piece = Polygon(kSquare, 0, ("P" + std::to_string(n++)).c_str());
        CDataObj* bottom = Edge(piece, 0);
        // The edge's widths are set first, then its section, and GenData rebuilds the line from
        // both.
        piece->SetSewEdge(bottom, c.start, c.end);
        ASSERT_TRUE(piece->SetMulEdge(bottom, &c.section));
        ASSERT_TRUE(piece->GetSewEdge(bottom)->GenData());
        // This overload reads the seam of the piece's edge by index.
        ExpectPoints(SeamPoints(piece, 0), c.expected, 1e-4, c.what);
    }
}

TEST_F(SewEdgeData, FilletStepsAreCurvesBetweenTheTwoWidths)
{
    CPiece* piece = Polygon(kSquare);
    CDataObj* bottom = Edge(piece, 0);
    piece->SetSewEdge(bottom, 1, 1);
    // A section from x = 2 to 8 at width 3 whose rounded steps each take cornerDist 2, leaving the
    // full width flat from 4 to 6.
    const MULEDGE section = Section(true, 2, MULEDGE::FILLET, 2, 3, false, 6);
    piece->SetMulEdge(bottom, &section);
    piece->GetSewEdge(bottom)->GenData();
    const Points pts = SeamPoints(piece, 0);
    // Curve points stand between the steps' ends (2..4 and 6..8), between
    // the two widths (the curve overshoots them by a hair), and the line
    // never turns back.
    int inFirst = 0, inLast = 0;
    for (size_t i = 0; i < pts.size(); ++i)
    {
        if (pts[i].first > 2 && pts[i].first < 4)
        {
            ++inFirst;
            // The 0.01 slack allows for the curve's slight overshoot past either width.
            EXPECT_LT(pts[i].second, -1 + 0.01);
            EXPECT_GT(pts[i].second, -3 - 0.01);
        }
        if (pts[i].first > 6 && pts[i].first < 8)
            ++inLast;
        if (i > 0)
        {
            // x strictly rising catches a curve that doubles back.
            EXPECT_GT(pts[i].first, pts[i - 1].first) << i << Show(pts);
        }
    }
    // More than one point inside each step shows a curve rather than a single straight step.
    EXPECT_GT(inFirst, 1) << Show(pts);
    EXPECT_GT(inLast, 1) << Show(pts);
    // Outside the section the line keeps the edge's width of 1.
    EXPECT_NEAR(pts.front().second, -1, 1e-5);
    EXPECT_NEAR(pts.back().second, -1, 1e-5);
}

TEST_F(SewEdgeData, CircleEdgeGivesFiftyOnePointsAroundIt)
{
    CPiece* piece = store.AddPiece("C");
    // Centre (3, 4), radius 5; a seam 1 wide lies on radius 6.
    CCircle* circle = store.AddCircle(Pt(3, 4), 5);
    piece->AddObject(CPiece::FRAME, circle);
    piece->SetSewEdge(circle, 1, 1);
    CSewEdgeData* seam = piece->GetSewEdge(circle);
    ASSERT_TRUE(seam->GenData());
    const Points pts = SeamPoints(seam);
    ASSERT_EQ(pts.size(), 51u);
    // The first point repeats as the last, closing the ring: 50 distinct points and one repeat.
    EXPECT_EQ(pts.front(), pts.back());
    for (const auto& p : pts)
        EXPECT_NEAR(std::hypot(p.first - 3, p.second - 4), 6, 0.02);
}

TEST_F(SewEdgeData, ZeroWidthsOrAMissingEdgeGiveNoLine)
{
    CPiece* piece = Polygon(kSquare);
    // A bare CSewEdgeData on the piece; the point added before GenData shows it clears the old
    // line.
    CSewEdgeData data(piece);
    data.AddData(1, 1);
    // Widths of 0 and 0.000001 count as none: GenData still succeeds but leaves no points.
    data.SetSewData(Edge(piece, 0)->GetID(), 0, 0.000001f);
    EXPECT_TRUE(data.GenData());
    EXPECT_EQ(data.GetCount(), 0);
    // An id the piece has no edge for, and -1, make GenData fail.
    data.SetSewData(999, 1, 1);
    EXPECT_FALSE(data.GenData());
    data.SetSewData(-1, 1, 1);
    EXPECT_FALSE(data.GenData());
}

TEST_F(SewEdgeData, InsertingAtAFraction)
{
    CSewEdgeData data(nullptr);
    // With no points there is no fraction to find, giving -1.
    EXPECT_EQ(data.InsertData(0.5f), -1);
    data.AddData(0, 0);
    data.AddData(10, 0);
    // Halfway along (0, 0)-(10, 0) puts (5, 0) in at index 1.
    EXPECT_EQ(data.InsertData(0.5f), 1);
    EXPECT_EQ(data.GetCount(), 3);
    // Within 0.00001 of a point: that point, nothing inserted.
    EXPECT_EQ(data.InsertData(0.500005f), 1);
    // Fractions past either end give the last or first index and insert nothing.
    EXPECT_EQ(data.InsertData(2.0f), 2);
    EXPECT_EQ(data.InsertData(-1.0f), 0);
    EXPECT_EQ(data.GetCount(), 3);
    // 0.75 of the 10 length is 7.5, inserted after (5, 0) at index 2.
    EXPECT_EQ(data.InsertData(0.75f), 2);
    ExpectPoints(SeamPoints(&data), {{0, 0}, {5, 0}, {7.5, 0}, {10, 0}});

    // A line of no length has no fractions: nothing to divide by.
    CSewEdgeData still(nullptr);
    still.AddData(4, 4);
    still.AddData(4, 4);
    // On a line of no length it returns index 1 and leaves the two points as they are.
    EXPECT_EQ(still.InsertData(0.3f), 1);
    EXPECT_EQ(still.GetCount(), 2);
}

TEST_F(SewEdgeData, PointEditsCheckTheirIndex)
{
    CSewEdgeData data(nullptr);
    // An index past the end appends (1, 1); -3 puts (0, 0) in front, as the later list shows.
    data.InsertData(5, 1, 1);
    data.InsertData(-3, 0, 0);
    float x = 9, y = 9;
    // Index 2 is one past the last, and -1 is below the first: both are refused.
    EXPECT_FALSE(data.GetData(2, x, y));
    EXPECT_FALSE(data.MoveData(-1, 0, 0));
    EXPECT_FALSE(data.RemoveData(2));
    EXPECT_TRUE(data.MoveData(1, 2, 2));
    ExpectPoints(SeamPoints(&data), {{0, 0}, {2, 2}});
    // Offset shifts every point by the same dx and dy.
    data.Offset(1, -1);
    ExpectPoints(SeamPoints(&data), {{1, -1}, {3, 1}});
    EXPECT_TRUE(data.RemoveData(0));
    EXPECT_EQ(data.GetCount(), 1);
}

TEST_F(SewEdgeData, CrossingASegment)
{
    CSewEdgeData data(nullptr);
    data.AddData(0, 0);
    data.AddData(10, 0);
    struct Case
    {
        const char* what;
        bool fromStart;
        float x1, y1, x2, y2;
        bool result, missed;
        float x, y;
    } cases[] = {
        {"crosses the line", true, 5, -1, 5, 1, false, false, 5, 0},
        {"crosses the unit lengthening", true, -0.5f, -1, -0.5f, 1, false, false, -0.5f, 0},
        {"misses: the start lengthening's line", true, -5, -1, -5, 1, true, false, -5, 0},
        {"misses: the end lengthening's line", false, 20, 1, 20, -1, true, false, 20, 0},
        {"parallel", true, 0, 1, 10, 1, true, true, 7, 7},
    };
    for (const Case& c : cases)
    {
        float x = 7, y = 7;
        bool missed = false;
        EXPECT_EQ(data.Cross(c.fromStart, c.x1, c.y1, c.x2, c.y2, x, y, &missed), c.result) << c.what;
        EXPECT_EQ(missed, c.missed) << c.what;
        EXPECT_NEAR(x, c.x, 1e-5) << c.what;
        EXPECT_NEAR(y, c.y, 1e-5) << c.what;
    }
    // Sought from the end, the crossing nearer the end comes first.
    CSewEdgeData zigzag(nullptr);
    // The zigzag crosses y = 0 twice, at x = 1 and x = 3.
    for (auto p : Points{{0, -1}, {2, 1}, {4, -1}})
        zigzag.AddData(float(p.first), float(p.second));
    float x = 0, y = 0;
    EXPECT_FALSE(zigzag.Cross(false, -10, 0, 10, 0, x, y));
    EXPECT_NEAR(x, 3, 1e-5);
    EXPECT_FALSE(zigzag.Cross(true, -10, 0, 10, 0, x, y));
    EXPECT_NEAR(x, 1, 1e-5);
}

TEST_F(SewEdgeData, CrossingsNearTheFarEndDoNotCount)
{
    // c crosses a 0.0005 short of a's end at (10, 0).
    CSewEdgeData a(nullptr), b(nullptr), c(nullptr);
    a.AddData(0, 0);
    a.AddData(10, 0);
    b.AddData(5, -1);
    b.AddData(5, 1);
    c.AddData(9.9995f, -1);
    c.AddData(9.9995f, 1);
    float x = 1, y = 1;
    EXPECT_TRUE(a.HasCross(&b, true, false, &x, &y));
    EXPECT_NEAR(x, 5, 1e-5);
    EXPECT_NEAR(y, 0, 1e-5);
    // With the last flag set, a crossing that close to the far end is ignored, and x, y are reset
    // to 0 instead of left at 5, 0.
    EXPECT_FALSE(a.HasCross(&c, true, true, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Read backward, the far end is (0, 0).
    EXPECT_TRUE(a.HasCross(&c, false, true, &x, &y));
    EXPECT_NEAR(x, 9.9995f, 1e-5);
}

TEST_F(SewEdgeData, FoldBacksAtAnEndAreRemoved)
{
    struct Case
    {
        const char* what;
        Points pts;
        bool atStart;
        Points expected;
    } cases[] = {
        {"at the start", {{5, 0}, {0, 0}, {10, 0}}, true, {{5, 0}, {10, 0}}},
        {"several points back", {{7, 0}, {0, 0}, {2, 0}, {4, 0}, {10, 0}}, true, {{7, 0}, {10, 0}}},
        {"at the end", {{0, 0}, {10, 0}, {5, 0}}, false, {{0, 0}, {5, 0}}},
        {"a right angle stays", {{0, 0}, {10, 0}, {10, 5}}, false, {{0, 0}, {10, 0}, {10, 5}}},
        {"a repeated point does not hide the turn", {{5, 0}, {5, 0}, {0, 0}, {10, 0}}, true, {{5, 0}, {10, 0}}},
    };
    for (const Case& c : cases)
    {
        CSewEdgeData d(nullptr);
        for (const auto& p : c.pts)
            d.AddData(float(p.first), float(p.second));
        d.AnalyseData(c.atStart);
        ExpectPoints(SeamPoints(&d), c.expected, 1e-6, c.what);
    }
}

TEST_F(SewEdgeData, ASectionOnAnEdgeOfNoLengthChangesNothing)
{
    // A square whose bottom right corner is two points in one place, joined
    // by a line of no length.
    CPiece* piece = store.AddPiece("P");
    CPointF* p0 = Pt(0, 0);
    CPointF* a = Pt(10, 0);
    CPointF* b = Pt(10, 0);
    CPointF* p2 = Pt(10, 10);
    CPointF* p3 = Pt(0, 10);
    CLine* still = store.AddLine(a, b);
    for (CLine* l : {store.AddLine(p0, a), still, store.AddLine(b, p2), store.AddLine(p2, p3), store.AddLine(p3, p0)})
        piece->AddObject(CPiece::FRAME, l);
    // Width 1 on every edge, so the edge of no length gets a seam to compare against.
    piece->ResetSewEdge(1);
    const Points without = SeamPoints(piece->GetSewEdge(still));

    // One section of each shape, proportional and by length, from either end.
    for (const MULEDGE& section : {Section(true, 0.5f, MULEDGE::FILLET, 1, 3, true, 0.5f),
                                   Section(true, 0.5f, MULEDGE::APEAK, 0, 3, false, 0.5f),
                                   Section(false, 0, MULEDGE::BEVEL, 0.2f, 3, false, 1)})
    {
        ASSERT_TRUE(piece->SetMulEdge(still, &section));
        piece->UpdateSewEdge();
        const Points with = SeamPoints(piece->GetSewEdge(still));
        // A tolerance of 0 demands the exact same points.
        ExpectPoints(with, without, 0, "shape " + std::to_string(section.cornerType));
    }
}

TEST_F(SewEdgeData, ALoopInTheOffsetIsCutOut)
{
    // A dip in the top edge tighter than the seam is wide: the offset of
    // its bottom loops, and the loop goes.
    CPiece* piece = store.AddPiece("P");
    CPointF* p0 = Pt(0, 0);
    CPointF* p1 = Pt(20, 0);
    CPointF* p2 = Pt(20, 10);
    CPointF* p3 = Pt(0, 10);
    CSpline* top = store.AddSpline();
    // The top edge runs right to left from (20, 10) down to a dip bottom at (10, 2.5) and back up
    // to (0, 10).
    for (CPointF* p : {p2, Pt(13, 10), Pt(10.5f, 3), Pt(10, 2.5f), Pt(9.5f, 3), Pt(7, 10), p3})
        top->AddPoint(p);
    for (CDataObj* o : {static_cast<CDataObj*>(store.AddLine(p0, p1)), static_cast<CDataObj*>(store.AddLine(p1, p2)),
                        static_cast<CDataObj*>(top), static_cast<CDataObj*>(store.AddLine(p3, p0))})
        piece->AddObject(CPiece::FRAME, o);
    // At 1.5 the seam is wider than the dip is round at its bottom.
    piece->SetSewEdge(top, 1.5f, 1.5f);
    ASSERT_TRUE(piece->GetSewEdge(top)->GenData());
    const Points pts = SeamPoints(piece->GetSewEdge(top));
    ASSERT_GT(pts.size(), 10u);
    // j starts two segments on, so neighbouring segments, which share a point, are not tested
    // against each other.
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        for (size_t j = i + 2; j + 1 < pts.size(); ++j)
            EXPECT_FALSE(SegmentsMeet(pts[i], pts[i + 1], pts[j], pts[j + 1])) << i << " " << j << Show(pts);
    // Everything stays above the dip's bottom by the seam's width.
    for (const auto& p : pts)
        EXPECT_GT(p.second, 2.5 + 1.5 - 0.05) << Show(pts);
}

TEST_F(SewEdgeData, ARepeatedPointIsOffsetWithItsNeighbours)
{
    // A 0.01 edge far from the origin: a section's steps 0.0000002 long
    // round to one float, so the line holds a point twice. Offset along a
    // segment of no length, the point would stay on the edge.
    CPiece* piece = Polygon({{990, 0}, {1000, 0}, {1000.01, 0}, {1000.01, 10}, {990, 10}});
    CDataObj* tiny = Edge(piece, 1);
    piece->SetSewEdge(tiny, 1, 1);
    // By length: a section from 0.003 to 0.007 on the tiny edge, with bevels 0.0000002 long.
    const MULEDGE section = Section(true, 0.003f, MULEDGE::BEVEL, 0.0000002f, 3, false, 0.004f);
    piece->SetMulEdge(tiny, &section);
    ASSERT_TRUE(piece->GetSewEdge(tiny)->GenData());
    const Points pts = SeamPoints(piece, 1);
    EXPECT_GE(pts.size(), 4u);
    // Every point, the repeated one too, must lie the full width below the edge.
    for (const auto& p : pts)
        EXPECT_LE(p.second, -1 + 1e-4) << Show(pts);
}

TEST_F(SewEdgeData, CopiesOwnTheirSection)
{
    CPiece* piece = Polygon(kSquare);
    CSewEdgeData data(piece);
    // The edge id 3 given here is what GetMulEdge later reports as edgeId.
    data.SetSewData(3, 1, 2);
    data.AddData(1, 2);
    const MULEDGE section = Section(false, 1, MULEDGE::BEVEL, 0.5f, 4, true, 0.25f);
    data.SetMulEdge(&section);

    // Copied and cloned before the section is removed from data, so they must hold sections of
    // their own.
    CSewEdgeData copy(data);
    std::unique_ptr<CSewEdgeData> clone(data.Clone(nullptr));
    data.RemoveMulEdge();
    CSewEdgeData& same = data;
    // Assigning data to itself must leave its point and its lack of a section intact.
    data = same;
    MULEDGE got;
    for (const CSewEdgeData* d : {&copy, clone.get()})
    {
        ASSERT_TRUE(d->GetMulEdge(&got));
        EXPECT_EQ(got.edgeId, 3);
        EXPECT_EQ(got.cornerType, MULEDGE::BEVEL);
        EXPECT_EQ(got.edgeWidth, 4);
        EXPECT_EQ(d->GetCount(), 1);
    }
    EXPECT_EQ(copy.GetPiece(), piece);
    // Clone takes the piece it is given, here nullptr, while the copy keeps data's piece.
    EXPECT_EQ(clone->GetPiece(), nullptr);
    EXPECT_FALSE(data.GetMulEdge(&got));
    // Even failing, GetMulEdge overwrites got: the 4 and 3 left by the loop become 2 and -1.
    EXPECT_EQ(got.edgeWidth, 2.0f);
    EXPECT_EQ(got.edgeId, -1);
    EXPECT_EQ(data.GetCount(), 1);
}

TEST_F(SewEdgeData, UnitsConvertLengthsButNotProportions)
{
    CSewEdgeData data(nullptr);
    data.SetSewData(1, 1, 2);
    data.AddData(1, 3);
    MULEDGE section = Section(true, 1, MULEDGE::BEVEL, 0.5f, 4, true, 0.25f);
    data.SetMulEdge(&section);
    // Centimetres to millimetres multiplies each length by 10.
    data.ChangeUnit(UNIT_CM, UNIT_MM);
    float s = 0, e = 0;
    data.GetSewData(s, e);
    EXPECT_FLOAT_EQ(s, 10);
    EXPECT_FLOAT_EQ(e, 20);
    ExpectPoints(SeamPoints(&data), {{10, 30}});
    MULEDGE got;
    data.GetMulEdge(&got);
    EXPECT_FLOAT_EQ(got.startPos, 10);
    EXPECT_FLOAT_EQ(got.cornerDist, 5);
    EXPECT_FLOAT_EQ(got.edgeWidth, 40);
    // With scale true, edgeLength is a fraction of the edge and stays 0.25.
    EXPECT_FLOAT_EQ(got.edgeLength, 0.25f);
    section.scale = false;
    // The section is set afresh from its values in centimetres, now with scale false, so its
    // length 0.25 converts to 2.5.
    data.SetMulEdge(&section);
    data.ChangeUnit(UNIT_CM, UNIT_MM);
    data.GetMulEdge(&got);
    EXPECT_FLOAT_EQ(got.edgeLength, 2.5f);
}
