// Measurements kept as steps, written into the size table by name, and the
// damaged payloads of every step of this group.
#include <cmath>

#include "tests/garvel/history/ShapeFixture.h"

namespace {
using Shapes::Int;
using Shapes::OnObject;
using Steps::Caught;
using Steps::Free;

class MeasureSteps : public ShapeTest
{
};

TEST_F(MeasureSteps, ALengthAddsAndSubtractsObjectsAndSkipsMissingOnes)
{
    // Rectangle 10 wide, 4 high: lines 1 and 3 are 10, lines 2 and 4 are 4.
    ASSERT_TRUE(Add(1, Steps::Rect(0, 0, "10", "4")));
    const struct
    {
        // Object ids to measure, where the negative entries -20 and -10 are not objects but switch
        // how the following ids count.
        std::vector<int> items;
        // {1,-20,2} gives 10 - 4 = 6, so -20 puts the ids after it on the minus side.
        // {-20,1,-10,2,3} gives -10 + 4 + 10 = 4, so after -10 the ids count plus again. The
        // missing id 99 adds nothing (10 + 4 = 14), and an empty list measures 0.
        float value;
    } cases[] = {
        {{1, -20, 2}, 6},
        {{-20, 1, -10, 2, 3}, 4},
        {{1, 99, 2}, 14},
        {{}, 0},
    };
    for (const auto& c : cases)
    {
        // Every case writes to the same name "Len", so the row count checked below shows that
        // repeated steps reuse the row rather than adding one.
        ASSERT_TRUE(Add(82, Shapes::MeasureLength("Len", c.items)));
        EXPECT_FLOAT_EQ(Measured("Len"), c.value) << ::testing::PrintToString(c.items);
    }
    // One row, reused.
    int rows = 0;
    // GetRow returns null past the last row, which ends the scan; each row named "Len" adds one to
    // the count.
    for (int i = 0; garment.GetSizeGrid()->GetRow(i); ++i)
        rows += garment.GetSizeGrid()->GetRow(i)->GetName() == "Len";
    EXPECT_EQ(rows, 1);
}

TEST_F(MeasureSteps, AShrinkingPieceIsMeasuredAsItWillBeCut)
{
    ASSERT_TRUE(Add(1, Steps::Rect(0, 0, "50", "10")));
    PieceSteps::PieceForm form;
    form.frame = {1, 2, 3, 4};
    form.keepOld = false;
    ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
    // The piece is changed directly between measurements, so each step reads the shrink and grain
    // set just before it rather than a recorded value.
    CPiece* piece = Store()->GetPiece("Front");
    const struct
    {
        float sx, sy, grain;
        // With sx 0.02 and grain 0, the bottom is 50 * 1.02 = 51. With grain 90 the same sx lands
        // on the side instead, 10 * 1.02 = 10.2, while the bottom stays 50. The last case clears
        // the shrink and gets the drawn sizes back.
        float bottom, side;
    } cases[] = {{0.02f, 0, 0, 51, 10}, {0, 0.1f, 0, 50, 11}, {0.02f, 0, 90, 50, 10.2f}, {0, 0, 0, 50, 10}};
    for (const auto& c : cases)
    {
        piece->SetShrink(c.sx, c.sy);
        piece->SetGrainAngle(c.grain);
        ASSERT_TRUE(Add(82, Shapes::MeasureLength("Bottom", {1})));
        ASSERT_TRUE(Add(82, Shapes::MeasureLength("Side", {2})));
        EXPECT_NEAR(Measured("Bottom"), c.bottom, 1e-3f) << c.sx << " " << c.sy << " " << c.grain;
        EXPECT_NEAR(Measured("Side"), c.side, 1e-3f) << c.sx << " " << c.sy << " " << c.grain;
    }
}

TEST_F(MeasureSteps, TwoPointsAreMeasuredStraightOrAlongTheirCommonObject)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 20, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(0, 5, 20, 5)));
    // The free point is made before the point ids are taken, so it counts among the points that
    // must survive each measurement.
    const int free = FreePoint(3, 4);
    const std::set<int> points = PointIds();
    const struct
    {
        const char* name;
        bool straight;
        CPtGenMethod a, b;
        float value;
    } cases[] = {
        {"along", false, OnObject(1, 0.25f), OnObject(1, 0.75f), 10},
        {"along backwards", false, OnObject(1, 0.75f), OnObject(1, 0.25f), 10},
        {"from a caught end", false, Caught(2), OnObject(1, 0.25f), 15},
        {"no common object", false, OnObject(1, 0.25f), OnObject(2, 0.75f), 0},
        {"straight", true, Free(0, 0), Caught(free), 5},
        {"straight across", true, OnObject(1, 0.5f), OnObject(2, 0.5f), 5},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Add(83, Shapes::Measure2Pt("D", c.straight, c.a, c.b))) << c.name;
        EXPECT_NEAR(Measured("D"), c.value, 1e-3f) << c.name;
        // The points made for measuring go again; caught ones stay.
        EXPECT_EQ(PointIds(), points) << c.name;
    }
    // An unknown point id and an unknown object id each make the step report failure.
    EXPECT_FALSE(Add(83, Shapes::Measure2Pt("D", true, Caught(999), Free(0, 0))));
    EXPECT_FALSE(Add(83, Shapes::Measure2Pt("D", true, Free(0, 0), OnObject(99, 0.5f))));
}

