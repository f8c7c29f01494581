// Alike objects, double dividers, and pieces split and combined: the
// piece operations and the steps that run them in every size.
#include <algorithm>
#include <cmath>

#include "garvel/piece/MulEdge.h"
#include "garvel/piece/PieceFillGrid.h"
#include "tests/garvel/history/PiecePayloads.h"

namespace {
using Steps::Caught;
using Steps::Free;
using namespace PieceEdits;

class PieceSteps : public EditTest
{
protected:
    // The frame of a piece as its segments, each written from its smaller
    // end, sorted.
    static std::vector<std::string> Segments(CDataManage* store, const CPiece* piece)
    {
        return Segments(store, piece->GetFrame());
    }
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

    using HistoryTest::Xy;
    static std::string Xy(float x, float y)
    {
        char text[64];
        snprintf(text, sizeof text, "%g,%g", double(x), double(y));
        return text;
    }

    // A quadrilateral piece in the shown size from lines through new
    // points.
    CPiece* Quad(const char* name, std::vector<std::pair<float, float>> pts)
    {
        CPiece* piece = Store()->AddPiece(name);
        std::vector<CPointF*> corners;
        for (const auto& p : pts)
        {
            CPointF* pt = Store()->GetPM()->NewPoint();
            pt->x(p.first);
            pt->y(p.second);
            corners.push_back(pt);
        }
        for (size_t k = 0; k < corners.size(); ++k)
            piece->AddObject(CPiece::FRAME, Store()->AddLine(corners[k], corners[(k + 1) % corners.size()]));
        piece->ResetSewEdge(1);
        return piece;
    }
};

TEST_F(PieceSteps, AnAlikeObjectTakesTheModelsShapeBetweenItsNewEnds)
{
    Square();
    Curve(); // 5: (0,20) (5,23) (10,20) (15,23)
    history->RefreshAllData();
    for (const char* size : {"S", "M", "L"})
    {
        Store(size)->GetObject(1)->SetLineType(3);
        Store(size)->GetObject(5)->SetLineType(4);
    }
    history->SaveUndo();

    // A line: a plain line between the new ends.
    ASSERT_TRUE(Everywhere(22, Alike(1, Free(20, 0), Free(20, 5), false)));
    for (const char* size : {"S", "M", "L"})
    {
        CDataObj* line = Store(size)->GetObject(6);
        ASSERT_TRUE(line && line->IsLine()) << size;
        EXPECT_EQ(Shapes(Store(size))[5], "1:20,0-20,5");
        EXPECT_EQ(line->GetLineType(), 1);
    }

    // A curve: its copy, moved and scaled onto the new chord, twice as long
    // and in the same direction; mirrored across the chord on request.
    struct Case
    {
        bool mirror;
        float x1, y1, x2, y2;
    } cases[] = {{false, 10, 36, 20, 30}, {true, 11.5385f, 28.3077f, 18.4615f, 37.6923f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mirror);
        ASSERT_TRUE(Add(22, Alike(5, Free(0, 30), Free(30, 36), c.mirror)));
        CSpline* copy = AsSpline(Store()->GetObject(Store()->GetObjectCount()));
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->GetPointCount(), 4);
        EXPECT_EQ(Xy(copy->GetPoint(0)), "0,30");
        EXPECT_EQ(Xy(copy->GetPoint(3)), "30,36");
        EXPECT_NEAR(copy->GetPoint(1)->x(), c.x1, 1e-3);
        EXPECT_NEAR(copy->GetPoint(1)->y(), c.y1, 1e-3);
        EXPECT_NEAR(copy->GetPoint(2)->x(), c.x2, 1e-3);
        EXPECT_NEAR(copy->GetPoint(2)->y(), c.y2, 1e-3);
        EXPECT_EQ(copy->GetLineType(), 4);
        // The model stays.
        EXPECT_EQ(Shapes(Store())[4], "2:0,20-15,23");
    }

    MessageBoxRecorder boxes;
    CPointF* centre = Store()->GetPM()->NewPoint();
    const int circle = Store()->AddCircle(centre, 2)->GetID();
    history->SaveUndo();
    const std::string before = SaveBlock(Store());
    EXPECT_FALSE(Add(22, Alike(77, Free(0, 0), Free(1, 1), false)));
    EXPECT_FALSE(Add(22, Alike(circle, Free(0, 0), Free(1, 1), false)));
    EXPECT_EQ(SaveBlock(Store()), before);
    ExpectUndoRestores(22, Alike(5, Free(0, 30), Free(30, 36), true));
}

