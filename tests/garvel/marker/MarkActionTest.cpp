// Picking on a marker, the overlap test of two instances and the drop that
// pushes the pieces in hand out of overlaps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garvel/marker/MarkAction.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "tests/garvel/marker/MarkPieces.h"

using PolylineHelpers::Poly;

namespace {
// The protected steps, opened for the tests.
struct Action : CMarkAction
{
    using CMarkAction::CMarkAction;
    using CMarkAction::CalcuClothRect;
    using CMarkAction::IsLineCrossed;
};

// A piece whose seam line is the closed polygon given, box updated.
CPieceData Outline(const PolylineHelpers::Points& corners)
{
    CPieceData p;
    PolylineHelpers::Points closed = corners;
    closed.push_back(corners.front());
    p.GetSew()->Add(Poly<float>(closed));
    p.UpdateBox();
    return p;
}

CPieceData Square(float x, float y, float side)
{
    return Outline({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

struct Picking : ::testing::Test
{
    CMarkData task;
    COneMark mark{&task};
    CPieceData front, back, wedge;

    Picking()
    {
        MarkPieces::Rectangle(front, "g.dgn", "M", "Front", 10, 4);
        MarkPieces::Rectangle(back, "g.dgn", "M", "Back", 6, 6);
        // A right triangle: half of its box lies outside it.
        MarkPieces::Rectangle(wedge, "g.dgn", "M", "Wedge", 8, 8);
        wedge.GetFrame()->DoEmpty();
        wedge.GetFrame()->Add(Poly<float>({{0, 0}, {8, 0}}));
        wedge.GetFrame()->Add(Poly<float>({{8, 0}, {0, 8}}));
        wedge.GetFrame()->Add(Poly<float>({{0, 8}, {0, 0}}));
        for (CPieceData* p : {&front, &back, &wedge})
            mark.AddTargetPiece(p, false, 100);
    }

    static CURMARKPIECE Hand(CPieceData& piece, float x, float y, bool waiting = false)
    {
        return MarkPieces::Hand(piece, x, y, waiting);
    }

    void Place(std::vector<CURMARKPIECE> hands)
    {
        CCurMarkPieces list;
        for (const CURMARKPIECE& h : hands)
            list.Add(h);
        mark.AddMarkInfo(list);
        mark.UpdateCollision();
        mark.GetMarkLength();
    }

    // "name:index" of each picked record.
    static std::vector<std::string> Names(const CCurMarkPieces& picked)
    {
        std::vector<std::string> out;
        for (size_t k = 0; k < picked.GetCount(); ++k)
            out.push_back(std::string(picked[k].name.utf8_str()) + ":" + std::to_string(picked[k].index));
        return out;
    }
};
} // namespace

TEST(MarkActionTest, OverlapOfTwoInstances)
{
    CPieceData stale = Square(0, 0, 10);
    stale.GetSew()->DoEmpty(); // its box stays: no outline points behind it
    struct Case
    {
        const char* what;
        CPieceData a, b;
        bool overlapped;
    };
    const Case cases[] = {
        {"boxes sharing only an edge", Square(0, 0, 10), Square(10, 0, 10), false},
        {"touching at a corner", Square(0, 0, 10), Square(10, 10, 10), false},
        {"apart", Square(0, 0, 10), Square(30, 0, 10), false},
        {"outlines crossing", Square(0, 0, 10), Square(5, 5, 10), true},
        {"one inside the other", Square(0, 0, 10), Square(3, 3, 2), true},
        {"boxes overlapping, outlines apart", Outline({{0, 0}, {10, 0}, {0, 10}}), Square(7, 7, 5), false},
        {"no outline points", stale, Square(2, 2, 4), false},
    };
    for (const Case& c : cases)
    {
        CPieceData a = c.a, b = c.b;
        EXPECT_EQ(CMarkAction::IsOverlapped(&a, &b), c.overlapped) << c.what;
        EXPECT_EQ(CMarkAction::IsOverlapped(&b, &a), c.overlapped) << c.what << ", turned round";
    }
    CPieceData a = Square(0, 0, 1);
    EXPECT_FALSE(CMarkAction::IsOverlapped(&a, nullptr));
}

TEST(MarkActionTest, SegmentsCrossOnlyWhenTheirBoxesOverlap)
{
    struct Case
    {
        float s[8];
        bool crossed;
    };
    const Case cases[] = {
        {{0, 0, 2, 2, 0, 2, 2, 0}, true},    // an X
        {{0, 0, 2, 0, 2, 0, 2, 2}, false},   // meeting end to end
        {{0, 0, 2, 0, 1, -1, 1, 0}, false},  // one ends on the other: boxes only touch
        {{0, 0, 2, 0, 1, 0, 3, 0}, false},   // on one line, overlapping
        {{0, 0, 2, 2, 1, 0, 3, 2}, false},   // parallel
        {{0, 0, 4, 1, 1, -1, 2, 3}, true},   // slanted crossing
    };
    for (const Case& c : cases)
    {
        const float* s = c.s;
        EXPECT_EQ(Action::IsLineCrossed(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), c.crossed)
            << s[0] << "," << s[1] << " " << s[2] << "," << s[3] << " / " << s[4] << "," << s[5] << " " << s[6]
            << "," << s[7];
    }
}

TEST_F(Picking, PointPicksTheFirstInstanceUnderIt)
{
    // Front 0 at (20, 20) (box 15..25 x 18..22), wedge 0 at (24, 24)
    // (box 20..28 x 20..28), front 1 at (22, 21), a parked back at (60, 60).
    Place({Hand(front, 20, 20), Hand(wedge, 24, 24), Hand(front, 22, 21), Hand(back, 60, 60, true)});
    struct Case
    {
        float x, y;
        std::vector<std::string> picked;
    };
    const Case cases[] = {
        {16, 20, {"Front:0"}},
        {24, 21, {"Front:0"}}, // under both fronts and the wedge: first record, lower index
        {26, 21, {"Front:1"}}, // under front 1 and the wedge: the earlier record
        {15, 20, {}},          // on a box border
        {25, 19, {}},          // on the borders of both fronts' boxes
        {27, 27, {}},          // in the wedge's box, outside the wedge
        {60, 60, {"Back:0"}},  // parked instances are picked too
        {100, 100, {}},
    };
    for (const Case& c : cases)
    {
        CCurMarkPieces picked;
        picked.Add(Hand(back, 0, 0)); // emptied first
        EXPECT_EQ(mark.HitTest(c.x, c.y, picked), !c.picked.empty()) << c.x << ", " << c.y;
        EXPECT_EQ(Names(picked), c.picked) << c.x << ", " << c.y;
    }
}

TEST_F(Picking, RectanglePicksEveryInstanceItOverlaps)
{
    // Front at (20, 20): 15..25 x 18..22; back at (40, 20): 37..43 x 17..23;
    // wedge at (24, 44): 20..28 x 40..48, its slanted side from (28, 40) to
    // (20, 48).
    Place({Hand(front, 20, 20), Hand(back, 40, 20), Hand(wedge, 24, 44)});
    struct Case
    {
        const char* what;
        float x1, y1, x2, y2;
        std::vector<std::string> picked;
    };
    const Case cases[] = {
        {"all", 0, 0, 100, 100, {"Front:0", "Back:0", "Wedge:0"}},
        {"all, dragged right to left", 100, 100, 0, 0, {"Front:0", "Back:0", "Wedge:0"}},
        {"all, dragged upwards from the right", 100, 0, 0, 100, {"Front:0", "Back:0", "Wedge:0"}},
        {"crossing one edge", 24, 10, 30, 19, {"Front:0"}},
        {"inside one", 16, 19, 17, 21, {"Front:0"}},
        {"in the wedge's box, outside it", 26, 46, 27.5f, 47.5f, {}},
        {"touching a box only", 25, 10, 30, 30, {}},
        {"empty space", 50, 50, 60, 60, {}},
    };
    for (const Case& c : cases)
    {
        CCurMarkPieces picked;
        EXPECT_EQ(mark.HitTest(c.x1, c.y1, c.x2, c.y2, picked), !c.picked.empty()) << c.what;
        EXPECT_EQ(Names(picked), c.picked) << c.what;
    }
}

TEST_F(Picking, PickedRecordCarriesTheWholePlacement)
{
    CURMARKPIECE hand = Hand(back, 30, 30);
    hand.mirrored = false;
    hand.method.flags = PIECEMARKMETHOD::TurnFlag;
    hand.method.angle = 90;
    hand.method.label = "Lot 7";
    hand.method.labelAngle = 45;
    hand.method.labelDx = 1.5f;
    hand.method.labelDy = -2;
    Place({Hand(back, 10, 10), hand});
    CCurMarkPieces picked;
    ASSERT_TRUE(mark.HitTest(30, 30, picked));
    ASSERT_EQ(picked.GetCount(), 1u);
    const CURMARKPIECE& p = picked[0];
    EXPECT_EQ(p.file, "g.dgn");
    EXPECT_EQ(p.size, "M");
    EXPECT_EQ(p.name, "Back");
    EXPECT_EQ(p.piece, &back);
    EXPECT_EQ(p.index, 1);
    EXPECT_EQ(p.method.flags, PIECEMARKMETHOD::TurnFlag);
    EXPECT_EQ(p.method.angle, 90);
    EXPECT_EQ(p.method.label, "Lot 7");
    EXPECT_EQ(p.method.labelAngle, 45);
    EXPECT_EQ(p.method.labelDx, 1.5f);
    EXPECT_EQ(p.method.labelDy, -2);
    EXPECT_EQ(p.method.contourId, mark.GetMarkInfo(0)->methods[1].contourId);

    CCurMarkPieces boxed;
    ASSERT_TRUE(mark.HitTest(29, 29, 31, 31, boxed));
    ASSERT_EQ(boxed.GetCount(), 1u);
    EXPECT_EQ(boxed[0].method.label, "Lot 7");
    EXPECT_EQ(boxed[0].method.labelDy, -2);
}

TEST_F(Picking, InstanceWithoutOutlinePicksNothing)
{
    CPieceData bare;
    bare.SetFile("g.dgn");
    bare.SetSize("M");
    bare.SetName("Bare");
    mark.AddTargetPiece(&bare, false, 1);
    Place({Hand(bare, 10, 10)});
    CCurMarkPieces picked;
    EXPECT_FALSE(mark.HitTest(10, 10, picked));
    EXPECT_FALSE(mark.HitTest(0, 0, 20, 20, picked));
}

TEST_F(Picking, UsableClothOfThePageAPointLiesIn)
{
    struct Case
    {
        bool paged;
        float pageMetres;
        float x;
        float left, right;
    };
    const Case cases[] = {
        {false, 2, 350, 1, 999},
        {true, 2, 350, 201, 399},
        {true, 2, 400, 201, 399},
        {true, 2, -30, 1, 199},
        // A page of no length pages nothing.
        {true, 0, 350, 1, 999},
        {true, -2, 350, 1, 999},
    };
    mark.SetClothSpace(1);
    for (const Case& c : cases)
    {
        task.EnableAutoPage(c.paged);
        task.SetPageLength(c.pageMetres);
        Action action(&mark);
        action.CalcuClothRect(c.x, 1000, 90);
        EXPECT_FLOAT_EQ(action.GetClothLeft(), c.left) << c.x << " paged " << c.paged << " page " << c.pageMetres;
        EXPECT_FLOAT_EQ(action.GetClothRight(), c.right) << c.x << " paged " << c.paged << " page " << c.pageMetres;
        EXPECT_FLOAT_EQ(action.GetClothTop(), 1);
        EXPECT_FLOAT_EQ(action.GetClothBottom(), 89);
    }
}

TEST_F(Picking, DropPushesOutByTheShorterMove)
{
    Place({Hand(front, 20, 20)}); // box 15..25 x 18..22
    // Half onto the front: grown by the spacing, 22.5..29.5 x 16.5..23.5;
    // out to the right is 2.5, out below or above 5.5.
    CCurMarkPieces hands;
    hands.Add(Hand(back, 26, 20));
    task.SetCurPieces(hands);
    CMarkAction action(&mark);
    ASSERT_TRUE(action.DropPiece(*task.GetCurPieces()));
    EXPECT_EQ(task.GetCurPieces()->GetCount(), 0u);
    ASSERT_EQ(mark.GetMarkInfoCount(), 2);
    const PIECEMARKMETHOD& m = mark.GetMarkInfo(1)->methods[0];
    EXPECT_FALSE(m.waiting);
    EXPECT_NEAR(m.x, 28.5, 0.002);
    EXPECT_NEAR(m.y, 20, 1e-4);
}

TEST_F(Picking, DropSlidesAlongTheDragThenFits)
{
    Place({Hand(front, 20, 20), Hand(front, 80, 60)}); // the marker is 85 cm long
    CCurMarkPieces hands;
    hands.Add(Hand(back, 50, 21));
    CMarkAction action(&mark);
    ASSERT_TRUE(action.DropPiece(hands, -3, 0));
    const PIECEMARKMETHOD& m = mark.GetMarkInfo(1)->methods[0];
    EXPECT_NEAR(m.x, 28.5, 0.02);
    EXPECT_NEAR(m.y, 21, 1e-4);

    // Beyond the marker's end: parked where it is.
    CCurMarkPieces far;
    far.Add(Hand(back, 120, 30));
    ASSERT_TRUE(action.DropPiece(far, 1, 0));
    EXPECT_EQ(mark.GetWillMarked(&back), 1);
    EXPECT_NEAR(mark.GetMarkInfo(1)->methods[1].x, 120, 1e-4);

    // Taller than the cloth: not dropped.
    mark.SetWidth(0.05f);
    CCurMarkPieces tall;
    tall.Add(Hand(back, 40, 3));
    EXPECT_FALSE(action.DropPiece(tall));
    EXPECT_FALSE(action.DropPiece(tall, 1, 0));
    EXPECT_EQ(mark.GetMarkInfo(1)->methods.GetCount(), 2u);
}

TEST_F(Picking, PickedGroupIsNoObstacleToItself)
{
    // Two fronts 1 cm apart, picked together and dropped 2 cm further on:
    // each overlaps the other's old place, which the group leaves.
    Place({Hand(front, 20, 20), Hand(front, 31, 20)});
    CCurMarkPieces picked;
    ASSERT_TRUE(mark.HitTest(10, 10, 40, 30, picked));
    ASSERT_EQ(picked.GetCount(), 2u);
    for (size_t k = 0; k < 2; ++k)
        picked[k].method.x += 2;
    CMarkAction action(&mark);
    ASSERT_TRUE(action.DropPiece(picked));
    ASSERT_EQ(mark.GetMarkInfo(0)->methods.GetCount(), 2u);
    EXPECT_NEAR(mark.GetMarkInfo(0)->methods[0].x, 22, 1e-4);
    EXPECT_NEAR(mark.GetMarkInfo(0)->methods[1].x, 33, 1e-4);
}
