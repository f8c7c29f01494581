// Moving, stretching, mirroring and rotating objects and pieces.
#include <cmath>

#include "tests/garvel/history/EditFixture.h"

namespace {
using Steps::Caught;
using Steps::Free;

class Transform : public EditTest
{
protected:
    // The square (lines 1 to 4, corners 1 to 4) and the curve 5 (points 5
    // to 8) from (0,20) to (15,23).
    void SetUp() override
    {
        EditTest::SetUp();
        Square();
        Curve();
    }

    std::string Axes(const CYardMethod* rule) const
    {
        float xx = 0, xy = 0, yx = 0, yy = 0;
        rule->GetAxes(xx, xy, yx, yy);
        auto snap = [](float v) { return std::fabs(v) < 1e-5f ? 0.0 : double(v); };
        char text[96];
        snprintf(text, sizeof text, "%g,%g %g,%g", snap(xx), snap(xy), snap(yx), snap(yy));
        return text;
    }
};

TEST_F(Transform, MovingCopiesOrDetachesTheObjects)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 10, 5, 15))); // 6, from corner 4's place on a point of its own
    // Copies: the sources stay.
    ASSERT_TRUE(Add(69, Edits::Move({1, 5}, Free(0, 0), Free(0, 10), true)));
    const std::vector<std::string> shapes = Shapes(Store());
    ASSERT_EQ(shapes.size(), 8u);
    EXPECT_EQ(shapes[0], "1:0,0-10,0");
    EXPECT_EQ(shapes[6], "1:0,10-10,10");
    EXPECT_EQ(shapes[7], "2:0,30-15,33");
    EXPECT_EQ(Store()->GetObject(7)->GetGenIndex(), history->GetCurIndex());
    EXPECT_FALSE(Store()->GetObject(7)->IsPieceObj());

    // Along the direction by the distance: 5 plus the size's 1, from and
    // to 10 apart.
    ASSERT_TRUE(Add(69, Edits::Move({2}, Free(0, 0), Free(0, 10), false, "5", Steps::SizeValues(0, 1, 0))));
    EXPECT_EQ(Shapes(Store())[1], "1:10,6-10,16");
    // Line 1 and 3 keep their corners: the moved line has points of its own.
    EXPECT_EQ(Shapes(Store())[0], "1:0,0-10,0");
    EXPECT_EQ(Shapes(Store())[2], "1:10,10-0,10");
}

TEST_F(Transform, MovingAnOutlineKeepsThePieceTogether)
{
    history->RefreshAllData();
    Piece();
    // A free point to measure from: captured, it stays.
    ASSERT_TRUE(Add(61, Steps::Point(50, 50)));
    const int free = Store()->GetPM()->GetPointCount() + 0;
    CPointF* anchor = nullptr;
    unsigned long cursor = 0;
    for (CPointF* pt = Store()->GetPM()->GetFirstPoint(cursor); pt; pt = Store()->GetPM()->GetNextPoint(cursor))
        if (pt->x() == 50)
            anchor = pt;
    ASSERT_NE(anchor, nullptr);
    const int anchorId = anchor->GetID();
    std::vector<std::pair<float, float>> before;
    const CSewEdgeData* line1 = Store()->GetPiece("Front")->GetSewEdge(1);
    for (int i = 0; i < line1->GetCount(); ++i)
    {
        float x = 0, y = 0;
        line1->GetData(i, x, y);
        before.push_back({x, y});
    }
    ASSERT_TRUE(Add(69, Edits::Move({1, 2, 3, 4}, Caught(anchorId), Free(53, 54), false)));
    EXPECT_EQ(Shapes(Store())[0], "1:3,4-13,4");
    EXPECT_EQ(Shapes(Store())[2], "1:13,14-3,14");
    EXPECT_NE(Store()->GetPoint(anchorId), nullptr);
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), free);
    // The piece names the new corners: its seam and corner 3's rule moved
    // with them.
    CPiece* piece = Store()->GetPiece("Front");
    EXPECT_TRUE(piece->IsCornerPt(Store()->GetObject(1)->Point(0)));
    const CYardMethod* rule = history->GetYM()->GetYard(Store()->GetObject(2)->Point(1));
    ASSERT_NE(rule, nullptr);
    const CSewEdgeData* seam = piece->GetSewEdge(1);
    ASSERT_NE(seam, nullptr);
    ASSERT_EQ(seam->GetCount(), int(before.size()));
    for (int i = 0; i < seam->GetCount(); ++i)
    {
        float x = 0, y = 0;
        seam->GetData(i, x, y);
        EXPECT_NEAR(x, before[size_t(i)].first + 3, 1e-4) << i;
        EXPECT_NEAR(y, before[size_t(i)].second + 4, 1e-4) << i;
    }
    // The notch is still on line 1.
    EXPECT_EQ(FirstNotch(Store())->GetEdge(), 1);

    MessageBoxRecorder boxes;
    EXPECT_FALSE(Add(69, Edits::Move({1}, Caught(999), Free(0, 0), false)));
    EXPECT_FALSE(Add(69, Edits::Move({77}, Free(0, 0), Free(1, 0), false)));
}

