// Pasting from the clipboard, the quarter turn of a size, linked point
// moves, the seam swap and the alignment steps.
#include <cmath>

#include "tests/garvel/history/ShapeFixture.h"

namespace {
using Shapes::PasteObject;
using Shapes::PastePoint;
using Steps::Caught;
using Steps::Free;

class PasteAlign : public ShapeTest
{
protected:
    // In every size a rectangle 10 high whose width is W - 54: 6 in S,
    // 10 in M, 14 in L (lines 1 to 4, corners 1 to 4).
    void Graded()
    {
        // Width W - 54 differs by size while the height stays 10, so corner positions are graded
        // but the bottom edge is shared.
        ASSERT_TRUE(Everywhere(1, Steps::Rect(Free(0, 0), "W-54", "10", Edits::NoTable(), Edits::NoTable())));
    }

    // Drops the first `from` shape strings of the size, so the tests see only what was added after
    // the rectangle.
    std::vector<std::string> ShapesOf(const wxString& size, int from) const
    {
        std::vector<std::string> all = Shapes(Store(size));
        return std::vector<std::string>(all.begin() + from, all.end());
    }
};

TEST_F(PasteAlign, PastedPointsFollowTheSizesAndLandBesideTheDrawing)
{
    const std::string payload = Shapes::Paste({{0, 2, 1, 0.5f}, {4, 5, 1, 0.5f}}, {{1, {0, 1}}});
    const struct
    {
        const char* base;
        const char* size;
        const char* line;
    } cases[] = {
        // 1 cm right of the square (x up to 10), level with its bottom.
        {"M", "M", "1:11,0-15,3"},
        {"M", "L", "1:12,0.5-16,3.5"},
        {"M", "S", "1:10,-0.5-14,2.5"},
        // Two columns after the base.
        {"S", "L", "1:13,1-17,4"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.base) + " " + c.size);
        // Each case sets a new base size and starts on new data, so the rectangle's lines are
        // again 1 to 4 and the pasted line is the fifth shape.
        garment.GetSizeGrid()->SetPrimary(false, c.base);
        history->GenNewData();
        history->ShowSize(c.size);
        ASSERT_TRUE(Run(1, Steps::Rect(0, 0, "10", "10")));
        ASSERT_TRUE(Run(81, payload));
        EXPECT_EQ(ShapesOf(c.size, 4), std::vector<std::string>{c.line});
    }
}

TEST_F(PasteAlign, PastingIntoAnEmptySizeKeepsTheStoredPositions)
{
    // With nothing drawn there is nothing to land beside, so the points keep (3,4) and (5,4) as
    // stored.
    ASSERT_TRUE(Add(81, Shapes::Paste({{3, 4, 0, 0}, {5, 4, 0, 0}}, {{1, {0, 1}}})));
    EXPECT_EQ(Shapes(Store()), std::vector<std::string>{"1:3,4-5,4"});
}

TEST_F(PasteAlign, PastedObjectsTakeTheirRecordedProperties)
{
    PasteObject line{1, {0, 1}};
    line.lineType = 5;
    line.cut = true;
    line.colour = true;
    line.rgb = 0x00FF00;
    line.slot = true;
    line.slotData.Init(1, 0.4f, 0.3f, 0.1f, 0.2f, true);
    PasteObject older = line;
    older.tail = false;
    PasteObject circle{3, {2}};
    circle.radius = 2.5f;
    PasteObject spline{2, {0, 2, 1}};
    spline.onlyUsePts = true;
    // Type 7 makes no object, so five listed objects give four in each size.
    PasteObject unknown{7, {}};
    const std::vector<PastePoint> points = {{0, 0, 1, 1}, {10, 0, 1, 1}, {5, 5, 1, 1}};
    ASSERT_TRUE(Everywhere(81, Shapes::Paste(points, {line, older, circle, spline, unknown})));
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        CDataManage* store = Store(size);
        ASSERT_EQ(store->GetObjectCount(), 4);
        for (int id : {1, 2})
        {
            CDataObj* obj = store->GetObject(id);
            EXPECT_EQ(obj->GetLineType(), 5);
            EXPECT_TRUE(obj->IsCut() && obj->IsColorEnabled() && obj->IsSlot());
            EXPECT_EQ(obj->GetColor(), 0x00FF00u);
            EXPECT_EQ(obj->GetSlot()->kind, 1);
            EXPECT_FLOAT_EQ(obj->GetSlot()->endExt, 0.2f);
            // Data without the tail: straight ends.
            EXPECT_EQ(obj->GetSlot()->roundEnds, id == 1);
        }
        CDataObj* c = store->GetObject(3);
        ASSERT_TRUE(c->IsCircle());
        EXPECT_FLOAT_EQ(static_cast<CCircle*>(c)->GetR(), 2.5f);
        CSpline* s = AsSpline(store->GetObject(4));
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->IsOnlyUsePts());
        EXPECT_EQ(s->GetPointCount(), 3);
        // Shared indexes share the point.
        EXPECT_EQ(s->GetPoint(0), store->GetObject(1)->Point(0));
    }
}

