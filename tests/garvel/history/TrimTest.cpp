// Trimming between two objects, connecting, extending, lengths and joining.
#include <cmath>

#include "tests/garvel/history/EditFixture.h"

namespace {
using Steps::Caught;
using Steps::Free;

class Trim : public EditTest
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

    CCircle* HandCircle(float x, float y, float r)
    {
        CPointF* c = Store()->GetPM()->NewPoint();
        c->x(x);
        c->y(y);
        return Store()->AddCircle(c, r);
    }
};

TEST_F(Trim, ObjectsAreCutBackBetweenTwoObjectsAndACurveKeepsItsWay)
{
    ASSERT_TRUE(Add(2, Steps::Line(-5, 5, 15, 5))); // 6
    CCircle* circle = HandCircle(30, 30, 2);
    const int circleId = circle->GetID();
    const int points = Store()->GetPM()->GetPointCount();
    // The right side first: on the curve it lies after the left side.
    ASSERT_TRUE(Add(5, Edits::CutBE(2, 4, {6, 5, circleId})));
    EXPECT_EQ(Shapes(Store())[5], "1:10,5-0,5");
    CSpline* curve = AsSpline(Store()->GetObject(5));
    ASSERT_NE(curve, nullptr);
    EXPECT_NEAR(curve->GetPoint(0)->x(), 10, 1e-3);
    EXPECT_NEAR(curve->GetPoint(curve->GetPointCount() - 1)->x(), 0, 1e-3);
    EXPECT_NEAR(curve->GetPoint(curve->GetPointCount() - 1)->y(), 20, 1e-3);
    // The points run from the right side to the left one.
    for (int i = 1; i < curve->GetPointCount(); ++i)
        EXPECT_LT(curve->GetPoint(i)->x(), curve->GetPoint(i - 1)->x()) << i;
    // The circle is left alone, and no crossing was made for it.
    EXPECT_EQ(Store()->GetObject(circleId)->Point(0)->x(), 30);
    // The line's four old ends went, its two crossings came; the curve's
    // four control points went, 2 + 18 came.
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), points - 2 + 2 - 4 + 20);
}

TEST_F(Trim, TwoObjectsAreConnectedAtTheirCrossing)
{
    ASSERT_TRUE(Add(2, Steps::Line(-5, 5, 4, 5))); // 6, ends short of line 2
    // Line 6's second end and the curve's first part meet line 2 (x 10).
    ASSERT_TRUE(Add(6, Edits::TwoEnds(6, false, 2, true)));
    EXPECT_EQ(Shapes(Store())[5], "1:-5,5-10,5");
    EXPECT_EQ(Shapes(Store())[1], "1:10,5-10,10");
    EXPECT_EQ(Store()->GetObject(6)->Point(1), Store()->GetObject(2)->Point(0));

    // A spline end byte of 0 keeps its start and ends at the crossing.
    ASSERT_TRUE(Add(6, Edits::TwoEnds(5, false, 2, false)));
    CSpline* curve = AsSpline(Store()->GetObject(5));
    EXPECT_EQ(Xy(curve->GetPoint(0)), "0,20");
    EXPECT_NEAR(curve->GetPoint(curve->GetPointCount() - 1)->x(), 10, 1e-3);
    EXPECT_EQ(curve->GetPoint(curve->GetPointCount() - 1), Store()->GetObject(2)->Point(1));

    MessageBoxRecorder boxes;
    HandCircle(30, 30, 2); // 7
    EXPECT_FALSE(Add(6, Edits::TwoEnds(7, false, 2, false)));
    EXPECT_FALSE(Add(6, Edits::TwoEnds(1, false, 3, false))); // parallel: no crossing
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(Trim, ObjectsAreExtendedToATargetAndClosedOnesSkipped)
{
    ASSERT_TRUE(Add(2, Steps::Line(2, 5, 5, 5))); // 6
    ASSERT_TRUE(Add(3, Steps::Template({{20, 0, {}}, {25, 5, {}}, {20, 10, {}}}))); // 7
    // Closed: its last point is its first.
    CSpline* closed = AsSpline(Store()->GetObject(7));
    closed->AddPoint(closed->GetPoint(0));
    const int circleId = HandCircle(30, 30, 2)->GetID();
    history->SaveUndo();
    ASSERT_TRUE(Add(7, Edits::Collide(2, {{6, false}, {7, true}, {circleId, true}, {5, false}})));
    EXPECT_EQ(Shapes(Store())[5], "1:2,5-10,5");
    EXPECT_EQ(AsSpline(Store()->GetObject(7))->GetPointCount(), 4);
    CSpline* curve = AsSpline(Store()->GetObject(5));
    EXPECT_EQ(Xy(curve->GetPoint(0)), "0,20");
    EXPECT_NEAR(curve->GetPoint(curve->GetPointCount() - 1)->x(), 10, 1e-3);

    // At the start, the line's first end moves.
    ASSERT_TRUE(Add(7, Edits::Collide(4, {{6, true}})));
    EXPECT_EQ(Shapes(Store())[5], "1:0,5-10,5");

    MessageBoxRecorder boxes;
    EXPECT_FALSE(Add(7, Edits::Collide(2, {{77, true}})));
    EXPECT_FALSE(Add(7, Edits::Collide(77, {{6, true}})));
}

TEST_F(Trim, LengthsAreAddedAtEitherEnd)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 30, 10, 30))); // 6, points 9 and 10
    ASSERT_TRUE(Add(8, Edits::AdjustLength(6, false, "-2")));
    EXPECT_EQ(Shapes(Store())[5], "1:0,30-8,30");
    EXPECT_EQ(Store()->GetPoint(10), nullptr); // a new point took the end
    EXPECT_EQ(history->GetLastPoint(), Store()->GetObject(6)->Point(1));
    ASSERT_TRUE(Add(8, Edits::AdjustLength(6, true, "1")));
    EXPECT_EQ(Shapes(Store())[5], "1:-1,30-8,30");

    // Beyond a curve's start: a new first control point along its tangent.
    CSpline* curve = AsSpline(Store()->GetObject(5));
    float tx = 0, ty = 0;
    curve->GetTangent(0, tx, ty);
    const float length = curve->GetLength();
    ASSERT_TRUE(Add(8, Edits::AdjustLength(5, true, "3")));
    curve = AsSpline(Store()->GetObject(5));
    ASSERT_EQ(curve->GetPointCount(), 5);
    EXPECT_NEAR(curve->GetPoint(0)->x(), 0 - 3 * tx, 1e-3);
    EXPECT_NEAR(curve->GetPoint(0)->y(), 20 - 3 * ty, 1e-3);
    EXPECT_EQ(Xy(curve->GetPoint(1)), "0,20");

    // Back into it at the end: re-picked up to a point 2 before the end.
    ASSERT_TRUE(Add(8, Edits::AdjustLength(5, false, "-2")));
    curve = AsSpline(Store()->GetObject(5));
    EXPECT_EQ(curve->GetPointCount(), 20);
    EXPECT_NEAR(curve->GetLength(), length + 3 - 2, 0.05);

    // A circle's circumference grows by d: radius 1 and 2 pi give 2.
    CCircle* circle = HandCircle(30, 30, 1);
    history->SaveUndo();
    ASSERT_TRUE(Add(8, Edits::AdjustLength(circle->GetID(), false, "6.2831853")));
    EXPECT_NEAR(static_cast<CCircle*>(Store()->GetObject(circle->GetID()))->GetR(), 2, 1e-5);
}

