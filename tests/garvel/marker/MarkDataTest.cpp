// A marking task: rows, markers, the pieces made from the project's stored
// sets, their counts, and the copies the marker program edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "tests/garvel/marker/ProjectFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/TempDir.h"

using namespace ProjectFixture;

namespace {
// G has a stored set in every Open and H never has one, so rows of H find no pieces.
const wxString G = wxS("C:\\Patterns\\Shirt.zid");
const wxString H = wxS("C:\\Patterns\\Gone.zid");

// A stored piece with an inner line near its lower left corner, so that a
// turn or a mirror shows.
CPieceData Marked(const char* size, const char* name, int num, int invNum, const char* material = "Shell")
{
    // With the 20 by 10 passed to Piece, a half turn moves the inner start (1, 1) to (19, 9) and a
    // mirror moves it to (1, 9).
    CPieceData p = Piece(G, size, name, 20, 10, num, invNum, material);
    p.GetInner()->Add(PolylineHelpers::Poly<float>({{1, 1}, {2, 1}}));
    return p;
}

// Each test owns one project and the stored set that Open writes for G.
struct Task : TempFolderTest
{
    MessageBoxRecorder boxes;
    CMarkDataManage project;
    CPieceDataManage set;

    // The project holding the task and the stored set of G; its task.
    CMarkData* Open(const CMarkData& task)
    {
        // Each call rewrites p.tmk and reloads the same project, so a loop gets a new task each
        // round. The task returned is the loaded one, not the argument.
        dir.Write("p.tmk", ProjectBytes(2, {&task}, {{G, &set}}));
        EXPECT_TRUE(project.Load(dir.WxFile("p.tmk")));
        return project.GetMarkData();
    }

    // Lists "name size total" for each plain or mirrored piece, in the task's order.
    static std::vector<std::string> Sizes(CMarkData* task, bool mirrored)
    {
        std::vector<std::string> out;
        const int n = mirrored ? task->GetInvPieceCount() : task->GetPieceCount();
        for (int i = 0; i < n; ++i)
        {
            CPieceData* p = mirrored ? task->GetInvPieceAt(i) : task->GetPieceAt(i);
            out.push_back(std::string(p->GetName().utf8_str()) + " " + std::string(p->GetSize().utf8_str()) + " " +
                          std::to_string(p->GetTotal()));
        }
        return out;
    }

    // The first point of the piece's first inner line.
    static void InnerStart(CPieceData* p, float& x, float& y) { (*p->GetInner())[0].GetPoint(0, x, y); }
};

// A step placed at (x, y), waiting or not; every other field keeps its default.
PIECEMARKMETHOD At(float x, float y, bool waiting = false)
{
    PIECEMARKMETHOD m;
    m.x = x;
    m.y = y;
    m.waiting = waiting;
    return m;
}

// Adds a placement of id's piece with the given steps. The piece pointer is copied from id after
// the identity, so it is null when id names its piece only by name.
void Place(COneMark* mark, const ONEPIECE& id, std::initializer_list<PIECEMARKMETHOD> methods)
{
    auto* info = new PIECEMARKINFO;
    static_cast<ONEPIECE&>(*info) = id.Identity();
    info->piece = id.piece;
    for (const PIECEMARKMETHOD& m : methods)
        info->methods.Add(m);
    mark->GetMarkInfo().Add(info);
}

// An identity by name only, with no piece pointer.
ONEPIECE Id(const wxString& file, const wxString& size, const char* name, bool mirrored)
{
    ONEPIECE id;
    id.file = file;
    id.size = size;
    id.name = name;
    id.mirrored = mirrored;
    return id;
}
} // namespace

