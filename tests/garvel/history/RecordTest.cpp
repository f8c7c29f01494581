// The history model, the step table, recording, replay and snapshot undo.
#include "tests/garvel/history/HistoryFixture.h"

namespace {
// The exact text expected in the box shown when a recorded step fails;
// AFailingStepIsReportedAndLeavesNothingBehind compares it for equality, so it must match the
// message word for word.
const char* const kFailed = "The step could not be done; the drawing is as it was before it.";

using History = HistoryTest;

TEST(StepTable, NamesCommandsAndRefitTypes)
{
    int refit = 0, commands = 0;
    for (int type = 0; type <= 104; ++type)
    {
        const CActionList::StepType* step = CActionList::GetStepType(type);
        if (!step)
            continue;
        ++commands;
        // Comparing the two null tests with != is an exclusive or: each defined type has either a
        // command handler or a refit handler, never both and never neither.
        EXPECT_TRUE((step->command != nullptr) != (step->refit != nullptr)) << type;
        refit += CActionList::IsRefitType(type);
    }
    EXPECT_EQ(commands, 100);
    EXPECT_EQ(refit, 34);
    for (int type : {0, 36, 56, 79, 104, -1})
        EXPECT_EQ(CActionList::GetStepType(type), nullptr) << type;
    for (int type : {1, 2, 3, 9, 13, 15, 20, 22, 24, 27, 28, 30, 40, 41, 42, 45, 47, 48, 50, 52, 54, 58, 62, 69,
                     70, 71, 75, 77, 83, 84, 85, 86, 90, 91})
        EXPECT_TRUE(CActionList::IsRefitType(type)) << type;
    // Steps that share a display name.
    const std::vector<std::vector<int>> alike = {{17, 18},     {40, 41},  {59, 60},  {66, 70, 71}, {99, 101, 102},
                                                 {95, 103},    {3, 77},   {8, 47},   {13, 45},     {23, 92}};
    // Each member is compared with its group's first entry, so group[0] is also compared with
    // itself.
    for (const auto& group : alike)
        for (int type : group)
            EXPECT_STREQ(CActionList::GetStepType(type)->name, CActionList::GetStepType(group[0])->name) << type;
    EXPECT_STREQ(CActionList::GetStepType(1)->name, "Draw rectangle");
    EXPECT_STREQ(CActionList::GetStepType(103)->name, "Cut slot");
}

// StoreRecord appends a record of the undefined type 36 without running it. Index 1 is therefore
// named "Unknown", just as the out-of-range indices -1 and 2 are.
TEST_F(History, RecordsAndTheirNames)
{
    MessageBoxRecorder boxes;
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    StoreRecord(36, "");
    EXPECT_EQ(history->GetCount(), 2);
    EXPECT_EQ(history->GetRecordName(0), "Draw segment");
    for (int i : {-1, 1, 2})
        EXPECT_EQ(history->GetRecordName(i), "Unknown") << i;
    EXPECT_EQ(history->GetRecord(-1), nullptr);
    EXPECT_EQ(history->GetRecord(history->GetCount()), nullptr);
    EXPECT_TRUE(history->CanModifyParam(0));
}

// After Destroy, no size has a store, the base size name is empty and the index is -1. The final
// Draw only has to return.
TEST_F(History, DestroyLeavesNoSizes)
{
    ASSERT_NE(history->GetDM(), nullptr);
    history->Destroy();
    EXPECT_EQ(history->GetDM(), nullptr);
    EXPECT_EQ(history->GetDM("M"), nullptr);
    EXPECT_TRUE(history->GetBaseSize().empty());
    EXPECT_EQ(history->GetCurIndex(), -1);
    EXPECT_FALSE(history->CanUndo());
    // Drawing a size that has no store draws nothing.
    history->Draw(true, true, false, false, false, 0);
}

// Five lines put the index at 4, and two undos bring it to 2 with records 3 and 4 still kept. The
// new point step replaces them, giving 3 + 1 = 4 records.
TEST_F(History, RecordModeAppendsAfterTheCurrentIndexAndCutsTheRedoTail)
{
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Add(2, Steps::Line(0, float(i), 10, float(i))));
    EXPECT_EQ(history->GetCurIndex(), 4);
    history->Undo();
    history->Undo();
    EXPECT_EQ(history->GetCurIndex(), 2);
    EXPECT_EQ(Store()->GetObjectCount(), 3);
    EXPECT_EQ(history->GetCount(), 5); // the redo tail stays until the next step
    ASSERT_TRUE(Add(61, Steps::Point(1, 1)));
    EXPECT_EQ(history->GetCount(), 4);
    EXPECT_EQ(history->GetRecord(3)->type, 61);
    EXPECT_EQ(history->GetCurIndex(), 3);
    EXPECT_FALSE(history->CanRedo());
}

