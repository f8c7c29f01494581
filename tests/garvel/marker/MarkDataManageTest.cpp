// The marker project: its file, its tasks and its stored piece sets.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/log.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "platform/StagedFile.h"
#include "tests/garvel/foundation/RecordBytes.h"
#include "tests/garvel/marker/GarmentPieces.h"
#include "tests/garvel/marker/ProjectFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestData.h"

using namespace ProjectFixture;

namespace {
// The project with its stream reader in reach.
struct Project : CMarkDataManage
{
    using CMarkDataManage::Load;
};

// Two garment paths, one with a drive and backslashes, one with forward slashes; as text '/' sorts
// before 'C', so Skirt's stored set comes ahead of Coat's wherever sets are ordered by path.
const wxString Coat = wxS("C:\\Work\\Coat.zid");
const wxString Skirt = wxS("/home/cutter/skirt.zid");

// Builds a placement step at (x, y) on contour contourId. The turn flag, the 90 angle and the
// label angle of 30 are set on every step, so the round trip covers those fields too. The label is
// read as UTF-8.
PIECEMARKMETHOD Method(float x, float y, int contourId, bool waiting = false, const char* label = "")
{
    PIECEMARKMETHOD m;
    m.x = x;
    m.y = y;
    m.flags = PIECEMARKMETHOD::TurnFlag;
    m.angle = 90;
    m.waiting = waiting;
    m.contourId = contourId;
    m.label = wxString::FromUTF8(label);
    m.labelAngle = 30;
    return m;
}

// Adds to the marker one placement of the named piece with the given steps, and a target of 4 for
// the same identity. The placement is allocated here and handed to the marker's list, and the test
// never frees it.
void AddPlacement(COneMark* mark, const wxString& file, const wxString& size, const char* name, bool mirrored,
                  std::initializer_list<PIECEMARKMETHOD> methods)
{
    auto* info = new PIECEMARKINFO;
    info->file = file;
    info->size = size;
    info->name = name;
    info->mirrored = mirrored;
    for (const PIECEMARKMETHOD& m : methods)
        info->methods.Add(m);
    mark->GetMarkInfo().Add(info);
    PIECENUM target;
    // Assigning through the ONEPIECE reference fills only the identity part of the target, so
    // count is set after it.
    static_cast<ONEPIECE&>(target) = info->Identity();
    target.count = 4;
    mark->GetTargetPieces().Add(target);
}

// Two tasks with markers, placements, edge lines and deltas, over two
// garments whose pieces the project keeps.
struct MarkProject : TempFolderTest
{
    // Built afresh in SetUp for each test; a test may change them before FixtureBytes writes their
    // current state.
    CMarkData coatTask, skirtTask;
    CPieceDataManage coatSet, skirtSet;
    // Records every message box shown during a test, and gives back the answer a test sets
    // beforehand.
    MessageBoxRecorder boxes;