// Each row asks for the pieces of its size: with the grain as drawn,
// against it turned by half a turn; the mirrored twins by invNum.
TEST_F(Task, RowsAskForPiecesByGrainMarkAndCounts)
{
    struct Case
    {
        const char* what;
        std::vector<MARKTABLE> rows;
        int num, invNum;
        std::vector<std::string> plain, mirrored;
    };
    // M and MR are the two size strings as the piece listing prints them.
    const wxString m = WithGrain("M"), mr = AgainstGrain("M");
    const std::string M = std::string(m.utf8_str()), MR = std::string(mr.utf8_str());
    const Case cases[] = {
        {"with the grain", {Row(G, m, 3)}, 1, 0, {"Front " + M + " 3"}, {}},
        {"both ways", {Row(G, m, 1), Row(G, mr, 2)}, 1, 0, {"Front " + M + " 1", "Front " + MR + " 2"}, {}},
        {"mirrored only", {Row(G, m, 3)}, 0, 2, {}, {"Front " + M + " 6"}},
        {"pairs", {Row(G, m, 2)}, 1, 1, {"Front " + M + " 2"}, {"Front " + M + " 2"}},
        {"no sets", {Row(G, m, 0), Row(G, WithGrain("L"), 1)}, 1, 0, {}, {}},
        {"another garment", {Row(H, m, 1)}, 1, 0, {}, {}},
    };
    // A total is the row's sets times num, or times invNum for the mirrored list: "mirrored only"
    // gives 3 × 2 = 6. A row of 0 sets, a size with no stored piece (L) or another garment gives
    // nothing.
    for (const Case& c : cases)
    {
        // The stored set is emptied and filled again for each case before Open writes it.
        set.Destroy();
        set.AddPieceData(Marked("M", "Front", c.num, c.invNum));
        CMarkData task;
        for (const MARKTABLE& row : c.rows)
            task.AddTable(row);
        CMarkData* opened = Open(task);
        ASSERT_NE(opened, nullptr);
        opened->RefleshPieceData(&project, false);
        EXPECT_EQ(Sizes(opened, false), c.plain) << c.what;
        EXPECT_EQ(Sizes(opened, true), c.mirrored) << c.what;
    }
}

TEST_F(Task, AgainstTheGrainIsTurnedAndMirroredTwinsAreInverted)
{
    set.AddPieceData(Marked("M", "Front", 1, 1));
    CMarkData task;
    task.AddTable(Row(G, WithGrain("M"), 1));
    task.AddTable(Row(G, AgainstGrain("M"), 1));
    CMarkData* t = Open(task);
    t->RefleshPieceData(&project, false);
    // Two rows give two plain pieces (with the grain, then against it) and, with invNum 1, two
    // mirrored ones, in row order.
    ASSERT_EQ(t->GetPieceCount(), 2);
    ASSERT_EQ(t->GetInvPieceCount(), 2);
    // On the 20 by 10 piece the start stays (1, 1) as drawn; turned half a turn it goes to (20 −
    // 1, 10 − 1) = (19, 9); mirrored with the grain to (1, 9); mirrored and turned to (19, 1).
    float x = 0, y = 0;
    InnerStart(t->GetPieceAt(0), x, y);
    EXPECT_NEAR(x, 1, 1e-4);
    EXPECT_NEAR(y, 1, 1e-4);
    InnerStart(t->GetPieceAt(1), x, y);
    EXPECT_NEAR(x, 19, 1e-4);
    EXPECT_NEAR(y, 9, 1e-4);
    InnerStart(t->GetInvPieceAt(0), x, y);
    EXPECT_NEAR(x, 1, 1e-4);
    EXPECT_NEAR(y, 9, 1e-4);
    InnerStart(t->GetInvPieceAt(1), x, y);
    EXPECT_NEAR(x, 19, 1e-4);
    EXPECT_NEAR(y, 1, 1e-4);
    EXPECT_GT(t->GetPieceAt(0)->GetArea(), 0);
    // One preview per stored piece whatever the rows: Front once, found by garment and name.
    ASSERT_EQ(t->GetPreviewCount(), 1);
    EXPECT_EQ(t->GetPreviewPiece(G, wxS("Front")), t->GetPreviewAt(0));
}