TEST_F(PasteAlign, PastedDataNamingNoPointOrCutShortMakesNothing)
{
    // In order: an index past the only point, a negative index, a spline index 5 with one point, a
    // circle with no points, two impossible counts, and valid data followed by a stray byte. Each
    // must leave no objects and no points.
    const std::vector<std::string> refused = {
        Shapes::Paste({{0, 0, 0, 0}}, {{1, {0, 1}}}),
        Shapes::Paste({{0, 0, 0, 0}, {1, 1, 0, 0}}, {{1, {0, -1}}}),
        Shapes::Paste({{0, 0, 0, 0}}, {{2, {0, 0, 5}}}),
        Shapes::Paste({}, {{3, {0}}}),
        Shapes::Int(0x7FFFFFFF),
        Shapes::Int(0) + Shapes::Int(0x7FFFFFFF),
        Shapes::Paste({{0, 0, 0, 0}}, {}) + "\x01",
    };
    for (size_t i = 0; i < refused.size(); ++i)
    {
        EXPECT_FALSE(Add(81, refused[i])) << i;
        EXPECT_EQ(Store()->GetObjectCount(), 0) << i;
        EXPECT_EQ(Store()->GetPM()->GetPointCount(), 0) << i;
    }
}

TEST_F(PasteAlign, TwoQuarterTurnsTurnTheSizeHalfRoundAndTheRulesOnlyInTheBaseSize)
{
    ASSERT_TRUE(Everywhere(1, Steps::Rect(0, 0, "10", "10")));
    Piece();
    ASSERT_TRUE(Everywhere(2, Steps::Line(20, 0, 20, 10)));
    // The box of all points is 0..20 by 0..10: centre (10, 5).
    ASSERT_TRUE(Add(66, ""));
    // Point 1 at (0,0) is (-10,-5) from the centre and turns to (-5,10), which is (5,15); the
    // grain turns by -90 with it.
    EXPECT_EQ(At(1), "5,15");
    EXPECT_FLOAT_EQ(Store()->GetPiece("Front")->GetGrainAngle(), -90);
    const std::string rules = Rules();
    ASSERT_TRUE(Add(66, ""));
    EXPECT_EQ(At(1), "20,10");
    EXPECT_EQ(At(5), "0,10");
    EXPECT_FLOAT_EQ(Store()->GetPiece("Front")->GetGrainAngle(), -180);
    EXPECT_NE(Rules(), rules);
    // Another size turns without the rules.
    const std::string before = Rules();
    history->ShowSize("S");
    // A bare record with type 66 and no payload is run directly in S. It turns S once from its own
    // start, so point 1 goes to (5,15), and the rules string stays as before.
    RECORD record;
    record.type = 66;
    ASSERT_TRUE(history->DoCommand(&record));
    EXPECT_EQ(At(1, "S"), "5,15");
    EXPECT_EQ(Rules(), before);
}

