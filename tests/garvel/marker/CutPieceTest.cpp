// Pieces cut apart in a marker: the cuts, their halves' names and pieces,
// the cut tree and its record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/CutInfo.h"
#include "garvel/marker/CutPiece.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "tests/garvel/foundation/RecordBytes.h"
#include "tests/garvel/marker/FrontMarkerFixture.h"
#include "tests/garvel/marker/ProjectFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"

using namespace ProjectFixture;

namespace {
// Shared by LoadFront and Id, so cut identities name the loaded garment.
const wxString G = wxS("C:\\Patterns\\Shirt.zid");

// Builds a placement at (x, y); every other field keeps its default.
PIECEMARKMETHOD At(float x, float y, bool waiting = false)
{
    PIECEMARKMETHOD m;
    m.x = x;
    m.y = y;
    m.waiting = waiting;
    return m;
}

// A task with a 20 x 10 Front (and its mirrored twin) and one marker that
// is to hold four of each.
struct Cuts : FrontMarkerTest
{
    void SetUp() override
    {
        FrontMarkerTest::SetUp();
        // One mirrored twin per set and four sets.
        LoadFront(G, 1, 4);
    }

    // The identity of the loaded Front in size M with the grain as drawn; the piece pointer is
    // left unset.
    ONEPIECE Id(const char* name, bool mirrored = false) const
    {
        ONEPIECE id;
        id.file = G;
        id.size = WithGrain("M");
        id.name = wxString::FromUTF8(name);
        id.mirrored = mirrored;
        return id;
    }

    // Cuts the instance of the identity lying at (x, y) across x (vertical)
    // or y; the halves are placed where they were, waiting or not.
    CCutInfo* Cut(const ONEPIECE& id, float x, float y, bool vertical, bool waiting = false)
    {
        CCutPiece& cuts = mark->GetCutPiece();
        // The cut line runs from -1000 to 1000 along the other axis, so it crosses the whole
        // piece; the trailing 1 is the seam, which GetSeam later returns.
        CCutInfo* info = vertical ? cuts.AddCutInfo(mark, id, At(x, y), x, -1000, x, 1000, 1)
                                  : cuts.AddCutInfo(mark, id, At(x, y), -1000, y, 1000, y, 1);
        // AddCutInfo returns null when nothing is cut. Only a real cut has its halves filled by
        // CreateMarkInfo and placed on the marker.
        if (info)
        {
            CCurMarkPieces halves;
            info->CreateMarkInfo(&halves, waiting);
            mark->AddMarkInfo(halves);
        }
        return info;
    }

    static std::string Names(const CCutInfo* info)
    {
        // Both halves' names, joined by a space.
        return std::string(info->GetFirst().name.utf8_str()) + " " + std::string(info->GetSecond().name.utf8_str());
    }

    // Flattens every frame polyline into x, y pairs, so that two pieces' outlines compare as one
    // vector.
    static std::vector<float> Points(const CPieceData* p)
    {
        std::vector<float> out;
        const CPolylineFArray& frame = *p->GetFrame();
        for (unsigned k = 0; k < frame.GetCount(); ++k)
            for (int i = 0; i < frame[k].GetCount(); ++i)
            {
                float x = 0, y = 0;
                frame[k].GetPoint(i, x, y);
                out.push_back(x);
                out.push_back(y);
            }
        return out;
    }
};
} // namespace

