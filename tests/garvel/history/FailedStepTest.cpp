// A step that fails as it is recorded leaves the garment, its history and
// its undo stack as they were before it: nothing of it can be redone, and
// every size keeps following the pattern afterwards.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/garvel/history/DartPayloads.h"
#include "tests/garvel/history/HistoryFixture.h"
#include "tests/support/TempDir.h"

namespace {
using Steps::Caught;
using Steps::Free;
using DartPayloads::DartHill;
using DartPayloads::TransDart;

const char* const kFailed = "The step could not be done; the drawing is as it was before it.";

std::string Ids(const std::vector<int>& ids)
{
    CMemFile f;
    Edits::WriteIds(f, ids);
    return Steps::Bytes(f);
}

// A garment made new in a folder of the test's own, sizes S, M (the base)
// and L, drawn through recorded steps as the tools record them.
class FailedStep : public ::testing::Test
{
public:
    FailedStep()
    {
        EXPECT_TRUE(garment.New(path));
        history = garment.GetActionList();
    }

    bool Add(int type, const std::string& payload)
    {
        return history->AddRecord(type, payload.data(), int(payload.size()));
    }

    // Draws a segment and returns its id.
    int Segment(const CPtGenMethod& a, const CPtGenMethod& b)
    {
        EXPECT_TRUE(Add(2, Steps::Line(a, b)));
        return Newest();
    }

    int Newest() const
    {
        int newest = -1;
        unsigned long cursor = 0;
        for (CDataObj* obj = Store()->GetFirstObject(cursor); obj; obj = Store()->GetNextObject(cursor))
            newest = std::max(newest, obj->GetID());
        return newest;
    }

    // The id of an object's first or last point.
    int End(int obj, bool last) const
    {
        CDataObj* o = Store()->GetObject(obj);
        return o ? o->Point(last ? o->NumPoints() - 1 : 0)->GetID() : -1;
    }

    CDataManage* Store(const wxString& size = wxString()) const
    {
        return size.empty() ? history->GetDM() : history->GetDM(size);
    }

    static std::string Block(CDataManage* store)
    {
        CMemFile f;
        EXPECT_TRUE(store && store->Save(&f));
        return Steps::Bytes(f);
    }

    // Whether the size holds a segment between the two points.
    bool Holds(const wxString& size, float x1, float y1, float x2, float y2) const
    {
        unsigned long cursor = 0;
        CDataManage* store = Store(size);
        for (CDataObj* obj = store->GetFirstObject(cursor); obj; obj = store->GetNextObject(cursor))
        {
            const CPointF* a = obj->Point(0);
            const CPointF* b = obj->Point(obj->NumPoints() - 1);
            auto at = [](const CPointF* p, float x, float y) {
                return std::fabs(p->x() - x) < 1e-4f && std::fabs(p->y() - y) < 1e-4f;
            };
            if ((at(a, x1, y1) && at(b, x2, y2)) || (at(a, x2, y2) && at(b, x1, y1)))
                return true;
        }
        return false;
    }

    TempDir dir;
    wxString path = dir.WxFile("g.zid");
    CGarment garment;
    CActionList* history = nullptr;
};

struct FailingStep
{
    const char* name;
    // Draws what the step needs and returns the step, with what must still
    // be there once it has failed (x1, y1, x2, y2), if anything.
    std::function<std::pair<int, std::string>(FailedStep&)> make;
    std::vector<float> kept;
};

class EveryFailingStep : public FailedStep
{
protected:
    void Check(const FailingStep& step);
};

void EveryFailingStep::Check(const FailingStep& step)
{
    SCOPED_TRACE(step.name);
    MessageBoxRecorder boxes;
    const std::pair<int, std::string> failing = step.make(*this);
    const int count = history->GetCount();
    const int index = history->GetCurIndex();
    const bool couldUndo = history->CanUndo();
    const std::string before = Block(Store());
    // The message says the drawing is as it was: so it must be, behind
    // the box, and not only once the box is gone.
    std::string behindTheBox;
    int indexBehindTheBox = -2;
    boxes.WhenShown([&](const MessageBoxRecorder::Box&) {
        behindTheBox = Block(Store());
        indexBehindTheBox = history->GetCurIndex();
    });

    EXPECT_FALSE(Add(failing.first, failing.second));
    boxes.WhenShown(nullptr);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, kFailed);
    EXPECT_EQ(behindTheBox, before);
    EXPECT_EQ(indexBehindTheBox, index);
    EXPECT_EQ(Block(Store()), before);
    EXPECT_EQ(history->GetCount(), count);
    EXPECT_EQ(history->GetCurIndex(), index);
    EXPECT_EQ(history->CanUndo(), couldUndo);
    EXPECT_FALSE(history->CanRedo());