TEST_F(Task, RowsAndMarkersAreKeyedExactly)
{
    CMarkData task;
    task.AddTable(Row(G, WithGrain("M"), 1));
    task.AddTable(Row(H, WithGrain("L"), 1));
    task.AddTable(Row(G, WithGrain("S"), 1));
    // A second row for (G, M) replaces the count, 1 becoming 4, instead of adding a row, so three
    // rows remain.
    task.AddTable(Row(G, WithGrain("M"), 4));
    EXPECT_EQ(task.GetTableCount(), 3);
    EXPECT_EQ(task.GetMarkSet(G, WithGrain("M")), 4);
    // Sizes match exactly, letter case included.
    EXPECT_EQ(task.GetMarkSet(G, WithGrain("m")), 0);
    // SetMarkSet changes only an existing row, and H has no S row.
    EXPECT_TRUE(task.SetMarkSet(G, WithGrain("S"), 7));
    EXPECT_FALSE(task.SetMarkSet(H, WithGrain("S"), 7));
    wxArrayString garments, sizes;
    // Each garment is listed once, in the order of its first row; G's sizes are M then S.
    task.GetGarments(&garments);
    ASSERT_EQ(garments.GetCount(), 2u);
    EXPECT_EQ(garments[0], G);
    task.GetGarmentSizes(G, &sizes);
    ASSERT_EQ(sizes.GetCount(), 2u);
    EXPECT_EQ(sizes[1], WithGrain("S"));
    // Index 3 is past the three rows.
    EXPECT_EQ(task.GetTable(3), nullptr);
    EXPECT_FALSE(task.DeleteTable(3));
    // H's only row is L, so there is no (H, M) row to delete.
    EXPECT_FALSE(task.DeleteTable(H, WithGrain("M")));
    // Deleting by garment removes both G rows at once.
    task.DeleteTable(G);
    ASSERT_EQ(task.GetTableCount(), 1);
    EXPECT_EQ(task.GetTable(0)->file, H);

    COneMark* shell = task.AddMark(wxS("Shell"));
    // Adding a marker under a name already used gives back the existing marker.
    EXPECT_EQ(task.AddMark(wxS("Shell")), shell);
    COneMark* lining = task.AddMark(wxS("Lining"));
    EXPECT_EQ(task.GetMarkCount(), 2);
    EXPECT_EQ(task.GetMark(wxS("Lining")), lining);
    // Marker names also match with letter case.
    EXPECT_EQ(task.GetMark(wxS("shell")), nullptr);
    EXPECT_EQ(shell->GetMarkData(), &task);
    EXPECT_TRUE(task.SetCurMark(wxS("Lining")));
    EXPECT_EQ(task.GetCurMark(), lining);
    // An unknown name fails and leaves no current marker.
    EXPECT_FALSE(task.SetCurMark(wxS("Silk")));
    EXPECT_EQ(task.GetCurMark(), nullptr);
    CMarkData other;
    COneMark* foreign = other.AddMark(wxS("Shell"));
    // A marker of another task is refused.
    EXPECT_FALSE(task.SetCurMark(foreign));
    EXPECT_EQ(task.GetCurMark(), nullptr);
    task.SetCurMark(lining);
    // Deleting the current marker clears the current one; deleting it again, or deleting an index
    // past the end, fails.
    EXPECT_TRUE(task.DeleteMark(lining));
    EXPECT_EQ(task.GetCurMark(), nullptr);
    EXPECT_FALSE(task.DeleteMark(lining));
    EXPECT_FALSE(task.DeleteMark(5));
    EXPECT_TRUE(task.DeleteMark(wxS("Shell")));
    EXPECT_EQ(task.GetMarkCount(), 0);
}

