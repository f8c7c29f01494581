/*
 * Checks the outlines that MakePolyline gives for each notch type on a straight edge and on a
 * spline. Make places a notch at distance 10 on the fixture's edge and sets its sizes. Out builds
 * the outlines on the edge's piece, turns them into plain point lists and records each outline's
 * cut flag in lastCut, index for index. The expected points are worked out from the frame P = (10,
 * 0), T = (1, 0), N = (0, 1). ArcMaker exposes the arc builder so arcs can be checked alone, and
 * the last tests change the edge, the unit and an attached point to show the outlines are rebuilt
 * each time.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "garvel/piece/PolylineF.h"
#include "tests/garvel/piece/FlagFixture.h"

namespace {
using FlagShapes::ExpectShape;
using FlagShapes::P;
using FlagShapes::Shape;
using FlagShapes::Shapes;

// A closed ring of points at distance r from c.
void ExpectCircle(const Shape& s, P c, float r)
{
    // More than five points keeps a degenerate outline from passing as a ring. The exact match of
    // the first and last points checks that the ring is closed, and each point must lie within
    // 1e-3 of the radius.
    ASSERT_GT(s.size(), 5u);
    EXPECT_EQ(s.front().x, s.back().x);
    EXPECT_EQ(s.front().y, s.back().y);
    for (const P& p : s)
        EXPECT_NEAR(std::hypot(p.x - c.x, p.y - c.y), r, 1e-3);
}

// The notch's arc maker, open to the test.
class ArcMaker : public CFlag
{
public:
    using CFlag::CFlag;
    using CFlag::DrawArc;
};
} // namespace

// A straight edge from (0, 0) to (20, 0) in a piece; the notch stands at 10,
// so P = (10, 0), T = (1, 0) and N = (0, 1).
class FlagShapeTest : public FlagTest
{
protected:
    // edge is declared before piece, so it is built first and PieceOf can use it in piece's
    // initializer.
    FlagShapeTest() : edge(Line(0, 0, 20, 0)), piece(PieceOf(edge)) {}

    // The width runs along the edge for boxes and bands and the height across it. The angle and
    // offset are applied as given, with no check on their range.
    CFlag* Make(int type, float w, float h, float angle = 0, float offset = 0)
    {
        CFlag* notch = Notch(edge->GetID(), 10, type);
        notch->SetWidth(w);
        notch->SetHeight(h);
        notch->SetAngle(angle);
        notch->SetOffset(offset);
        return notch;
    }

    // With holeShapes null no holes array is passed, so MakePolyline is not asked for hole
    // centres. of defaults to the fixture's piece. No type tested here may produce cutter
    // outlines.
    std::vector<Shape> Out(CFlag* notch, std::vector<Shape>* holeShapes = nullptr, CPiece* of = nullptr)
    {
        CPolylineFArray notches, cutters, holes;
        notch->MakePolyline(of ? of : piece, &notches, &cutters, holeShapes ? &holes : nullptr, false, false);
        EXPECT_EQ(cutters.GetCount(), 0u);
        if (holeShapes)
            *holeShapes = Shapes(holes);
        // Cleared on each call so that lastCut[i] always describes out[i] of this call only.
        lastCut.clear();
        for (unsigned i = 0; i < notches.GetCount(); ++i)
            lastCut.push_back(notches[i].IsCut());
        return Shapes(notches);
    }

    CLine* edge;
    CPiece* piece;
    std::vector<bool> lastCut;
};

TEST_F(FlagShapeTest, CircularNotches)
{
    // Type 1 with w = 2: a circle of radius w/2 = 1 about P, an arm from 9 to 11 along T and one
    // from -1 to 1 along N. The height 9 plays no part.
    std::vector<Shape> out = Out(Make(1, 2, 9));
    ASSERT_EQ(out.size(), 3u);
    ExpectCircle(out[0], {10, 0}, 1);
    ExpectShape(out[1], {{9, 0}, {11, 0}});
    ExpectShape(out[2], {{10, -1}, {10, 1}});

    // Of no width: the circle is its centre, twice; the arms have no length.
    out = Out(Make(1, 0, 9));
    ASSERT_EQ(out.size(), 3u);
    ExpectShape(out[0], {{10, 0}, {10, 0}});
    ExpectShape(out[1], {{10, 0}, {10, 0}});
    ExpectShape(out[2], {{10, 0}, {10, 0}});

    // Type 2: two circles about P, of radius w/2 = 1 and w/4 = 0.5.
    out = Out(Make(2, 2, 9));
    ASSERT_EQ(out.size(), 2u);
    ExpectCircle(out[0], {10, 0}, 1);
    ExpectCircle(out[1], {10, 0}, 0.5f);

    // Type 3 with offset 0.5: the circle's centre moves 0.5 along N to (10, 0.5), and its one arm
    // runs along N from 0.5 - 1 to 0.5 + 1.
    out = Out(Make(3, 2, 9, 0, 0.5f));
    ASSERT_EQ(out.size(), 2u);
    ExpectCircle(out[0], {10, 0.5f}, 1);
    ExpectShape(out[1], {{10, -0.5f}, {10, 1.5f}});

    // A drill hole: cut, with its centre to the holes when they are asked for.
    std::vector<Shape> holes;
    // Type 12 with w = 0.4 is a circle of radius 0.2 marked as cut, and its hole is the single
    // point P.
    out = Out(Make(12, 0.4f, 9), &holes);
    ASSERT_EQ(out.size(), 1u);
    ExpectCircle(out[0], {10, 0}, 0.2f);
    EXPECT_TRUE(lastCut[0]);
    ASSERT_EQ(holes.size(), 1u);
    ExpectShape(holes[0], {{10, 0}});
    // Without a holes array the cut circle is still produced.
    EXPECT_EQ(Out(Make(12, 0.4f, 9)).size(), 1u);
}

TEST_F(FlagShapeTest, BoxShapesTurnWithTheirAngle)
{
    // w = 2 along T and h = 1 across N give corners at x 10 ± 1 and y ± 0.5, with the first corner
    // repeated to close the box.
    const Shape box{{9, -0.5f}, {11, -0.5f}, {11, 0.5f}, {9, 0.5f}, {9, -0.5f}};
    struct Case
    {
        int type;
        float angle, offset;
        std::vector<Shape> want;
        bool cut;
    } cases[] = {
        {4, 0, 0, {box}, false},
        // Turned a quarter: its side of length w lies across the edge.
        {4, 90, 0, {{{10.5f, -1}, {10.5f, 1}, {9.5f, 1}, {9.5f, -1}, {10.5f, -1}}}, false},
        {4, 0, 0.5f, {{{9, 0}, {11, 0}, {11, 1}, {9, 1}, {9, 0}}}, false},
        {5, 0, 0, {box, {{9, -0.5f}, {11, 0.5f}}, {{11, -0.5f}, {9, 0.5f}}}, false},
        {6, 0, 0, {{{9, -0.5f}, {11, -0.5f}}, {{9, 0.5f}, {11, 0.5f}}, {{10, -0.5f}, {10, 0.5f}}}, false},
        {13, 0, 0, {box}, true},
    };
    // For each case, every outline must match in order and carry the case's cut flag. Only type 13
    // adds a hole.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " angle " << c.angle);
        std::vector<Shape> holes;
        const std::vector<Shape> out = Out(Make(c.type, 2, 1, c.angle, c.offset), &holes);
        ASSERT_EQ(out.size(), c.want.size());
        for (size_t i = 0; i < out.size(); ++i)
        {
            ExpectShape(out[i], c.want[i]);
            EXPECT_EQ(lastCut[i], c.cut);
        }
        EXPECT_EQ(holes.size(), c.type == 13 ? 1u : 0u);
    }
}

TEST_F(FlagShapeTest, ArchedTabUsesTheHeightOnly)
{
    for (float width : {0.0f, 5.0f})
    {
        // Widths 0 and 5 must give the same shape. With h = 1 the arc runs clockwise from (9.92,
        // 0.6) over a top at y 1 to (10.08, 0.6), and two legs rise from the edge to 0.6.
        const std::vector<Shape> out = Out(Make(7, width, 1));
        ASSERT_EQ(out.size(), 3u);
        const Shape& arc = out[0];
        ASSERT_EQ(arc.size(), 11u); // runs clockwise: ten segments
        EXPECT_NEAR(arc.front().x, 9.92f, 1e-4);
        EXPECT_NEAR(arc.front().y, 0.6f, 1e-4);
        EXPECT_NEAR(arc.back().x, 10.08f, 1e-4);
        EXPECT_NEAR(arc.back().y, 0.6f, 1e-4);
        float top = 0;
        for (const P& p : arc)
            top = std::max(top, p.y);
        EXPECT_NEAR(top, 1, 1e-3);
        ExpectShape(out[1], {{9.92f, 0}, {9.92f, 0.6f}});
        ExpectShape(out[2], {{10.08f, 0}, {10.08f, 0.6f}});
    }
    // Moved off the edge, or turned, it gets its foot.
    std::vector<Shape> out = Out(Make(7, 2, 1, 0, 0.2f));
    // Moved 0.2 off the edge, a fourth outline appears as out[1]: a foot joining the legs at y
    // 0.2.
    ASSERT_EQ(out.size(), 4u);
    ExpectShape(out[1], {{9.92f, 0.2f}, {10.08f, 0.2f}});
    // Turned a quarter, the foot lies along N at x 10, between y -0.08 and 0.08.
    out = Out(Make(7, 2, 1, 90));
    ASSERT_EQ(out.size(), 4u);
    ExpectShape(out[1], {{10, -0.08f}, {10, 0.08f}});
}

TEST_F(FlagShapeTest, HatchedBandsStrokeTheirStretchEveryHalfCentimetre)
{
    // w 1.5 from 10: samples at 10, 10.5, 11 and 11.5; base y 0, top y 1.
    const std::vector<Shape> strokes8 = Out(Make(8, 1.5f, 1));
    ASSERT_EQ(strokes8.size(), 3u);
    // Type 8 strokes from the next sample at the base back to the previous one at the top. Three
    // strokes join the four samples.
    ExpectShape(strokes8[0], {{10.5f, 0}, {10, 1}});
    ExpectShape(strokes8[2], {{11.5f, 0}, {11, 1}});
    const std::vector<Shape> strokes9 = Out(Make(9, 1.5f, 1));
    ASSERT_EQ(strokes9.size(), 3u);
    // Type 9 leans the other way, from a sample at the base to the next one at the top.
    ExpectShape(strokes9[0], {{10, 0}, {10.5f, 1}});
    const std::vector<Shape> chevrons10 = Out(Make(10, 1.5f, 1));
    ASSERT_EQ(chevrons10.size(), 3u);
    // Type 10 draws a chevron from the next sample at the base, in to the current one at half
    // height, and out to the next one at the top.
    ExpectShape(chevrons10[0], {{10.5f, 0}, {10, 0.5f}, {10.5f, 1}});
    const std::vector<Shape> chevrons11 = Out(Make(11, 1.5f, 1, 0, 0.25f));
    ASSERT_EQ(chevrons11.size(), 3u);
    // Type 11 points its chevron the other way, and the 0.25 offset lifts every point by 0.25.
    ExpectShape(chevrons11[0], {{10, 0.25f}, {10.5f, 0.75f}, {10, 1.25f}});

    // A width of 0.2 is less than one step, yet the band still gets three strokes.
    EXPECT_EQ(Out(Make(8, 0.2f, 1)).size(), 3u); // at least three
    // A width of 10 is 20 steps of 0.5, so 20 strokes.
    EXPECT_EQ(Out(Make(8, 10, 1)).size(), 20u);

    // Past the edge's end the band stops there.
    CFlag* late = Make(8, 5, 1);
    // At 19 on an edge 20 long only 1 is left. The band still gets its three strokes, and the last
    // one starts at the edge's end, x 20.
    late->SetPos(19);
    std::vector<Shape> out = Out(late);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(out[2][0].x, 20, 1e-4);

    // Measured from the end: the band runs back towards the start, and
    // stands on the other side.
    CFlag* back = Make(9, 1.5f, 1);
    // Measured from the end, position 10 is still x 10. The samples run back to 8.5 and N flips,
    // so every point has y ≤ 0.
    back->SetEdgeDir(0);
    out = Out(back);
    ASSERT_EQ(out.size(), 3u);
    for (const Shape& s : out)
        for (const P& p : s)
        {
            EXPECT_GE(p.x, 8.5f - 1e-4);
            EXPECT_LE(p.x, 10 + 1e-4);
            EXPECT_LE(p.y, 1e-4);
        }
}

TEST_F(FlagShapeTest, BandSamplingFollowsTheDocumentsUnit)
{
    // In millimetres the step is 5. The edge is stretched to 200 so that a band 50 long fits on
    // it.
    garment.GetSizeGrid()->SetUnit(UNIT_MM);
    edge->GetPt2()->x(200);
    // 50 mm are ten steps of 0.5 cm; 15 mm three.
    EXPECT_EQ(Out(Make(8, 50, 10)).size(), 10u);
    EXPECT_EQ(Out(Make(8, 15, 10)).size(), 3u);

    // The dashes of the dashed band keep 1.0 and 0.3 in every unit.
    CFlag* dashed = Make(15, 9, 4);
    // Type 15 with h = 4 gives dashes on two lines. The checks below want each dash at most 1
    // long, every dash starting h/2 = 2 off the edge, and as many dashes below as above.
    const std::vector<Shape> dashes = Out(dashed);
    int full = 0, below = 0, above = 0;
    for (const Shape& d : dashes)
    {
        ASSERT_GE(d.size(), 2u);
        float length = 0;
        for (size_t i = 1; i < d.size(); ++i)
            length += std::hypot(d[i].x - d[i - 1].x, d[i].y - d[i - 1].y);
        EXPECT_LE(length, 1.0f + 1e-3);
        full += std::fabs(length - 1.0f) < 1e-3;
        (d[0].y < 0 ? below : above) += 1;
        EXPECT_NEAR(std::fabs(d[0].y), 2, 1e-3);
        EXPECT_GE(d[0].x, 10 - 1e-3);
        EXPECT_LE(d.back().x, 19 + 1e-3);
    }
    EXPECT_EQ(below, above);
    // On each 9-long line, seven dashes of 1 with six gaps of 0.3 cover 8.8, so seven dashes are
    // whole and any dash left over is shorter.
    EXPECT_EQ(full, 14); // 9 long: seven whole dashes on each line

    // Lines thrown far off a curved edge by a damaged height are left out
    // rather than cut into millions of dashes.
    CSpline* curve = Spline({{0, 0}, {10, 6}, {20, 0}});
    piece->AddObject(CPiece::FRAME, curve);
    CFlag* far = Notch(curve->GetID(), 5, 15);
    far->SetWidth(3);
    // With a huge negative height the lines fall far off the curve and no outline is made. A
    // height of 4 restores them.
    far->SetHeight(-4194304);
    EXPECT_TRUE(Out(far).empty());
    far->SetHeight(4);
    EXPECT_FALSE(Out(far).empty());
}

TEST_F(FlagShapeTest, DoubleArcAndWave)
{
    // Type 14 with w = 2 gives two half circles about P of radius 1 and 0.5. Each runs from x 10 -
    // r to 10 + r, with every point on the flag's side, y ≥ 0.
    std::vector<Shape> out = Out(Make(14, 2, 1));
    ASSERT_EQ(out.size(), 2u);
    for (int k = 0; k < 2; ++k)
    {
        const float r = k == 0 ? 1.0f : 0.5f;
        const Shape& arc = out[size_t(k)];
        EXPECT_NEAR(arc.front().x, 10 - r, 1e-4);
        EXPECT_NEAR(arc.back().x, 10 + r, 1e-4);
        for (const P& p : arc)
        {
            EXPECT_NEAR(std::hypot(p.x - 10, p.y), r, 1e-4);
            EXPECT_GE(p.y, -1e-4); // on the flag's side
        }
    }

    // The wave spans the width from 10 to the edge's end at 20, and begins and ends on the line
    // lifted by the 0.3 offset.
    CFlag* wave = Make(16, 10, 1, 0, 0.3f);
    out = Out(wave);
    ASSERT_EQ(out.size(), 1u);
    const Shape& w = out[0];
    EXPECT_NEAR(w.front().x, 10, 1e-3);
    EXPECT_NEAR(w.front().y, 0.3f, 1e-3);
    EXPECT_NEAR(w.back().x, 20, 1e-3);
    EXPECT_NEAR(w.back().y, 0.3f, 1e-3);
    float low = 1, high = -1;
    for (const P& p : w)
    {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    // The wave swings about h/2 = 0.5 to each side of that line. The tolerance is 0.1 because the
    // sampled points need not fall on the peaks.
    EXPECT_NEAR(high - 0.3f, 0.5f, 0.1f);
    EXPECT_NEAR(0.3f - low, 0.5f, 0.1f);
}

TEST_F(FlagShapeTest, TypesWithoutShapeAndNotchesOffThePieceGiveNothing)
{
    // Types 17 to 19 have no shape, and 0, -1 and 20 are outside the known types. All of them give
    // no outline.
    for (int type : {17, 18, 19, 0, -1, 20})
        EXPECT_TRUE(Out(Make(type, 2, 1)).empty()) << type;

    CFlag* notch = Make(1, 2, 1);
    CLine* loose = Line(0, 5, 20, 5);
    CPiece* other = store.AddPiece("Q");
    other->AddObject(CPiece::FRAME, loose);
    // The notch's edge is not in the other piece, so nothing is built. With no piece at all,
    // nothing is built either.
    EXPECT_TRUE(Out(notch, nullptr, other).empty());
    CPolylineFArray notches;
    notch->MakePolyline(nullptr, &notches, nullptr, nullptr, false, false);
    EXPECT_EQ(notches.GetCount(), 0u);

    // A row made huge by a damaged width stops once its outlines hold a
    // million points.
    CLine* longEdge = Line(0, 10, 100000, 10);
    piece->AddObject(CPiece::FRAME, longEdge);
    // A row of 1000 notches, each a band 1e6 wide, would need far more points. The output must
    // stop short of 1.2 million points and still hold something.
    CFlag* huge = Notch(longEdge->GetID(), 0, 8);
    huge->SetWidth(1e6f);
    huge->SetHeight(1);
    huge->SetNum(1000);
    huge->SetAverage(false);
    huge->SetStep(1);
    const std::vector<Shape> some = Out(huge);
    size_t points = 0;
    for (const Shape& s : some)
        points += s.size();
    EXPECT_GT(some.size(), 0u);
    EXPECT_LT(points, 1200000u);

    // A row gives each notch's shape, in order.
    notch->SetNum(3);
    notch->SetAverage(false);
    notch->SetStep(2);
    const std::vector<Shape> out = Out(notch);
    ASSERT_EQ(out.size(), 9u);
    ExpectShape(out[7], {{13, 0}, {15, 0}});
}

TEST_F(FlagShapeTest, BandsOnASplineLieAlongIt)
{
    CSpline* curve = Spline({{0, 0}, {10, 6}, {20, 0}});
    piece->AddObject(CPiece::FRAME, curve);
    // A type 9 band 4 wide on the spline gives eight strokes of 0.5. Each stroke starts on the
    // curve, and its other end lies at least 0.9 from it, the height being 1.
    CFlag* notch = Notch(curve->GetID(), 5, 9);
    notch->SetWidth(4);
    notch->SetHeight(1);
    const std::vector<Shape> out = Out(notch);
    ASSERT_EQ(out.size(), 8u);
    for (const Shape& s : out)
    {
        float d = 99;
        ASSERT_TRUE(curve->HitTest(s[0].x, s[0].y, 0.01f, &d));
        EXPECT_FALSE(curve->HitTest(s[1].x, s[1].y, 0.9f, &d));
    }
}

TEST_F(FlagShapeTest, OutlinesFollowEveryChangeTheyDependOn)
{
    CFlag* notch = Make(8, 2.2f, 1);
    // A band 2.2 wide holds four whole steps, so four strokes. A second call must repeat them
    // exactly, with a tolerance of 0.
    const std::vector<Shape> first = Out(notch);
    ASSERT_EQ(first.size(), 4u);
    const std::vector<Shape> again = Out(notch);
    ASSERT_EQ(again.size(), 4u);
    ExpectShape(again[3], first[3], 0);

    // The last stroke starts at the band's far end.
    auto end = [&] { return Out(notch).back()[0]; };
    // At width 3.2 there are six strokes, and the last starts at the far end, 10 + 3.2.
    notch->SetWidth(3.2f); // the notch
    EXPECT_EQ(Out(notch).size(), 6u);
    EXPECT_NEAR(end().x, 13.2f, 1e-4);
    // Stretching the edge to 40 leaves the band unchanged. Turning the edge upward moves the
    // band's end off y 0.
    edge->GetPt2()->x(40); // the edge
    EXPECT_EQ(Out(notch).size(), 6u);
    EXPECT_NEAR(end().x, 13.2f, 1e-4);
    edge->GetPt2()->y(40); // turned: a new direction
    EXPECT_GT(end().y, 5);
    edge->GetPt2()->y(0);
    // In millimetres 3.2 is less than one 5 mm step, so the band falls back to three strokes. Back
    // in centimetres it has six again.
    garment.GetSizeGrid()->SetUnit(UNIT_MM); // the unit: 3.2 mm sample as 3 steps
    EXPECT_EQ(Out(notch).size(), 3u);
    garment.GetSizeGrid()->SetUnit(UNIT_CM);
    EXPECT_EQ(Out(notch).size(), 6u);

    // The edge now runs to x 40. The notch moves to the point's x of 20, so the band ends at 23.2,
    // and at 33.2 once the point moves to 30.
    CPointF* pt = Pt(20, 3); // the point it is attached to
    notch->SetPosPt(pt);
    EXPECT_NEAR(end().x, 23.2f, 1e-4);
    pt->x(30);
    EXPECT_NEAR(end().x, 33.2f, 1e-4);
}

TEST_F(FlagShapeTest, ArcsRunThroughTheirMiddlePoint)
{
    // Built on the fixture's store only to reach DrawArc.
    ArcMaker maker(&store);
    struct Case
    {
        const char* what;
        P a, b, c;
        bool centred;
        size_t points;
        P centre;
        float r;
    } cases[] = {
        {"a quarter counter-clockwise", {1, 0}, {0.70710677f, 0.70710677f}, {0, 1}, false, 91, {0, 0}, 1},
        {"a half clockwise", {-1, 0}, {0, 1}, {1, 0}, false, 11, {0, 0}, 1},
        {"five degrees", {2, 0}, {1.9990482f, 0.0872388f}, {1.9923894f, 0.1743115f}, false, 11, {0, 0}, 2},
        {"given centre", {0, 0}, {5, 5}, {10, 0}, true, 11, {5, 0}, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPolylineF arc;
        float cx = c.centre.x, cy = c.centre.y;
        // A centre is passed only for the centred case; otherwise DrawArc must find it from the
        // three points.
        maker.DrawArc(c.a.x, c.a.y, c.b.x, c.b.y, c.c.x, c.c.y, c.centred ? &cx : nullptr,
                      c.centred ? &cy : nullptr, &arc);
        const std::vector<Shape> s = [&] {
            CPolylineFArray one;
            one.Add(arc);
            return Shapes(one);
        }();
        // The point counts differ from case to case: 91 for the counter-clockwise quarter and 11
        // for the others. Every point must stay on the circle, and the arc must end at the third
        // point.
        ASSERT_EQ(s[0].size(), c.points);
        EXPECT_NEAR(s[0].front().x, c.a.x, 1e-4);
        EXPECT_NEAR(s[0].back().x, c.c.x, 1e-3);
        EXPECT_NEAR(s[0].back().y, c.c.y, 1e-3);
        for (const P& p : s[0])
            EXPECT_NEAR(std::hypot(p.x - c.centre.x, p.y - c.centre.y), c.r, 1e-3);
    }
    // Three points on one line make no arc: the points as they are.
    CPolylineF straight;
    // Collinear points give no circle, so the polyline keeps just the three points it was given.
    maker.DrawArc(0, 0, 1, 1, 2, 2, nullptr, nullptr, &straight);
    EXPECT_EQ(straight.GetCount(), 3);
}