    // Redo brings nothing back; a line drawn next is graded with the rest.
    history->Redo();
    EXPECT_EQ(Block(Store()), before);
    EXPECT_EQ(history->GetCurIndex(), index);
    Segment(Free(0, -5), Free(10, -5));
    boxes.Clear();
    history->RefreshAllData();
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown()[0].text;
    std::map<wxString, std::string> shown;
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        EXPECT_TRUE(Holds(size, 0, -5, 10, -5));
        if (!step.kept.empty())
        {
            EXPECT_TRUE(Holds(size, step.kept[0], step.kept[1], step.kept[2], step.kept[3]));
        }
        shown[size] = Block(Store(size));
    }

    // Saved and opened again, the garment replays to what was shown.
    ASSERT_TRUE(garment.Save(false, false));
    CGarment loaded;
    ASSERT_TRUE(loaded.Load(path));
    loaded.GetActionList()->RefreshAllData();
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown()[0].text;
    for (const char* size : {"S", "M", "L"})
        EXPECT_EQ(Block(loaded.GetActionList()->GetDM(size)), shown[size]) << size;
}

TEST_F(EveryFailingStep, LeavesNothingToRedoAndEverySizeFollowsThePattern)
{
    const FailingStep steps[] = {
        {"a dart hill on legs whose open ends lie in the middle of an edge",
         [](FailedStep& t) {
             t.Segment(Free(0, 0), Free(20, 0));
             const int leg1 = t.Segment(Free(9, 0), Free(10, 10));
             const int leg2 = t.Segment(Caught(t.End(leg1, true)), Free(11, 0));
             return std::make_pair(29, DartHill(leg1, leg2));
         },
         {0, 0, 20, 0}},
        {"a dart hill whose open ends hold only the mouth, which it deletes before it fails",
         [](FailedStep& t) {
             const int mouth = t.Segment(Free(9, 20), Free(11, 20));
             const int leg1 = t.Segment(Caught(t.End(mouth, false)), Free(10, 30));
             const int leg2 = t.Segment(Caught(t.End(leg1, true)), Caught(t.End(mouth, true)));
             return std::make_pair(29, DartHill(leg1, leg2));
         },
         {9, 20, 11, 20}},
        {"a dart translated with turning objects that touch no leg",
         [](FailedStep& t) {
             // A rectangle drawn with one drag: four lines joined at its
             // corners only; the legs stand on its bottom edge.
             EXPECT_TRUE(t.Add(1, Steps::Rect(0, 0, "20", "20")));
             const int bottom = t.Newest() - 3;
             const int legA = t.Segment(Free(5, 0), Free(10, 10));
             const int legB = t.Segment(Caught(t.End(legA, true)), Free(15, 0));
             const int line = t.Segment(Free(20, 15), Free(12, 11));
             return std::make_pair(31, TransDart(legA, legB, line, 1, {bottom, bottom + 1}));
         },
         {5, 0, 10, 10}},
        {"a step executed once in a free-hand garment, half built when it fails",
         [](FailedStep& t) {
             t.Segment(Free(0, 0), Free(20, 0));
             t.garment.UseActList(false);
             // The first end is made before the second fails.
             return std::make_pair(2, Steps::Line(Free(3, 3), Caught(999)));
         },
         {0, 0, 20, 0}},
    };
    for (const FailingStep& step : steps)
    {
        Check(step);
        // Each case on a garment of its own.
        garment.Destroy();
        ASSERT_TRUE(garment.New(path));
        history = garment.GetActionList();
    }
}