TEST_F(MeasureSteps, APointIsMeasuredToTheFootOnAnObject)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 20, 0)));
    ASSERT_TRUE(Add(3, Steps::Template({{0, 10, {}}, {10, 10, {}}, {20, 10, {}}})));
    const int free = FreePoint(5, 5);
    const std::set<int> points = PointIds();
    const struct
    {
        CPtGenMethod point;
        int object;
        float value;
    } cases[] = {{Free(5, 3), 1, 3}, {Caught(free), 2, 5}, {Free(30, 4), 1, 4}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Add(84, Shapes::MeasureApeak("H", c.point, c.object)));
        EXPECT_NEAR(Measured("H"), c.value, 1e-3f) << c.object;
        EXPECT_EQ(PointIds(), points);
    }
    EXPECT_FALSE(Add(84, Shapes::MeasureApeak("H", Free(1, 1), 99)));
    EXPECT_FALSE(Add(84, Shapes::MeasureApeak("H", Caught(999), 1)));
}

TEST_F(MeasureSteps, AReplayOfEverySizeFillsTheRowInEverySizeColumn)
{
    // The bottom is 6 wide in S, 10 in M and 14 in L.
    ASSERT_TRUE(Add(1, Steps::Rect(Free(0, 0), "W-54", "10", Edits::NoTable(), Edits::NoTable())));
    // The straight distance between corners 1 and 2 equals the bottom line's length, so both rows
    // carry the same value in every size.
    ASSERT_TRUE(Add(83, Shapes::Measure2Pt("Width", true, Caught(1), Caught(2))));
    ASSERT_TRUE(Add(82, Shapes::MeasureLength("Bottom", {1})));
    // Replaying the history runs the steps once per size, filling each size's column of the rows.
    history->RefreshAllData();
    const struct
    {
        const char* size;
        float width;
    } cases[] = {{"S", 6}, {"M", 10}, {"L", 14}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(Measured("Width", c.size), c.width) << c.size;
        EXPECT_FLOAT_EQ(Measured("Bottom", c.size), c.width) << c.size;
    }
    // A later step reads the measurement per size.
    ASSERT_TRUE(Add(41, Shapes::Circle2(Free(50, 50), "Width/2")));
    history->RefreshAllData();
    history->ShowSize("S");
    unsigned long cursor = 0;
    float radius = 0;
    // The cursor walks every object in the shown size; the circle is the only one, so its radius
    // is what remains.
    for (CDataObj* obj = Store()->GetFirstObject(cursor); obj; obj = Store()->GetNextObject(cursor))
        if (obj->IsCircle())
            radius = static_cast<CCircle*>(obj)->GetR();
    EXPECT_FLOAT_EQ(radius, 3);
}

