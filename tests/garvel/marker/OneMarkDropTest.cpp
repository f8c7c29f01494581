// Placing the pieces in hand on a marker: drop, park, settle, slide, the
// automatic drop and putting the pieces in hand back.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "garvel/marker/MarkAction.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataArray.h"
#include "tests/garvel/marker/MarkPieces.h"

namespace {
// The steps of the drop, opened for the tests.
struct DropMark : COneMark
{
    using COneMark::COneMark;
    using COneMark::AutoAdjust;
    using COneMark::FindFirstPos;
    using COneMark::CanDrop;
    using COneMark::GetLREdge;
};

struct Box
{
    float minx, miny, maxx, maxy;
};

Box BoxOf(const CPieceData* p)
{
    Box b{};
    p->GetBoundBox2(b.minx, b.miny, b.maxx, b.maxy);
    return b;
}

struct Drop : ::testing::Test
{
    CMarkData task;
    DropMark mark{&task};
    CPieceData front, back;

    Drop()
    {
        MarkPieces::Rectangle(front, "g.dgn", "M", "Front", 10, 4);
        MarkPieces::Rectangle(back, "g.dgn", "M", "Back", 6, 6);
        mark.AddTargetPiece(&front, false, 100);
        mark.AddTargetPiece(&back, false, 100);
    }

    static CURMARKPIECE Hand(CPieceData& piece, float x, float y) { return MarkPieces::Hand(piece, x, y); }

    void Place(CPieceData& piece, float x, float y)
    {
        CCurMarkPieces list;
        list.Add(Hand(piece, x, y));
        mark.AddMarkInfo(list);
        mark.UpdateCollision();
        mark.GetMarkLength();
    }

    // Takes the piece in hand at (x, y) and drops it dragged by (dx, dy).
    bool DropAt(CPieceData& piece, float x, float y, float dx = 0, float dy = 0)
    {
        CCurMarkPieces hands;
        hands.Add(Hand(piece, x, y));
        task.SetCurPieces(hands);
        return mark.DropPiece(task.GetCurPieces(), x, y, x + dx, y + dy);
    }

    // The instance of the last placement of the piece's record.
    CPieceData* Last(const CPieceData& piece)
    {
        for (int r = 0; r < mark.GetMarkInfoCount(); ++r)
            if (mark.GetMarkInfo(r)->piece == &piece)
                return mark.GetPieceData(r, int(mark.GetMarkInfo(r)->methods.GetCount()) - 1, true);
        return nullptr;
    }

    std::vector<CPieceData*> Placed()
    {
        std::vector<CPieceData*> all;
        for (int r = 0; r < mark.GetMarkInfoCount(); ++r)
            for (size_t i = 0; i < mark.GetMarkInfo(r)->methods.GetCount(); ++i)
                if (!mark.GetMarkInfo(r)->methods[i].waiting)
                    all.push_back(mark.GetPieceData(r, int(i), true));
        return all;
    }
};
} // namespace

TEST_F(Drop, GroupBeyondTheEndIsParked)
{
    Place(front, 20, 20); // the marker is 25 cm long
    // The grown group starts at 45 - 3.5 = 41.5, more than 10 cm beyond.
    mark.SaveUndo();
    ASSERT_TRUE(DropAt(back, 45, 20));
    EXPECT_TRUE(mark.CanUndo());
    EXPECT_EQ(mark.GetWillMarked(&back), 1);
    EXPECT_EQ(mark.GetMarked(&back), 0);
    EXPECT_EQ(task.GetCurPieces()->GetCount(), 0u);
    const PIECEMARKMETHOD& m = mark.GetMarkInfo(1)->methods[0];
    EXPECT_TRUE(m.waiting);
    EXPECT_NEAR(m.x, 45, 1e-4);
    EXPECT_NEAR(m.y, 20, 1e-4);
}