TEST_F(Transform, StretchingMovesEndsAndBendsCurves)
{
    // A line from the curve's middle point (6) down to (5,15).
    ASSERT_TRUE(Add(2, Steps::Line(Caught(6), Free(5, 15)))); // 6
    // The curve's first point and its middle point are named; line 6 uses
    // the middle one, but the curve is stretched by its first point, so the
    // middle one stays. 77 names nothing.
    ASSERT_TRUE(Add(63, Edits::Stretch(-2, 0, {5, 6, 77}, {5, 6})));
    CSpline* curve = AsSpline(Store()->GetObject(5));
    EXPECT_EQ(Xy(curve->GetPoint(0)), "-2,20");
    // The middle point is still the curve's and the line's, bent along
    // with the curve rather than shifted by (-2, 0).
    EXPECT_EQ(curve->GetPoint(1)->GetID(), 6);
    EXPECT_EQ(Store()->GetObject(6)->Point(0), curve->GetPoint(1));
    EXPECT_NE(Xy(curve->GetPoint(1)), "3,23");
    EXPECT_EQ(Xy(curve->GetPoint(3)), "15,23");

    // The square's right side moves; lines 1 and 3 stretch with it.
    ASSERT_TRUE(Add(63, Edits::Stretch(3, 1, {1, 2, 3}, {2, 3})));
    EXPECT_EQ(Shapes(Store())[0], "1:0,0-13,1");
    EXPECT_EQ(Shapes(Store())[1], "1:13,1-13,11");
    EXPECT_EQ(Shapes(Store())[2], "1:13,11-0,10");
}

TEST_F(Transform, MirroredCopiesLeaveTheAxisAndChangeSides)
{
    history->RefreshAllData();
    Piece();
    // Line 1 is the axis: it is not copied onto itself. A slot of kind 1
    // on line 4 becomes kind 2 on its copy.
    CDataObj* left = Store()->GetObject(4);
    left->Slot(true);
    left->GetSlot()->Init(1, 0.5f, 0.2f, 0, 0, false);
    history->SaveUndo();
    const int objects = Store()->GetObjectCount();
    const int flags = Store()->GetFlags().GetCount();
    ASSERT_TRUE(Add(49, Edits::MirrorAxis({1, 4, 5}, {}, 1)));
    EXPECT_EQ(Store()->GetObjectCount(), objects + 2);
    const std::vector<std::string> shapes = Shapes(Store());
    EXPECT_EQ(shapes[5], "1:0,-10-0,0");
    EXPECT_EQ(shapes[6], "2:0,-20-15,-23");
    CDataObj* copy = Store()->GetObject(6);
    EXPECT_EQ(copy->Point(1), Store()->GetPoint(1)); // the axis point itself
    EXPECT_EQ(copy->GetSlot()->kind, 2);
    EXPECT_EQ(copy->GetGenIndex(), left->GetGenIndex());
    EXPECT_FALSE(copy->IsPieceObj());
    // No flags on the copies' sources but line 1's notch, which stays.
    EXPECT_EQ(Store()->GetFlags().GetCount(), flags);

    // Across two captured points: they stay, and nothing is left of the
    // axis. The notch of line 1 comes along to the copy, on the other side.
    const int points = Store()->GetPM()->GetPointCount();
    ASSERT_TRUE(Add(50, Edits::MirrorPoints({1}, {}, Caught(2), Caught(3))));
    EXPECT_EQ(Shapes(Store())[7], "1:20,0-10,0");
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), points + 1);
    ASSERT_EQ(Store()->GetFlags().GetCount(), flags + 1);
    CFlagBase* notch = Store()->GetFlags().GetFlag(flags);
    EXPECT_EQ(notch->GetEdge(), 8);
    EXPECT_NE(notch->GetFlagDir(), FirstNotch(Store())->GetFlagDir());

    // New axis points go again.
    ASSERT_TRUE(Add(50, Edits::MirrorPoints({5}, {}, Free(30, 0), Free(30, 1))));
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), points + 1 + 4);

    MessageBoxRecorder boxes;
    EXPECT_FALSE(Add(49, Edits::MirrorAxis({5}, {}, 77)));
    EXPECT_FALSE(Add(49, Edits::MirrorAxis({5}, {"Back"}, 1)));
    EXPECT_FALSE(Add(50, Edits::MirrorPoints({5}, {}, Caught(77), Free(0, 1))));
}