TEST_F(PieceSteps, DoubleDividersFindThePointAtTwoDistances)
{
    Square(); // corners 1 (0,0) and 2 (10,0)
    struct Case
    {
        int side;
        const char *a, *b;
        CGrid ta;
        float x, y;
    } cases[] = {
        {1, "6", "8", Edits::NoTable(), 3.6f, 4.8f},
        {-1, "6", "8", Edits::NoTable(), 3.6f, -4.8f},
        // The expression counts by its size...
        {1, "-6", "8", Edits::NoTable(), 3.6f, 4.8f},
        // ... the table with its sign.
        {1, "6", "8", Steps::SizeValues(-2, -2, -2), 2.6f, 3.0397f},
        // Too short to meet: the point divides A-B as a : b.
        {1, "3", "2", Edits::NoTable(), 6, 0},
        // No distances at all: the point stays on A.
        {1, "0", "0", Edits::NoTable(), 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " " + c.b + " side " + std::to_string(c.side));
        const int objects = Store()->GetObjectCount();
        ASSERT_TRUE(Add(24, DoubleDiv(1, 2, c.side, c.a, c.b, c.ta)));
        ASSERT_EQ(Store()->GetObjectCount(), objects + 2);
        CDataObj* toA = Store()->GetObject(objects + 1);
        CDataObj* toB = Store()->GetObject(objects + 2);
        EXPECT_EQ(Xy(toA->Point(0)), "0,0");
        EXPECT_EQ(Xy(toB->Point(0)), "10,0");
        EXPECT_EQ(toA->Point(1), toB->Point(1));
        EXPECT_NEAR(toA->Point(1)->x(), c.x, 1e-3);
        EXPECT_NEAR(toA->Point(1)->y(), c.y, 1e-3);
    }

    // Each size its own table value: a is 7 in L.
    history->RefreshAllData();
    ASSERT_TRUE(Everywhere(24, DoubleDiv(1, 2, 1, "6", "8", Steps::SizeValues(0, 0, 1))));
    const CPointF* inL = Store("L")->GetObject(Store("L")->GetObjectCount())->Point(1);
    EXPECT_NEAR(inL->x(), 4.25f, 1e-3);
    EXPECT_NEAR(inL->y(), 5.5621f, 1e-3);
    EXPECT_EQ(Xy(Store("S")->GetObject(Store("S")->GetObjectCount())->Point(1)), "3.6,4.8");

    // A point that is not there: nothing is made.
    MessageBoxRecorder boxes;
    const std::string before = SaveBlock(Store());
    EXPECT_FALSE(Add(24, DoubleDiv(1, 777, 1, "6", "8")));
    EXPECT_EQ(SaveBlock(Store()), before);
    ExpectUndoRestores(24, DoubleDiv(1, 2, -1, "6", "8", Steps::SizeValues(0, 0, 1)));
}

class SplitPieces : public PieceSteps
{
protected:
    // The square is graded: 9.375, 10 and 10.625 wide. Line 5 runs across
    // it from (5,-2) to (5,12).
    void SetUp() override
    {
        PieceSteps::SetUp();
        Square("W/6.4");
        ASSERT_TRUE(Add(2, Steps::Line(5, -2, 5, 12)));
        history->RefreshAllData();
        Piece();
    }
};