TEST_F(PasteAlign, ACopyConnectMovesTheSamePointOfEveryListedObject)
{
    // Three curves of four points: ids 1 to 3, points 1-4, 5-8, 9-12.
    for (float y : {0.0f, 10.0f, 20.0f})
        ASSERT_TRUE(Add(3, Steps::Template({{0, y, {}}, {5, y + 3, {}}, {10, y, {}}, {15, y + 3, {}}})));
    // Point 3, the third point of the first listed curve, moves by (1,0). The third points of
    // curves 2 and 3, ids 7 and 11, move with it. Point 6 lies on curve 2 rather than the first
    // listed one, so only it moves, (5,13) to (5,12).
    ASSERT_TRUE(Add(67, Shapes::CopyConnect({1, 2, 3}, {{3, 1, 0}, {6, 0, -1}})));
    EXPECT_EQ(At(3), "11,0");
    EXPECT_EQ(At(7), "11,10");
    EXPECT_EQ(At(11), "11,20");
    // A point that is not the master's moves alone.
    EXPECT_EQ(At(6), "5,12");
    EXPECT_EQ(At(2), "5,3");
    EXPECT_EQ(At(10), "5,23");

    const std::string before = SaveBlock(Store());
    // A single object, an unknown object and an unknown point each fail, and the saved block shows
    // nothing changed.
    EXPECT_FALSE(Add(67, Shapes::CopyConnect({1}, {{3, 1, 0}})));
    EXPECT_FALSE(Add(67, Shapes::CopyConnect({1, 99}, {{3, 1, 0}})));
    EXPECT_FALSE(Add(67, Shapes::CopyConnect({1, 2}, {{99, 1, 0}})));
    EXPECT_EQ(FirstDifference(SaveBlock(Store()), before), "");
}

TEST_F(PasteAlign, AMirrorConnectMovesThePartnerPointMirrored)
{
    ASSERT_TRUE(Add(2, Steps::Line(-5, 0, -5, 10))); // A: points 1, 2
    ASSERT_TRUE(Add(2, Steps::Line(5, 0, 5, 10)));   // B: points 3, 4
    const int axis1 = FreePoint(0, 0);
    const int axis2 = FreePoint(0, 10);
    // The axis is x = 0. Point 4 goes from (5,10) by (2,1) to (7,11), and its partner, point 2 at
    // (-5,10), goes to the mirror (-7,11).
    ASSERT_TRUE(Add(68, Shapes::MirrorConnect(1, 2, axis1, axis2, {{4, 2, 1}})));
    EXPECT_EQ(At(4), "7,11");
    EXPECT_EQ(At(2), "-7,11");
    // A point of A moves by half its offset.
    ASSERT_TRUE(Add(68, Shapes::MirrorConnect(1, 2, axis1, axis2, {{1, 2, 4}})));
    // Half of (2,4) is (1,2), so point 1 goes from (-5,0) to (-4,2), while B's point 3 stays at
    // (5,0).
    EXPECT_EQ(At(1), "-4,2");
    EXPECT_EQ(At(3), "5,0");

    // An unknown object, an unknown axis point and an unknown moved point each make the step fail.
    for (const std::string& p : {Shapes::MirrorConnect(99, 2, axis1, axis2, {}),
                                 Shapes::MirrorConnect(1, 2, 99, axis2, {}),
                                 Shapes::MirrorConnect(1, 2, axis1, axis2, {{99, 1, 1}})})
        EXPECT_FALSE(Add(68, p));
}

TEST_F(PasteAlign, ASeamSwapPutsTheOutlineOnTheSeam)
{
    Square();
    Piece();
    const std::string box = Box(Store()->GetPiece("Front"));
    ASSERT_TRUE(Add(73, PieceSteps::Name("Front")));
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // After the swap the outline reaches at least about 1 past the square's sides at 0 and 10. A
    // name with no piece makes the step fail.
    ASSERT_TRUE(Store()->GetPiece("Front")->GetBoundBox(x1, y1, x2, y2));
    EXPECT_LE(x1, -0.99f);
    EXPECT_GE(x2, 10.99f);
    EXPECT_FALSE(Add(73, PieceSteps::Name("Back")));
}

TEST_F(PasteAlign, PointAlignInTheBaseSizeMovesOnlyTheOtherSizes)
{
    Graded();
    ASSERT_TRUE(Everywhere(2, Steps::Line(30, 0, 30, 5))); // free points 5, 6
    ASSERT_TRUE(Add(93, Shapes::Int(2)));
    // Free points: all of each other size move by the same offset.
    EXPECT_EQ(At(2, "S"), "10,0");
    EXPECT_EQ(At(2, "L"), "10,0");
    EXPECT_EQ(At(5, "S"), "34,0");
    EXPECT_EQ(At(5, "L"), "26,0");
    EXPECT_EQ(At(2, "M"), "10,0");
    EXPECT_EQ(At(1, "M"), "0,0");
}