TEST_F(Drop, BoundsOfTheStretchAPointLiesIn)
{
    struct Case
    {
        bool paged;
        float pageMetres;
        std::vector<float> edgeLines;
        float x;
        float left, right;
    };
    const Case cases[] = {
        {true, 2, {}, 350, 200, 400},
        {true, 2, {300}, 350, 300, 400},
        {true, 2, {}, 400, 200, 400},
        {false, 2, {}, 350, 0, 1000},
        {true, 2, {}, -20, 0, 1000},
        {false, 2, {300, 600}, 350, 300, 600},
        // A page of no length pages nothing.
        {true, 0, {}, 350, 0, 1000},
        {true, -1, {}, 350, 0, 1000},
    };
    for (const Case& c : cases)
    {
        CMarkData t;
        t.EnableAutoPage(c.paged);
        t.SetPageLength(c.pageMetres);
        DropMark m(&t);
        for (float e : c.edgeLines)
            m.AddEdgeLine(e);
        float left = -1, right = -1;
        m.GetLREdge(c.x, 1000, left, right);
        EXPECT_FLOAT_EQ(left, c.left) << c.x << " paged " << c.paged << " page " << c.pageMetres;
        EXPECT_FLOAT_EQ(right, c.right) << c.x << " paged " << c.paged << " page " << c.pageMetres;
    }
}

TEST_F(Drop, GroupWiderThanTheClothStaysInHand)
{
    mark.SetWidth(0.045f); // 4.5 cm; the front grown by the spacing is 5 tall
    mark.SaveUndo();       // the state the marker was loaded in
    EXPECT_FALSE(DropAt(front, 6, 2));
    EXPECT_FALSE(mark.CanUndo());
    EXPECT_EQ(mark.GetMarkInfoCount(), 0);
    ASSERT_EQ(task.GetCurPieces()->GetCount(), 1u);
    EXPECT_EQ((*task.GetCurPieces())[0].method.x, 6);
}

TEST_F(Drop, PieceInHandWithoutItsPieceChangesNothing)
{
    Place(front, 20, 20);
    CCurMarkPieces hands;
    hands.Add(Hand(back, 50, 20));
    hands.Add(Hand(back, 60, 20));
    hands[1].piece = nullptr;
    task.SetCurPieces(hands);
    EXPECT_FALSE(mark.DropPiece(task.GetCurPieces(), 50, 20, 50, 20));
    EXPECT_EQ(mark.GetMarkInfoCount(), 1);
    EXPECT_EQ(task.GetCurPieces()->GetCount(), 2u);

    CMarkAction action(&mark);
    EXPECT_FALSE(action.DropPiece(*task.GetCurPieces()));
    EXPECT_FALSE(action.DropPiece(*task.GetCurPieces(), 1, 0));
    EXPECT_EQ(mark.GetMarkInfoCount(), 1);
    EXPECT_EQ(task.GetCurPieces()->GetCount(), 2u);
}

TEST_F(Drop, RandomDropsNeverOverlapNorLeaveTheCloth)
{
    mark.SetClothSpace(1);
    mark.SetWidth(0.6f);
    CPieceData leaf;
    MarkPieces::Rectangle(leaf, "g.dgn", "M", "Leaf", 5, 3);
    // A triangle of three edges, so that slanted edges meet too.
    leaf.GetFrame()->DoEmpty();
    leaf.GetFrame()->Add(PolylineHelpers::Poly<float>({{0, 0}, {8, 0}}));
    leaf.GetFrame()->Add(PolylineHelpers::Poly<float>({{8, 0}, {2, 5}}));
    leaf.GetFrame()->Add(PolylineHelpers::Poly<float>({{2, 5}, {0, 0}}));
    mark.AddTargetPiece(&leaf, false, 100);
    CPieceData* kinds[] = {&front, &back, &leaf};

    std::mt19937 random(20261213);
    std::uniform_real_distribution<float> along(0, 120), across(-5, 65), turn(0, 360), drag(-15, 15);
    int placed = 0;
    for (int n = 0; n < 30; ++n)
    {
        mark.GetMarkLength();
        CURMARKPIECE hand = Hand(*kinds[n % 3], along(random), across(random));
        if (n % 2)
        {
            hand.method.flags = PIECEMARKMETHOD::TurnFlag;
            hand.method.angle = turn(random);
        }
        CCurMarkPieces hands;
        hands.Add(hand);
        task.SetCurPieces(hands);
        const float dx = n % 4 == 3 ? drag(random) : 0, dy = n % 4 == 3 ? drag(random) : 0;
        const float x = hand.method.x, y = hand.method.y;
        if (!mark.DropPiece(task.GetCurPieces(), x, y, x + dx, y + dy))
            continue;
        ++placed;
        const std::vector<CPieceData*> all = Placed();
        for (size_t a = 0; a < all.size(); ++a)
        {
            const Box b = BoxOf(all[a]);
            EXPECT_GE(b.minx, 1 - 1e-3) << n;
            EXPECT_GE(b.miny, 1 - 1e-3) << n;
            EXPECT_LE(b.maxy, 59 + 1e-3) << n;
            for (size_t c = a + 1; c < all.size(); ++c)
                EXPECT_FALSE(CMarkAction::IsOverlapped(all[a], all[c])) << n << ": " << a << " and " << c;
        }
    }
    EXPECT_GT(placed, 0);
}

