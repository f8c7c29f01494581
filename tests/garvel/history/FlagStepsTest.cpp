// Notches, labels, direction and cutter marks added, changed and deleted
// by steps, and the grain line set and aligned.
#include <cmath>

#include "tests/garvel/history/PieceFixture.h"

namespace {
// The square 1 to 4 (corners 1 (0,0), 2 (10,0), 3 (10,10), 4 (0,10)) is
// the piece "Front" in every size; line 5 runs free from (20,0) to (30,0),
// line 6 from there up to (30,5), line 7 alone from (40,0) to (50,0).
class FlagSteps : public PieceTest
{
protected:
    void SetUp() override
    {
        PieceTest::SetUp();
        Square();
        ASSERT_TRUE(Add(2, Steps::Line(20, 0, 30, 0)));
        ASSERT_TRUE(Add(2, Steps::Line(Steps::Caught(6), Steps::Free(30, 5))));
        ASSERT_TRUE(Add(2, Steps::Line(40, 0, 50, 0)));
        FrontPiece();
    }

    // Flag i of one size's store, by default size M.
    CFlagBase* Flag(int i, const char* size = "M") { return Store(size)->GetFlags().GetFlag(i); }

    // A label on piece "Front" with the given text, serialized as the flag record payload steps 87
    // and 88 take.
    std::string Label(const wxString& text)
    {
        CLabelFlag label(Store());
        label.SetPieceName("Front");
        label.SetLabel(text);
        return PieceSteps::FlagRecord(label);
    }

    // Labels a, b and c, flags 0 to 2.
    void ThreeLabels()
    {
        // Type 87 adds each label, so in M they become flags 0, 1 and 2.
        for (const char* text : {"a", "b", "c"})
            ASSERT_TRUE(Add(87, Label(text)));
    }

    // Texts of M's flags in order, with "?" for any flag that is not a label.
    std::vector<std::string> Labels()
    {
        std::vector<std::string> out;
        CFlagGroup& flags = Store()->GetFlags();
        for (int i = 0; i < flags.GetCount(); ++i)
            out.push_back(flags.GetFlag(i)->IsLabel()
                              ? std::string(static_cast<CLabelFlag*>(flags.GetFlag(i))->GetLabel().utf8_str())
                              : "?");
        return out;
    }
};

TEST_F(FlagSteps, ANotchRecordedAtAPointLiesByDistanceInEverySize)
{
    CFlag notch(Store());
    notch.SetEdge(1);
    notch.SetType(1);
    notch.SetPosPt(2);
    ASSERT_EQ(notch.GetPosPtID(), 2);
    // The position the notch takes from point 2, against which every size is checked.
    const float stored = notch.GetPos();
    notch.SetStep(5);
    ASSERT_TRUE(Add(85, PieceSteps::Notch(notch, Steps::SizeValues(1, 2, 3), Steps::SizeValues(0, 1, 0))));
    // Type 86 changes flag 0 with a per-size table of -1, -2 and -3.
    ASSERT_TRUE(Add(86, PieceSteps::Indexed(0, PieceSteps::Notch(notch, Steps::SizeValues(-1, -2, -3)))));
    history->RefreshAllData();
    const std::pair<const char*, float> sizes[] = {{"S", 1}, {"M", 2}, {"L", 3}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(size.first);
        // One notch per size: the change replaces the flag rather than adding one.
        ASSERT_EQ(Store(size.first)->GetFlags().GetCount(), 1);
        CFlag* placed = static_cast<CFlag*>(Flag(0, size.first));
        ASSERT_TRUE(placed->IsNormal());
        EXPECT_EQ(placed->GetPosPtID(), -1);
        // The position ends as the recorded one plus the change's value for the size, e.g. M:
        // stored + (-2), and the point binding is gone (-1).
        EXPECT_FLOAT_EQ(placed->GetPos(), stored - size.second);
        EXPECT_FLOAT_EQ(placed->GetStep(), 5);
        // The change keeps the step that made the notch.
        EXPECT_EQ(placed->GetGenIndex(), history->GetCurIndex() - 1);
    }
}

TEST_F(FlagSteps, RefittingANotchGivesBothTablesTheNewSize)
{
    CFlag notch(Store());
    notch.SetEdge(1);
    notch.SetPos(3);
    const std::string payloads[2] = {PieceSteps::Notch(notch, Steps::SizeValues(1, 2, 3)),
                                     PieceSteps::Indexed(0, PieceSteps::Notch(notch))};
    // An XL column in the garment's table gives refit a size the record's tables lack.
    garment.GetSizeGrid()->InsertColumn(3, "XL", 60);
    for (int k = 0; k < 2; ++k)
    {
        const int type = 85 + k;
        RECORD record;
        record.type = type;
        record.size = int(payloads[k].size());
        // The payload goes into malloc'd memory as a RECORD holds it, and is freed once the
        // refitted bytes are copied out.
        record.data = static_cast<char*>(malloc(payloads[k].size()));
        memcpy(record.data, payloads[k].data(), payloads[k].size());
        CActionList* list = history;
        // GetStepType(type) gives the step type's entry, whose refit member is called on the
        // history for this record with true.
        ASSERT_TRUE((list->*CActionList::GetStepType(type)->refit)(&record, true));
        const std::string once(record.data, size_t(record.size));
        free(record.data);
        // The refitted payload must name XL at least twice.
        size_t at = once.find("XL");
        ASSERT_NE(at, std::string::npos);
        EXPECT_NE(once.find("XL", at + 1), std::string::npos);
        // The notch's record follows unchanged.
        const std::string tail = PieceSteps::FlagRecord(notch);
        EXPECT_EQ(once.substr(once.size() - tail.size()), tail);
    }
}

TEST_F(FlagSteps, LabelsAndDirectionMarksAreTheSameInEverySize)
{
    ThreeLabels();
    CDirFlag mark(Store());
    mark.SetEdge(1);
    mark.SetSecond(5);
    // Type 89 adds a direction mark on edge 1 along object 5, which becomes flag 3 after labels 0
    // to 2.
    ASSERT_TRUE(Add(89, PieceSteps::FlagRecord(mark)));
    CLabelFlag changed(Store());
    changed.SetPieceName("Front");
    changed.SetLabel("B");
    // Type 88 changes label 1, "b", to "B".
    ASSERT_TRUE(Add(88, PieceSteps::Indexed(1, PieceSteps::FlagRecord(changed))));
    history->RefreshAllData();
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        CFlagGroup& flags = Store(size)->GetFlags();
        ASSERT_EQ(flags.GetCount(), 4);
        EXPECT_EQ(static_cast<CLabelFlag*>(flags.GetFlag(1))->GetLabel(), "B");
        // Labels a, b, c are steps 5 to 7 and the mark step 8, so flag 1 keeps the index of the
        // step that added it, not that of the change.
        EXPECT_EQ(flags.GetFlag(1)->GetGenIndex(), 6);
        EXPECT_TRUE(flags.GetFlag(3)->IsObjDir());
        EXPECT_EQ(flags.GetFlag(3)->GetGenIndex(), 8);
        // Each size holds flags equal to those of size M.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(*flags.GetFlag(i) == *Flag(i, "M")) << i;
    }
}