TEST_F(Task, MarkersAreGivenThePiecesOfTheirCloth)
{
    // Front has one plain and one mirrored cut in Shell cloth; Facing has two plain cuts in Lining
    // cloth; the row asks for 2 sets.
    set.AddPieceData(Marked("M", "Front", 1, 1, "Shell"));
    set.AddPieceData(Marked("M", "Facing", 2, 0, "Lining"));
    CMarkData task;
    task.AddTable(Row(G, WithGrain("M"), 2));
    CMarkData* t = Open(task);
    t->RefleshPieceData(&project, false);
    // With material grouping, a marker named after a cloth gets only that cloth's pieces. Without
    // it, a marker gets every piece, plain ones before mirrored ones.
    for (bool group : {true, false})
    {
        t->SetMaterialGroup(group);
        COneMark* lining = t->AddMark(group ? wxS("Lining") : wxS("Any"));
        t->DistributeMark(lining);
        std::vector<std::string> targets;
        for (int i = 0; i < lining->GetPiecesNum(); ++i)
        {
            const PIECENUM* n = lining->GetPieceInfo(i);
            // Each target is written as its name, ~ when mirrored, and its count: Facing4 is 2
            // sets × 2 per set.
            targets.push_back(std::string(n->name.utf8_str()) + (n->mirrored ? "~" : "") + std::to_string(n->count));
            // Each target points at the task's own piece of its identity.
            EXPECT_EQ(n->piece, t->GetPiece(*n));
        }
        if (group)
            EXPECT_EQ(targets, (std::vector<std::string>{"Facing4"}));
        else
            EXPECT_EQ(targets, (std::vector<std::string>{"Front2", "Facing4", "Front~2"}));
        // Facing's 4 less what the markers target: Lining's 4 leaves 0. In the second round Any
        // also takes 4, so 4 − 8 = −4.
        EXPECT_EQ(t->GetNoDistPieceCount(t->GetPiece(G, wxS("Facing"), WithGrain("M"), false), false),
                  group ? 0 : -4);
    }
    wxArrayString materials;
    // Shell and Lining, each listed once.
    t->GetAllMaterial(materials);
    EXPECT_EQ(materials.GetCount(), 2u);
}

// Without a current marker each piece counts its rows' sets and what every
// marker holds; with one, that marker's targets and placements.
TEST_F(Task, CountsFollowTheCurrentMarker)
{
    set.AddPieceData(Marked("M", "Front", 2, 0));
    CMarkData task;
    // 3 sets of a piece cut twice per set: 6 in all.
    task.AddTable(Row(G, WithGrain("M"), 3));
    CMarkData* t = Open(task);
    t->RefleshPieceData(&project, false);
    CPieceData* front = t->GetPieceAt(0);
    ASSERT_NE(front, nullptr);
    COneMark* a = t->AddMark(wxS("Shell"));
    COneMark* b = t->AddMark(wxS("Extra"));
    a->AddTargetPiece(front, false, 4);
    b->AddTargetPiece(front, false, 2);
    const ONEPIECE id = t->GetPieceInfo(front);
    EXPECT_EQ(id.piece, front);
    EXPECT_FALSE(id.mirrored);
    // Marker a places three steps, one of them waiting; marker b places one.
    Place(a, id, {At(10, 10), At(40, 10), At(900, 10, true)});
    Place(b, id, {At(10, 10)});

    // The cast picks the pointer overload of SetCurMark, since a bare null could also convert to a
    // string; null clears the current marker.
    t->SetCurMark(static_cast<COneMark*>(nullptr));
    // With no current marker, the total comes from the rows (6), marked counts the non-waiting
    // steps of both markers (2 + 1), and the waiting step counts as will-be-marked.
    EXPECT_EQ(front->GetTotal(), 6);
    EXPECT_EQ(front->GetMarked(), 3);
    EXPECT_EQ(front->GetWillMarked(), 1);
    // With a current, the total is a's target of 4 and marked is a's two non-waiting steps. The
    // not-distributed count equals 4 less the 6 that both markers target.
    t->SetCurMark(a);
    EXPECT_EQ(front->GetTotal(), 4);
    EXPECT_EQ(front->GetMarked(), 2);
    EXPECT_EQ(t->GetNoDistPieceCount(front, false), -2);
    wxArrayString pieces;
    // Each piece is listed as its garment path and name joined by a newline.
    t->GetPieces(&pieces);
    ASSERT_EQ(pieces.GetCount(), 1u);
    EXPECT_EQ(pieces[0], G + "\nFront");

    // A piece not in the task gives an empty identity.
    CPieceData stranger;
    EXPECT_EQ(t->GetPieceInfo(&stranger).piece, nullptr);
    EXPECT_TRUE(t->GetPieceInfo(&stranger).name.empty());
}