TEST_F(Drop, ClickOnAnOccupiedPlaceSettlesBackAgainstTheNeighbour)
{
    Place(front, 20, 20); // box 15..25 x 18..22; the marker is 25 cm long
    // Where the search alone frees the back, grown by the spacing, dropped
    // at (27, 20): the cloth is 90 cm wide, the stretch 0 to 25 + 7 + 10.
    CPieceDataArray group;
    CPieceData shape;
    shape.CopyFrame(back);
    shape.Move(27, 20);
    mark.SetPieceEdgeDelta(&shape, 0.5f, false);
    shape.UpdateBox();
    group.Add(shape);
    ASSERT_TRUE(mark.FindFirstPos(90, 0, 42, &group, 50, false));
    const Box freed = BoxOf(&group[0]);
    const float fx = (freed.minx + freed.maxx) / 2, fy = (freed.miny + freed.maxy) / 2;

    ASSERT_TRUE(DropAt(back, 27, 20));
    const Box b = BoxOf(Last(back));
    const float x = (b.minx + b.maxx) / 2, y = (b.miny + b.maxy) / 2;
    // Settled from there towards the drop point, 5 cm at most per axis,
    // until only the spacing is left between the two.
    EXPECT_LE(std::fabs(x - fx), 5 + 1e-3);
    EXPECT_LE(std::fabs(y - fy), 5 + 1e-3);
    EXPECT_LE(std::hypot(x - 27, y - 20), std::hypot(fx - 27, fy - 20));
    EXPECT_NEAR(b.minx - 25, 0.5, 0.05);
    EXPECT_FALSE(CMarkAction::IsOverlapped(mark.GetPieceData(0, 0, true), Last(back)));
}

TEST_F(Drop, SettlingMovesAtMostFiveCentimetresPerAxis)
{
    // Nothing in the way: the settle stops at its limit, diagonal steps
    // included.
    for (const auto& dir : std::vector<std::pair<float, float>>{{1, 0}, {0.6f, 0.8f}, {-0.8f, 0.6f}})
    {
        CPieceDataArray group;
        CPieceData shape;
        shape.CopyFrame(back);
        shape.Move(50, 30);
        shape.UpdateBox();
        group.Add(shape);
        mark.AutoAdjust(&group, dir.first, dir.second, 0, 0, 1000, 90, true);
        const Box b = BoxOf(&group[0]);
        const float mx = (b.minx + b.maxx) / 2 - 50, my = (b.miny + b.maxy) / 2 - 30;
        EXPECT_LE(std::fabs(mx), 5 + 1e-3) << dir.first << ", " << dir.second;
        EXPECT_LE(std::fabs(my), 5 + 1e-3) << dir.first << ", " << dir.second;
        EXPECT_GT(mx * dir.first + my * dir.second, 4) << dir.first << ", " << dir.second;
    }
}

TEST_F(Drop, DragSlidesTheGroupUntilItTouches)
{
    Place(front, 20, 20); // box 15..25 x 18..22
    Place(front, 80, 60); // the marker is 85 cm long
    ASSERT_TRUE(DropAt(back, 50, 21, -10, 0));
    const Box b = BoxOf(Last(back));
    EXPECT_NEAR(b.minx - 25, 0.5, 0.05);
    EXPECT_FALSE(CMarkAction::IsOverlapped(mark.GetPieceData(0, 0, true), Last(back)));
}