TEST_F(Cuts, HalvesAreNamedAfterTheirSourceUntilTheNameIsFree)
{
    CCutInfo* a = Cut(Id("Front"), 50, 50, true);
    ASSERT_NE(a, nullptr);
    // Names grow one mark per clash. The first cut gives Front@ and Front$, the second Front@@ and
    // Front$$. Cutting Front@ then gives Front@@@, since Front@@ is taken, and Front@$.
    EXPECT_EQ(Names(a), "Front@ Front$");
    CCutInfo* b = Cut(Id("Front"), 50, 150, true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Names(b), "Front@@ Front$$");
    // The left half lies in 40 to 50 around y 50.
    const ONEPIECE left = a->GetFirst();
    float x0, y0, x1, y1;
    a->GetFirst().piece->GetBoundBox(x0, y0, x1, y1);
    // The centre of the left half's box, so that a horizontal cut through cy crosses it.
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    CCutInfo* c = Cut(left, cx, cy, false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Names(c), "Front@@@ Front@$");
    EXPECT_EQ(mark->GetCutPiece().GetCutInfoCount(), 3);
    // Front@, Front@@ and Front@@@ are all taken, so the next free name is Front@@@@.
    EXPECT_EQ(mark->GetCutPiece().GenName(mark, Id("Front"), wxString()), "Front@@@@");

    // A line that misses the piece cuts nothing, and nothing is kept.
    EXPECT_EQ(mark->GetCutPiece().AddCutInfo(mark, Id("Front"), At(50, 50), 500, -100, 500, 100, 1), nullptr);
    EXPECT_EQ(mark->GetCutPiece().AddCutInfo(mark, Id("Nothing"), At(50, 50), 50, -100, 50, 100, 1), nullptr);
    EXPECT_EQ(mark->GetCutPiece().GetCutInfoCount(), 3);
}

TEST_F(Cuts, HalvesCountAsOneEachOfTheirSourcesKind)
{
    for (bool mirrored : {false, true})
    {
        // The mirrored twin is placed at y 150, so each pass cuts a different instance.
        CCutInfo* info = Cut(Id("Front", mirrored), 50, mirrored ? 150 : 50, true);
        ASSERT_NE(info, nullptr);
        for (const ONEPIECE* half : {&info->GetFirst(), &info->GetSecond()})
        {
            const CPieceData* p = half->piece;
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(half->mirrored, mirrored);
            EXPECT_EQ(p->GetName(), half->name);
            // A half counts as one piece of its source's kind: GetNum for a plain source,
            // GetInvNum for a mirrored one.
            EXPECT_EQ(p->GetNum(), mirrored ? 0 : 1);
            EXPECT_EQ(p->GetInvNum(), mirrored ? 1 : 0);
            EXPECT_EQ(p->GetTotal(), 1);
            EXPECT_EQ(p->GetMarked(), 1);
            // The halves' placements point at the halves.
            EXPECT_EQ(mark->GetMarkInfo(mark->GetMarkInfoCount() - (half == &info->GetFirst() ? 2 : 1))->piece, p);
        }
        float x0, y0, x1, y1;
        info->GetFirst().piece->GetBoundBox(x0, y0, x1, y1);
        // A vertical cut at x 50 through a 20-wide piece centred there leaves halves 10 wide.
        EXPECT_NEAR(x1 - x0, 10, 1e-3);
    }
    CPieceData* front = task->GetPiece(Id("Front"));
    // With one plain and one mirrored cut, the plain Front has one cut root and one marked piece,
    // and the marker has two roots in all.
    EXPECT_EQ(mark->GetCutPiece().GetRootPieceCount(mark, front), 1);
    EXPECT_EQ(mark->GetMarked(front), 1);
    EXPECT_EQ(mark->GetCutPiece().GetRootPieceCount(), 2);
    EXPECT_EQ(mark->GetMarkPieceCount(), 2);
}