    void SetUp() override
    {
        TempFolderTest::SetUp();
        // A task name with non-ASCII UTF-8 bytes, which a load must give back exactly.
        coatTask.SetTaskName(wxString::FromUTF8("Coat \xE5\xA4\xA7\xE8\xA1\xA3"));
        // Two rows of the same garment: size M with the grain (2 sets) and against it (1 set).
        coatTask.AddTable(Row(Coat, WithGrain("M"), 2));
        coatTask.AddTable(Row(Coat, AgainstGrain("M"), 1));
        // Each view flag and the paging get a definite value; ShowSizeSN is on, so reading a
        // version 1 file can be seen to leave it off.
        coatTask.SetMaterialGroup(false);
        coatTask.EnableShowFrame(true);
        coatTask.EnableShowSew(false);
        coatTask.EnableShowSizeSN(true);
        coatTask.EnableAutoPage(true);
        coatTask.SetPageLength(2.25f);
        // The Shell marker carries a width, placements (one mirrored, one with a waiting, labelled
        // step), edge lines, a per-piece edge delta, a table grid and a cut.
        COneMark* shell = coatTask.AddMark(wxS("Shell"));
        shell->SetWidth(1.5f);
        AddPlacement(shell, Coat, WithGrain("M"), "Front", false,
                     {Method(20, 30, 1), Method(60, 30, 2, true, "first lay")});
        AddPlacement(shell, Coat, AgainstGrain("M"), "Front", true, {Method(90, 10, 3)});
        // Edge lines are added out of order, 120 before 40, and the saved bytes must still match
        // the fixture's own.
        shell->AddEdgeLine(120);
        shell->AddEdgeLine(40);
        shell->SetPieceEdgeDelta(Coat, wxS("Front"), 2, 0.5f);
        shell->SetTableGrid(2, 5, 1, 6, 2, false, 0.3f);
        // One cut of the Front, its first half placed.
        ONEPIECE front, first, second;
        front.file = first.file = second.file = Coat;
        front.size = first.size = second.size = WithGrain("M");
        front.name = wxS("Front");
        first.name = wxS("Front@");
        second.name = wxS("Front$");
        // The cut is written by hand in the layout GetCutPiece().Load reads: a count of 1, the
        // whole piece, its step, a float 0.5, four floats, then the identities of the two halves.
        // It is rewound first, since the writes left its position at the end.
        CMemFile cut;
        cut.Write(int32_t(1));
        front.Save(&cut);
        Method(20, 30, 0).Save(&cut);
        cut.Write(0.5f);
        for (float v : {20.0f, -100.0f, 20.0f, 100.0f})
            cut.Write(v);
        first.Save(&cut);
        second.Save(&cut);
        cut.SeekToBegin();
        EXPECT_TRUE(shell->GetCutPiece().Load(&cut));
        // A placement of the first half, a piece that exists only through the cut; unlike
        // AddPlacement, it adds no target.
        auto* half = new PIECEMARKINFO;
        static_cast<ONEPIECE&>(*half) = first;
        half->methods.Add(Method(15, 30, 4));
        shell->GetMarkInfo().Add(half);
        // A second marker with one plain placement of Back.
        COneMark* lining = coatTask.AddMark(wxS("Lining"));
        AddPlacement(lining, Coat, WithGrain("M"), "Back", false, {Method(15, 15, 1)});

        // The Skirt task has one row of 3 sets and an empty Shell marker, so a task without
        // placements is written as well.
        skirtTask.SetTaskName(wxS("Skirt"));
        skirtTask.AddTable(Row(Skirt, WithGrain("S"), 3));
        skirtTask.AddMark(wxS("Shell"));

        // Stored sets keyed by garment path: Coat keeps Front and Back, Skirt keeps Panel.
        coatSet.AddPieceData(Piece(Coat, "M", "Front", 30, 20, 1, 1, "Shell"));
        coatSet.AddPieceData(Piece(Coat, "M", "Back", 25, 20, 1, 0, "Lining"));
        skirtSet.AddPieceData(Piece(Skirt, "S", "Panel", 40, 50, 2));
    }

    // Sets in the order a save writes them (by path).
    std::string FixtureBytes(uint32_t version = 2) const
    {
        // Skirt is listed before Coat because "/home/..." sorts ahead of "C:\..." ('/' is below
        // 'C'). Version 1 gives the older layout that the version test reads.
        return ProjectBytes(version, {&coatTask, &skirtTask}, {{Skirt, &skirtSet}, {Coat, &coatSet}});
    }

    // The number of pieces the project stores for garment, or -1 when it stores no set for it;
    // false asks for the stored copy without reading the garment document.
    int StoredPieces(CMarkDataManage& project, const wxString& garment)
    {
        CPieceDataManage set;
        return project.LoadMarkPiece(garment, set, false) ? set.GetDataCount() : -1;
    }
};

// Each byte becomes two uppercase hex digits and a space, so expected strings end with a space;
// cell holds those three characters and the terminator.
std::string Hex(const std::string& bytes)
{
    std::string out;
    char cell[4];
    for (unsigned char c : bytes)
    {
        snprintf(cell, sizeof cell, "%02X ", c);
        out += cell;
    }
    return out;
}
} // namespace