TEST_F(Drop, AutomaticDropOnAnEmptyMarker)
{
    CCurMarkPieces hands;
    hands.Add(Hand(back, 70, 70));
    task.SetCurPieces(hands);
    ONEPIECE id = Hand(front, 0, 0);
    mark.SaveUndo();
    ASSERT_TRUE(mark.AutoDropPiece(id, true));
    EXPECT_FALSE(mark.CanUndo());
    ASSERT_EQ(mark.GetMarkInfoCount(), 1);
    const PIECEMARKMETHOD& m = mark.GetMarkInfo(0)->methods[0];
    EXPECT_NEAR(m.x, 5.5, 1e-4);
    EXPECT_NEAR(m.y, 2.5, 1e-4);
    EXPECT_FALSE(m.waiting);
    EXPECT_EQ(mark.GetMarked(&front), 1);
    ASSERT_EQ(task.GetCurPieces()->GetCount(), 1u);
    EXPECT_EQ((*task.GetCurPieces())[0].method.x, 70);

    // The next one goes beside it, clear of it.
    ASSERT_TRUE(mark.AutoDropPiece(id, true));
    ASSERT_EQ(mark.GetMarkInfo(0)->methods.GetCount(), 2u);
    EXPECT_FALSE(CMarkAction::IsOverlapped(mark.GetPieceData(0, 0, true), mark.GetPieceData(0, 1, true)));

    // From the end: after what is there.
    ASSERT_TRUE(mark.AutoDropPiece(id, false));
    const Box b = BoxOf(mark.GetPieceData(0, 2, true));
    EXPECT_GT(b.maxx, BoxOf(mark.GetPieceData(0, 0, true)).maxx);
}

TEST_F(Drop, AutomaticDropOfPiecesThatGiveNoStep)
{
    mark.SetPieceSpace(0);
    // A flat piece has no step to scan with.
    CPieceData flat;
    MarkPieces::Rectangle(flat, "g.dgn", "M", "Flat", 10, 0);
    mark.AddTargetPiece(&flat, false, 1);
    ONEPIECE flatId = Hand(flat, 0, 0);
    EXPECT_FALSE(mark.AutoDropPiece(flatId, true));

    // A thin piece that fits nowhere scans with steps of at least 0.1 and
    // comes to an end.
    CPieceData thin;
    MarkPieces::Rectangle(thin, "g.dgn", "M", "Thin", 10, 0.0004f);
    mark.AddTargetPiece(&thin, false, 1);
    mark.SetWidth(0.01f);
    mark.SetClothSpace(0.5f);
    ONEPIECE thinId = Hand(thin, 0, 0);
    EXPECT_FALSE(mark.AutoDropPiece(thinId, true));

    ONEPIECE none;
    EXPECT_FALSE(mark.AutoDropPiece(none, true));
    EXPECT_EQ(mark.GetMarkInfoCount(), 0);
}

TEST_F(Drop, AutomaticDropOnAClothBeyondModelNumbersEndsAtOnce)
{
    // A piece so flat that the scan takes its smallest step.
    mark.SetPieceSpace(0);
    CPieceData flat;
    MarkPieces::Rectangle(flat, "g.dgn", "M", "Flat", 10, 2.6e-6f);
    mark.AddTargetPiece(&flat, false, 2);
    ONEPIECE id = Hand(flat, 0, 0);
    // 196,596 m wide.
    mark.SetWidth(196596);
    EXPECT_FALSE(mark.AutoDropPiece(id, true));
    EXPECT_FALSE(mark.AutoDropPiece(id, false));
    // A piece placed at x 4.8e30 makes the marker as long.
    mark.SetWidth(1.5f);
    Place(front, 4.8e30f, 10);
    EXPECT_FALSE(mark.AutoDropPiece(id, true));
    EXPECT_FALSE(mark.AutoDropPiece(id, false));
    EXPECT_EQ(mark.GetMarked(&flat), 0);
}

