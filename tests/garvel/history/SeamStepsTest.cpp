// Seam widths, corners and sections of outline edges, and the simulated
// sewing that moves edge ends and reshapes edges.
#include "tests/garvel/history/PieceFixture.h"

namespace {
using PieceSteps::Seam;
using PieceSteps::Shape;

// The square 1 to 4 (corners 1 (0,0), 2 (10,0), 3 (10,10), 4 (0,10)) is
// the piece "Front" in every size, with seam width 1; line 5 runs free
// from (20,0) to (30,0) and line 6 from (40,0) to (40,10).
class SeamSteps : public PieceTest
{
protected:
    void SetUp() override
    {
        PieceTest::SetUp();
        Square();
        ASSERT_TRUE(Add(2, Steps::Line(20, 0, 30, 0)));
        ASSERT_TRUE(Add(2, Steps::Line(40, 0, 40, 10)));
        FrontPiece();
    }

    CPiece* Front(const char* size = "M") { return Store(size)->GetPiece("Front"); }

    std::string Widths(int id)
    {
        float s = 0, e = 0;
        Front()->GetSewEdge(id, s, e);
        return std::to_string(int(s * 10)) + "/" + std::to_string(int(e * 10));
    }

    std::string CornerAt(int point)
    {
        unsigned long type = 0;
        int object = 0;
        float value = 0;
        if (!Front()->GetCornerData(point, type, object, value))
            return "none";
        return std::to_string(type) + " of " + std::to_string(object) + " at " + std::to_string(int(value * 10));
    }
};

TEST_F(SeamSteps, WidthsAndCornersOfEdges)
{
    // The free line 5 is no piece's edge: it is passed over.
    ASSERT_TRUE(Add(17, PieceSteps::SameWidth(true, 2, {1, 5, 2})));
    EXPECT_EQ(Widths(1), "20/20");
    EXPECT_EQ(Widths(2), "20/20");
    EXPECT_EQ(Widths(3), "10/10");
    // Corner 2 ends edge 1 and starts edge 2: the second edge wins.
    EXPECT_EQ(CornerAt(1), "2 of 1 at 0");
    EXPECT_EQ(CornerAt(2), "2 of 2 at 0");
    EXPECT_EQ(CornerAt(3), "2 of 2 at 0");

    ASSERT_TRUE(Add(18, PieceSteps::TwoWidths(false, 1, 3, {{1, true}, {2, false}})));
    EXPECT_EQ(Widths(1), "10/30");
    EXPECT_EQ(Widths(2), "30/10");

    ASSERT_TRUE(Add(19, PieceSteps::Corner(3, 0.5f, {{3, true}, {4, false}, {5, true}, {99, true}})));
    EXPECT_EQ(CornerAt(3), "3 of 3 at 5");
    EXPECT_EQ(CornerAt(1), "3 of 4 at 5");
}

TEST_F(SeamSteps, ASectionByLengthTakesEachSizesValueAndOneByRatioDoesNot)
{
    MULEDGE section;
    section.edgeId = 1;
    section.startPos = 2;
    section.cornerType = MULEDGE::APEAK;
    section.edgeWidth = 3;
    const CGrid table = Steps::SizeValues(1, 2, 3);
    struct Case
    {
        bool scale;
        float length;
        float expected[3]; // S, M, L
    };
    const Case cases[] = {{false, 4, {5, 6, 7}}, {true, 0.5f, {0.5f, 0.5f, 0.5f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale);
        section.scale = c.scale;
        section.edgeLength = c.length;
        const std::string payload = PieceSteps::Section("Front", section, table);
        ASSERT_TRUE(Add(20, payload));
        history->RefreshAllData();
        const char* sizes[] = {"S", "M", "L"};
        for (int k = 0; k < 3; ++k)
        {
            MULEDGE out;
            ASSERT_TRUE(Front(sizes[k])->GetMulEdge(1, &out)) << sizes[k];
            EXPECT_FLOAT_EQ(out.edgeLength, c.expected[k]) << sizes[k];
            EXPECT_FLOAT_EQ(out.edgeWidth, 3);
            EXPECT_EQ(out.stepIndex, history->GetCurIndex());
        }
        // A new size: the length's table learns it, a ratio's record stays.
        garment.GetSizeGrid()->InsertColumn(3, "XL", 60);
        RECORD* record = history->GetRecord(history->GetCurIndex());
        CActionList* list = history;
        ASSERT_TRUE((list->*CActionList::GetStepType(20)->refit)(record, true));
        const std::string refitted(record->data, size_t(record->size));
        EXPECT_EQ(refitted.find("XL") != std::string::npos, !c.scale);
        if (c.scale)
        {
            EXPECT_EQ(refitted, payload);
        }
        garment.GetSizeGrid()->RemoveColumn("XL");
        ASSERT_TRUE(Add(21, PieceSteps::RemoveSection("Front", 1)));
        MULEDGE out;
        EXPECT_FALSE(Front()->GetMulEdge(1, &out));
    }
    // Removing what is not there, or from no piece, changes nothing.
    EXPECT_TRUE(Add(21, PieceSteps::RemoveSection("Front", 1)));
    EXPECT_TRUE(Add(21, PieceSteps::RemoveSection("Nothing", 1)));
}

TEST_F(SeamSteps, ASquareStepSectionHasNoCornerDistance)
{
    // Written by hand: the edge width follows the corner type at once.
    CMemFile f;
    PieceSteps::NoTable().Save(&f);
    f.Write(wxString("Front"));
    f.Write(int32_t(2));    // edge
    f.Write(true);          // from start
    f.Write(1.0f);          // start
    f.Write(int32_t(1));    // corner type: square step
    f.Write(2.5f);          // edge width
    f.Write(false);         // by length
    f.Write(3.0f);          // length
    f.Write(int32_t(-1));   // step
    ASSERT_TRUE(Add(20, Steps::Bytes(f)));
    MULEDGE out;
    ASSERT_TRUE(Front()->GetMulEdge(2, &out));
    EXPECT_FLOAT_EQ(out.edgeWidth, 2.5f);
    EXPECT_FLOAT_EQ(out.edgeLength, 3.0f);
    EXPECT_FALSE(out.scale);
}

TEST_F(SeamSteps, SewingMovesEdgeEndsOnceAndReshapesEdges)
{
    ASSERT_TRUE(Add(74, PieceSteps::Suture(
                            {
                                // Corner 2 ends edge 1 and starts edge 2: it moves once, along edge 1.
                                {1, false, 2, true, 1},
                                // Corner 1 and corner 4 move out of edges 1 and 3.
                                {1, true, 3, false, 0.5f},
                            },
                            {
                                // Line 5 takes an arch, line 6 the same arch turned
                                // onto it, edge 4 stays straight.
                                {5, false, false, {{0, 0}, {5, 5}, {10, 0}}},
                                {6, false, false, {{0, 0}, {1, 1}, {2, 0}}},
                                {4, true, false, {}},
                            })));
    CDataManage* store = Store();
    EXPECT_EQ(Xy(store->GetPoint(2)), "11,0");
    EXPECT_EQ(Xy(store->GetPoint(1)), "-0.5,0");
    EXPECT_EQ(Xy(store->GetPoint(4)), "-0.5,10");
    CSpline* arch = AsSpline(store->GetObject(5));
    ASSERT_NE(arch, nullptr);
    ASSERT_EQ(arch->GetPointCount(), 3);
    EXPECT_EQ(Xy(arch->Point(0)), "20,0");
    EXPECT_EQ(Xy(arch->Point(1)), "25,5");
    EXPECT_EQ(Xy(arch->Point(2)), "30,0");
    // Scaled by 5 and turned a quarter to the left about its start.
    CSpline* turned = AsSpline(store->GetObject(6));
    ASSERT_NE(turned, nullptr);
    ASSERT_EQ(turned->GetPointCount(), 3);
    EXPECT_EQ(Xy(turned->Point(1)), "35,5");
    EXPECT_TRUE(store->GetObject(4)->IsLine());

    // Mirrored, the arch bends the other way; more shape points, more
    // control points; a straight shape makes a spline a line again.
    ASSERT_TRUE(Add(74, PieceSteps::Suture({}, {{5, false, true, {{0, 0}, {5, 5}, {10, 0}}}})));
    EXPECT_EQ(Xy(AsSpline(store->GetObject(5))->Point(1)), "25,-5");
    ASSERT_TRUE(Add(74, PieceSteps::Suture({}, {{5, false, false, {{0, 0}, {2, 1}, {5, 2}, {8, 1}, {10, 0}}}})));
    ASSERT_EQ(AsSpline(store->GetObject(5))->GetPointCount(), 5);
    EXPECT_EQ(Xy(AsSpline(store->GetObject(5))->Point(2)), "25,2");
    ASSERT_TRUE(Add(74, PieceSteps::Suture({}, {{5, false, false, {{0, 0}, {10, 0}}}})));
    ASSERT_EQ(AsSpline(store->GetObject(5))->GetPointCount(), 2);
    ASSERT_TRUE(Add(74, PieceSteps::Suture({}, {{5, true, false, {}}})));
    ASSERT_TRUE(store->GetObject(5)->IsLine());
    EXPECT_EQ(Shapes(store)[4], "1:20,0-30,0");
}

TEST_F(SeamSteps, SewingNamingNoObjectOrAShapeWithoutEndsChangesNothing)
{
    const std::map<wxString, std::string> before = Blocks();
    const std::string payloads[] = {
        PieceSteps::Suture({{1, false, 99, true, 1}}, {}),
        PieceSteps::Suture({{99, false, 1, true, 1}}, {}),
        PieceSteps::Suture({{1, false, 2, true, 1}}, {{99, true, false, {}}}),
        PieceSteps::Suture({{1, false, 2, true, 1}}, {{5, false, false, {{0, 0}}}}),
        PieceSteps::Suture({}, {{5, false, false, {}}}),
    };
    for (const std::string& payload : payloads)
    {
        boxes.Clear();
        EXPECT_FALSE(Add(74, payload));
        EXPECT_EQ(boxes.Shown().size(), 1u);
        const std::map<wxString, std::string> after = Blocks();
        for (const auto& entry : before)
            EXPECT_EQ(FirstDifference(after.at(entry.first), entry.second), "") << entry.first;
    }
}
} // namespace