TEST_F(PasteAlign, PointAlignOnAPiecePointMovesThatPieceOnly)
{
    Graded();
    ASSERT_TRUE(Everywhere(2, Steps::Line(30, 0, 30, 5)));
    for (const char* size : {"S", "M", "L"})
    {
        CPiece* piece = Store(size)->AddPiece("Front");
        for (int id = 1; id <= 4; ++id)
            piece->AddObject(CPiece::FRAME, id);
    }
    // Corner 3 of S moves from (6,10) to (10,10). Corner 1 of the piece follows by the same +4 to
    // (4,0), and point 5, outside the piece, stays at (30,0).
    ASSERT_TRUE(Add(93, Shapes::Int(3)));
    EXPECT_EQ(At(3, "S"), "10,10");
    EXPECT_EQ(At(1, "S"), "4,0");
    EXPECT_EQ(At(5, "S"), "30,0");
    // In another size shown, only that size moves.
    history->ShowSize("L");
    // The current record is run again while L is shown, moving only L's corner from (14,10) to
    // (10,10).
    RECORD* record = history->GetRecord(history->GetCurIndex());
    ASSERT_TRUE(history->DoCommand(record));
    EXPECT_EQ(At(3, "L"), "10,10");
    // A point no size has: nothing happens.
    ASSERT_TRUE(Add(93, Shapes::Int(99)));
}

TEST_F(PasteAlign, LineAlignTurnsEachSizeOntoTheBaseSizesLine)
{
    Graded();
    // The diagonal 1-3: (0,0)-(10,10) in M, (0,0)-(6,10) in S.
    ASSERT_TRUE(Add(94, Shapes::Int(1) + Shapes::Int(3)));
    for (const char* size : {"S", "L"})
    {
        SCOPED_TRACE(size);
        EXPECT_EQ(At(1, size), "0,0");
        CPointF* p3 = Pt(3, size);
        EXPECT_NEAR(p3->x(), p3->y(), 1e-4f);
    }
    EXPECT_EQ(At(3, "M"), "10,10");
    // A payload shorter than two ids fails.
    EXPECT_FALSE(Add(94, Shapes::Int(1)));
}

TEST_F(PasteAlign, HorizontalAndVerticalAlignmentTurnToTheNearestAxisDirection)
{
    const struct
    {
        float angle;
        bool horizontal;
        float target;
    } cases[] = {{100, true, 180}, {300, true, 0}, {45, true, 0}, {0, false, 270}, {10, false, 90},
                 {200, false, 270}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.angle);
        // New data for each case, so the two lines are always objects 1 and 2.
        history->GenNewData();
        const float a = c.angle * float(M_PI) / 180;
        ASSERT_TRUE(Add(2, Steps::Line(1, 1, 1 + 10 * std::cos(a), 1 + 10 * std::sin(a))));
        ASSERT_TRUE(Add(2, Steps::Line(1, 1, 11, 1)));
        // Line 2 turns along about the reference's start; a missing
        // object or piece is passed by.
        ASSERT_TRUE(Add(72, Shapes::HorzVert({1, 2, 99}, {"None"}, 1, c.horizontal)));
        CPointF* e = Store()->GetObject(1)->Point(1);
        EXPECT_EQ(At(1), "1,1");
        const float t = c.target * float(M_PI) / 180;
        EXPECT_NEAR(e->x(), 1 + 10 * std::cos(t), 1e-3f);
        EXPECT_NEAR(e->y(), 1 + 10 * std::sin(t), 1e-3f);
        const float r = (c.target - c.angle) * float(M_PI) / 180;
        CPointF* e2 = Store()->GetObject(2)->Point(1);
        EXPECT_NEAR(e2->x(), 1 + 10 * std::cos(r), 1e-3f);
        EXPECT_NEAR(e2->y(), 1 + 10 * std::sin(r), 1e-3f);
    }
    // An unknown reference object makes the step fail.
    EXPECT_FALSE(Add(72, Shapes::HorzVert({1}, {}, 99, true)));
}

TEST_F(PasteAlign, HorizontalAlignmentTurnsListedPiecesAboutTheirCentre)
{
    Square();
    Piece();
    ASSERT_TRUE(Add(2, Steps::Line(20, 0, 20, 10))); // upright: 90 degrees
    ASSERT_TRUE(Add(72, Shapes::HorzVert({}, {"Front"}, 5, true)));
    // Turned by -90 about (5, 5).
    EXPECT_EQ(At(2), "0,0");
    EXPECT_EQ(At(1), "0,10");
}
} // namespace
