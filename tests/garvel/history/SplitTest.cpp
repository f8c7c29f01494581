// Spline edits and splitting objects at a point.
#include <cmath>

#include "tests/garvel/history/EditFixture.h"

namespace {
using Steps::Caught;
using Steps::Free;

class Split : public EditTest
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
};

TEST_F(Split, ControlPointsAreRemovedAndInserted)
{
    ASSERT_TRUE(Add(3, Steps::Template({{0, 30, {}}, {5, 33, {}}, {10, 30, {}}}))); // 6, points 9 to 11
    CDataObj* three = Store()->GetObject(6);
    three->SetLineType(3);
    three->Select(true);
    history->SaveUndo();
    // One of three points gone: a line through the other two, same id and
    // look.
    ASSERT_TRUE(Add(11, Edits::RemovePoint(6, 10)));
    CDataObj* line = Store()->GetObject(6);
    ASSERT_TRUE(line->IsLine());
    EXPECT_EQ(Shapes(Store())[5], "1:0,30-10,30");
    EXPECT_EQ(line->GetLineType(), 3);
    EXPECT_EQ(Store()->GetPoint(10), nullptr);

    // Into a line at its middle: a spline of three points.
    ASSERT_TRUE(Add(12, Edits::InsertPoint(6, 1, 0.5f)));
    CSpline* spline = AsSpline(Store()->GetObject(6));
    ASSERT_NE(spline, nullptr);
    ASSERT_EQ(spline->GetPointCount(), 3);
    EXPECT_EQ(Xy(spline->GetPoint(1)), "5,30");
    EXPECT_EQ(spline->GetLineType(), 3);

    MessageBoxRecorder boxes;
    EXPECT_FALSE(Add(11, Edits::RemovePoint(1, 1)));      // a line
    EXPECT_FALSE(Add(11, Edits::RemovePoint(5, 1)));      // not one of its points
    EXPECT_FALSE(Add(12, Edits::InsertPoint(5, 9, 0.5f))); // no such index
    // Two points are the least a spline keeps.
    ASSERT_TRUE(Add(3, Steps::Template({{0, 40, {}}, {10, 40, {}}})));
    const int two = Store()->GetObjectCount() + 0;
    EXPECT_FALSE(Add(11, Edits::RemovePoint(two, AsSpline(Store()->GetObject(two))->GetPoint(0)->GetID())));
    EXPECT_EQ(boxes.Shown().size(), 4u);
}

TEST_F(Split, SplineLengthsFollowTheSizes)
{
    // Every size its own length: a quarter of its W.
    ASSERT_TRUE(Add(45, Edits::SplineLength(5, "W/4+3", Steps::SizeValues(0, 0, 1))));
    history->RefreshAllData();
    EXPECT_NEAR(AsSpline(Store("S")->GetObject(5))->GetLength(), 18, 0.05);
    EXPECT_NEAR(AsSpline(Store("M")->GetObject(5))->GetLength(), 19, 0.05);
    EXPECT_NEAR(AsSpline(Store("L")->GetObject(5))->GetLength(), 21, 0.05);
    // The ends stay.
    EXPECT_EQ(Xy(AsSpline(Store("L")->GetObject(5))->GetPoint(3)), "15,23");

    // Bending by a control point: it moves, the curve keeps the length
    // (whose expression's sign does not count).
    ASSERT_TRUE(Add(13, Edits::BendSpline(5, 1, 0, 1, "-20")));
    CSpline* curve = AsSpline(Store()->GetObject(5));
    EXPECT_NEAR(curve->GetLength(), 20, 0.05);

    MessageBoxRecorder boxes;
    EXPECT_FALSE(Add(45, Edits::SplineLength(1, "20"))); // a line
    EXPECT_FALSE(Add(13, Edits::BendSpline(77, 1, 0, 1, "20")));
}

