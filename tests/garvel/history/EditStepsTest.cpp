// Every editing step, recorded in the base size of a graded three-size
// garment: undone, it gives every size and the rules back byte for byte;
// redone and replayed (or run again in the other sizes where a piece is
// involved), it gives every size the same result.
#include <cstdlib>
#include <cstring>

#include "garvel/piece/PgmCapObjLen.h"
#include "tests/garvel/history/EditFixture.h"

namespace {
using Steps::Caught;
using Steps::Free;

// Fixture for the step cases: each case starts from this one drawing, so the object and point ids
// its payloads name stay fixed from case to case.
class EditSteps : public EditTest
{
protected:
    // A square, a curve (5), a horizontal line 6 across the square at
    // y 5 from (-5,5) to (15,5) (points 9, 10), a short line 7 from (2,7)
    // to (5,7) (points 11, 12) and a vertical line 8 across the square
    // from (5,-2) to (5,12) (points 13, 14).
    void Drawing()
    {
        // The drawing order fixes the ids: the square takes objects 1 to 4 and points 1 to 4, the
        // curve object 5, and each later line the next object id and the next two point ids;
        // moving these steps renumbers everything the cases name.
        Square();
        Curve();
        ASSERT_TRUE(Add(2, Steps::Line(-5, 5, 15, 5)));
        ASSERT_TRUE(Add(2, Steps::Line(2, 7, 5, 7)));
        ASSERT_TRUE(Add(2, Steps::Line(5, -2, 5, 12)));
    }
};

// One step under test: the step type number and the payload written as the tools write it.
struct Case
{
    const char* name;
    bool piece; // the square is the piece "Front" in every size
    int type;
    std::string payload;
};

// Each case checks that undo restores all three sizes and the rules exactly, that redo moves the
// history forward one step, and that replaying the step leaves S and L byte-equal to M.
TEST_F(EditSteps, EachStepUndoesExactlyAndGivesEverySizeTheSameResult)
{
    const std::vector<Case> cases = {
        {"trim between the sides", false, 5, Edits::CutBE(2, 4, {6, 5})},
        {"connect", false, 6, Edits::TwoEnds(6, false, 2, false)},
        {"extend", false, 7, Edits::Collide(2, {{7, false}, {5, true}})},
        {"lengthen a line", false, 8, Edits::AdjustLength(7, false, "2")},
        {"shorten a curve", false, 8, Edits::AdjustLength(5, true, "-3")},
        {"set a length", false, 47, Edits::AdjustLength2(1, false, "12")},
        {"join", false, 10, Edits::TwoEnds(7, false, 6, true)},
        {"remove a control point", false, 11, Edits::RemovePoint(5, 6)},
        {"insert a control point", false, 12, Edits::InsertPoint(1, 1, 0.5f)},
        {"bend a curve", false, 13, Edits::BendSpline(5, 1, 0, 1, "20")},
        {"set a curve's length", false, 45, Edits::SplineLength(5, "20")},
        {"split by an object", false, 14, Edits::SplitByObj(6, 2, true, 3)},
        {"split at a point", false, 15, Edits::SplitByPt(5, Free(10, 20))},
        {"move", false, 69, Edits::Move({6, 7}, Free(0, 0), Free(3, 4), false)},
        {"move copies", false, 69, Edits::Move({5}, Caught(1), Caught(2), true, "4")},
        {"stretch", false, 63, Edits::Stretch(1, 0, {1, 2, 3, 4}, {2, 3})},
        {"mirror on an axis", false, 49, Edits::MirrorAxis({5, 7}, {}, 1)},
        {"mirror on two points", false, 50, Edits::MirrorPoints({5}, {}, Caught(1), Free(0, 30))},
        {"flip", false, 64, Edits::Flip(true, {5, 7})},
        {"rotate by points", false, 70, Edits::RotateByPoints({6}, {}, Free(0, 0), Free(1, 0), Free(0, 1), false)},
        {"rotate copies", false, 71, Edits::RotateByAngle({5}, {}, Caught(1), 90, true)},
        // With the piece.
        {"trim an outline line", true, 5, Edits::CutBE(6, 3, {2})},
        {"lengthen an outline line", true, 47, Edits::AdjustLength2(1, false, "12")},
        {"join two outline lines", true, 10, Edits::TwoEnds(1, false, 2, true)},
        {"split an outline line", true, 14, Edits::SplitByObj(1, 8)},
        {"split an outline line at a point", true, 15, Edits::SplitByPt(1, Free(5, 0))},
        {"move the outline", true, 69, Edits::Move({1, 2, 3, 4}, Free(0, 0), Free(0, 5), false)},
        {"stretch the outline", true, 63, Edits::Stretch(2, 0, {1, 2, 3}, {2, 3})},
        {"mirror the piece on its edge", true, 49, Edits::MirrorAxis({}, {"Front"}, 2)},
        {"mirrored copy of the piece", true, 50,
         Edits::MirrorPoints({7}, {"Front"}, Free(20, 0), Free(20, 10))},
        {"flip the outline", true, 64, Edits::Flip(false, {1, 2, 3, 4})},
        {"rotate the piece", true, 71, Edits::RotateByAngle({}, {"Front"}, Caught(1), 90, false)},
        {"rotate the piece by points", true, 70,
         Edits::RotateByPoints({}, {"Front"}, Free(5, 5), Free(6, 5), Free(5, 4), false)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh history for each case, so ids restart and no earlier step is left in the undo
        // chain.
        history->GenNewData();
        Drawing();
        if (c.piece)
        {
            history->RefreshAllData();
            Piece();
        }
        // Adds the step in M, checks that M changed, undoes it, and compares every size and the
        // grading rules with their state before the step.
        ExpectUndoRestores(c.type, c.payload);
        const int index = history->GetCurIndex();
        history->Redo();
        // Redo must take the undone record back as the current step, one index past where the undo
        // left it.
        ASSERT_EQ(history->GetCurIndex(), index + 1);
        // M's block right after redo, compared below with a replay of the whole history.
        const std::string recorded = SaveBlock(Store("M"));
        // Add records the step in M only, so for piece cases the same record is run in S and L by
        // hand to bring them level with M.
        if (c.piece)
        {
            RECORD* record = history->GetRecord(history->GetCurIndex());
            for (const char* size : {"S", "L"})
            {
                history->ShowSize(size);
                ASSERT_TRUE(history->DoCommand(record)) << size;
            }
            history->ShowSize("M");
        }
        else
        {
            // Without a piece, a full refresh rebuilds the data from the records, and M must come
            // out as the redo left it.
            history->RefreshAllData();
            // The base size replays into what was recorded.
            EXPECT_EQ(FirstDifference(SaveBlock(Store("M")), recorded), "");
        }
        // The three sizes started alike (the square and lines are drawn the same in each), so
        // after the step S and L must match M byte for byte.
        const std::map<wxString, std::string> blocks = Blocks();
        EXPECT_EQ(FirstDifference(blocks.at("S"), blocks.at("M")), "");
        EXPECT_EQ(FirstDifference(blocks.at("L"), blocks.at("M")), "");
    }
}

// Each step type that has a refit command gets a fourth size added to the size grid, and its
// tables must take it on without changing what the step does in the shown size.
TEST_F(EditSteps, RefittingGivesEveryTableTheNewSizeAndKeepsTheStep)
{
    const CGrid sizes = Steps::SizeValues(1, 2, 3);
    // A point 4 (and the size's value) along line 1 from corner 1.
    CPtGenMethod along;
    pgmCapObjLen* param = static_cast<pgmCapObjLen*>(along.SetKind(pgmCapObjLen::Kind));
    param->objId = 1;
    param->ptId = 1;
    param->lenText = "4";
    param->lenTable = sizes;
    const std::vector<std::pair<int, std::string>> payloads = {
        {13, Edits::BendSpline(5, 1, 0, 1, "19", sizes)},
        {45, Edits::SplineLength(5, "18", sizes)},
        {47, Edits::AdjustLength2(1, false, "10", sizes)},
        {15, Edits::SplitByPt(1, along)},
        {69, Edits::Move({6}, Free(0, 0), Free(0, 10), false, "3", sizes)},
        {50, Edits::MirrorPoints({5}, {}, Caught(1), Free(0, 30))},
        {70, Edits::RotateByPoints({6}, {}, Free(0, 0), Free(1, 0), Free(0, 1), false)},
        {71, Edits::RotateByAngle({5}, {}, Caught(1), 90, true)},
    };
    // Adds the column "XL" after S, M and L, before any record is refitted.
    garment.GetSizeGrid()->InsertColumn(3, "XL", 60);
    for (const auto& entry : payloads)
    {
        SCOPED_TRACE(entry.first);
        const CActionList::StepType* step = CActionList::GetStepType(entry.first);
        ASSERT_NE(step, nullptr);
        ASSERT_NE(step->refit, nullptr);
        // A record built by hand on a malloc buffer, freed with free below, so that refit works on
        // it as it would on a stored record.
        RECORD record;
        record.type = entry.first;
        record.size = int(entry.second.size());
        record.data = static_cast<char*>(malloc(entry.second.size()));
        memcpy(record.data, entry.second.data(), entry.second.size());
        CActionList* list = history;
        const CActionList::RefitCommand refit = step->refit;
        ASSERT_TRUE((list->*refit)(&record, true));
        const std::string once(record.data, size_t(record.size));
        // A second refit must leave the bytes unchanged: a record that already knows XL is left as
        // it is.
        ASSERT_TRUE((list->*refit)(&record, true));
        EXPECT_EQ(std::string(record.data, size_t(record.size)), once);
        free(record.data);
        // The tables (or the point methods' tables) know the new size.
        if (entry.first != 70 && entry.first != 71 && entry.first != 50)
        {
            EXPECT_NE(once.find("XL"), std::string::npos);
        }

        // Refitted or not, the step does the same in the shown size.
        std::string blocks[2];
        // The original payload (k 0) and the refitted one (k 1) are each run on a fresh drawing in
        // the shown size, and the two results must match.
        for (int k = 0; k < 2; ++k)
        {
            history->GenNewData();
            Drawing();
            ASSERT_TRUE(Add(entry.first, k == 0 ? entry.second : once));
            blocks[k] = SaveBlock(Store());
        }
        EXPECT_EQ(FirstDifference(blocks[1], blocks[0]), "");
    }
}
} // namespace