TEST_F(Drop, PiecesInHandAreResetToWhereTheyWerePicked)
{
    // None: nothing.
    mark.ResetCurPieces(5, 5);

    // One: untouched by turns and mirrors, at the point.
    CURMARKPIECE one = Hand(front, 1, 2);
    one.method.flags = PIECEMARKMETHOD::TurnFlag | PIECEMARKMETHOD::HorzMirrorFlag;
    one.method.angle = 30;
    CCurMarkPieces hands;
    hands.Add(one);
    task.SetCurPieces(hands);
    mark.ResetCurPieces(40, 50);
    const PIECEMARKMETHOD& m = (*task.GetCurPieces())[0].method;
    EXPECT_EQ(m.flags, 0);
    EXPECT_EQ(m.angle, 0);
    EXPECT_EQ(m.x, 40);
    EXPECT_EQ(m.y, 50);

    // Several: each picked one takes its placement back, then all move so
    // that their mean lies at the point.
    CURMARKPIECE placed = Hand(front, 20, 20);
    placed.method.flags = PIECEMARKMETHOD::TurnFlag;
    placed.method.angle = 90;
    placed.method.label = "A";
    CCurMarkPieces list;
    list.Add(placed);
    mark.AddMarkInfo(list);
    CURMARKPIECE picked = Hand(front, 99, 99);
    picked.index = 0;
    CURMARKPIECE fresh = Hand(back, 40, 40);
    hands.Empty();
    hands.Add(picked);
    hands.Add(fresh);
    task.SetCurPieces(hands);
    mark.ResetCurPieces(0, 0);
    const CCurMarkPieces& got = *task.GetCurPieces();
    EXPECT_EQ(got[0].method.flags, PIECEMARKMETHOD::TurnFlag);
    EXPECT_EQ(got[0].method.angle, 90);
    EXPECT_EQ(got[0].method.label, "A");
    EXPECT_EQ(got[0].method.contourId, mark.GetMarkInfo(0)->methods[0].contourId);
    EXPECT_FLOAT_EQ(got[0].method.x, -10);
    EXPECT_FLOAT_EQ(got[0].method.y, -10);
    EXPECT_FLOAT_EQ(got[1].method.x, 10);
    EXPECT_FLOAT_EQ(got[1].method.y, 10);
}

TEST_F(Drop, PickedPieceDroppedElsewhereLeavesItsOldPlace)
{
    Place(front, 20, 20);
    CCurMarkPieces picked;
    ASSERT_TRUE(mark.HitTest(20, 20, picked));
    // Dropped a little to the right: its own old place is no obstacle.
    picked[0].method.x = 22;
    task.SetCurPieces(picked);
    mark.SaveUndo();
    ASSERT_TRUE(mark.DropPiece(task.GetCurPieces(), 22, 20, 22, 20));
    ASSERT_EQ(mark.GetMarkInfo(0)->methods.GetCount(), 1u);
    EXPECT_NEAR(mark.GetMarkInfo(0)->methods[0].x, 22, 1e-3);
    EXPECT_EQ(mark.GetCollisionEngine().GetContours()->size(), 1u);
    EXPECT_TRUE(mark.GetCollisionEngine().GetContours()->front().enabled);

    // One snapshot, of the state after the drop.
    ASSERT_TRUE(mark.CanUndo());
    mark.Undo();
    EXPECT_FALSE(mark.CanUndo());
    EXPECT_NEAR(mark.GetMarkInfo(0)->methods[0].x, 20, 1e-3);
}

TEST_F(Drop, MarkerWhoseEngineWasNeverRebuiltStillKeepsPiecesApart)
{
    // Placements added to a new marker without a rebuild of its engine: the
    // engine still has its first options.
    CCurMarkPieces list;
    list.Add(Hand(front, 20, 20));
    mark.AddMarkInfo(list);
    mark.GetMarkLength();
    ASSERT_TRUE(DropAt(back, 22, 20));
    EXPECT_FALSE(CMarkAction::IsOverlapped(mark.GetPieceData(0, 0, true), Last(back)));
}
