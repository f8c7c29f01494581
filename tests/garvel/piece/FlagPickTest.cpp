#include <vector>

#include "tests/garvel/piece/FlagFixture.h"

namespace {
// The notch's sector test, open to the test.
class SectorTester : public CFlag
{
public:
    using CFlag::CFlag;
    using CFlag::PtInArc;
};

struct Click
{
    float x, y;
    bool hit;
};
} // namespace

// A straight edge from (0, 0) to (20, 0); a notch at 10 stands at P = (10, 0)
// with T = (1, 0) and N = (0, 1).
class FlagPickTest : public FlagTest
{
protected:
    FlagPickTest() : edge(Line(0, 0, 20, 0)) {}

    CFlag* Make(int type, float w, float h, float angle = 0, float offset = 0)
    {
        CFlag* notch = Notch(edge->GetID(), 10, type);
        notch->SetWidth(w);
        notch->SetHeight(h);
        notch->SetAngle(angle);
        notch->SetOffset(offset);
        return notch;
    }

    void ExpectClicks(CFlag* notch, std::initializer_list<Click> clicks)
    {
        for (const Click& c : clicks)
            EXPECT_EQ(notch->HitTest(c.x, c.y, false), c.hit) << "at " << c.x << ", " << c.y;
    }

    CLine* edge;
};

TEST_F(FlagPickTest, EachCutTypeIsHitOnItsFootprint)
{
    // Circles: within half the width of P, exactly.
    for (int type : {1, 2, 3, 12})
    {
        SCOPED_TRACE(type);
        ExpectClicks(Make(type, 2, 9), {{11, 0, true}, {11.01f, 0, false}, {10, -1, true}, {10.5f, 0.8f, true}});
    }
    // Boxes: w along the edge, h across it; turned by the angle.
    for (int type : {4, 5, 6, 13})
    {
        SCOPED_TRACE(type);
        ExpectClicks(Make(type, 2, 1), {{10.9f, 0.4f, true}, {11.1f, 0, false}, {10, 0.6f, false}});
        ExpectClicks(Make(type, 2, 1, 90), {{10, 0.9f, true}, {10.6f, 0, false}, {10.4f, -0.9f, true}});
    }
    // The tab: a third of the height to each side of its axis, one height
    // tall, though it is drawn far narrower.
    ExpectClicks(Make(7, 5, 1), {{10.3f, 0.5f, true},
                                 {9.7f, 0.5f, true},
                                 {10.4f, 0.5f, false},
                                 {10, 0.95f, true},
                                 {10, 1.05f, false},
                                 {10, -0.05f, false}});
    // The double arc: the larger half disc, on the flag's side.
    ExpectClicks(Make(14, 2, 9), {{10, 0.9f, true},
                                  {10.6f, 0.6f, true},
                                  {10, 1.05f, false},
                                  {10, -0.3f, false},
                                  {10.8f, 0.7f, false}});
    // No shape, no footprint.
    for (int type : {17, 18, 19})
        ExpectClicks(Make(type, 2, 1), {{10, 0, false}, {10, 0.5f, false}});
}

TEST_F(FlagPickTest, BandsAreHitAroundTheirMiddleLine)
{
    // A hatched band of height 1 from 10 to 16: its middle line lies 0.5
    // above the edge, and it is hit 0.6 to either side of it.
    ExpectClicks(Make(8, 6, 1), {{13, 1.09f, true},
                                 {13, 1.12f, false},
                                 {13, -0.09f, true},
                                 {13, -0.12f, false},
                                 {15.9f, 0.5f, true},
                                 {17, 0.5f, false}});
    // The dashed band is centred on the edge, its dashes 0.5 to each side;
    // it is still picked around the line half a height beyond the edge.
    ExpectClicks(Make(15, 6, 1), {{13, 1.09f, true}, {13, -0.09f, true}, {13, -0.5f, false}, {13, -0.12f, false}});
    // The offset moves the samples of the bands, P staying on the edge for
    // the dashed band and the wave.
    for (int type : {9, 15, 16})
    {
        SCOPED_TRACE(type);
        ExpectClicks(Make(type, 6, 1, 0, 1), {{13, 2.09f, true}, {13, 0.91f, true}, {13, 0.85f, false}});
    }
    // Measured from the end, the band runs back from the notch and stands on
    // the other side.
    CFlag* back = Make(10, 6, 1);
    back->SetEdgeDir(0);
    ExpectClicks(back, {{7, -0.5f, true}, {7, 0.5f, false}, {13, -0.5f, false}});
}

TEST_F(FlagPickTest, TheBandToleranceIsATenthOfACentimetreInEveryUnit)
{
    garment.GetSizeGrid()->SetUnit(UNIT_MM);
    edge->GetPt2()->x(200);
    CFlag* notch = Make(11, 60, 10);
    notch->SetPos(100);
    ExpectClicks(notch, {{130, 10.9f, true}, {130, 11.2f, false}, {130, -0.9f, true}, {130, -1.2f, false}});
}

TEST_F(FlagPickTest, TheOffsetMovesEveryFootprint)
{
    ExpectClicks(Make(1, 2, 9, 0, 0.5f), {{10, 1.5f, true}, {10, -0.6f, false}});
    ExpectClicks(Make(4, 2, 1, 0, 0.5f), {{10, 0.9f, true}, {10, -0.1f, false}});
    ExpectClicks(Make(7, 5, 1, 0, 0.5f), {{10, 1.4f, true}, {10, 0.4f, false}});
    ExpectClicks(Make(14, 2, 9, 0, 0.5f), {{10, 1.4f, true}, {10, 0.3f, false}});
}