TEST_F(SplitPieces, TheTwoHalvesTakeTheirOutlineTheCutAndTheirSeamsAndMoveApart)
{
    ASSERT_TRUE(Everywhere(25, SplitPiece("Front", 5)));
    const std::map<wxString, float> widths = {{"S", 9.375f}, {"M", 10}, {"L", 10.625f}};
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        CDataManage* store = Store(size);
        EXPECT_EQ(store->GetPiece("Front"), nullptr);
        EXPECT_EQ(store->GetObject(5), nullptr) << "the cutter";
        CPiece* a = store->GetPiece("FrontA");
        CPiece* b = store->GetPiece("FrontB");
        ASSERT_TRUE(a && b);
        // The left half moves 5 to the left, the right half 5 to the right.
        const float right = widths.at(size) + 5;
        const std::vector<std::string> boxes = {"-5,0 0,10", "10,0 " + Xy(right, 10)};
        const std::vector<std::string> cuts = {"0,0 0,10", "10,0 10,10"};
        for (int k = 0; k < 2; ++k)
        {
            CPiece* half = k == 0 ? a : b;
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            half->GetBoundBox(x1, y1, x2, y2);
            EXPECT_EQ(Xy(x1, y1) + " " + Xy(x2, y2), boxes[size_t(k)]);
            // The trimmed cutter comes first, with a seam of 1 cm.
            ASSERT_EQ(half->GetFrame().GetCount(), 4u);
            CDataObj* cut = store->GetObject(half->GetFrame()[0]);
            std::string ends[2] = {Xy(cut->Point(0)), Xy(cut->Point(1))};
            std::sort(ends, ends + 2);
            EXPECT_EQ(ends[0] + " " + ends[1], cuts[size_t(k)]);
            float w1 = 0, w2 = 0;
            EXPECT_TRUE(half->GetSewEdge(cut->GetID(), w1, w2));
            EXPECT_FLOAT_EQ(w1, 1);
            EXPECT_FLOAT_EQ(w2, 1);
            // The grain: two thirds of the smaller side, centred.
            const float length = std::min(x2 - x1, y2 - y1) * 0.6666667f;
            EXPECT_NEAR(half->GetGrainLength(), length, 1e-4);
            float gx = 0, gy = 0;
            half->GetGrainPos(gx, gy);
            EXPECT_NEAR(gx, -length / 2, 1e-4);
        }
        // The bottom edge's widths 1 and 3 meet at 2 where it was cut; the
        // notch 4 from its start stays on the left half.
        float w1 = 0, w2 = 0;
        ASSERT_TRUE(a->GetSewEdge(a->GetFrame()[1], w1, w2));
        EXPECT_NEAR(w1, 1, 1e-4);
        EXPECT_NEAR(w2, 1 + 2 * 5 / widths.at(size), 1e-4);
        CFlag* notch = FirstNotch(store);
        ASSERT_NE(notch, nullptr);
        EXPECT_TRUE(a->IsFrameObj(notch->GetEdge()));
    }
    // The corner with a rule in the base size has a copy with the rule.
    CPiece* b = Store()->GetPiece("FrontB");
    wxArrayInt corners;
    b->GetAllPoints(corners);
    int ruled = 0;
    for (int id : corners)
        ruled += history->GetYM()->GetYard(id) != nullptr;
    EXPECT_EQ(ruled, 1);
}

TEST_F(SplitPieces, TakenNamesGetAnotherLetterAndACircleCutsNothing)
{
    for (const char* size : {"S", "M", "L"})
        Store(size)->AddPiece("FrontA");
    history->SaveUndo();
    ASSERT_TRUE(Everywhere(25, SplitPiece("Front", 5)));
    for (const char* size : {"S", "M", "L"})
    {
        EXPECT_NE(Store(size)->GetPiece("FrontAA"), nullptr) << size;
        EXPECT_NE(Store(size)->GetPiece("FrontB"), nullptr) << size;
        EXPECT_EQ(Store(size)->GetPiece("FrontAA")->GetFrame().GetCount(), 4u) << size;
        EXPECT_TRUE(Store(size)->GetPiece("FrontA")->GetFrame().IsEmpty()) << size;
    }

    history->Undo();
    MessageBoxRecorder boxes;
    CPointF* centre = Store()->GetPM()->NewPoint();
    centre->x(5);
    centre->y(5);
    const int circle = Store()->AddCircle(centre, 8)->GetID();
    history->SaveUndo();
    const std::string before = SaveBlock(Store());
    EXPECT_FALSE(Add(25, SplitPiece("Front", circle)));
    EXPECT_FALSE(Add(25, SplitPiece("Back", 5)));
    EXPECT_FALSE(Add(25, SplitPiece("Front", 777)));
    EXPECT_EQ(SaveBlock(Store()), before);
}