// What a failed step leaves is exactly what was there: the redo tail and
// the snapshots to redo, an undo that goes back past it, and a history
// that an empty drawing would have started afresh.
TEST_F(FailedStep, KeepsTheRedoTailAndTheUndoStackAsTheyWere)
{
    MessageBoxRecorder boxes;
    Segment(Free(0, 0), Free(10, 0));
    const std::string one = Block(Store());
    Segment(Free(0, 1), Free(10, 1));
    Segment(Free(0, 2), Free(10, 2));
    const std::string three = Block(Store());
    history->Undo();
    history->Undo();
    EXPECT_FALSE(Add(36, ""));
    EXPECT_EQ(Block(Store()), one);
    EXPECT_EQ(history->GetCount(), 3);
    ASSERT_TRUE(history->CanRedo());
    history->Redo();
    history->Redo();
    EXPECT_EQ(history->GetCurIndex(), 2);
    EXPECT_EQ(Block(Store()), three);

    // An empty drawing: the step would have started the history afresh.
    ASSERT_TRUE(Add(4, Ids({Newest(), Newest() - 1, Newest() - 2})));
    ASSERT_EQ(Store()->GetObjectCount(), 0);
    EXPECT_FALSE(Add(36, ""));
    EXPECT_EQ(history->GetCount(), 4);
    EXPECT_EQ(history->GetCurIndex(), 3);
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(Block(Store()), three);
}

TEST_F(FailedStep, AGoodStepAfterItIsUndoneToTheStateBeforeIt)
{
    MessageBoxRecorder boxes;
    Segment(Free(0, 0), Free(10, 0));
    const std::string one = Block(Store());
    EXPECT_FALSE(Add(2, Steps::Line(Free(3, 3), Caught(999))));
    Segment(Free(0, 1), Free(10, 1));
    const std::string two = Block(Store());
    history->Undo();
    EXPECT_EQ(Block(Store()), one);
    EXPECT_EQ(history->GetCurIndex(), 0);
    history->Redo();
    EXPECT_EQ(Block(Store()), two);
    EXPECT_EQ(history->GetCurIndex(), 1);
    history->Undo();
    history->Undo();
    EXPECT_EQ(Store()->GetObjectCount(), 0);
    EXPECT_FALSE(history->CanUndo());
}

// A garment file whose history ends with a piece whose outline names no
// object (only a damaged or foreign file holds one): the step fails as
// every size replays it, which names it and leaves each size as it was.
TEST_F(FailedStep, AStoredPieceWithNoOutlineFailsItsReplayInEverySize)
{
    MessageBoxRecorder boxes;
    const int bottom = Segment(Free(0, 0), Free(10, 0));
    const int right = Segment(Caught(End(bottom, true)), Free(5, 8));
    Segment(Caught(End(right, true)), Caught(End(bottom, false)));
    history->RefreshAllData();
    CPiece piece(nullptr);
    piece.SetName("Front");
    piece.SaveOldObj(false);
    piece.GetFrame().Add(99);
    CMemFile payload;
    piece.Save(&payload);
    Steps::StoreRecord(history, 16, Steps::Bytes(payload), true);
    ASSERT_TRUE(garment.Save(false, false));

    CGarment loaded;
    ASSERT_TRUE(loaded.Load(path));
    CActionList* stored = loaded.GetActionList();
    ASSERT_EQ(stored->GetCount(), 4);
    ASSERT_EQ(stored->GetCurIndex(), 3);
    std::map<wxString, std::string> before;
    for (const char* size : {"S", "M", "L"})
        before[size] = Block(stored->GetDM(size));
    boxes.Clear();
    loaded.GetActionList()->RefreshAllData();
    const wxString failed = "Do the 4 step error! System will restore to original data!";
    EXPECT_EQ(boxes.Texts(), (std::vector<wxString>{failed, failed, failed}));
    for (const char* size : {"S", "M", "L"})
        EXPECT_EQ(Block(stored->GetDM(size)), before[size]) << size;
    EXPECT_EQ(stored->GetCurIndex(), 3);
}

// Outside record mode the step runs on the shown size alone; when it fails
// there, nothing of it stays either.
TEST_F(FailedStep, OnASizeOtherThanTheBaseNothingOfItCanBeRedone)
{
    MessageBoxRecorder boxes;
    Segment(Free(0, 0), Free(10, 0));
    history->ShowSize("S");
    ASSERT_TRUE(history->Run());
    history->SaveUndo();
    const std::string before = Block(Store());
    EXPECT_FALSE(Add(2, Steps::Line(Free(3, 3), Caught(999))));
    EXPECT_EQ(Block(Store()), before);
    EXPECT_FALSE(history->CanRedo());
    EXPECT_FALSE(history->CanUndo());
    EXPECT_EQ(history->GetCount(), 1);
}
} // namespace
