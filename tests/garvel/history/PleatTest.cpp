// Pleats: the piece opened along pleat lines, the gaps closed by the
// underlay, inner lines and smoothed sides; the step in every size.
#include <algorithm>
#include <cmath>

#include "tests/garvel/history/PiecePayloads.h"

namespace {
using Steps::Free;
using PieceEdits::Pleat;

class Pleats : public EditTest
{
protected:
    // The square "Front" (graded: 9.375, 10 and 10.625 wide) and the pleat
    // line 5 from the top (5,12) down to (5,-2), picked at the top.
    void SetUp() override
    {
        EditTest::SetUp();
        Square("W/6.4");
        ASSERT_TRUE(Add(2, Steps::Line(5, 12, 5, -2)));
        history->RefreshAllData();
        Piece();
        pleat.lines = {{5, true}};
    }

    static std::string Xy(float x, float y)
    {
        auto snap = [](float v) { return std::fabs(v) < 1e-4f ? 0.0 : std::round(double(v) * 1000) / 1000; };
        char text[64];
        snprintf(text, sizeof text, "%g,%g", snap(x), snap(y));
        return text;
    }
    static std::string Xy(const CPointF* p) { return Xy(p->x(), p->y()); }

    // Segments of the listed objects, each from its smaller end (to 0.001),
    // sorted.
    static std::vector<std::string> Segments(CDataManage* store, const wxArrayInt& ids)
    {
        std::vector<std::string> out;
        for (int id : ids)
        {
            const CDataObj* obj = store->GetObject(id);
            std::string a = Xy(obj->Point(0)), b = Xy(obj->Point(obj->NumPoints() - 1));
            if (b < a)
                std::swap(a, b);
            out.push_back(a + " " + b);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    CPiece* Front(const char* size = "M") const { return Store(size)->GetPiece("Front"); }
    std::vector<std::string> Frame(const char* size = "M") const
    {
        return Segments(Store(size), Front(size)->GetFrame());
    }
    std::vector<std::string> Inner(const char* size = "M") const
    {
        return Segments(Store(size), Front(size)->GetInner());
    }

    // The frame of a one-way pleat at x = 5 on the M square, the left part
    // moved 4 to the left, the tips given.
    static std::vector<std::string> OneWayFrame(const std::string& tipA, const std::string& tipB)
    {
        auto segment = [](std::string a, std::string b) { return a < b ? a + " " + b : b + " " + a; };
        return Sorted({"10,0 10,10", "10,0 5,0", "10,10 5,10", "-4,0 -4,10", "-4,0 1,0", "-4,10 1,10",
                       segment("5,10", tipA), segment("1,10", tipA), segment("5,0", tipB), segment("1,0", tipB)});
    }

    Pleat pleat;
};

TEST_F(Pleats, EqualWidthsShiftTheOtherSideAndFoldTheUnderlayFlat)
{
    // In L the table adds 1 to both widths.
    pleat.tableA = Steps::SizeValues(0, 0, 1);
    pleat.tableB = Steps::SizeValues(0, 0, 1);
    ASSERT_TRUE(Everywhere(75, pleat.Payload()));
    EXPECT_EQ(Frame(), OneWayFrame("3,10", "3,0"));
    // The pleat line is gone, in every size.
    const std::map<std::string, std::vector<std::string>> others = {
        {"S", Sorted({"9.375,0 9.375,10", "5,0 9.375,0", "5,10 9.375,10", "-4,0 -4,10", "-4,0 1,0", "-4,10 1,10",
                      "3,10 5,10", "1,10 3,10", "3,0 5,0", "1,0 3,0"})},
        {"L", Sorted({"10.625,0 10.625,10", "10.625,0 5,0", "10.625,10 5,10", "-5,0 -5,10", "-5,0 0,0",
                      "-5,10 0,10", "2.5,10 5,10", "0,10 2.5,10", "2.5,0 5,0", "0,0 2.5,0"})}};
    for (const auto& entry : others)
    {
        EXPECT_EQ(Frame(entry.first.c_str()), entry.second) << entry.first;
        EXPECT_EQ(Store(entry.first.c_str())->GetObject(5), nullptr) << entry.first;
    }
    EXPECT_TRUE(Front()->GetInner().IsEmpty());
    // The new edges take the seam of the edge they open.
    const CPiece* front = Front();
    for (int id : front->GetFrame())
    {
        float w1 = 0, w2 = 0;
        EXPECT_TRUE(front->GetSewEdge(id, w1, w2)) << id;
    }
}

TEST_F(Pleats, UnequalWidthsTurnTheOtherSideAboutAPivotOnTheLine)
{
    // 4 and 0: the turn is about the bottom crossing (5,0), which stays
    // closed. 6 and 2: about (5,-5), beyond the bottom edge.
    struct Case
    {
        float a, b;
        std::string a2, b2, leftTop, leftBottom;
        size_t frame;
    } cases[] = {
        {4, 0, "1.081,9.2", "5,0", "-3.519,7.24", "0.4,-1.96", 8},
        {6, 2, "-0.879,8.8", "3.04,-0.4", "-5.479,6.84", "-1.56,-2.36", 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.a);
        pleat.lengthA = c.a;
        pleat.lengthB = c.b;
        ASSERT_TRUE(Add(75, pleat.Payload()));
        const std::vector<std::string> frame = Frame();
        EXPECT_EQ(frame.size(), c.frame);
        auto has = [&](const std::string& point) {
            return std::any_of(frame.begin(), frame.end(),
                               [&](const std::string& s) { return s.find(point) != std::string::npos; });
        };
        for (const std::string& point : {c.a2, c.b2, c.leftTop, c.leftBottom, std::string("10,10"),
                                         std::string("5,10")})
            EXPECT_TRUE(has(point)) << point;
        history->Undo();
    }
}

TEST_F(Pleats, ABoxPleatFoldsBothWaysAboutTheMiddle)
{
    pleat.type = 1;
    ASSERT_TRUE(Add(75, pleat.Payload()));
    EXPECT_EQ(Frame(), Sorted({"10,0 10,10", "10,0 5,0", "10,10 5,10", "-4,0 -4,10", "-4,0 1,0", "-4,10 1,10",
                               "4,10 5,10", "3,10 4,10", "2,10 3,10", "1,10 2,10", "4,0 5,0", "3,0 4,0", "2,0 3,0",
                               "1,0 2,0"}));
}

TEST_F(Pleats, TheFoldDirectionChoosesTheEdgeTheTipsAreMirroredAcross)
{
    // The top slopes: (10,12) to (0,10). Folded towards the moving side,
    // the tip lies below the top, folded back, above it.
    CPointF* corner = Store()->GetPoint(3);
    corner->y(12);
    history->SaveUndo();
    for (bool ccw : {false, true})
    {
        SCOPED_TRACE(ccw);
        pleat.counterclockwise = ccw;
        ASSERT_TRUE(Add(75, pleat.Payload()));
        const std::string tip = ccw ? "3,11.4" : "3,10.6";
        const std::vector<std::string> frame = Frame();
        EXPECT_NE(std::find(frame.begin(), frame.end(), "1,11 " + tip), frame.end());
        EXPECT_NE(std::find(frame.begin(), frame.end(), tip + " 5,11"), frame.end());
        history->Undo();
    }
}

TEST_F(Pleats, SwappingTheFixedSideMovesTheOtherPart)
{
    pleat.keepOrder = false;
    ASSERT_TRUE(Add(75, pleat.Payload()));
    EXPECT_EQ(Frame(), Sorted({"0,0 0,10", "0,0 5,0", "0,10 5,10", "14,0 14,10", "14,0 9,0", "14,10 9,10",
                               "5,10 7,10", "7,10 9,10", "5,0 7,0", "7,0 9,0"}));
}

TEST_F(Pleats, OpeningsAddUpAndLinesOutsideThePieceAreLeftOut)
{
    // Lines at x = 7 and x = 3, 2 wide each: the second moves with the
    // first opening. A line beside the piece, listed first, changes
    // nothing.
    ASSERT_TRUE(Add(2, Steps::Line(7, 12, 7, -2))); // 6
    ASSERT_TRUE(Add(2, Steps::Line(3, 12, 3, -2))); // 7
    ASSERT_TRUE(Add(2, Steps::Line(12, 12, 12, -2))); // 8
    pleat.lengthA = pleat.lengthB = 2;
    pleat.lines = {{8, true}, {6, true}, {7, true}};
    ASSERT_TRUE(Add(75, pleat.Payload()));
    EXPECT_EQ(Frame(), Sorted({"10,0 10,10", "10,0 7,0", "10,10 7,10", "6,10 7,10", "5,10 6,10", "1,10 5,10",
                               "0,10 1,10", "-1,10 0,10", "-1,10 -4,10", "-4,0 -4,10", "6,0 7,0", "5,0 6,0",
                               "1,0 5,0", "0,0 1,0", "-1,0 0,0", "-1,0 -4,0"}));
    for (int id : {6, 7, 8})
        EXPECT_EQ(Store()->GetObject(id), nullptr) << id;
}

TEST_F(Pleats, ASideOfSeveralEdgesIsCutWhereTheLineCrossesItOrAtTheirCorner)
{
    ASSERT_TRUE(Add(2, Steps::Line(7, 12, 7, -2))); // 6
    ASSERT_TRUE(Add(2, Steps::Line(3, 12, 3, -2))); // 7
    // The top becomes two edges meeting at (5,10).
    ASSERT_TRUE(Add(15, Edits::SplitByPt(3, Free(5, 10))));
    const std::map<wxString, std::string> split = Blocks();

    // A line through their corner opens the piece there.
    ASSERT_TRUE(Add(75, pleat.Payload()));
    EXPECT_EQ(Frame(), OneWayFrame("3,10", "3,0"));
    history->Undo();
    ASSERT_EQ(Blocks(), split);

    // Lines across either edge: each is cut where its line crosses it.
    pleat.lengthA = pleat.lengthB = 2;
    pleat.lines = {{7, true}, {6, true}};
    ASSERT_TRUE(Add(75, pleat.Payload()));
    EXPECT_EQ(Frame(), Sorted({"10,0 10,10", "10,0 7,0", "10,10 7,10", "6,10 7,10", "5,10 6,10", "3,10 5,10",
                               "1,10 3,10", "0,10 1,10", "-1,10 0,10", "-1,10 -4,10", "-4,0 -4,10", "6,0 7,0",
                               "5,0 6,0", "1,0 5,0", "0,0 1,0", "-1,0 0,0", "-1,0 -4,0"}));
}

TEST_F(Pleats, InnerLinesMarkTheFoldsToTheDepthOrAllTheWay)
{
    pleat.inner = true;
    struct Case
    {
        float depth;
        CGrid table;
        std::vector<std::string> inner;
    } cases[] = {
        {0, Steps::SizeValues(0, 5, 0), {"1,0 1,10", "3,0 3,10", "5,0 5,10"}},
        {3, Edits::NoTable(), {"1,10 1,7", "3,10 3,7", "5,10 5,7"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.depth);
        pleat.depth = c.depth;
        pleat.depthTable = c.table;
        ASSERT_TRUE(Add(75, pleat.Payload()));
        EXPECT_EQ(Inner(), Sorted(c.inner));
        EXPECT_EQ(Frame(), OneWayFrame("3,10", "3,0"));
        history->Undo();
    }
    // Picked at the bottom: measured from there.
    pleat.depth = 3;
    pleat.lines = {{5, false}};
    ASSERT_TRUE(Add(75, pleat.Payload()));
    EXPECT_EQ(Inner(), Sorted({"1,0 1,3", "3,0 3,3", "5,0 5,3"}));
}

TEST_F(Pleats, ASmoothedSideIsOneCurveAndTheInnerLinesStartOnIt)
{
    pleat.smoothA = true;
    pleat.inner = true;
    ASSERT_TRUE(Add(75, pleat.Payload()));
    CPiece* front = Front();
    std::vector<const CSpline*> splines;
    for (int id : front->GetFrame())
        if (const CSpline* s = AsSpline(Store()->GetObject(id)))
            splines.push_back(s);
    ASSERT_EQ(splines.size(), 1u);
    const CSpline* top = splines[0];
    // Through the top's corners and both sides of the opening, no tip.
    std::vector<std::string> points;
    for (int k = 0; k < top->GetPointCount(); ++k)
        points.push_back(Xy(top->GetPoint(k)));
    EXPECT_EQ(points, (std::vector<std::string>{"10,10", "5,10", "1,10", "-4,10"}));
    float w1 = 0, w2 = 0;
    EXPECT_TRUE(front->GetSewEdge(top->GetID(), w1, w2));
    EXPECT_FLOAT_EQ(w1, 1);
    EXPECT_FLOAT_EQ(w2, 1);
    // The bottom keeps its tip.
    EXPECT_EQ(Frame(), Sorted({"-4,10 10,10", "10,0 10,10", "10,0 5,0", "3,0 5,0", "1,0 3,0", "-4,0 1,0",
                               "-4,0 -4,10"}));
    // Every inner line starts on the curve.
    ASSERT_EQ(front->GetInner().GetCount(), 3u);
    for (int id : front->GetInner())
    {
        const CDataObj* line = Store()->GetObject(id);
        EXPECT_NEAR(line->Point(0)->y(), 10, 0.01) << id;
        EXPECT_NEAR(line->Point(1)->y(), 0, 1e-4) << id;
    }
}

TEST_F(Pleats, WhatMakesNoPleatFailsAndChangesNothing)
{
    MessageBoxRecorder boxes;
    const std::map<wxString, std::string> before = Blocks();
    Pleat cases[5] = {pleat, pleat, pleat, pleat, pleat};
    cases[0].folds = 2;         // two folds are not made
    cases[1].folds = 3;         // nor three
    cases[2].lengthA = cases[2].lengthB = 0;
    cases[3].lines.clear();
    cases[4].piece = "Back";
    for (const Pleat& c : cases)
        EXPECT_FALSE(Add(75, c.Payload()));
    EXPECT_EQ(Blocks(), before);

    // A pleat line that does not cross the piece: no pleat, so the step
    // fails and the snapshot comes back.
    ASSERT_TRUE(Add(2, Steps::Line(20, 12, 20, -2))); // 6
    history->SaveUndo();
    const std::map<wxString, std::string> drawn = Blocks();
    pleat.lines = {{6, true}};
    EXPECT_FALSE(Add(75, pleat.Payload()));
    EXPECT_EQ(Blocks().at("M"), drawn.at("M"));
    CPiece* front = Front();
    wxArrayInt ids;
    ids.Add(6);
    wxArrayInt flags;
    flags.Add(1);
    front->AddObject(CPiece::INNER, 6);
    EXPECT_FALSE(front->SinglePlait(0, 0, 4, 4, true, false, false, false, false, &ids, &flags));
    EXPECT_FALSE(front->IsInnerObj(6));
    EXPECT_FALSE(front->DoublePlait(0, 0, 4, 4, true, false, false, false, false, &ids, &flags));
    EXPECT_FALSE(front->ThreePlait(0, 0, 4, 4, true, false, false, false, false, &ids, &flags));
}

TEST_F(Pleats, UndoRestoresEverySizeExactly)
{
    pleat.type = 1;
    pleat.inner = true;
    pleat.depth = 2;
    ExpectUndoRestores(75, pleat.Payload());
}
} // namespace

namespace {
TEST_F(Pleats, RefittingGivesEveryTableTheNewSizeAndKeepsTheStep)
{
    const CGrid sizes = Steps::SizeValues(1, 2, 3);
    pleat.tableA = sizes;
    pleat.tableB = sizes;
    pleat.depth = 2;
    pleat.depthTable = sizes;
    pleat.inner = true;
    const std::vector<std::pair<int, std::string>> payloads = {
        {22, PieceEdits::Alike(4, Free(20, 0), Steps::Caught(2, 1, 1), false)},
        {24, PieceEdits::DoubleDiv(1, 2, 1, "6", "8", sizes, sizes)},
        {75, pleat.Payload()},
    };
    garment.GetSizeGrid()->InsertColumn(3, "XL", 60);
    for (const auto& entry : payloads)
    {
        SCOPED_TRACE(entry.first);
        const CActionList::StepType* step = CActionList::GetStepType(entry.first);
        ASSERT_TRUE(step && step->refit);
        RECORD record;
        record.type = entry.first;
        record.size = int(entry.second.size());
        record.data = static_cast<char*>(malloc(entry.second.size()));
        memcpy(record.data, entry.second.data(), entry.second.size());
        CActionList* list = history;
        ASSERT_TRUE((list->*step->refit)(&record, true));
        const std::string once(record.data, size_t(record.size));
        ASSERT_TRUE((list->*step->refit)(&record, true));
        EXPECT_EQ(std::string(record.data, size_t(record.size)), once);
        free(record.data);
        if (entry.first != 22)
        {
            EXPECT_NE(once.find("XL"), std::string::npos);
        }

        // Refitted or not, the step does the same in the shown size.
        std::string blocks[2];
        for (int k = 0; k < 2; ++k)
        {
            ASSERT_TRUE(Add(entry.first, k == 0 ? entry.second : once));
            blocks[k] = SaveBlock(Store());
            history->Undo();
        }
        EXPECT_EQ(FirstDifference(blocks[1], blocks[0]), "");
    }
}
} // namespace