TEST_F(Trim, ALengthIsSetByMovingTheEndPointItself)
{
    // Line 1 to 12 long at its end: corner 2 moves, and line 2 with it.
    ASSERT_TRUE(Add(47, Edits::AdjustLength2(1, false, "10", Steps::SizeValues(1, 2, 3))));
    EXPECT_EQ(Shapes(Store())[0], "1:0,0-12,0");
    EXPECT_EQ(Shapes(Store())[1], "1:12,0-10,10");
    // At the start, corner 1 moves back from corner 2 (and line 4 follows).
    ASSERT_TRUE(Add(47, Edits::AdjustLength2(1, true, "20")));
    EXPECT_EQ(Shapes(Store())[0], "1:-8,0-12,0");
    EXPECT_EQ(Shapes(Store())[3], "1:0,10--8,0");

    // A curve that has the length already stays as it is.
    CSpline* curve = AsSpline(Store()->GetObject(5));
    const std::string before = SaveBlock(Store());
    char text[32];
    snprintf(text, sizeof text, "%.9g", double(curve->GetLength()));
    ASSERT_TRUE(Add(47, Edits::AdjustLength2(5, false, text)));
    EXPECT_EQ(SaveBlock(Store()), before);
    // Longer: the last control point moves on along the curve's end
    // tangent by the difference (the curve through it bends a little, so
    // its length is near the one asked for).
    const float length = curve->GetLength();
    const CPointF* end = curve->GetPoint(3);
    float tx = 0, ty = 0;
    curve->GetTangent(1, tx, ty);
    const float ex = end->x() + 2 * tx, ey = end->y() + 2 * ty;
    ASSERT_TRUE(Add(47, Edits::AdjustLength2(5, false, wxString::Format("%g", double(length + 2)))));
    EXPECT_NEAR(end->x(), ex, 1e-3);
    EXPECT_NEAR(end->y(), ey, 1e-3);
    EXPECT_NEAR(AsSpline(Store()->GetObject(5))->GetLength(), length + 2, 0.2);
    EXPECT_EQ(AsSpline(Store()->GetObject(5))->GetPointCount(), 4);

    // Every size its own length: 10 plus its table cell, then 20 from the
    // end.
    history->RefreshAllData();
    EXPECT_EQ(Shapes(Store("S"))[0], "1:-9,0-11,0");
    EXPECT_EQ(Shapes(Store("M"))[0], "1:-8,0-12,0");
    EXPECT_EQ(Shapes(Store("L"))[0], "1:-7,0-13,0");
}