TEST_F(Cuts, RecordReadBackRemakesEqualHalves)
{
    PIECEMARKMETHOD turned = At(60, 40);
    turned.flags = PIECEMARKMETHOD::TurnFlag | PIECEMARKMETHOD::VertMirrorFlag;
    turned.angle = 30;
    turned.label = wxS("lot 7");
    CCutPiece& cuts = mark->GetCutPiece();
    // A turned, mirrored and labelled placement cut along a slanted line with seam 0.5; b then
    // cuts a's second half, making a two-level tree.
    CCutInfo* a = cuts.AddCutInfo(mark, Id("Front"), turned, 0, 0, 100, 70, 0.5f);
    ASSERT_NE(a, nullptr);
    CCutInfo* b = cuts.AddCutInfo(mark, a->GetSecond(), At(50, 50), 50, -100, 50, 100, 1);
    ASSERT_NE(b, nullptr);

    CMemFile f;
    ASSERT_TRUE(cuts.Save(&f));
    const std::string bytes = RecordBytes::Of(f);
    CMemFile in;
    RecordBytes::Attach(in, bytes);
    CCutPiece read;
    ASSERT_TRUE(read.Load(&in));
    // Load must consume exactly the bytes that Save wrote.
    EXPECT_EQ(in.GetPos(), in.GetLength());
    ASSERT_EQ(read.GetCutInfoCount(), 2);
    // A read-back cut holds identities only; its piece pointers stay null until DoCut rebuilds the
    // halves against the marker.
    EXPECT_EQ(read.GetCutInfo(0)->GetFirst().piece, nullptr);
    EXPECT_EQ(Names(read.GetCutInfo(1)), Names(b));
    EXPECT_FLOAT_EQ(read.GetCutInfo(0)->GetSeam(), 0.5f);
    EXPECT_EQ(read.GetCutInfo(0)->GetMethod().label, "lot 7");
    read.DoCut(mark);
    ASSERT_EQ(read.GetCutInfoCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const CCutInfo* was = cuts.GetCutInfo(i);
        const CCutInfo* now = read.GetCutInfo(i);
        ASSERT_NE(now->GetFirst().piece, nullptr);
        EXPECT_EQ(Names(now), Names(was));
        EXPECT_EQ(Points(now->GetFirst().piece), Points(was->GetFirst().piece));
        EXPECT_EQ(Points(now->GetSecond().piece), Points(was->GetSecond().piece));
    }
    CMemFile again;
    read.Save(&again);
    // Saving the rebuilt cuts again must give the same bytes, so the record survives a round trip
    // unchanged.
    EXPECT_EQ(RecordBytes::Of(again), bytes);

    CCutPiece copy;
    copy = read;
    CCutPiece& same = copy;
    // Self-assignment keeps both cuts, and each copied cut's owner is the copy, not the source.
    copy = same;
    EXPECT_EQ(copy.GetCutInfoCount(), 2);
    EXPECT_EQ(copy.GetCutInfo(0)->GetOwner(), &copy);
}

// A cut of a cut half goes with its parent and every cut made from their
// halves; the task piece keeps its other cuts.
TEST_F(Cuts, DeletingASecondLevelHalfTakesItsWholeBranch)
{
    CCutInfo* a = Cut(Id("Front"), 50, 50, true);
    const ONEPIECE aFirst = a->GetFirst(), aSecond = a->GetSecond();
    float x0, y0, x1, y1;
    aFirst.piece->GetBoundBox(x0, y0, x1, y1);
    // b cuts a's first half and c its second. d, a second cut of Front, then finds Front@@ and
    // Front$$ taken and gets three marks.
    CCutInfo* b = Cut(aFirst, (x0 + x1) / 2, (y0 + y1) / 2, false);
    aSecond.piece->GetBoundBox(x0, y0, x1, y1);
    CCutInfo* c = Cut(aSecond, (x0 + x1) / 2, (y0 + y1) / 2, false);
    CCutInfo* d = Cut(Id("Front"), 50, 150, true);
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(Names(b), "Front@@ Front@$");
    EXPECT_EQ(Names(c), "Front$@ Front$$");
    EXPECT_EQ(Names(d), "Front@@@ Front$$$");
    const ONEPIECE grandHalf = b->GetSecond();
    CPieceData* front = task->GetPiece(Id("Front"));
    // Set to 5 so that the drop to 4 shows that deleting the branch gives back one marked Front.
    front->SetMarked(5);

    ONEPIECE root;
    // FindRootPiece climbs from grandHalf through b to the top cut a and sets root to its source.
    // For a task piece, which is no half, it returns null. FindNode returns the cut whose source
    // is aFirst.
    EXPECT_EQ(mark->GetCutPiece().FindRootPiece(grandHalf, root), a);
    EXPECT_EQ(root, Id("Front"));
    EXPECT_EQ(mark->GetCutPiece().FindRootPiece(Id("Front"), root), nullptr);
    EXPECT_EQ(mark->GetCutPiece().FindNode(aFirst), b);

    // The task piece itself is not deleted through the cuts.
    EXPECT_FALSE(mark->GetCutPiece().DeletePiece(mark, Id("Front")));
    // Deleting grandHalf takes a, b and c; only d, its two placements and their two contours
    // remain.
    EXPECT_TRUE(mark->GetCutPiece().DeletePiece(mark, grandHalf));
    ASSERT_EQ(mark->GetCutPiece().GetCutInfoCount(), 1);
    EXPECT_EQ(mark->GetCutPiece().GetCutInfo(0), d);
    EXPECT_EQ(front->GetMarked(), 4);
    std::vector<std::string> placed;
    for (int r = 0; r < mark->GetMarkInfoCount(); ++r)
        placed.push_back(std::string(mark->GetMarkInfo(r)->name.utf8_str()));
    EXPECT_EQ(placed, (std::vector<std::string>{"Front@@@", "Front$$$"}));
    EXPECT_EQ(mark->GetCollisionEngine().GetContours()->size(), 2u);
}