// Deleting the only line leaves an empty store with two records. The next step starts a one-record
// history, so a single undo returns to the empty drawing.
TEST_F(History, AStepOnAnEmptyDrawingStartsTheHistoryAfresh)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    ASSERT_TRUE(Add(4, Steps::Delete({1})));
    ASSERT_EQ(Store()->GetObjectCount(), 0);
    ASSERT_EQ(history->GetCount(), 2);
    ASSERT_TRUE(Add(61, Steps::Point(3, 3)));
    EXPECT_EQ(history->GetCount(), 1);
    EXPECT_EQ(history->GetRecord(0)->type, 61);
    EXPECT_EQ(history->GetCurIndex(), 0);
    EXPECT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_FALSE(history->CanUndo()); // two snapshots: the empty drawing is the floor
    EXPECT_EQ(history->GetCurIndex(), -1);
}

// Mode 0 leaves record mode by showing S; mode 1 shows M with the action list switched off. In
// both modes the step changes the shown store and pushes a snapshot, but appends no record.
TEST_F(History, OutsideRecordModeAStepRunsOnTheShownSizeOnly)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    for (int mode = 0; mode < 2; ++mode)
    {
        SCOPED_TRACE(mode);
        if (mode == 0)
            history->ShowSize("S");
        else
        {
            history->ShowSize("M");
            garment.UseActList(false);
        }
        // Counted per mode, because the store differs between the two modes.
        const int before = Store()->GetObjectCount();
        ASSERT_TRUE(Add(2, Steps::Line(0, 5, 10, 5)));
        EXPECT_EQ(history->GetCount(), 1);
        EXPECT_EQ(history->GetCurIndex(), 0);
        EXPECT_EQ(Store()->GetObjectCount(), before + 1);
        // A snapshot was pushed: the step can be undone.
        ASSERT_TRUE(history->CanUndo());
        history->Undo();
        EXPECT_EQ(Store()->GetObjectCount(), before);
    }
    // L is never shown, so neither step reaches it.
    EXPECT_EQ(Store("L")->GetObjectCount(), 0);
}

TEST_F(History, AFailingStepIsReportedAndLeavesNothingBehind)
{
    MessageBoxRecorder boxes;
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    const std::string before = SaveBlock(Store());
    // Types 36, 56, 79, 0 and 104 have no step type; type 2 is given a line whose start catches
    // point 99, which does not exist.
    for (int type : {36, 56, 79, 0, 104, 2})
    {
        SCOPED_TRACE(type);
        boxes.Clear();
        // Type 2 fails on a point method that names no point.
        EXPECT_FALSE(Add(type, type == 2 ? Steps::Line(Steps::Caught(99), Steps::Free(1, 1)) : ""));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, kFailed);
        EXPECT_EQ(boxes.Shown()[0].caption, "Information");
        EXPECT_EQ(boxes.Shown()[0].style & wxICON_INFORMATION, wxICON_INFORMATION);
        EXPECT_EQ(history->GetCurIndex(), 0);
        // The store's saved bytes must be identical: a partly done step is rolled back completely.
        EXPECT_EQ(SaveBlock(Store()), before);
        // Neither the failed record nor its state is kept: there is nothing
        // to redo, and the step before it is undone as before.
        EXPECT_EQ(history->GetCount(), 1);
        EXPECT_FALSE(history->CanRedo());
        EXPECT_TRUE(history->CanUndo());
    }
    // The failures pushed no snapshot, so Redo changes nothing, and one Undo reaches the empty
    // drawing.
    history->Redo();
    EXPECT_EQ(history->GetCurIndex(), 0);
    EXPECT_EQ(SaveBlock(Store()), before);
    history->Undo();
    EXPECT_EQ(Store()->GetObjectCount(), 0);
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(History, TheFirstStepOfANewHistoryIsUndoneWhenItFails)
{
    MessageBoxRecorder boxes;
    // The first end is made before the second fails.
    EXPECT_FALSE(Add(2, Steps::Line(Steps::Free(0, 0), Steps::Caught(99))));
    EXPECT_EQ(Store()->GetObjectCount(), 0);
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), 0);
    EXPECT_EQ(history->GetCurIndex(), -1);
}