TEST_F(FlagPickTest, EveryNotchOfARowIsPicked)
{
    CFlag* row = Make(1, 1, 1);
    row->SetPos(2);
    row->SetNum(3);
    row->SetAverage(false);
    row->SetStep(5);
    ExpectClicks(row, {{2, 0, true}, {7.4f, 0, true}, {12, 0.4f, true}, {4.5f, 0, false}, {17, 0, false}});
    EXPECT_TRUE(row->Select(11.9f, -5, 13, 5, false));
    EXPECT_FALSE(row->Select(3, -5, 6, 5, false));

    // Without a line or spline there is nothing to pick.
    row->SetEdge(999);
    EXPECT_FALSE(row->HitTest(2, 0, false));
    EXPECT_FALSE(row->Select(-100, -100, 100, 100, false));
}

TEST_F(FlagPickTest, RubberBandsOverlapStrictlyExceptForBandSamples)
{
    struct Case
    {
        int type;
        float x1, y1, x2, y2;
        bool selected;
    } cases[] = {
        // The circle's square, P.x + w/2 = 11: touching it is not enough.
        {1, 11, -5, 15, 5, false},
        {1, 10.99f, -5, 15, 5, true},
        {1, 15, 5, 10.99f, -5, true}, // corners in any order
        {12, 9, 1, 11, 3, false},
        {4, 9, 0.5f, 11, 3, false},
        {4, 9, 0.49f, 11, 3, true},
        {6, 0, -3, 9, 3, false},
        // The tab's box is wider than its drawing.
        {7, 10.3f, 0.1f, 12, 0.2f, true},
        {7, 10.34f, 0.1f, 12, 0.2f, false},
        {14, 8, 1, 12, 3, false},
        {14, 8, 0.99f, 12, 3, true},
        {17, -100, -100, 100, 100, false},
        {18, -100, -100, 100, 100, false},
        {19, -100, -100, 100, 100, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " from " << c.x1 << ", " << c.y1);
        EXPECT_EQ(Make(c.type, 2, 1)->Select(c.x1, c.y1, c.x2, c.y2, false), c.selected);
    }

    // A band notch is selected by a point of its middle line, even one lying
    // on the rectangle's border.
    for (int type : {8, 15, 16})
    {
        SCOPED_TRACE(type);
        CFlag* band = Make(type, 6, 1);
        const std::vector<CFlag::Notch>& notches = band->GetNotches();
        ASSERT_EQ(notches.size(), 1u);
        const std::vector<CFlag::BandPoint>& pick = notches[0].pick;
        ASSERT_GE(pick.size(), 12u); // 2 per unit of its 6, and the end
        ASSERT_LE(pick.size(), 13u);
        const CFlag::BandPoint& q = pick[4];
        const float x = float(q.x + q.nx * 0.5f), y = float(q.y + q.ny * 0.5f);
        EXPECT_NEAR(y, 0.5f, 1e-5);
        EXPECT_TRUE(band->Select(x, y, x, y, false));
        EXPECT_TRUE(band->Select(x - 0.2f, y, x + 0.2f, y + 3, false));
        EXPECT_FALSE(band->Select(x - 0.2f, y + 0.01f, x + 0.2f, y + 3, false));
        EXPECT_FALSE(band->Select(0, -3, 9.9f, 3, false));
    }
}

TEST_F(FlagPickTest, PtInArcIsTheSectorOfTheArc)
{
    SectorTester t(&store);
    // A quarter arc of radius 2 about the origin, from (2, 0) to (0, 2),
    // through its middle point; with no centre given it is found.
    const float m = 1.41421356f;
    float cx = 0, cy = 0;
    for (float* c : {&cx, static_cast<float*>(nullptr)})
    {
        SCOPED_TRACE(c ? "centre given" : "centre found");
        EXPECT_TRUE(t.PtInArc(1, 1, 2, 0, m, m, 0, 2, c, c ? &cy : nullptr));
        EXPECT_TRUE(t.PtInArc(0.1f, 1.9f, 2, 0, m, m, 0, 2, c, c ? &cy : nullptr));
        EXPECT_FALSE(t.PtInArc(1.5f, 1.5f, 2, 0, m, m, 0, 2, c, c ? &cy : nullptr)); // beyond the radius
        EXPECT_FALSE(t.PtInArc(-0.5f, 0.5f, 2, 0, m, m, 0, 2, c, c ? &cy : nullptr)); // outside the sweep
        EXPECT_FALSE(t.PtInArc(1, -0.5f, 2, 0, m, m, 0, 2, c, c ? &cy : nullptr));
    }
    // Three points on one line span no sector.
    EXPECT_FALSE(t.PtInArc(1, 0, 0, 0, 1, 0, 2, 0, nullptr, nullptr));
}

TEST_F(FlagPickTest, GroupPicksOnlyFlagsOnVisibleLinesAndSplines)
{
    CCircle* circle = store.AddCircle(Pt(10, 0), 3);
    CFlag* onCircle = Notch(circle->GetID(), 0);
    CFlag* gone = Notch(999, 0);
    CFlag* first = Make(1, 2, 1);
    CFlag* second = Make(1, 2, 1);
    for (CFlag* f : {onCircle, gone})
        f->SetWidth(100);
    CFlagGroup& group = store.GetFlags();
    EXPECT_EQ(group.HitTest(true, &store, 10, 0, false), first);
    wxArrayInt out;
    EXPECT_EQ(group.Select(true, &store, 9, -1, 11, 1, false, out), 2);
    ASSERT_EQ(out.GetCount(), 2u);
    EXPECT_EQ(out[0], group.GetFlagIndex(first));
    EXPECT_EQ(out[1], group.GetFlagIndex(second));
    EXPECT_EQ(group.HitTest(true, &store, 15, 0, false), nullptr);
}