TEST_F(SplitPieces, TheHalvesStartWithoutTheFillsOfTheSource)
{
    CPieceFillGrid hatch(nullptr);
    hatch.SetDist(1.5f);
    for (const char* size : {"S", "M", "L"})
    {
        Store(size)->GetPiece("Front")->AddFillGrid(hatch);
        ASSERT_EQ(Store(size)->GetPiece("Front")->GetFillGridCount(), 1);
    }
    history->SaveUndo();
    ASSERT_TRUE(Everywhere(25, SplitPiece("Front", 5)));
    for (const char* size : {"S", "M", "L"})
        for (const char* half : {"FrontA", "FrontB"})
        {
            CPolylineFArray lines;
            Store(size)->GetPiece(half)->GetFill().MakePolylines(&lines);
            EXPECT_EQ(Store(size)->GetPiece(half)->GetFillGridCount(), 0) << size << half;
            EXPECT_EQ(lines.GetCount(), 0u) << size << half;
        }
}

TEST_F(SplitPieces, UndoRestoresEverySizeExactly)
{
    ExpectUndoRestores(25, SplitPiece("Front", 5));
}

TEST_F(SplitPieces, FreeHandTheCrossingsAreGradedInTheBaseSize)
{
    garment.UseActList(false);
    // Outside the base size nothing is graded.
    CPiece* first = nullptr;
    CPiece* second = nullptr;
    const int rules = history->GetYM()->GetCount();
    history->ShowSize("S");
    ASSERT_TRUE(Store("S")->GetPiece("Front")->Split(5, &first, &second));
    EXPECT_EQ(history->GetYM()->GetCount(), rules);
    history->ShowSize("M");

    // In the base size the two crossings get rules, and so do their copies
    // at the ends of the cut in each half.
    ASSERT_TRUE(Store()->GetPiece("Front")->Split(5, &first, &second));
    for (CPiece* half : {first, second})
    {
        const CDataObj* cut = Store()->GetObject(half->GetFrame()[0]);
        for (int k = 0; k < 2; ++k)
            EXPECT_NE(history->GetYM()->GetYard(cut->Point(k)->GetID()), nullptr) << half->GetName() << k;
    }
}

TEST_F(PieceSteps, ACutThroughTwoCornersOrBetweenTwoEdgesSplitsOnlyWhatItMust)
{
    auto line = [this](float x1, float y1, float x2, float y2) {
        CPointF* a = Store()->GetPM()->NewPoint();
        a->x(x1);
        a->y(y1);
        CPointF* b = Store()->GetPM()->NewPoint();
        b->x(x2);
        b->y(y2);
        return Store()->AddLine(a, b)->GetID();
    };
    // Through the corners (0,0) and (10,10): the edges meeting there stay
    // whole, and the halves are triangles. Their boxes have one centre, so
    // they stay where they are.
    CPiece* square = Quad("Q", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    CPiece* first = nullptr;
    CPiece* second = nullptr;
    ASSERT_TRUE(square->Split(line(-2, -2, 12, 12), &first, &second));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetName(), "QA");
    EXPECT_EQ(second->GetName(), "QB");
    EXPECT_EQ(Segments(Store(), first), (std::vector<std::string>{"0,0 10,0", "0,0 10,10", "10,0 10,10"}));
    EXPECT_EQ(Segments(Store(), second), (std::vector<std::string>{"0,0 0,10", "0,0 10,10", "0,10 10,10"}));

    // Snapped onto the middles of two edges: the cutter is not trimmed, the
    // two edges are split at its ends.
    CPiece* other = Quad("R", {{20, 0}, {30, 0}, {30, 10}, {20, 10}});
    ASSERT_TRUE(other->Split(line(24, 0, 26, 10), &first, &second));
    EXPECT_EQ(Segments(Store(), first),
              (std::vector<std::string>{"15,0 15,10", "15,0 19,0", "15,10 21,10", "19,0 21,10"}));
    EXPECT_EQ(Segments(Store(), second),
              (std::vector<std::string>{"29,0 31,10", "29,0 35,0", "31,10 35,10", "35,0 35,10"}));

    // Inner lines: one crossed by the cut is split and its halves go to
    // their sides; one that does not cross goes where its middle lies.
    // Holes are left behind.
    CPiece* inner = Quad("I", {{60, 0}, {70, 0}, {70, 10}, {60, 10}});
    inner->AddObject(CPiece::INNER, line(62, 5, 68, 5));
    inner->AddObject(CPiece::INNER, line(61, 1, 61, 9));
    CPointF* centre = Store()->GetPM()->NewPoint();
    centre->x(67);
    centre->y(7);
    inner->AddObject(CPiece::HOLE, Store()->AddCircle(centre, 1));
    ASSERT_TRUE(inner->Split(line(65, -2, 65, 12), &first, &second));
    EXPECT_EQ(Segments(Store(), first->GetInner()), (std::vector<std::string>{"56,1 56,9", "57,5 60,5"}));
    EXPECT_EQ(Segments(Store(), second->GetInner()), (std::vector<std::string>{"70,5 73,5"}));
    EXPECT_TRUE(first->GetHole().IsEmpty());
    EXPECT_TRUE(second->GetHole().IsEmpty());

    // A curve that only touches the piece does not part it.
    CPiece* third = Quad("T", {{40, 0}, {50, 0}, {50, 10}, {40, 10}});
    EXPECT_FALSE(third->Split(line(38, 12, 52, 12), &first, &second));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
}