TEST_F(Split, AnObjectIsSplitWhereACutterCrossesIt)
{
    ASSERT_TRUE(Add(2, Steps::Line(5, -2, 5, 12))); // 6, points 9 and 10
    // The short record: the cutter keeps its points.
    ASSERT_TRUE(Add(14, Edits::SplitByObj(1, 6)));
    EXPECT_EQ(Store()->GetObject(1), nullptr);
    EXPECT_EQ(Shapes(Store()), (std::vector<std::string>{"1:10,0-10,10", "1:10,10-0,10", "1:0,10-0,0", "2:0,20-15,23",
                                                         "1:5,-2-5,12", "1:0,0-5,0", "1:5,0-10,0"}));
    CDataObj* first = Store()->GetObject(7);
    CDataObj* second = Store()->GetObject(8);
    EXPECT_EQ(first->Point(1), second->Point(0));
    EXPECT_EQ(first->GetGenIndex(), history->GetCurIndex());

    // With the re-point byte the cutter runs through the split point in
    // place of the point it names.
    ASSERT_TRUE(Add(14, Edits::SplitByObj(3, 6, true, 10)));
    EXPECT_EQ(Shapes(Store())[4], "1:5,-2-5,10");
    EXPECT_EQ(Store()->GetObject(6)->Point(1), Store()->GetObject(1)->Point(1));

    MessageBoxRecorder boxes;
    EXPECT_FALSE(Add(14, Edits::SplitByObj(7, 8))); // they meet at 7's end: no part there
    EXPECT_FALSE(Add(14, Edits::SplitByObj(7, 3))); // parallel: no crossing
    EXPECT_FALSE(Add(14, Edits::SplitByObj(77, 6)));
}

TEST_F(Split, ACurveSplitsIntoTwoCurvesThroughThePoint)
{
    ASSERT_TRUE(Add(15, Edits::SplitByPt(5, Free(10, 20))));
    EXPECT_EQ(Store()->GetObject(5), nullptr);
    CSpline* first = AsSpline(Store()->GetObject(6));
    CSpline* second = AsSpline(Store()->GetObject(7));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Xy(first->GetPoint(0)), "0,20");
    EXPECT_EQ(first->GetPoint(first->GetPointCount() - 1), second->GetPoint(0));
    EXPECT_EQ(Xy(second->GetPoint(second->GetPointCount() - 1)), "15,23");
    EXPECT_NEAR(second->GetPoint(0)->x(), 10, 1e-3);

    MessageBoxRecorder boxes;
    // At its very end a curve cannot be cut: it stays whole.
    const std::string before = SaveBlock(Store());
    EXPECT_FALSE(Add(15, Edits::SplitByPt(7, Caught(second->GetPoint(second->GetPointCount() - 1)->GetID()))));
    EXPECT_EQ(SaveBlock(Store()), before);
}

TEST_F(Split, AnOutlineEdgeSharesItsSeamItsNotchesAndItsRules)
{
    history->RefreshAllData();
    Piece();
    // The rule of corner 2 runs parallel to line 1.
    CYardMethod* rule = history->GetYM()->NewYard(2);
    rule->SetMethod(CYardMethod::HORZ_PARALLEL);
    rule->SetParam(0, 1);
    history->SaveUndo();

    // Outside the base size the rules stay.
    history->ShowSize("S");
    ASSERT_TRUE(Add(15, Edits::SplitByPt(1, Free(5, 0))));
    EXPECT_EQ(history->GetYM()->GetYard(2)->GetParam(0), 1);
    history->ShowSize("M");

    ASSERT_TRUE(Add(15, Edits::SplitByPt(1, Free(5, 0))));
    for (const char* size : {"S", "M"})
    {
        SCOPED_TRACE(size);
        CDataManage* store = Store(size);
        CPiece* piece = store->GetPiece("Front");
        // The parts 6 (from corner 1) and 7 (to corner 2) join the outline.
        EXPECT_EQ(Ids(piece->GetFrame()), (std::vector<int>{2, 3, 4, 6, 7}));
        EXPECT_EQ(Shapes(store)[4], "1:0,0-5,0");
        EXPECT_EQ(Shapes(store)[5], "1:5,0-10,0");
        // Widths 1 and 3 meet at 2 in the middle.
        float w1 = 0, w2 = 0;
        EXPECT_TRUE(piece->GetSewEdge(6, w1, w2));
        EXPECT_FLOAT_EQ(w1, 1);
        EXPECT_FLOAT_EQ(w2, 2);
        EXPECT_TRUE(piece->GetSewEdge(7, w1, w2));
        EXPECT_FLOAT_EQ(w1, 2);
        EXPECT_FLOAT_EQ(w2, 3);
        // The notch 4 from the start lies on the first part.
        ASSERT_NE(FirstNotch(store), nullptr);
        EXPECT_EQ(FirstNotch(store)->GetEdge(), 6);
        EXPECT_FLOAT_EQ(FirstNotch(store)->GetPos(), 4);
        EXPECT_EQ(store->GetFlags().GetCount(), 2);
    }
    // Corner 2 lies on the second part: its rule runs parallel to it now.
    EXPECT_EQ(history->GetYM()->GetYard(2)->GetParam(0), 7);
    EXPECT_EQ(history->GetYM()->GetYard(3)->GetMethod(), CYardMethod::NORMAL);
}