TEST_F(FlagSteps, DeletingByIndexesTakesTheFlagsAsTheyStoodBefore)
{
    ThreeLabels();
    // Indexes 1 and 2 are taken against a, b, c as they stood, so only a remains; the repeated 2
    // and the 7 past the end are passed over without failing.
    ASSERT_TRUE(Add(92, PieceSteps::Indexes({1, 2, 2, 7})));
    EXPECT_EQ(Labels(), std::vector<std::string>{"a"});
    ThreeLabels();
    // One at a time; an index past the flags deletes nothing.
    ASSERT_TRUE(Add(23, PieceSteps::Indexed(1, "")));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(Add(23, PieceSteps::Indexed(9, "")));
    EXPECT_EQ(Labels().size(), 3u);
    // A negative index fails the step.
    EXPECT_FALSE(Add(23, PieceSteps::Indexed(-1, "")));
}

TEST_F(FlagSteps, AChangeNeedsAFlagOfItsOwnKindAtTheIndex)
{
    ThreeLabels();
    CFlag notch(Store());
    notch.SetEdge(1);
    // Blocks of every size before the failing steps; each failure must leave them byte for byte.
    const std::map<wxString, std::string> before = Blocks();
    // Changes by types 86, 88 and 91 point at a flag of another kind or at none; the last, type
    // 90, adds cutter marks on edge 1 and on 99, an id no object has.
    const std::pair<int, std::string> cases[] = {
        {86, PieceSteps::Indexed(0, PieceSteps::Notch(notch))},     // a label there
        {86, PieceSteps::Indexed(5, PieceSteps::Notch(notch))},     // nothing there
        {88, PieceSteps::Indexed(3, Label("x"))},                   // nothing there
        {91, PieceSteps::ModifyCutFlag(0, true, true, "1", 0)},     // a label there
        {91, PieceSteps::ModifyCutFlag(5, true, true, "1", 0)},     // nothing there
        {90, PieceSteps::CutFlags(true, true, "1", 0, PieceSteps::NoTable(), {{1, true}, {99, true}})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_FALSE(Add(c.first, c.second));
        const std::map<wxString, std::string> after = Blocks();
        for (const auto& entry : before)
            EXPECT_EQ(FirstDifference(after.at(entry.first), entry.second), "") << entry.first;
    }
}

// A notch stands on its edge and a direction mark where its edge meets its
// second object: a step whose object is not in the drawing (only a damaged
// or foreign garment file holds one; the tools record none) fails like any
// other step and leaves the drawing and the history as they were, and a
// stored history that holds one stops there as every size replays it.
TEST_F(FlagSteps, ANotchOrDirectionMarkOnAnObjectNotInTheDrawingFails)
{
    auto notch = [this](int edge) {
        CFlag made(Store());
        made.SetEdge(edge);
        made.SetType(1);
        made.SetPos(1);
        return PieceSteps::Notch(made, Steps::SizeValues(0, 1, 2));
    };
    auto mark = [this](int edge, int second) {
        CDirFlag made(Store());
        made.SetEdge(edge);
        made.SetSecond(second);
        return PieceSteps::FlagRecord(made);
    };
    ASSERT_TRUE(Add(85, notch(5))); // flag 0, the one the changes name
    ASSERT_TRUE(Add(4, Steps::Delete({7})));
    ASSERT_EQ(Store()->GetObject(7), nullptr);

    struct Case
    {
        const char* what;
        int type;
        std::string payload;
    };
    const Case bad[] = {
        {"a notch on an id that names nothing", 85, notch(99)},
        {"a notch on a deleted line", 85, notch(7)},
        {"a notch on no edge", 85, notch(-1)},
        {"a notch changed onto an id that names nothing", 86, PieceSteps::Indexed(0, notch(99))},
        {"a notch changed onto a deleted line", 86, PieceSteps::Indexed(0, notch(7))},
        {"a direction mark whose edge names nothing", 89, mark(99, 5)},
        {"a direction mark along an id that names nothing", 89, mark(1, 99)},
        {"a direction mark along a deleted line", 89, mark(5, 7)},
        {"a direction mark on a deleted line", 89, mark(7, 6)},
    };
    CMemFile kept;
    ASSERT_TRUE(history->Save(&kept));
    const std::string keptBlock = Steps::Bytes(kept);
    const int count = history->GetCount();
    const int index = history->GetCurIndex();
    for (const Case& c : bad)
    {
        SCOPED_TRACE(c.what);
        const std::map<wxString, std::string> before = Blocks();
        auto unchanged = [&]() {
            const std::map<wxString, std::string> after = Blocks();
            for (const auto& entry : before)
                EXPECT_EQ(FirstDifference(after.at(entry.first), entry.second), "") << entry.first;
        };
        // Run and Add both fail; Add also shows one message and records nothing, so count, index
        // and redo stay as they were.
        EXPECT_FALSE(Run(c.type, c.payload));
        unchanged();

        boxes.Clear();
        EXPECT_FALSE(Add(c.type, c.payload));
        EXPECT_EQ(boxes.Texts(),
                  std::vector<wxString>{"The step could not be done; the drawing is as it was before it."});
        EXPECT_EQ(history->GetCount(), count);
        EXPECT_EQ(history->GetCurIndex(), index);
        EXPECT_FALSE(history->CanRedo());
        unchanged();

        // The bad record is then stored as the current, last step without running it, and
        // replaying the history meets it.
        Steps::StoreRecord(history, c.type, c.payload, true);
        boxes.Clear();
        history->RefreshAllData();
        // The message numbers the step count + 1, one more than the stored record's zero-based
        // index.
        const wxString failed = wxString::Format("Do the %d step error! System will restore to original data!",
                                                 count + 1);
        EXPECT_EQ(boxes.Texts(), (std::vector<wxString>{failed, failed, failed}));
        unchanged();
        CMemFile back;
        RecordBytes::Attach(back, keptBlock);
        // Reloading the kept block drops the stored record before the next case.
        ASSERT_TRUE(history->Load(&back));
    }

    // The same steps on objects of the drawing.
    const Case good[] = {
        {"a notch", 85, notch(6)},
        {"a notch changed onto another edge", 86, PieceSteps::Indexed(0, notch(1))},
        {"a direction mark", 89, mark(5, 6)},
    };
    for (const Case& c : good)
    {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Add(c.type, c.payload));
        // Undo returns to the kept state, so each good case starts from it.
        history->Undo();
    }
}

