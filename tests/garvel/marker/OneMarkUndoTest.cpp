// A marker's undo stack and the commands that turn or mirror the whole lay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garvel/marker/CutInfo.h"
#include "garvel/marker/CutPiece.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "tests/garvel/marker/FrontMarkerFixture.h"
#include "tests/garvel/marker/ProjectFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"

using namespace ProjectFixture;

namespace {
// G is the garment file path that the placements record, and the rename below changes it.
const wxString G = wxS("C:\\Patterns\\Shirt.zid");

// A marker of a task with a 20 x 10 Front, to hold six, on 0.9 m of cloth.
struct MarkUndo : FrontMarkerTest
{
    CPieceData* front = nullptr;

    void SetUp() override
    {
        FrontMarkerTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadFront(G, 0, 6));
        front = task->GetPieceAt(0);
    }

    CURMARKPIECE Hand(float x, float y, bool waiting = false, int flags = 0, float angle = 0)
    {
        CURMARKPIECE p;
        // The placement takes its piece identity from the task, so it matches a target; only the
        // method fields are then set. The flags are stored as a byte.
        static_cast<ONEPIECE&>(p) = task->GetPieceInfo(front);
        p.method.x = x;
        p.method.y = y;
        p.method.waiting = waiting;
        p.method.flags = uint8_t(flags);
        p.method.angle = angle;
        return p;
    }

    void Place(std::vector<CURMARKPIECE> hands)
    {
        CCurMarkPieces list;
        for (const CURMARKPIECE& h : hands)
            list.Add(h);
        mark->AddMarkInfo(list);
    }

    // Method(i) returns the i-th method of record 0.
    const PIECEMARKMETHOD& Method(int i) const { return mark->GetMarkInfo(0)->methods[size_t(i)]; }
};
} // namespace

TEST_F(MarkUndo, StackKeepsTheLatestSnapshotsAndDropsRedoOnAChange)
{
    // With no snapshot saved yet, there is nothing to undo.
    Place({Hand(0, 50)});
    EXPECT_FALSE(mark->CanUndo());
    mark->SaveUndo();
    EXPECT_FALSE(mark->CanUndo()) << "one snapshot is the present state";
    EXPECT_FALSE(mark->CanRedo());
    // Snapshots for x = 0 to 59 make 60 in all.
    for (int step = 1; step < 60; ++step)
    {
        mark->GetMarkInfo(0)->methods[0].x = float(step);
        mark->SaveUndo();
    }
    EXPECT_TRUE(mark->CanUndo());
    int undone = 0;
    while (mark->CanUndo())
    {
        mark->Undo();
        ++undone;
    }
    // Fifty undos stop at x = 9, so the stack holds the 51 latest snapshots, the present one
    // included.
    EXPECT_EQ(undone, 50);
    EXPECT_FLOAT_EQ(Method(0).x, 9) << "the oldest kept of 60";
    // Undo at the bottom of the stack changes nothing.
    mark->Undo();
    EXPECT_FLOAT_EQ(Method(0).x, 9);
    ASSERT_TRUE(mark->CanRedo());
    // Two redos move from 9 to 11.
    mark->Redo();
    mark->Redo();
    EXPECT_FLOAT_EQ(Method(0).x, 11);
    EXPECT_EQ(Method(0).contourId, 1) << "ids come back as they were";

    mark->GetMarkInfo(0)->methods[0].x = 100;
    // A new snapshot taken after an undo discards the redo side.
    mark->SaveUndo();
    EXPECT_FALSE(mark->CanRedo());
    mark->Undo();
    EXPECT_FLOAT_EQ(Method(0).x, 11);

    // The snapshots hold the garment's old path: a rename keeps only the
    // present state.
    mark->Redo();
    ASSERT_TRUE(mark->CanUndo());
    mark->RenameDesignFileName(G, wxS("D:\\Shirt.zid"));
    EXPECT_FALSE(mark->CanUndo());
    EXPECT_EQ(mark->GetMarkInfo(0)->file, "D:\\Shirt.zid");

    // DestroyTempData clears both undo and redo.
    mark->DestroyTempData();
    EXPECT_FALSE(mark->CanUndo());
    EXPECT_FALSE(mark->CanRedo());
}