TEST_F(Transform, APieceMirroredOnItsOwnEdgeBecomesOneWiderPiece)
{
    history->RefreshAllData();
    Piece();
    history->GetYM()->NewYard(1)->GetGrid()->SetAsFloat(2, 1, 1);
    history->SaveUndo();
    ASSERT_TRUE(Everywhere(49, Edits::MirrorAxis({}, {"Front"}, 2)));
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        CDataManage* store = Store(size);
        EXPECT_EQ(store->GetPieceCount(), 1);
        CPiece* piece = store->GetPiece("Front");
        ASSERT_NE(piece, nullptr);
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        piece->GetBoundBox(x1, y1, x2, y2);
        EXPECT_NEAR(x1, 0, 1e-4);
        EXPECT_NEAR(x2, 20, 1e-4);
        EXPECT_EQ(piece->GetFrame().GetCount(), 6u);
        // The edge stays as a dashed line inside.
        EXPECT_EQ(Ids(piece->GetInner()), (std::vector<int>{2}));
        EXPECT_EQ(store->GetObject(2)->GetLineType(), 2);
        // Two notches now, both on outline edges.
        int notches = 0;
        for (int i = 0; i < store->GetFlags().GetCount(); ++i)
            if (store->GetFlags().GetFlag(i)->IsNormal())
            {
                ++notches;
                EXPECT_TRUE(piece->IsFrameObj(store->GetFlags().GetFlag(i)->GetEdge()));
            }
        EXPECT_EQ(notches, 2);
    }
    // Corner 1's rule has a mirrored twin at (20,0), its x axis turned
    // over; corner 3 lies on the joint and keeps its one rule.
    EXPECT_EQ(history->GetYM()->GetCount(), 3);
    const CYardMethod* twin = history->GetYM()->FromIndex(2);
    const CPointF* target = Store()->GetPoint(twin->GetPoint());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Xy(target), "20,0");
    EXPECT_EQ(Axes(twin), "-1,0 0,1");
}

TEST_F(Transform, MirroredPieceCopiesTakeTheNextFreeName)
{
    history->RefreshAllData();
    Piece();
    ASSERT_TRUE(Add(50, Edits::MirrorPoints({}, {"Front"}, Free(20, 0), Free(20, 10))));
    ASSERT_TRUE(Add(50, Edits::MirrorPoints({}, {"Front"}, Free(0, -5), Free(1, -5))));
    EXPECT_EQ(Store()->GetPieceCount(), 3);
    CPiece* a = Store()->GetPiece("FrontA");
    CPiece* b = Store()->GetPiece("FrontB");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    a->GetBoundBox(x1, y1, x2, y2);
    EXPECT_NEAR(x1, 30, 1e-4);
    EXPECT_NEAR(x2, 40, 1e-4);
    b->GetBoundBox(x1, y1, x2, y2);
    EXPECT_NEAR(y1, -20, 1e-4);
    EXPECT_NEAR(y2, -10, 1e-4);
    // The copy carries the seam widths of its source, sides changed.
    float w1 = 0, w2 = 0;
    EXPECT_TRUE(a->GetSewEdge(a->GetFrame()[0], w1, w2));
    EXPECT_EQ(w1, 1);
    EXPECT_EQ(w2, 3);
    // And its own label.
    int labels = 0;
    for (int i = 0; i < Store()->GetFlags().GetCount(); ++i)
        if (Store()->GetFlags().GetFlag(i)->IsLabel() &&
            static_cast<CLabelFlag*>(Store()->GetFlags().GetFlag(i))->GetPieceName() == "FrontA")
            ++labels;
    EXPECT_EQ(labels, 1);
}

TEST_F(Transform, FlippingReplacesPointsAndMirrorsRulesInTheBaseSizeOnly)
{
    history->RefreshAllData();
    Piece();
    ASSERT_TRUE(Add(2, Steps::Line(30, 0, 30, 10))); // 6, points 9 and 10
    // A vertical line flipped left to right stays where it is on new points.
    ASSERT_TRUE(Add(64, Edits::Flip(true, {6})));
    EXPECT_EQ(Shapes(Store())[5], "1:30,0-30,10");
    EXPECT_EQ(Store()->GetPoint(9), nullptr);
    EXPECT_EQ(Store()->GetPoint(10), nullptr);

    // The outline flipped upside down: corner 3's rule goes to the new
    // corner and its y axis turns over.
    const std::string axes = Axes(history->GetYM()->GetYard(3));
    EXPECT_EQ(axes, "1,0 0,1");
    history->ShowSize("S");
    ASSERT_TRUE(Add(64, Edits::Flip(false, {1, 2, 3, 4})));
    EXPECT_EQ(Axes(history->GetYM()->GetYard(3)), axes);
    EXPECT_EQ(Shapes(Store("S"))[0], "1:0,10-10,10");
    history->ShowSize("M");
    ASSERT_TRUE(Add(64, Edits::Flip(false, {1, 2, 3, 4})));
    EXPECT_EQ(Shapes(Store())[0], "1:0,10-10,10");
    EXPECT_EQ(history->GetYM()->GetYard(3), nullptr);
    const CYardMethod* rule = history->GetYM()->GetYard(Store()->GetObject(2)->Point(1));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(Axes(rule), "1,0 0,-1");
    // The notch changed sides; the piece's seam follows the new outline.
    EXPECT_EQ(FirstNotch(Store())->GetFlagDir(), FirstNotch(Store("S"))->GetFlagDir());
    EXPECT_NE(FirstNotch(Store())->GetFlagDir(), FirstNotch(Store("L"))->GetFlagDir());
}