TEST_F(History, ReplayRebuildsTheShownSizeFromItsRecords)
{
    ASSERT_TRUE(Add(1, Steps::Rect(Steps::Free(0, 0), "W/4", "10", Steps::SizeValues(1, 0, 2),
                                   Steps::SizeValues(0, 0, 0))));
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 5, 5)));
    for (const char* size : {"S", "M", "L"})
    {
        history->ShowSize(size);
        ASSERT_TRUE(history->Run());
        // Four rectangle edges plus the line.
        EXPECT_EQ(Store()->GetObjectCount(), 5) << size;
    }
    // Width W/4 plus each size's own value.
    EXPECT_EQ(Shapes(Store("S"))[0], "1:0,0-16,0");
    EXPECT_EQ(Shapes(Store("M"))[0], "1:0,0-16,0");
    EXPECT_EQ(Shapes(Store("L"))[0], "1:0,0-19,0");
    // Replay leaves no snapshots behind.
    EXPECT_FALSE(history->CanUndo());
    EXPECT_FALSE(history->CanRedo());
}

TEST_F(History, RunAtIndexMinusOneEmptiesTheSize)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    // -5 is clamped to -1, which empties both the objects and the points. Run then succeeds at
    // index -1.
    EXPECT_TRUE(history->RunTo(-5));
    EXPECT_EQ(history->GetCurIndex(), -1);
    EXPECT_EQ(Store()->GetObjectCount(), 0);
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), 0);
    EXPECT_TRUE(history->Run());
}

TEST_F(History, RunToClampsToTheRecords)
{
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Add(2, Steps::Line(0, float(i), 10, float(i))));
    ASSERT_TRUE(history->RunTo(3));
    EXPECT_EQ(Store()->GetObjectCount(), 4);
    // 100 is clamped to the last index, 9.
    EXPECT_TRUE(history->RunTo(100));
    EXPECT_EQ(history->GetCurIndex(), 9);
    EXPECT_EQ(Store()->GetObjectCount(), 10);
}

TEST_F(History, AFailingReplayNamesItsStepAndRestoresTheSize)
{
    MessageBoxRecorder boxes;
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(0, 1, 10, 1)));
    // A stored history may hold a step that fails.
    StoreRecord(36, "");
    ASSERT_EQ(history->GetCount(), 3);
    ASSERT_EQ(history->GetCurIndex(), 1);
    boxes.Clear();
    const std::string before = SaveBlock(Store());
    EXPECT_FALSE(history->RunTo(2));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The step number in the message is one-based: index 2 is reported as step 3.
    EXPECT_EQ(boxes.Shown()[0].text, "Do the 3 step error! System will restore to original data!");
    EXPECT_EQ(boxes.Shown()[0].caption, "Information");
    EXPECT_EQ(history->GetCurIndex(), 1);
    EXPECT_EQ(SaveBlock(Store()), before);
    // Unlike a failed recorded step, a failed replay keeps its record.
    EXPECT_EQ(history->GetCount(), 3);
}

TEST_F(History, ReplayNeverChangesTheGradingRules)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    // A grading rule added after recording must survive Run unchanged.
    CYardManage* rules = history->GetYM();
    CYardMethod* rule = rules->NewYard(1);
    ASSERT_NE(rule, nullptr);
    rule->SetX("0.5");
    ASSERT_TRUE(history->Run());
    ASSERT_EQ(rules->GetCount(), 1);
    EXPECT_EQ(rules->FromIndex(0)->GetX(), "0.5");
}

TEST_F(History, UndoAndRedoMoveThroughWholeStates)
{
    EXPECT_FALSE(history->CanUndo());
    // With nothing to undo, Undo changes nothing.
    history->Undo(); // nothing to undo: nothing happens
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(0, 1, 10, 1)));
    history->Undo();
    EXPECT_EQ(Store()->GetObjectCount(), 1);
    history->Undo();
    EXPECT_EQ(Store()->GetObjectCount(), 0);
    EXPECT_FALSE(history->CanUndo());
    history->Redo();
    history->Redo();
    EXPECT_EQ(Store()->GetObjectCount(), 2);
    EXPECT_EQ(history->GetCurIndex(), 1);
    EXPECT_FALSE(history->CanRedo());
    // A redo past the last record changes nothing.
    history->Redo();
    EXPECT_EQ(Store()->GetObjectCount(), 2);
}
} // namespace