// Undo puts back placements and cuts, and the task's pieces, counts,
// instances and contours follow.
TEST_F(MarkUndo, UndoAndRedoBringBackPlacementsAndCuts)
{
    // Two fronts are laid and a third is parked, so the engine holds two contours.
    Place({Hand(20, 20), Hand(60, 20), Hand(300, 20, true)});
    mark->SaveUndo();
    CCurMarkPieces picked;
    CURMARKPIECE second = Hand(60, 20);
    second.index = 1;
    second.method.contourId = Method(1).contourId;
    // The second placement is cut along x = 60, from y = -100 to 100.
    CCutInfo* cut = mark->GetCutPiece().AddCutInfo(mark, second, second.method, 60, -100, 60, 100, 1);
    ASSERT_NE(cut, nullptr);
    CCurMarkPieces halves;
    // The halves are laid as new placements, and the original is then deleted: one front record
    // plus two half records.
    cut->CreateMarkInfo(&halves, false);
    mark->AddMarkInfo(halves);
    picked.Add(second);
    mark->DeleteMarkInfo(picked, false);
    ASSERT_EQ(mark->GetMarkInfoCount(), 3);
    EXPECT_EQ(mark->GetMarked(front), 2);

    // Undo goes back to the snapshot: no cuts, a single record with its three methods, and the
    // parked method is still outside the engine.
    mark->Undo();
    EXPECT_EQ(mark->GetCutPiece().GetCutInfoCount(), 0);
    ASSERT_EQ(mark->GetMarkInfoCount(), 1);
    EXPECT_EQ(mark->GetMarkInfo(0)->piece, front);
    EXPECT_EQ(mark->GetMarkInfo(0)->methods.GetCount(), 3u);
    EXPECT_EQ(front->GetMarked(), 2);
    EXPECT_EQ(front->GetWillMarked(), 1);
    EXPECT_EQ(mark->GetCollisionEngine().GetContours()->size(), 2u);

    // Redo brings the cut back, and the halves' records point at the cut's pieces again.
    mark->Redo();
    ASSERT_EQ(mark->GetCutPiece().GetCutInfoCount(), 1);
    const CCutInfo* again = mark->GetCutPiece().GetCutInfo(0);
    ASSERT_NE(again->GetFirst().piece, nullptr);
    ASSERT_EQ(mark->GetMarkInfoCount(), 3);
    EXPECT_EQ(mark->GetMarkInfo(1)->piece, again->GetFirst().piece);
    EXPECT_EQ(mark->GetMarkInfo(2)->piece, again->GetSecond().piece);
    EXPECT_EQ(front->GetMarked(), 2);
    EXPECT_EQ(mark->GetCollisionEngine().GetContours()->size(), 3u);
}

// The lay runs from 0 to 60 cm on 90 cm of cloth: its middle is (30, 45).
TEST_F(MarkUndo, WholeLayIsTurnedOrMirroredAboutItsMiddle)
{
    struct Case
    {
        const char* what;
        void (*command)(COneMark*);
        float x, y;
        int flags;
        float angle;
        float turnedAngle;
    };
    // About the middle (30, 45), the point (10, 5) turns to (2·30 - 10, 2·45 - 5) = (50, 85). The
    // horizontal mirror changes only x, and the vertical mirror only y. The flags and angles
    // expected are as listed in each row.
    const Case cases[] = {
        {"rotate", [](COneMark* m) { m->Rotate180(); }, 50, 85, 1, 180, 210},
        {"horizontal mirror", [](COneMark* m) { m->HorzMirror(); }, 50, 5, 5, 180, 150},
        {"vertical mirror", [](COneMark* m) { m->VertMirror(); }, 10, 85, 3, 180, 150},
    };
    for (const Case& c : cases)
    {
        mark->Clear(false);
        mark->DestroyTempData();
        Place({Hand(10, 5), Hand(40, 20, false, 1, 30), Hand(50, 40), Hand(400, 7, true, 2, 45)});
        // A snapshot is saved before the command, so it leaves something to undo.
        mark->SaveUndo();
        c.command(mark);
        EXPECT_NEAR(Method(0).x, c.x, 1e-4) << c.what;
        EXPECT_NEAR(Method(0).y, c.y, 1e-4) << c.what;
        EXPECT_EQ(Method(0).flags, c.flags) << c.what;
        EXPECT_FLOAT_EQ(Method(0).angle, c.angle) << c.what;
        EXPECT_EQ(Method(1).flags & 1, 1) << c.what;
        EXPECT_FLOAT_EQ(Method(1).angle, c.turnedAngle) << c.what;
        // The parked instance stays as it was.
        EXPECT_FLOAT_EQ(Method(3).x, 400) << c.what;
        EXPECT_FLOAT_EQ(Method(3).y, 7) << c.what;
        EXPECT_EQ(Method(3).flags, 2) << c.what;
        EXPECT_FLOAT_EQ(Method(3).angle, 45) << c.what;
        EXPECT_TRUE(mark->CanUndo()) << c.what;
        // The parked method stays out of the engine.
        EXPECT_EQ(mark->GetCollisionEngine().GetContours()->size(), 3u) << c.what;
    }
}

TEST_F(MarkUndo, TwoHalfTurnsPutTheLayBack)
{
    Place({Hand(10, 5), Hand(40, 20, false, 1, 30), Hand(50, 40), Hand(400, 7, true)});
    std::vector<PIECEMARKMETHOD> before;
    for (int i = 0; i < 3; ++i)
        before.push_back(Method(i));
    mark->Rotate180();
    // Two half turns bring x and y back within 1e-3, but the angle grows by 360 instead of
    // wrapping, and bit 1 stays set.
    mark->Rotate180();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(Method(i).x, before[size_t(i)].x, 1e-3);
        EXPECT_NEAR(Method(i).y, before[size_t(i)].y, 1e-3);
        EXPECT_EQ(Method(i).flags & 1, 1);
        EXPECT_FLOAT_EQ(Method(i).angle, before[size_t(i)].angle + 360);
    }
    // The parked method is left alone by both turns.
    EXPECT_FLOAT_EQ(Method(3).x, 400);
    EXPECT_EQ(Method(3).flags, 0);
    EXPECT_FLOAT_EQ(Method(3).angle, 0);

    // An empty marker has nothing to turn and pushes nothing.
    COneMark* empty = task->AddMark(wxS("Lining"));
    empty->SaveUndo();
    empty->Rotate180();
    EXPECT_FALSE(empty->CanUndo());
}