TEST_F(FlagSteps, CutterMarksStandOnTheSideTheirEdgeAndNeighboursGive)
{
    struct Case
    {
        const char* name;
        int edge;
        bool edgeDir;
        FlagDir expected;
    };
    // The test point lies 0.3 along the normal of edge 1 (turned to the
    // inside of the piece) or, flipped, outside; free line 5 is told by
    // where line 6 leaves it.
    const Case cases[] = {
        {"piece edge", 1, true, FLAGDIR_LEFT},   {"piece edge flipped", 1, false, FLAGDIR_RIGHT},
        {"piece top", 3, true, FLAGDIR_LEFT},    {"free line", 5, true, FLAGDIR_LEFT},
        {"free line flipped", 5, false, FLAGDIR_RIGHT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Type 90 adds one cutter mark by length: first flag false, expression "2", a per-size
        // table of 0, 1, 0, on the case's edge and direction.
        ASSERT_TRUE(Add(90, PieceSteps::CutFlags(false, true, "2", 0, Steps::SizeValues(0, 1, 0),
                                                 {{c.edge, c.edgeDir}})));
        CFlagGroup& flags = Store()->GetFlags();
        CCutFlag* mark = static_cast<CCutFlag*>(flags.GetFlag(flags.GetCount() - 1));
        ASSERT_TRUE(mark->IsCutter());
        EXPECT_EQ(mark->GetFlagDir(), c.expected);
        EXPECT_EQ(mark->GetEdge(), c.edge);
        EXPECT_EQ(mark->GetEdgeDir(), c.edgeDir ? 1 : 0);
        // 3 is the expression "2" plus M's table value 1.
        EXPECT_FLOAT_EQ(mark->GetPos(), 3);
        // The mark's gen index is the step that added it.
        EXPECT_EQ(mark->GetGenIndex(), history->GetCurIndex());
    }
    // Changing one tests its side again with its own edge direction.
    CFlagGroup& flags = Store()->GetFlags();
    // Flag 1 is the flipped mark on edge 1, whose side is RIGHT; it is forced to LEFT before being
    // changed.
    static_cast<CCutFlag*>(flags.GetFlag(1))->SetFlagDir(FLAGDIR_LEFT);
    history->SaveUndo();
    // Type 91 changes flag 1 with scale on, single off, position "0.25" and tail 0.5.
    ASSERT_TRUE(Add(91, PieceSteps::ModifyCutFlag(1, true, false, "0.25", 0.5f)));
    CCutFlag* mark = static_cast<CCutFlag*>(flags.GetFlag(1));
    // The change works the side out again from edge 1 with its stored direction 0, so LEFT goes
    // back to RIGHT.
    EXPECT_EQ(mark->GetFlagDir(), FLAGDIR_RIGHT);
    EXPECT_TRUE(mark->GetScale());
    EXPECT_FALSE(mark->GetSingle());
    EXPECT_FLOAT_EQ(mark->GetPos(), 0.25f);
    EXPECT_FLOAT_EQ(mark->GetTail(), 0.5f);
    // A lone line keeps the side a new mark has.
    const FlagDir fresh = CCutFlag(Store()).GetFlagDir();
    ASSERT_TRUE(Add(90, PieceSteps::CutFlags(true, true, "0.5", 1, PieceSteps::NoTable(), {{7, false}})));
    EXPECT_EQ(flags.GetFlag(flags.GetCount() - 1)->GetFlagDir(), fresh);
    // With scale there is no table, and the tail is the stored one.
    EXPECT_FLOAT_EQ(static_cast<CCutFlag*>(flags.GetFlag(flags.GetCount() - 1))->GetTail(), 1);
}

TEST_F(FlagSteps, RefittingACutterMarkByRatioLeavesItsRecord)
{
    struct Case
    {
        int type;
        bool byRatio;
        std::string payload;
    };
    const Case cases[] = {
        {90, true, PieceSteps::CutFlags(true, true, "0.5", 1, PieceSteps::NoTable(), {{1, true}})},
        {91, true, PieceSteps::ModifyCutFlag(0, true, true, "0.5", 1)},
        {90, false, PieceSteps::CutFlags(false, true, "2", 0, Steps::SizeValues(0, 1, 0), {{1, true}})},
        {91, false, PieceSteps::ModifyCutFlag(0, false, true, "2", 0, Steps::SizeValues(0, 1, 0))},
    };
    // XL in the garment table gives refit a size to add.
    garment.GetSizeGrid()->InsertColumn(3, "XL", 60);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + (c.byRatio ? " by ratio" : " by length"));
        RECORD record;
        record.type = c.type;
        record.size = int(c.payload.size());
        record.data = static_cast<char*>(malloc(c.payload.size()));
        memcpy(record.data, c.payload.data(), c.payload.size());
        CActionList* list = history;
        ASSERT_TRUE((list->*CActionList::GetStepType(c.type)->refit)(&record, true));
        const std::string once(record.data, size_t(record.size));
        free(record.data);
        // Marks by ratio, with scale on, carry no table, so refit returns their bytes unchanged;
        // by length, the table gains XL.
        if (c.byRatio)
        {
            EXPECT_EQ(once, c.payload);
        }
        else
        {
            EXPECT_NE(once.find("XL"), std::string::npos);
        }
    }
}