TEST_F(MarkProject, NewProjectIsEmptyOnDiskAndHoldsOneTaskOnceOpened)
{
    CMarkDataManage project;
    bool written = false;
    ASSERT_TRUE(project.New(dir.WxFile("new.tmk"), &written));
    EXPECT_TRUE(written);
    // The "TMK@" mark, version 2 as a little-endian 32-bit number, then zeros. The file holds no
    // task; the one task a new project shows exists only in memory until saved.
    EXPECT_EQ(Hex(dir.Read("new.tmk")), "54 4D 4B 40 02 00 00 00 00 00 00 00 00 00 00 00 00 ");
    // A New on the project's own path discards the renamed task and starts again from the default
    // task name.
    project.GetMarkData()->SetTaskName(wxS("changed"));
    ASSERT_TRUE(project.New(project.GetFile()));
    EXPECT_EQ(project.GetFile(), dir.WxFile("new.tmk"));
    EXPECT_EQ(project.GetVersion(), 2u);
    ASSERT_NE(project.GetMarkData(), nullptr);
    // Without an index, GetMarkData gives the current task, here the first.
    EXPECT_EQ(project.GetMarkData(), project.GetMarkData(0));
    EXPECT_EQ(project.GetMarkData()->GetTaskName(), "Zuro project");
    wxArrayString names;
    EXPECT_EQ(project.GetAllTaskName(names), 1);
    // A New that succeeds shows no message box.
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(MarkProject, ProjectSavesLoadsAndSavesAgainToTheSameBytes)
{
    // The fixture written straight to disk is the reference that every later save is compared
    // with.
    const std::string original = FixtureBytes();
    dir.Write("coat.tmk", original);
    CMarkDataManage project;
    ASSERT_TRUE(project.Load(dir.WxFile("coat.tmk")));
    EXPECT_EQ(project.GetMarkData()->GetTaskName(), coatTask.GetTaskName());
    // The Skirt task keeps its one empty marker, and the coat's Shell marker keeps its cut.
    EXPECT_EQ(project.GetMarkData(1)->GetMarkCount(), 1);
    EXPECT_EQ(project.GetMarkData()->GetMark(0)->GetCutPiece().GetCutInfoCount(), 1);
    // Both stored sets come back: two Coat pieces and one Skirt piece.
    EXPECT_EQ(StoredPieces(project, Coat), 2);
    EXPECT_EQ(StoredPieces(project, Skirt), 1);

    // Saving to a new path must give back the loaded bytes unchanged.
    ASSERT_TRUE(project.Save(dir.WxFile("once.tmk")));
    EXPECT_EQ(dir.Read("once.tmk"), original);
    // A second project is loaded from the saved copy and saved with no path, which writes to the
    // file it was loaded from.
    CMarkDataManage again;
    ASSERT_TRUE(again.Load(dir.WxFile("once.tmk")));
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(dir.Read("once.tmk"), original);
    // Opened again from its own path.
    ASSERT_TRUE(again.Load(again.GetFile()));
    // The path passed was the project's own, and it is unchanged after the reload replaced the
    // project's state.
    EXPECT_EQ(again.GetFile(), dir.WxFile("once.tmk"));
    EXPECT_TRUE(boxes.Shown().empty());
}

// Version 1 tasks lack the last two view flags: they stay off, and the
// paging after them is read from the right place.
TEST_F(MarkProject, OlderProjectKeepsTheNewerViewFlagsOff)
{
    // Turned on only in memory; the version 1 bytes do not carry it, so the loaded task has it
    // off.
    coatTask.EnableShowSetIndex(true);
    dir.Write("old.tmk", FixtureBytes(1));
    CMarkDataManage project;
    ASSERT_TRUE(project.Load(dir.WxFile("old.tmk")));
    EXPECT_EQ(project.GetVersion(), 1u);
    CMarkData* task = project.GetMarkData();
    EXPECT_FALSE(task->IsShowSizeSN());
    EXPECT_FALSE(task->IsShowSetIndex());
    // The flags before the two newer ones and the page length after them are read from their own
    // places: frame and auto page are on, and the length is 2.25.
    EXPECT_TRUE(task->IsShowFrame());
    EXPECT_TRUE(task->IsAutoPage());
    EXPECT_FLOAT_EQ(task->GetPageLength(), 2.25f);
    EXPECT_EQ(StoredPieces(project, Skirt), 1);

    // Saving writes version 2. The expected bytes are the fixture with the two newer flags off, as
    // the loaded task has them.
    ASSERT_TRUE(project.Save());
    EXPECT_EQ(project.GetVersion(), 2u);
    coatTask.EnableShowSizeSN(false);
    coatTask.EnableShowSetIndex(false);
    EXPECT_EQ(dir.Read("old.tmk"), FixtureBytes(2));
}

TEST_F(MarkProject, SavingDropsTheSetsNoTaskUses)
{
    dir.Write("p.tmk", FixtureBytes());
    CMarkDataManage project;
    ASSERT_TRUE(project.Load(dir.WxFile("p.tmk")));
    // Deleting the task leaves its garment's stored set in place; only the next save drops sets
    // that no task uses.
    project.DeleteMarkData(wxS("Skirt"));
    EXPECT_EQ(StoredPieces(project, Skirt), 1) << "kept until the next save";
    ASSERT_TRUE(project.Save());
    EXPECT_EQ(StoredPieces(project, Skirt), -1);
    // The saved file holds only the coat task and the coat set.
    EXPECT_EQ(dir.Read("p.tmk"), ProjectBytes(2, {&coatTask}, {{Coat, &coatSet}}));
}

TEST_F(MarkProject, AnotherFileKindIsRefusedWithTheMessage)
{
    std::string bytes = FixtureBytes();
    // Byte 3 is the last character of the "TMK@" mark, so changing it makes the file another kind.
    bytes[3] = 'A';
    dir.Write("other.tmk", bytes);
    CMarkDataManage project;
    // A project is already open, to show that a refused Load leaves it with no task.
    ASSERT_TRUE(project.New(dir.WxFile("first.tmk")));
    // Read whole and refused: no reason from the system.
    errno = EBADF;
    // errno is preset so the check shows that Load cleared it: refusing what was read gives no
    // system reason.
    EXPECT_FALSE(project.Load(dir.WxFile("other.tmk")));
    EXPECT_EQ(errno, 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Not correct file format!");
    EXPECT_EQ(boxes.Shown()[0].caption, "Information");
    EXPECT_TRUE(boxes.Shown()[0].style & wxICON_INFORMATION);
    // After the refusal the earlier task is gone and the project is not valid.
    EXPECT_EQ(project.GetMarkData(), nullptr);
    EXPECT_FALSE(project.IsValid());
}

// New reads its file back. What comes back refused (other bytes than were
// written: another program, a share that changed them) is said by New's
// caller in one message: New shows nothing and says why (for a file it
// could not write, the system's reason). Load alone still says it.
TEST_F(MarkProject, ANewProjectReadBackRefusedIsSaidOnceByItsCaller)
{
    // The project whose reads hand back another file kind.
    struct OtherBytesBack : CMarkDataManage
    {
        std::string bytes;
        // Parses the fixture's bytes instead of those read from disk, so New's read-back sees
        // another file kind. Declaring Load here hides the base's other Load overloads, and the
        // using declaration brings them back for the path calls below.
        bool Load(CMemFile*) override
        {
            CMemFile other;
            RecordBytes::Attach(other, bytes);
            return CMarkDataManage::Load(&other);
        }
        using CMarkDataManage::Load;
    } project;
    // The fixture with its kind mark changed, as in the refused-kind test.
    project.bytes = FixtureBytes();
    project.bytes[3] = 'A';
    bool written = false;
    wxString why;
    // New writes the file, reads it back through the override and fails: written is true, why
    // gives the reason, and no box is shown.
    EXPECT_FALSE(project.New(dir.WxFile("new.tmk"), &written, &why));
    EXPECT_TRUE(written);
    EXPECT_EQ(why, wxS("what it holds is not a mark file"));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(project.GetMarkData(), nullptr);
    // The file on disk still begins with the mark New wrote; only the substituted bytes were
    // refused.
    EXPECT_EQ(dir.Read("new.tmk").substr(0, 4), "TMK@");

    // Loading by path goes through the same override, and Load on its own shows the format
    // message.
    EXPECT_FALSE(project.Load(dir.WxFile("new.tmk")));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Not correct file format!");

    CMarkDataManage plain;
    // The folder does not exist, so nothing is written and why is the system's text for ENOENT.
    // The box count stays at the one that Load showed.
    EXPECT_FALSE(plain.New(dir.WxFile("no/such/folder/n.tmk"), &written, &why));
    EXPECT_FALSE(written);
    EXPECT_EQ(why, wxSysErrorMsgStr(ENOENT));
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

// A project that only its owner may read, replaced on a file system that
// gives every file the same permissions, readable by others: it is not
// written, the earlier file stays, and New's reason says why in the user's
// words, the reason travelling from the staged write as errno does.
TEST_F(MarkProject, ANewProjectThatOthersCouldReadIsNotWrittenAndSaysWhy)
{
    // An earlier file that only its owner may read.
    dir.Write("private.tmk", "earlier");
    ASSERT_EQ(chmod(dir.File("private.tmk").c_str(), 0600), 0);
    // Replaces the mode call of staged writes with one that always sets 0644, as a file system
    // that ignores the requested permissions would.
    const CStagedFile::ModeCall everyFileReadable = [](int fd, const char*, mode_t) { return fchmod(fd, 0644); };
    CStagedFile::SetModeCall(&everyFileReadable);
    CMarkDataManage project;
    // written starts true, so the check shows that New set it to false.
    bool written = true;
    wxString why;
    EXPECT_FALSE(project.New(dir.WxFile("private.tmk"), &written, &why));
    // The hook is cleared right after New, before any check, so no later write in the process goes
    // through it.
    CStagedFile::SetModeCall(nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(why, wxS("Other users may not read the earlier file of this name, but the file system here would not "
                       "give the new file the same permissions, so that they could read it: it is not written."));
    // The earlier file keeps its contents.
    EXPECT_EQ(dir.Read("private.tmk"), "earlier");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(MarkProject, MissingOrEmptyFilesFailWithoutAMessage)
{
    // An empty file, unlike one that does not exist.
    dir.Write("empty.tmk", "");
    CMarkDataManage project;
    // errno: the system's reason, where it gave one.
    for (const auto& [path, reason] : {std::pair<wxString, int>{wxString(), 0},
                                       {dir.WxFile("missing.tmk"), ENOENT},
                                       {dir.WxFile("empty.tmk"), 0}})
    {
        // Preset to a value no case expects, so each check sees what Load left: 0 for the empty
        // path and the empty file, ENOENT for the absent file.
        errno = EBADF;
        EXPECT_FALSE(project.Load(path)) << path;
        EXPECT_EQ(errno, reason) << path;
        EXPECT_EQ(project.GetMarkData(), nullptr);
    }
    // An empty path also makes Save fail, and none of these failures shows a message box.
    EXPECT_FALSE(project.Save(wxString()));
    EXPECT_TRUE(boxes.Shown().empty());
}

// A file cut short anywhere is damage: it is refused whole, never opened
// with zeros in the place of what is missing (the next save would keep
// them).
TEST_F(MarkProject, ProjectCutAtAnyByteIsRefused)
{
    const std::string bytes = FixtureBytes();
    // Every length from 4 bytes up to one short of the whole file is tried, each with a fresh
    // Project whose stream Load the using declaration makes callable here.
    for (size_t n = 4; n < bytes.size(); ++n)
    {
        CMemFile stream;
        RecordBytes::Attach(stream, bytes.substr(0, n));
        Project project;
        ASSERT_FALSE(project.Load(&stream)) << "cut at " << n;
        ASSERT_EQ(project.GetMarkData(), nullptr) << "cut at " << n;
        // back() is this round's message, since each refusal adds one.
        ASSERT_EQ(boxes.Shown().back().text, "Not correct file format!");
    }
}

TEST_F(MarkProject, CountsTheBytesCannotHoldAreRefused)
{
    struct Case
    {
        const char* what;
        size_t offset;
        int32_t count;
    };
    // A project with only the Skirt task, so the offsets below are small and fixed.
    const std::string good = ProjectBytes(2, {&skirtTask}, {{Skirt, &skirtSet}});
    // Offsets: the task count, the row count of the task (after its name).
    const Case cases[] = {
        {"tasks", 9, 0x7FFFFFFF},
        {"tasks", 9, -1},
        {"rows", 13 + 4 + 5, 100000000},
    };
    for (const Case& c : cases)
    {
        std::string bytes = good;
        // Each case overwrites one count with a value the bytes cannot hold. The row offset, 13 +
        // 4 + 5 = 22, is the place right after the task's name "Skirt". Every case must be refused
        // with no task left.
        memcpy(&bytes[c.offset], &c.count, 4);
        CMemFile stream;
        RecordBytes::Attach(stream, bytes);
        Project project;
        EXPECT_FALSE(project.Load(&stream)) << c.what;
        EXPECT_EQ(project.GetMarkData(), nullptr) << c.what;
    }
}

TEST_F(MarkProject, ProjectsWithNumbersNoMarkerCanHaveAreRefusedWhole)
{
    // Found damaged so: a marker of infinite width, one 196,596 m wide, a
    // piece placed at x 4.8e30.
    for (const char* name :
         {"project-width-inf.tmk", "project-width-196596m-flat-piece.tmk", "project-placement-at-4.8e30.tmk"})
    {
        SCOPED_TRACE(name);
        // Damaged projects kept beside this source file; the non-empty check fails the test when a
        // data file cannot be read, instead of loading nothing.
        const std::string bytes = TestData(__FILE__, name);
        ASSERT_FALSE(bytes.empty());
        CMemFile stream;
        RecordBytes::Attach(stream, bytes);
        Project project;
        // Each file holds a number no marker can have and must be refused whole, with no task
        // left.
        EXPECT_FALSE(project.Load(&stream));
        EXPECT_EQ(project.GetMarkData(), nullptr);
    }
}

TEST_F(MarkProject, FailedSaveLeavesTheOldFileWhole)
{
    // The temporary folder is opened to others so the ordinary user can reach the shared folder.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.File("shared").c_str(), 0755), 0);
    const std::string old = FixtureBytes();
    dir.Write("shared/p.tmk", old);
    // The file itself is writable by everyone.
    ASSERT_EQ(chmod(dir.File("shared/p.tmk").c_str(), 0666), 0);
    CMarkDataManage project;
    ASSERT_TRUE(project.Load(dir.WxFile("shared/p.tmk")));
    project.DeleteMarkData(wxS("Skirt"));
    // The folder becomes read-only: the file can still be written in place, but no new file can be
    // made beside it.
    ASSERT_EQ(chmod(dir.File("shared").c_str(), 0555), 0);

    // Save runs as an ordinary user and reports through a string, which is checked after the
    // permissions are restored.
    const std::string seen = AsOrdinaryUser([&] {
        const bool saved = project.Save();
        const bool same = project.GetFile() == dir.WxFile("shared/p.tmk");
        return std::string(saved ? "saved " : "failed ") + (same ? "same" : "moved");
    });
    // Permissions are restored before the checks, so the folders are writable again whatever the
    // outcome.
    chmod(dir.File("shared").c_str(), 0755);
    chmod(dir.Path().c_str(), 0700);
    // The save failed and the project kept its path; the file on disk is still the old bytes, with
    // the Skirt task in it.
    EXPECT_EQ(seen, "failed same");
    EXPECT_EQ(dir.Read("shared/p.tmk"), old);

    // A failed Save to another path leaves the project's path as it was.
    EXPECT_FALSE(project.Save(dir.WxFile("no/such/folder/p.tmk")));
    EXPECT_EQ(project.GetFile(), dir.WxFile("shared/p.tmk"));
    bool written = true;
    // A failed New reports nothing written and leaves the project with no task.
    EXPECT_FALSE(project.New(dir.WxFile("no/such/folder/n.tmk"), &written));
    EXPECT_FALSE(written);
    EXPECT_EQ(project.GetMarkData(), nullptr);
}

TEST_F(MarkProject, TasksAreFoundChosenAddedAndDeleted)
{
    dir.Write("p.tmk", FixtureBytes());
    CMarkDataManage project;
    ASSERT_TRUE(project.Load(dir.WxFile("p.tmk")));
    CMarkData* coat = project.GetMarkData();
    // Tasks are found by name and by index; an index past the end or below zero gives null.
    EXPECT_EQ(project.GetMarkData(wxS("Skirt")), project.GetMarkData(1));
    EXPECT_EQ(project.GetMarkData(2), nullptr);
    EXPECT_EQ(project.GetMarkData(-1), nullptr);

    // Choosing by name changes the current task; an unknown name leaves no current task.
    project.SetMarkData(wxS("Skirt"));
    EXPECT_EQ(project.GetMarkData(), project.GetMarkData(1));
    project.SetMarkData(wxS("nothing"));
    EXPECT_EQ(project.GetMarkData(), nullptr);

    // AddMarkData appends a copy, so the caller's task stays its own and unchanged.
    CMarkData* copy = project.AddMarkData(&skirtTask);
    ASSERT_NE(copy, &skirtTask);
    EXPECT_EQ(project.GetMarkData(2), copy);
    EXPECT_EQ(copy->GetTableCount(), 1);
    EXPECT_EQ(skirtTask.GetMarkCount(), 1) << "the caller keeps its task";

    // Without a current task the first becomes current.
    project.DeleteMarkData(wxS("Skirt"));
    EXPECT_EQ(project.GetMarkData(), coat);
    wxArrayString names;
    // Only one of the two tasks named Skirt went, as the two names left show.
    EXPECT_EQ(project.GetAllTaskName(names), 2);
    EXPECT_EQ(names[1], "Skirt");

    // Deleting every task leaves one new default task, with a name other than the one New gives.
    project.DeleteMarkData(names[0]);
    project.DeleteMarkData(names[1]);
    ASSERT_NE(project.GetMarkData(), nullptr);
    EXPECT_EQ(project.GetMarkData()->GetTaskName(), "Zuro task");
    EXPECT_EQ(project.GetMarkData(0), project.GetMarkData());
    EXPECT_EQ(project.GetMarkData(1), nullptr);
}

// A garment moved: the rows, the markers and the stored set follow it.
TEST_F(MarkProject, RenamedGarmentTakesItsStoredPiecesAlong)
{
    dir.Write("p.tmk", FixtureBytes());
    CMarkDataManage project;
    ASSERT_TRUE(project.Load(dir.WxFile("p.tmk")));
    const wxString moved = wxS("D:\\Moved\\Coat.zid");
    // The rename reaches the stored set's key, the pieces inside the set, the rows and the
    // placements.
    project.RenameDesignFileName(Coat, moved);
    // No set is stored under the old path any longer.
    EXPECT_EQ(StoredPieces(project, Coat), -1);
    CPieceDataManage set;
    ASSERT_TRUE(project.LoadMarkPiece(moved, set, false));
    EXPECT_EQ(set.GetDataAt(0)->GetFile(), moved);
    EXPECT_EQ(project.GetMarkData()->GetTable(0)->file, moved);
    EXPECT_EQ(project.GetMarkData()->GetMark(0)->GetMarkInfo(0)->file, moved);
    // After a save and a fresh load, the set stays under the new path with its two pieces.
    ASSERT_TRUE(project.Save());
    CMarkDataManage again;
    ASSERT_TRUE(again.Load(dir.WxFile("p.tmk")));
    EXPECT_EQ(StoredPieces(again, moved), 2);
}

// A garment document with the pieces named in size M (none: an empty piece
// section, as a document another program holds may give).
static void SaveGarment(const wxString& path, const std::vector<std::string>& pieces)
{
    // Builds size M with the named pieces and saves it at path; ASSERT_TRUE can be used here
    // because the function returns void.
    CGarment g;
    GarmentPieces::Build(g, {"M"}, pieces);
    g.SetFile(path);
    ASSERT_TRUE(g.Save(true, false));
}

TEST_F(MarkProject, ReloadReadsTheGarmentAndKeepsItsPiecesInTheProject)
{
    const wxString shirt = dir.WxFile("shirt.zid");
    // A real garment document with two pieces.
    SaveGarment(shirt, {"Front", "Back"});
    CMarkDataManage project;
    ASSERT_TRUE(project.New(dir.WxFile("p.tmk")));
    CPieceDataManage set;
    // Whether the stored copy was renewed is told to a caller that asks.
    bool renewed = true;
    // Without a reload and with no stored set yet, LoadMarkPiece fails and leaves set empty.
    EXPECT_FALSE(project.LoadMarkPiece(shirt, set, false, &renewed)) << "nothing stored yet";
    EXPECT_FALSE(renewed);
    EXPECT_EQ(set.GetDataCount(), 0);
    // With reload true it reads the document, stores the pieces and reports renewed.
    ASSERT_TRUE(project.LoadMarkPiece(shirt, set, true, &renewed));
    EXPECT_TRUE(renewed);
    EXPECT_EQ(set.GetDataCount(), 2);
    EXPECT_EQ(set.GetDataAt(0)->GetFile(), shirt);
    ASSERT_TRUE(project.LoadMarkPiece(shirt, set, false, &renewed));
    EXPECT_FALSE(renewed) << "the stored copy given as it is";

    // The stored copy stands in for a document that has gone, and is saved
    // with the project while a task uses the garment.
    project.GetMarkData()->AddTable(Row(shirt, WithGrain("M"), 1));
    // The row makes a task use the garment, so the save keeps its stored set.
    ASSERT_TRUE(project.Save());
    // The document is removed before the project is reopened.
    ASSERT_EQ(remove(dir.File("shirt.zid").c_str()), 0);
    CMarkDataManage reopened;
    ASSERT_TRUE(reopened.Load(dir.WxFile("p.tmk")));
    // A reload is asked for, but with no document the stored copy is given: success with two
    // pieces, and renewed false.
    ASSERT_TRUE(reopened.LoadMarkPiece(shirt, set, true, &renewed));
    EXPECT_FALSE(renewed) << "nothing was read";
    EXPECT_EQ(set.GetDataCount(), 2);
    CMarkData* task = reopened.GetMarkData();
    // The task builds its own pieces from the stored set.
    task->RefleshPieceData(&reopened, false);
    EXPECT_EQ(task->GetPieceCount(), 2);
    EXPECT_TRUE(boxes.Shown().empty());
}

// A document without pieces is most likely held by another program: the
// user chooses between dropping the stored pieces (Yes) and keeping them
// (No, the default).
TEST_F(MarkProject, GarmentWithoutPiecesAsksWhetherToDropTheStoredOnes)
{
    const wxString shirt = dir.WxFile("shirt.zid");
    SaveGarment(shirt, {"Front", "Back"});
    // No keeps the stored pieces and Yes drops them; each round starts with a new project.
    for (int answer : {wxNO, wxYES})
    {
        // The previous round left the document without pieces, so it is written again with them.
        SaveGarment(shirt, {"Front", "Back"});
        CMarkDataManage project;
        ASSERT_TRUE(project.New(dir.WxFile("p.tmk")));
        CMarkData* task = project.GetMarkData();
        task->AddTable(Row(shirt, WithGrain("M"), 1));
        CPieceDataManage set;
        ASSERT_TRUE(project.LoadMarkPiece(shirt, set, true));
        // The pieces are made, then a marker gets both as targets.
        task->RefleshPieceData(&project, false);
        COneMark* mark = task->AddMark(wxS(""));
        task->DistributeMark(mark);
        ASSERT_EQ(mark->GetPiecesNum(), 2);

        // The same document now holds an empty piece section.
        SaveGarment(shirt, {});
        boxes.Clear();
        // The answer for the box that the next LoadMarkPiece shows.
        boxes.Answer(answer);
        // Dropped is renewed; kept is not.
        bool renewed = answer != wxYES;
        // renewed was preset to the opposite of the expected value, so the check shows
        // LoadMarkPiece wrote it; the call succeeds with either answer.
        EXPECT_TRUE(project.LoadMarkPiece(shirt, set, true, &renewed));
        EXPECT_EQ(renewed, answer == wxYES);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  wxString::Format("Not found any pieces in [%s]!\nLikely that the file is being used!\nPress [Yes] to "
                                   "continue with remove all marked piece or press [No] to ignore!",
                                   shirt));
        EXPECT_EQ(boxes.Shown()[0].caption, "Information");
        // Yes and No buttons, with No the default.
        EXPECT_EQ(boxes.Shown()[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION);
        EXPECT_EQ(set.GetDataCount(), answer == wxYES ? 0 : 2);

        // After a refresh, dropping empties both the task's pieces and the marker's targets.
        task->RefleshPieceData(&project, false);
        EXPECT_EQ(task->GetPieceCount(), answer == wxYES ? 0 : 2);
        EXPECT_EQ(mark->GetPiecesNum(), answer == wxYES ? 0 : 2);
        // Dropping removes the stored set altogether, so a plain load then fails; keeping lets it
        // succeed.
        EXPECT_EQ(project.LoadMarkPiece(shirt, set, false), answer == wxNO);
    }
}