TEST_F(Trim, TwoObjectsJoinIntoOneSplineFromFreeEndToFreeEnd)
{
    ASSERT_TRUE(Add(2, Steps::Line(20, 0, 25, 0)));  // 6, points 9, 10
    ASSERT_TRUE(Add(2, Steps::Line(25, 0, 30, 4)));  // 7, points 11, 12
    Store()->GetObject(6)->SetColor(0x123456);
    Store()->GetObject(6)->EnableColor(true);
    history->SaveUndo();
    ASSERT_TRUE(Add(10, Edits::TwoEnds(6, false, 7, true)));
    EXPECT_EQ(Store()->GetObject(6), nullptr);
    EXPECT_EQ(Store()->GetObject(7), nullptr);
    // Made while both were there: the next free id.
    CSpline* joined = AsSpline(Store()->GetObject(8));
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(Xy(joined->GetPoint(0)), "20,0");
    EXPECT_EQ(Xy(joined->GetPoint(joined->GetPointCount() - 1)), "30,4");
    EXPECT_EQ(joined->GetPointCount(), 20);
    EXPECT_EQ(joined->GetColor(), 0x123456u);
    EXPECT_EQ(joined->GetGenIndex(), history->GetCurIndex());
}

TEST_F(Trim, JoiningInAPieceKeepsThePlaceAndRefusesMixedRoles)
{
    history->RefreshAllData();
    Piece();
    ASSERT_TRUE(Add(2, Steps::Line(2, 2, 8, 8))); // 6
    Store()->GetPiece("Front")->AddObject(CPiece::INNER, 6);
    history->SaveUndo();
    MessageBoxRecorder boxes;
    EXPECT_FALSE(Add(10, Edits::TwoEnds(1, false, 6, true)));
    EXPECT_FALSE(Add(10, Edits::TwoEnds(1, false, 1, true)));
    ASSERT_TRUE(Add(2, Steps::Line(20, 0, 25, 0))); // 7, free
    EXPECT_FALSE(Add(10, Edits::TwoEnds(1, false, 7, true)));
    EXPECT_EQ(boxes.Shown().size(), 3u);

    // Lines 1 and 2 of the outline: one spline from corner 1 to corner 3
    // in their place, with line 1's seam widths and notch.
    ASSERT_TRUE(Add(10, Edits::TwoEnds(1, false, 2, true)));
    CPiece* piece = Store()->GetPiece("Front");
    ASSERT_EQ(piece->GetFrame().GetCount(), 3u);
    const int id = piece->GetFrame()[2];
    CSpline* joined = AsSpline(Store()->GetObject(id));
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->GetPoint(0), Store()->GetPoint(1));
    EXPECT_EQ(joined->GetPoint(joined->GetPointCount() - 1), Store()->GetPoint(3));
    float w1 = 0, w2 = 0;
    EXPECT_TRUE(piece->GetSewEdge(id, w1, w2));
    EXPECT_EQ(w1, 1);
    EXPECT_EQ(w2, 3);
    ASSERT_NE(FirstNotch(Store()), nullptr);
    EXPECT_EQ(FirstNotch(Store())->GetEdge(), id);
}

TEST_F(Trim, ShortOrDamagedPayloadsFailTheirStepAndLeaveTheDrawing)
{
    MessageBoxRecorder boxes;
    const std::vector<std::pair<int, std::string>> payloads = {
        {5, Edits::CutBE(2, 4, {5})},
        {6, Edits::TwoEnds(5, false, 2, true)},
        {7, Edits::Collide(2, {{5, false}})},
        {8, Edits::AdjustLength(1, false, "2")},
        {47, Edits::AdjustLength2(1, false, "12")},
        {10, Edits::TwoEnds(1, false, 2, true)},
    };
    const std::string before = SaveBlock(Store());
    for (const auto& entry : payloads)
        for (size_t n = 0; n < entry.second.size(); ++n)
        {
            SCOPED_TRACE(std::to_string(entry.first) + " cut at " + std::to_string(n));
            ASSERT_FALSE(Add(entry.first, entry.second.substr(0, n)));
            ASSERT_EQ(SaveBlock(Store()), before);
        }
    // Counts beyond the payload.
    std::string cut = Edits::CutBE(2, 4, {5});
    cut[11] = 0x40;
    EXPECT_FALSE(Add(5, cut));
    std::string collide = Edits::Collide(2, {{5, false}});
    collide[7] = 0x40;
    EXPECT_FALSE(Add(7, collide));
    // Unknown objects.
    EXPECT_FALSE(Add(5, Edits::CutBE(2, 4, {77})));
    EXPECT_FALSE(Add(8, Edits::AdjustLength(77, false, "2")));
    EXPECT_FALSE(Add(47, Edits::AdjustLength2(77, false, "2")));
    EXPECT_FALSE(Add(10, Edits::TwoEnds(77, false, 2, true)));
    EXPECT_EQ(SaveBlock(Store()), before);
}
} // namespace