// ---------------------------------------------------------------- damaged payloads

// The square piece "Front" (lines 1 to 4), a curve (5), a line 6 and a
// free point 13; the base size.
class DamagedPayloads : public ShapeTest
{
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        Square();
        Curve();
        ASSERT_TRUE(Add(2, Steps::Line(20, 0, 30, 0)));
        FrontPiece(true);
        ASSERT_TRUE(Add(61, Steps::Point(40, 40)));
    }
};

TEST_F(DamagedPayloads, EveryPayloadCutShortFailsAndChangesNothing)
{
    Shapes::PasteObject line{1, {0, 1}};
    Shapes::PasteObject circle{3, {1}};
    circle.radius = 1;
    Shapes::PasteObject spline{2, {0, 1, 0}};
    // Each entry pairs a step type with a whole, valid payload; the helper below works from these
    // to the shortened forms that must fail.
    const std::vector<Payload> payloads = {
        {40, Shapes::Circle1(Free(1, 1), Free(2, 2))},
        {41, Shapes::Circle2(Free(1, 1), "2")},
        {42, Shapes::Cirque(1, true, "1", 2, false, "1")},
        {48, Shapes::Parallel(5, 1, "1", 2), 4},
        {58, Shapes::Welt(2, 4, 1, 1, "2")},
        {51, Shapes::JoinObjs({6}, {6, 2})},
        {81, Shapes::Paste({{0, 0, 0, 0}, {1, 1, 0, 0}}, {line, circle, spline}), 5},
        {67, Shapes::CopyConnect({1, 3}, {{1, 1, 0}})},
        {68, Shapes::MirrorConnect(1, 3, 1, 4, {{2, 1, 0}})},
        {73, PieceSteps::Name("Front")},
        {82, Shapes::MeasureLength("L", {1, -20, 2})},
        {83, Shapes::Measure2Pt("D", false, Caught(1), Caught(2))},
        {84, Shapes::MeasureApeak("H", Free(5, 5), 1)},
        {93, Int(1)},
        {94, Int(1) + Int(2)},
        {72, Shapes::HorzVert({6}, {"Front"}, 6, true)},
        {80, Shapes::ValueIds(255, {6})},
        {57, Shapes::ValueIds(2, {6})},
        {78, Shapes::Ids({6})},
        {44, Int(5) + Int(3)},
        {76, Shapes::ValueIds(3, {5, 6})},
    };
    // The state is saved first, giving the helper a point to compare each failed attempt against.
    history->SaveUndo();
    ExpectEveryCutShortPayloadFails(payloads);
}

TEST_F(DamagedPayloads, CountsNoPayloadCanHoldFailAndTheStepIsUndone)
{
    // 0x7FFFFFFF is the largest int, placed where each step reads a count of items that follow,
    // with nothing after it to fill that count.
    const std::string huge = Int(0x7FFFFFFF);
    const std::vector<Payload> payloads = {
        {48, Shapes::Parallel(5, 1, "0", 0x7FFFFFFF)},
        {48, Shapes::Parallel(5, 0x7FFFFFFF, "1000", 1)},
        {51, huge},
        {51, Shapes::Ids({6}) + huge},
        {81, huge},
        {67, huge},
        {67, Shapes::Ids({1, 3}) + huge},
        {68, Int(1) + Int(3) + Int(1) + Int(4) + huge},
        {82, PieceSteps::Name("L") + huge},
        {82, huge},
        {72, huge},
        {72, Shapes::Ids({6}) + huge},
        {80, Int(1) + huge},
        {57, Int(1) + huge},
        {78, huge},
        {44, Int(5) + huge},
        {76, Int(3) + huge},
        {76, huge + Shapes::Ids({6})},
        {73, huge},
    };
    ExpectEachPayloadFailsAndChangesNothing(payloads);
}
} // namespace