TEST_F(Split, ACircleOpensIntoAClosedSplineUnderItsIdAndKeepsItsPlace)
{
    history->RefreshAllData();
    Piece();
    CPointF* centre = Store()->GetPM()->NewPoint();
    centre->x(5);
    centre->y(5);
    CCircle* circle = Store()->AddCircle(centre, 2);
    circle->SetLineType(4);
    const int id = circle->GetID();
    Store()->GetPiece("Front")->AddObject(CPiece::HOLE, id);
    history->SaveUndo();
    const int objects = Store()->GetObjectCount();

    ASSERT_TRUE(Add(15, Edits::SplitByPt(id, Free(5, 8))));
    EXPECT_EQ(Store()->GetObjectCount(), objects);
    CSpline* ring = AsSpline(Store()->GetObject(id));
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->GetPointCount(), 101);
    // It starts at the point and goes round once, back to where the point
    // meets the circle.
    EXPECT_EQ(Xy(ring->GetPoint(0)), "5,8");
    EXPECT_NEAR(ring->GetPoint(25)->x(), 3, 1e-4);
    EXPECT_NEAR(ring->GetPoint(25)->y(), 5, 1e-4);
    EXPECT_NEAR(ring->GetPoint(100)->x(), 5, 1e-4);
    EXPECT_NEAR(ring->GetPoint(100)->y(), 7, 1e-4);
    EXPECT_EQ(ring->GetLineType(), 4);
    EXPECT_TRUE(ring->IsPieceObj());
    EXPECT_EQ(Ids(Store()->GetPiece("Front")->GetHole()), (std::vector<int>{id}));
}

TEST_F(Split, ShortOrDamagedPayloadsFailTheirStepAndLeaveTheDrawing)
{
    MessageBoxRecorder boxes;
    const std::vector<std::pair<int, std::string>> payloads = {
        {11, Edits::RemovePoint(5, 6)},
        {12, Edits::InsertPoint(1, 1, 0.5f)},
        {13, Edits::BendSpline(5, 1, 0, 1, "20")},
        {45, Edits::SplineLength(5, "20")},
        {14, Edits::SplitByObj(1, 2, true, 3)},
        {15, Edits::SplitByPt(1, Free(5, 0))},
    };
    const std::string before = SaveBlock(Store());
    for (const auto& entry : payloads)
        for (size_t n = 0; n < entry.second.size(); ++n)
        {
            // The older split record ends after the two ids.
            if (entry.first == 14 && n == 8)
                continue;
            SCOPED_TRACE(std::to_string(entry.first) + " cut at " + std::to_string(n));
            ASSERT_FALSE(Add(entry.first, entry.second.substr(0, n)));
            ASSERT_EQ(SaveBlock(Store()), before);
        }
    EXPECT_FALSE(Add(15, Edits::SplitByPt(77, Free(5, 0))));
    EXPECT_FALSE(Add(15, Edits::SplitByPt(1, Caught(77))));
    EXPECT_FALSE(Add(12, Edits::InsertPoint(1, 1, std::nanf(""))));
    EXPECT_EQ(SaveBlock(Store()), before);
}

TEST_F(Split, FunSplitGivesBothPartsOrNothing)
{
    CDataObj* first = reinterpret_cast<CDataObj*>(1);
    CDataObj* second = reinterpret_cast<CDataObj*>(1);
    EXPECT_FALSE(history->funSplit(Store()->GetObject(1), nullptr, &first, &second, true));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    CPointF* p = Store()->GetPM()->NewPoint();
    p->x(4);
    ASSERT_TRUE(history->funSplit(Store()->GetObject(1), p, &first, &second, false));
    EXPECT_EQ(Xy(first->Point(0)), "0,0");
    EXPECT_EQ(first->Point(1), p);
    EXPECT_EQ(second->Point(0), p);
    EXPECT_EQ(Xy(second->Point(1)), "10,0");
    EXPECT_EQ(p->GetRefCount(), 2);
}
} // namespace