// A project opens without pieces: the markers know their pieces only by
// name until the task makes them, and the targets of a garment whose pieces
// cannot be had go.
TEST_F(Task, RefreshPointsTheMarkersAtTheNewPieces)
{
    set.AddPieceData(Marked("M", "Front", 1, 0));
    CMarkData task;
    task.AddTable(Row(G, WithGrain("M"), 2));
    // H has no stored set, so the Back target and placement on H cannot be given a piece.
    task.AddTable(Row(H, WithGrain("M"), 2));
    COneMark* shell = task.AddMark(wxS("Shell"));
    PIECENUM front, gone;
    static_cast<ONEPIECE&>(front) = Id(G, WithGrain("M"), "Front", false);
    static_cast<ONEPIECE&>(gone) = Id(H, WithGrain("M"), "Back", false);
    shell->GetTargetPieces().Add(front);
    shell->GetTargetPieces().Add(gone);
    Place(shell, front, {At(20, 20)});
    Place(shell, gone, {At(60, 20)});

    // Loaded from the file, targets and placements know their pieces only by name.
    CMarkData* t = Open(task);
    COneMark* mark = t->GetMark(0);
    EXPECT_EQ(mark->GetPieceInfo(0)->piece, nullptr);
    EXPECT_EQ(mark->GetMarkInfo(0)->piece, nullptr);
    t->SetCurMark(mark);
    // After the refresh, H's target and placement are gone. Front's point at the task's piece, the
    // collision engine holds its one contour, and Front counts one marked.
    t->RefleshPieceData(&project, true);
    ASSERT_EQ(mark->GetPiecesNum(), 1);
    EXPECT_EQ(mark->GetPieceInfo(0)->piece, t->GetPieceAt(0));
    ASSERT_EQ(mark->GetMarkInfoCount(), 1);
    EXPECT_EQ(mark->GetMarkInfo(0)->piece, t->GetPieceAt(0));
    EXPECT_EQ(mark->GetCollisionEngine().GetContours()->size(), 1u);
    EXPECT_EQ(t->GetPieceAt(0)->GetMarked(), 1);

    // The project frees the pieces of the task it leaves.
    project.AddMarkData(&task);
    // The original task, still unnamed, was added as a second task; choosing "" finds the first of
    // the two.
    project.SetMarkData(wxS(""));
    EXPECT_EQ(project.GetMarkData(), project.GetMarkData(0)) << "both are unnamed";
    // Choosing the other task frees t's pieces and clears the piece pointers of its placements.
    project.GetMarkData(1)->SetTaskName(wxS("Second"));
    project.SetMarkData(wxS("Second"));
    EXPECT_EQ(t->GetPieceCount(), 0);
    EXPECT_EQ(mark->GetMarkInfo(0)->piece, nullptr);
}

TEST_F(Task, CopiesTakeWhatTheyShouldAndSelfAssignmentKeepsTheTask)
{
    set.AddPieceData(Marked("M", "Front", 1, 1));
    CMarkData task;
    task.SetTaskName(wxS("Shirts"));
    task.AddTable(Row(G, WithGrain("M"), 2));
    task.EnableShowName(true);
    CMarkData* t = Open(task);
    t->RefleshPieceData(&project, false);
    COneMark* shell = t->AddMark(wxS("Shell"));
    t->DistributeMark(shell);
    Place(shell, t->GetPieceInfo(t->GetPieceAt(0)), {At(20, 20)});
    t->SetCurMark(shell);

    CMarkData copy;
    // Assignment copies deeply: new pieces, and a current marker of the copy's own that points
    // back at the copy and whose placements point at the copy's pieces.
    copy = *t;
    EXPECT_EQ(copy.GetTaskName(), "Shirts");
    EXPECT_TRUE(copy.IsShowName());
    ASSERT_EQ(copy.GetPieceCount(), 1);
    EXPECT_NE(copy.GetPieceAt(0), t->GetPieceAt(0));
    ASSERT_NE(copy.GetCurMark(), nullptr);
    EXPECT_NE(copy.GetCurMark(), shell);
    EXPECT_EQ(copy.GetCurMark()->GetMarkData(), &copy);
    EXPECT_EQ(copy.GetCurMark()->GetMarkInfo(0)->piece, copy.GetPieceAt(0));

    CMarkData targets;
    // CopyTarget takes the pieces, markers and targets but not the view flags, the current marker
    // or the placements. There are two targets because Front has one plain and one mirrored cut.
    targets.CopyTarget(*t);
    EXPECT_FALSE(targets.IsShowName());
    EXPECT_EQ(targets.GetCurMark(), nullptr);
    ASSERT_EQ(targets.GetMarkCount(), 1);
    EXPECT_EQ(targets.GetMark(0)->GetMarkData(), &targets);
    EXPECT_EQ(targets.GetMark(0)->GetPiecesNum(), 2);
    EXPECT_EQ(targets.GetMark(0)->GetMarkInfoCount(), 0);
    EXPECT_EQ(targets.GetMark(0)->GetPieceInfo(0)->piece, targets.GetPieceAt(0));

    // Assigning the copy to itself through a reference must leave its rows, markers and pieces in
    // place.
    CMarkData& same = copy;
    copy = same;
    EXPECT_EQ(copy.GetTableCount(), 1);
    EXPECT_EQ(copy.GetMarkCount(), 1);
    EXPECT_EQ(copy.GetPieceCount(), 1);
}