TEST_F(Cuts, ACutIsMarkedOnlyWhenNothingBelowItIsParked)
{
    CCutInfo* a = Cut(Id("Front"), 50, 50, true);
    float x0, y0, x1, y1;
    a->GetFirst().piece->GetBoundBox(x0, y0, x1, y1);
    // The last argument parks b's halves, so neither b nor its parent a counts as marked, while c
    // does.
    CCutInfo* b = Cut(a->GetFirst(), (x0 + x1) / 2, (y0 + y1) / 2, false, true);
    CCutInfo* c = Cut(Id("Front"), 50, 150, true);
    ASSERT_TRUE(a && b && c);
    EXPECT_FALSE(b->IsMarked(mark));
    EXPECT_FALSE(a->IsMarked(mark));
    EXPECT_TRUE(c->IsMarked(mark));
    EXPECT_EQ(mark->GetCutPiece().GetMarkPieceCount(mark), 1);
    EXPECT_EQ(mark->GetDirtyPieceCount(), 1);
}

// Cuts read from a damaged file may make a cycle; the walks still end.
TEST_F(Cuts, CyclicTreeFromAFileDoesNotHang)
{
    CCutPiece& cuts = mark->GetCutPiece();
    ASSERT_NE(Cut(Id("Front"), 50, 50, true), nullptr);
    CMemFile f;
    cuts.Save(&f);
    // A second cut of Front@ whose first half is Front again.
    CCutInfo* a = cuts.GetCutInfo(0);
    // A horizontal cut of Front@, built by hand and never added to the cuts.
    CCutInfo loop(&cuts, a->GetFirst(), At(45, 50), -100, 50, 100, 50, 1);
    CMemFile g;
    // Writes the count of cuts and then each cut's record, as Save would.
    g.Write(int32_t(2));
    a->Save(&g);
    loop.Save(&g);
    CMemFile first;
    Id("Front").Save(&first);
    std::string bytes = RecordBytes::Of(g);
    // The loop's halves are empty identities: its first half becomes Front,
    // the source of the first cut, which closes the loop.
    const std::string emptyHalf = std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0", 13);
    // rfind takes the last pair of empty halves in the bytes, the loop's; the first of them is
    // replaced by Front's identity record.
    const size_t at = bytes.rfind(emptyHalf + emptyHalf);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 13, RecordBytes::Of(first));
    CMemFile in;
    RecordBytes::Attach(in, bytes);
    CCutPiece cyclic;
    ASSERT_TRUE(cyclic.Load(&in));
    ONEPIECE root;
    // Each walk over the cyclic tree must return. Deleting Front@ then removes both cuts.
    EXPECT_NE(cyclic.FindRootPiece(a->GetFirst(), root), nullptr);
    cyclic.GetCutInfo(0)->IsMarked(mark);
    cyclic.GetMarkPieceCount(mark);
    EXPECT_TRUE(cyclic.DeletePiece(mark, a->GetFirst()));
    EXPECT_EQ(cyclic.GetCutInfoCount(), 0);
}