TEST_F(FlagSteps, GrainIsSetAndAlignedToTheNearerAxis)
{
    // Type 60 sets Front's grain with angle 30, length 6 and param 3, bound to an object.
    ASSERT_TRUE(Add(60, PieceSteps::Grain("Front", 1, 2, 6, 30, 3)));
    CPiece* piece = Store()->GetPiece("Front");
    EXPECT_EQ(piece->GetGrainAngle(), 30.0f);
    EXPECT_EQ(piece->GetGrainLength(), 6.0f);
    EXPECT_EQ(piece->GetGrainParam(), 3);
    EXPECT_TRUE(piece->IsGrainFollowsObject());
    // A piece name that does not exist fails the step.
    EXPECT_FALSE(Add(60, PieceSteps::Grain("Nothing", 1, 2, 6, 30, 3)));
    history->SaveUndo();
    // The block after the set grain is the state each alignment must undo back to.
    const std::string floor = SaveBlock(Store());

    struct Case
    {
        float angle;
        float after; // the grain angle once aligned
        bool turned;
    };
    // Each angle is aligned to the nearer axis modulo 360: 400 is 40, so 0; -300 is 60, so 90,
    // seen as -270; 90 and 180 are already on an axis and leave the piece unturned.
    const Case cases[] = {
        {-30, 0, true}, {50, 90, true}, {90, 90, false}, {180, 180, false}, {400, 0, true}, {-300, -270, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        ASSERT_TRUE(Add(59, PieceSteps::Grain("Front", 0, 0, 6, c.angle)));
        // Undo makes the pieces anew: the piece is looked up each time.
        CPiece* aligned = Store()->GetPiece("Front");
        // Angles are compared modulo 360.
        EXPECT_NEAR(std::fmod(aligned->GetGrainAngle() - c.after, 360.0f), 0, 1e-4);
        // Corner 2 stays at (10,0) only when the piece is not turned.
        EXPECT_EQ(Store()->GetPoint(2)->x() != 10 || Store()->GetPoint(2)->y() != 0, c.turned);
        // The object binding stays as it was.
        EXPECT_EQ(aligned->GetGrainParam(), 3);
        history->Undo();
        // Undo must bring back the saved block byte for byte.
        EXPECT_EQ(FirstDifference(SaveBlock(Store()), floor), "");
    }
    // Whole turns are dropped, however many: the piece turns as by the
    // remainder.
    for (float angle : {1e30f, -3e38f, 3e38f, 7.5e6f})
    {
        SCOPED_TRACE(angle);
        // The block the remainder angle gives is saved and undone, and the full angle must then
        // give the same block.
        ASSERT_TRUE(Add(59, PieceSteps::Grain("Front", 0, 0, 6, std::fmod(angle, 360.0f))));
        const std::string byRemainder = SaveBlock(Store());
        history->Undo();
        ASSERT_TRUE(Add(59, PieceSteps::Grain("Front", 0, 0, 6, angle)));
        EXPECT_EQ(FirstDifference(SaveBlock(Store()), byRemainder), "");
        const float grain = Store()->GetPiece("Front")->GetGrainAngle();
        // The aligned grain is a multiple of 90.
        EXPECT_EQ(std::fmod(grain, 90.0f), 0) << grain;
        history->Undo();
    }
    for (float angle : {float(NAN), float(INFINITY), -float(INFINITY)})
        EXPECT_FALSE(Add(59, PieceSteps::Grain("Front", 0, 0, 6, angle))) << angle;
    // Type 59 also fails on a piece name that does not exist.
    EXPECT_FALSE(Add(59, PieceSteps::Grain("Nothing", 0, 0, 6, 10)));
}
} // namespace