// The marker program edits a copy of the task's targets and hands it back.
TEST_F(Task, UpdateTargetTakesOverTheEditedCopy)
{
    set.AddPieceData(Marked("M", "Front", 1, 0));
    set.AddPieceData(Marked("M", "Back", 1, 0));
    CMarkData task;
    task.AddTable(Row(G, WithGrain("M"), 1));
    CMarkData* t = Open(task);
    t->RefleshPieceData(&project, false);
    COneMark* shell = t->AddMark(wxS("Shell"));
    t->AddMark(wxS("Lining"));
    t->DistributeMark(shell);
    // The only placement is of Back, the second piece.
    Place(shell, t->GetPieceInfo(t->GetPieceAt(1)), {At(20, 20)});

    // The edit as the marker program makes it: renamed, Lining deleted, Back dropped from Shell,
    // Front's count changed, a new Fuse marker holding Back, and an added row.
    CMarkData edit;
    edit.CopyTarget(*t);
    edit.SetTaskName(wxS("Edited"));
    edit.DeleteMark(wxS("Lining"));
    edit.GetMark(wxS("Shell"))->DeleteTargetPiece(edit.GetPiece(G, wxS("Back"), WithGrain("M"), false));
    // Shell already holds Front from distribution, and its count goes from 1 to 3 rather than
    // adding up.
    edit.GetMark(wxS("Shell"))->AddTargetPiece(edit.GetPiece(G, wxS("Front"), WithGrain("M"), false), false, 3);
    edit.AddMark(wxS("Fuse"))->AddTargetPiece(edit.GetPiece(G, wxS("Back"), WithGrain("M"), false), false, 1);
    edit.AddTable(Row(G, AgainstGrain("M"), 1));

    // With false the rows stay as they were, while the name, markers and targets are taken. Shell
    // is updated in place, so the earlier pointer still reaches it.
    t->UpdateTarget(&project, edit, false);
    EXPECT_EQ(t->GetTaskName(), "Edited");
    EXPECT_EQ(t->GetTableCount(), 1) << "rows stay without tables";
    wxArrayString names;
    t->GetMarksName(&names);
    ASSERT_EQ(names.GetCount(), 2u);
    EXPECT_EQ(names[0], "Shell");
    EXPECT_EQ(names[1], "Fuse");
    ASSERT_EQ(shell->GetPiecesNum(), 1);
    EXPECT_EQ(shell->GetPieceInfo(0)->name, "Front");
    EXPECT_EQ(shell->GetPieceInfo(0)->count, 3);
    EXPECT_EQ(shell->GetMarkInfoCount(), 0) << "the placements of a dropped target go with it";
    // Fuse's target points at t's own piece, not at the edit's.
    EXPECT_EQ(t->GetMark(wxS("Fuse"))->GetPieceInfo(0)->piece, t->GetPiece(G, wxS("Back"), WithGrain("M"), false));

    // With true the added row is taken too and the pieces are made again: Front and Back, each
    // with and against the grain, 4 in all.
    t->UpdateTarget(&project, edit, true);
    EXPECT_EQ(t->GetTableCount(), 2);
    EXPECT_EQ(t->GetPieceCount(), 4);
}