TEST_F(Cuts, RecordCutShortKeepsOnlyWholeCuts)
{
    ASSERT_NE(Cut(Id("Front"), 50, 50, true), nullptr);
    ASSERT_NE(Cut(Id("Front"), 50, 150, true), nullptr);
    CMemFile f;
    mark->GetCutPiece().Save(&f);
    const std::string bytes = RecordBytes::Of(f);
    CMemFile in;
    // Cut three bytes short, Load fails but keeps the first whole cut.
    RecordBytes::Attach(in, bytes.substr(0, bytes.size() - 3));
    CCutPiece read;
    EXPECT_FALSE(read.Load(&in));
    EXPECT_EQ(read.GetCutInfoCount(), 1);

    std::string huge = bytes;
    // Byte 3 lies in the leading 32-bit count, so the count claims more cuts than the record
    // holds. Load fails and leaves none, the earlier cut included.
    huge[3] = 0x10;
    CMemFile big;
    RecordBytes::Attach(big, huge);
    EXPECT_FALSE(read.Load(&big));
    EXPECT_EQ(read.GetCutInfoCount(), 0);
}

TEST_F(Cuts, GarmentRenamedInTheCutsAndCutsWithoutSourceGo)
{
    ASSERT_NE(Cut(Id("Front"), 50, 50, true), nullptr);
    CCutPiece& cuts = mark->GetCutPiece();
    // Returns false when no cut uses the old file, and true once the cut identities are rewritten.
    EXPECT_FALSE(cuts.RenameDesignFileName(wxS("other.zid"), wxS("x.zid")));
    EXPECT_TRUE(cuts.RenameDesignFileName(G, wxS("D:\\New.zid")));
    EXPECT_EQ(cuts.GetCutInfo(0)->GetFirst().file, "D:\\New.zid");
    // No task piece comes from the new file, so the cut loses its source and is dropped.
    cuts.DeleteUnusedPiece(mark);
    EXPECT_EQ(cuts.GetCutInfoCount(), 0);
}

TEST_F(Cuts, ClearingTheMarkerZeroesTheCountsOfTheCutTaskPiece)
{
    ASSERT_NE(Cut(Id("Front"), 50, 50, true), nullptr);
    CPieceData* front = task->GetPiece(Id("Front"));
    // Made current so that front's marked count follows this marker. Clear(false) then zeroes the
    // count and removes the cuts.
    task->SetCurMark(mark);
    EXPECT_EQ(front->GetMarked(), 1);
    mark->Clear(false);
    EXPECT_EQ(front->GetMarked(), 0);
    EXPECT_EQ(mark->GetCutPiece().GetCutInfoCount(), 0);
}

// A copy of the task has cuts of its own: its placements of halves point at
// its own halves, never at the other task's.
TEST_F(Cuts, CopiedTaskMakesItsOwnHalves)
{
    ASSERT_NE(Cut(Id("Front"), 50, 50, true), nullptr);
    CMarkData copy;
    // Copying the task copies its marker and cuts. The copy's halves are new objects, and its
    // placements point at them.
    copy = *task;
    COneMark* copied = copy.GetMark(0);
    ASSERT_EQ(copied->GetCutPiece().GetCutInfoCount(), 1);
    const CCutInfo* info = copied->GetCutPiece().GetCutInfo(0);
    ASSERT_NE(info->GetFirst().piece, nullptr);
    EXPECT_NE(info->GetFirst().piece, mark->GetCutPiece().GetCutInfo(0)->GetFirst().piece);
    EXPECT_EQ(copied->GetMarkInfo(0)->piece, info->GetFirst().piece);
    EXPECT_EQ(copied->GetMarkInfo(1)->piece, info->GetSecond().piece);
}