TEST_F(Transform, RotatingCopiesTurnsOnlyTheCopies)
{
    CPointF* centre = Store()->GetPM()->NewPoint();
    centre->x(40);
    centre->y(40);
    CCircle* circle = Store()->AddCircle(centre, 3);
    const int circleId = circle->GetID();
    history->SaveUndo();
    ASSERT_TRUE(Add(71, Edits::RotateByAngle({1, circleId}, {}, Free(0, 0), 90, true)));
    const std::vector<std::string> shapes = Shapes(Store());
    EXPECT_EQ(shapes[0], "1:0,0-10,0");
    ASSERT_EQ(shapes.size(), 8u);
    EXPECT_EQ(shapes[6], "1:0,0-0,10");
    CCircle* turned = static_cast<CCircle*>(Store()->GetObject(8));
    ASSERT_TRUE(turned->IsCircle());
    EXPECT_EQ(Xy(turned->GetPt()), "-40,40");
    EXPECT_EQ(turned->GetR(), 3);
    EXPECT_EQ(turned->GetPt()->GetGenIndex(), history->GetCurIndex());
    EXPECT_EQ(Store()->GetObject(7)->Point(1)->GetGenIndex(), history->GetCurIndex());
    // The free centre made for the step is gone again.
    for (unsigned long cursor = 0, n = 0; n < 1; ++n)
        for (CPointF* pt = Store()->GetPM()->GetFirstPoint(cursor); pt; pt = Store()->GetPM()->GetNextPoint(cursor))
            EXPECT_TRUE(pt->GetRefCount() > 0) << pt->GetID();
}

TEST_F(Transform, RotatingInPlaceLeavesObjectsOutsideTheSetAsTheyAre)
{
    // Line 1 turns a quarter about corner 1; line 2 keeps its end at (10,0).
    ASSERT_TRUE(Add(70, Edits::RotateByPoints({1}, {}, Caught(1), Free(1, 0), Free(0, 1), false)));
    EXPECT_EQ(Shapes(Store())[0], "1:0,0-0,10");
    EXPECT_EQ(Shapes(Store())[1], "1:10,0-10,10");
    EXPECT_NE(Store()->GetObject(1)->Point(1), Store()->GetObject(2)->Point(0));
    // From and to the same way: nothing turns.
    const std::string before = SaveBlock(Store());
    ASSERT_TRUE(Add(70, Edits::RotateByPoints({5}, {}, Caught(1), Free(1, 1), Free(3, 3), false)));
    EXPECT_EQ(SaveBlock(Store()), before);
}

TEST_F(Transform, RotatingAPieceTurnsItsGrainLabelsAndRulesInTheBaseSizeOnly)
{
    history->RefreshAllData();
    Piece();
    for (const char* size : {"S", "M", "L"})
        Store(size)->GetPiece("Front")->SetGrainLength(10);
    history->SaveUndo();
    ASSERT_TRUE(Everywhere(71, Edits::RotateByAngle({}, {"Front"}, Caught(1), 90, false)));
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        CPiece* piece = Store(size)->GetPiece("Front");
        EXPECT_EQ(Shapes(Store(size))[0], "1:0,0-0,10");
        EXPECT_FLOAT_EQ(piece->GetGrainAngle(), 90);
        float gx = 0, gy = 0;
        piece->GetGrainPos(gx, gy);
        EXPECT_NEAR(gx, 0, 1e-5);
        EXPECT_NEAR(gy, -5, 1e-5);
        for (int i = 0; i < Store(size)->GetFlags().GetCount(); ++i)
            if (Store(size)->GetFlags().GetFlag(i)->IsLabel())
            {
                CLabelFlag* label = static_cast<CLabelFlag*>(Store(size)->GetFlags().GetFlag(i));
                EXPECT_FLOAT_EQ(label->GetAngle(), 90);
                EXPECT_NEAR(label->GetX(), 0, 1e-5);
                EXPECT_NEAR(label->GetY(), 1, 1e-5);
            }
    }
    // Turned once, in the base size.
    EXPECT_EQ(Axes(history->GetYM()->GetYard(3)), "0,1 -1,0");
}
} // namespace