TEST_F(PieceSteps, CombiningJoinsAlongThePickedEndsAndNeverAPieceWithItself)
{
    Square(); // lines 1 to 4; line 2 runs from (10,0) to (10,10)
    // A trapezoid (30,5) (40,5) (36,15) (30,15): lines 5 to 8, line 8 from
    // (30,15) down to (30,5).
    ASSERT_TRUE(Add(2, Steps::Line(Free(30, 5), Free(40, 5))));
    ASSERT_TRUE(Add(2, Steps::Line(Caught(6), Free(36, 15))));
    ASSERT_TRUE(Add(2, Steps::Line(Caught(7), Free(30, 15))));
    ASSERT_TRUE(Add(2, Steps::Line(Caught(8), Caught(5))));
    history->RefreshAllData();
    for (const char* size : {"S", "M", "L"})
    {
        CPiece* left = Store(size)->AddPiece("L");
        CPiece* right = Store(size)->AddPiece("R");
        for (int id = 1; id <= 4; ++id)
        {
            left->AddObject(CPiece::FRAME, id);
            right->AddObject(CPiece::FRAME, id + 4);
        }
        left->ResetSewEdge(1);
        right->ResetSewEdge(1);
    }
    history->SaveUndo();

    MessageBoxRecorder boxes;
    const std::map<wxString, std::string> before = Blocks();
    // The same piece, or the same edge: refused, and the piece stays.
    EXPECT_FALSE(Add(26, CombinePiece("L", 2, true, "L", 4, true)));
    EXPECT_FALSE(Add(26, CombinePiece("L", 2, true, "R", 2, true)));
    EXPECT_FALSE(Add(26, CombinePiece("L", 2, true, "X", 8, true)));
    EXPECT_EQ(Blocks(), before);
    EXPECT_NE(Store()->GetPiece("L"), nullptr);

    // (30,15) onto (10,0): turned half round, then mirrored to the far
    // side. (30,5) onto (10,0) instead: only moved.
    struct Case
    {
        bool startB;
        std::vector<std::string> copy;
    } cases[] = {{true, {"10,0 16,0", "10,10 20,10", "16,0 20,10"}}, {false, {"10,0 20,0", "10,10 16,10", "16,10 20,0"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.startB);
        ASSERT_TRUE(Everywhere(26, CombinePiece("L", 2, true, "R", 8, c.startB)));
        for (const char* size : {"S", "M", "L"})
        {
            SCOPED_TRACE(size);
            CDataManage* store = Store(size);
            EXPECT_EQ(store->GetPiece("R"), nullptr);
            CPiece* joined = store->GetPiece("L");
            ASSERT_NE(joined, nullptr);
            std::vector<std::string> expected = {"0,0 0,10", "0,0 10,0", "0,10 10,10"};
            expected.insert(expected.end(), c.copy.begin(), c.copy.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(Segments(store, joined), expected);
            ASSERT_EQ(Ids(joined->GetInner()), (std::vector<int>{2}));
            EXPECT_EQ(store->GetObject(2)->GetLineType(), 2);
        }
        history->Undo();
    }
    ExpectUndoRestores(26, CombinePiece("L", 2, false, "R", 8, false));
}
} // namespace
