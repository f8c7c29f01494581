// The hand-over between Vurovi and Zuro on Zuro's side: project paths handed
// to Zuro's window (a missing project built from its garment), and Turn
// Vurovi with test peers in place of Vurovi's window and a script in place
// of the Vurovi program.
#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "garvel/foundation/Setting.h"
#include "mark/app/MarkTaskDlg.h"
#include "output/Devices.h"
#include "platform/HandOver.h"
#include "platform/ProfileFile.h"
#include "tests/mark/app/MarkPanelFixture.h"
#include "tests/support/HandOverPeers.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/PermissionsApply.h"
#include "tests/support/ToolBarReach.h"
#include "tests/support/TypedInFileDialog.h"
#include "tests/mark/app/Cloths.h"

namespace {

class MarkHandOverTest : public MarkPanelTest
{
protected:
    // The path handed to Zuro's window as Vurovi hands it, from another
    // thread; the answer.
    static int HandOver(CMainFrame* frame, const wxString& path)
    {
        return SendFromAnotherThread(frame->GetHandOverAddress(), path);
    }

    void TurnVurovi(CMainFrame* frame)
    {
        wxCommandEvent event(wxEVT_BUTTON, CMainFrame::ID_TURN_VUROVI);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        Run(0.1);
    }

    // The cut machine's models in "Devices.ini" of the program's working
    // folder; the first is the one set.
    // A project that was not built: one error box with the text told,
    // nothing open and no file at the path.
    void ExpectNotBuilt(const MessageBoxRecorder& boxes, const wxString& told, CMainFrame* frame,
                        const wxString& path)
    {
        EXPECT_EQ(boxes.Texts(), std::vector<wxString>{told});
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].style & wxICON_ERROR, wxICON_ERROR);
        EXPECT_FALSE(m_app->IsMarkOpen());
        EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System"));
        EXPECT_FALSE(wxFileName::Exists(path));
    }

    static void UseCutModels(const wxString& models)
    {
        CProfileFile::WriteSetting(wxS("Devices.ini"), wxS("Cut"), wxS("Models"), models);
        ASSERT_TRUE(InitDevices());
    }

    // What each marker of the task is to lay, sorted: its cloth, and each
    // target's name, size and count.
    static std::vector<std::string> Laid(const CMarkData* task)
    {
        std::vector<std::string> targets;
        for (int m = 0; m < task->GetMarkCount(); ++m)
        {
            COneMark* mark = task->GetMark(m);
            const CPieceNumArray& list = mark->GetTargetPieces();
            for (size_t t = 0; t < list.GetCount(); ++t)
                targets.push_back(std::string((mark->GetCloth() + wxS(" ") + list[t].name + wxS(" ") + list[t].size)
                                                  .utf8_str()) +
                                  " " + std::to_string(list[t].count));
        }
        std::sort(targets.begin(), targets.end());
        return targets;
    }

    // A task of the project: its name and the garments it lays ("coat",
    // "shirt").
    struct Laying
    {
        const char* name;
        std::vector<std::string> garments;
    };

    // Each garment's pieces (by its name) as saved first, and as changed
    // since.
    using Versions = std::map<std::string, std::pair<std::vector<PieceSpec>, std::vector<PieceSpec>>>;

    // The garments saved with their first pieces (their files by name in
    // garments), and the project "coat.tmk" of the tasks (the first is the
    // one a new project has, the others are added under their names), task
    // i laying i + 1 sets of size M of each of its garments; its path.
    wxString MakeTasks(const std::vector<Laying>& tasks, const Versions& pieces,
                       std::map<std::string, wxString>& garments)
    {
        for (const auto& [name, versions] : pieces)
            garments[name] = SaveGarment(name + ".zid", {"M"}, versions.first);
        return MakeProject("coat.tmk", [&](CMarkDataManage& p) {
            for (size_t i = 0; i < tasks.size(); ++i)
            {
                CMarkData* task = p.GetMarkData();
                if (i > 0)
                {
                    CMarkData made;
                    made.SetTaskName(wxString::FromUTF8(tasks[i].name));
                    task = p.AddMarkData(&made);
                    made.Destroy();
                }
                for (const std::string& garment : tasks[i].garments)
                    Plan(p, task, garments.at(garment), {{"M", int(i) + 1}});
            }
        });
    }

    HandOverPeers peers;
};
} // namespace

TEST_F(MarkHandOverTest, AMissingProjectIsBuiltFromItsGarment)
{
    const wxString garment = SaveGarment("coat.zid", {"S", "M", "L"}, {{"Front", Shell}, {"Pocket", Lining}});
    const wxString path = dir.WxFile("coat.tmk");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    UseCutModels(wxS("160x100;180x120"));
    MessageBoxRecorder boxes;

    EXPECT_EQ(HandOver(frame, path), CHandOver::Handled);
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_TRUE(m_app->IsMarkOpen());
    EXPECT_EQ(Project().GetFile(), path);
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System - ") + path);
    // Vurovi finds the window by its new title.
    EXPECT_EQ(CMainFrame::FindWindowByTitle(wxS("Pattara Zuro System"), path), frame->GetHandOverAddress());

    CMarkData* task = Task();
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->GetTableCount(), 3);
    const char* const sizes[] = {"S顺", "M顺", "L顺"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(task->GetTable(i)->file, garment);
        EXPECT_EQ(task->GetTable(i)->size, wxString::FromUTF8(sizes[i]));
        EXPECT_EQ(task->GetTable(i)->sets, 1);
    }
    EXPECT_TRUE(task->IsAutoPage());
    EXPECT_FLOAT_EQ(task->GetPageLength(), 1.0f);
    EXPECT_TRUE(task->IsMaterialGroup());
    const std::vector<std::pair<const char*, bool>> flags{
        {"ShowSew", task->IsShowSew()},         {"ShowFrame", !task->IsShowFrame()},
        {"ShowInner", task->IsShowInner()},     {"ShowGarment", !task->IsShowGarment()},
        {"ShowMaterial", !task->IsShowMaterial()}, {"ShowName", task->IsShowName()},
        {"ShowSize", task->IsShowSize()},       {"ShowGrain", !task->IsShowGrain()},
        {"ShowShrink", !task->IsShowShrink()},  {"ShowSizeSN", !task->IsShowSizeSN()},
        {"ShowSetIndex", !task->IsShowSetIndex()}, {"FillPiece", !task->IsFillPiece()}};
    for (const auto& f : flags)
        EXPECT_TRUE(f.second) << f.first;

    ASSERT_EQ(task->GetMarkCount(), 2);
    std::vector<std::string> cloths;
    for (int i = 0; i < task->GetMarkCount(); ++i)
    {
        COneMark* marker = task->GetMark(i);
        cloths.push_back(std::string(marker->GetCloth().utf8_str()));
        EXPECT_FLOAT_EQ(marker->GetWidth(), 1.6f);
        EXPECT_FLOAT_EQ(marker->GetPieceSpace(), 0.5f);
        // Each marker has its material's pieces of the three sizes to lay.
        EXPECT_EQ(marker->GetTargetPieces().GetCount(), 3u) << cloths.back();
    }
    EXPECT_EQ(cloths, (std::vector<std::string>{Shell, Lining}));
    // It is on disk as it is shown.
    CMarkDataManage saved;
    ASSERT_TRUE(saved.Load(path));
    EXPECT_EQ(saved.GetMarkData()->GetTableCount(), 3);
    EXPECT_EQ(saved.GetMarkData()->GetMarkCount(), 2);
}

TEST_F(MarkHandOverTest, TheTableComesFromTheCutMachineModel)
{
    const std::vector<std::tuple<const char*, double, double>> cases{
        {"160x100", 160, 100}, {"180X120", 180, 120}, {"160", 160, 0}, {"250x", 250, 0}, {"", 0, 0}, {"x90", 0, 90}};
    for (const auto& c : cases)
    {
        double width = -1, length = -1;
        CMainFrame::CutTableSize(wxString::FromUTF8(std::get<0>(c)), width, length);
        EXPECT_DOUBLE_EQ(width, std::get<1>(c)) << std::get<0>(c);
        EXPECT_DOUBLE_EQ(length, std::get<2>(c)) << std::get<0>(c);
    }

    // The machine's own model (the device store takes only models with a
    // length; a text without one is covered above).
    SaveGarment("coat.zid", {"M"}, {{"Front", Shell}});
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    UseCutModels(wxS("250x180"));
    EXPECT_EQ(HandOver(frame, dir.WxFile("coat.tmk")), CHandOver::Handled);
    ASSERT_TRUE(m_app->IsMarkOpen());
    EXPECT_FLOAT_EQ(Task()->GetPageLength(), 1.8f);
    ASSERT_EQ(Task()->GetMarkCount(), 1);
    EXPECT_FLOAT_EQ(Task()->GetMark(0)->GetWidth(), 2.5f);

    // Without its garment nothing is built and nothing opens.
    EXPECT_FALSE(frame->OpenFromDesign(dir.WxFile("gone.tmk")));
    EXPECT_FALSE(wxFileName::FileExists(dir.WxFile("gone.tmk")));
}

// A project that cannot be written where the garment lies: the user is told
// which file and why, nothing is opened, and no file (not even the empty
// project written first) is left to be taken for it later; handed over by
// Vurovi or opened as from the command line, with no room at all or room
// for the empty project only.
TEST_F(MarkHandOverTest, AProjectThatCannotBeWrittenIsToldAndNothingIsOpened)
{
    const wxString garment = SaveGarment("coat.zid", {"S", "M"}, {{"Front", Shell}, {"Pocket", Lining}});
    const wxString path = dir.WxFile("coat.tmk");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    UseCutModels(wxS("160x100"));
    rlim_t emptyProject = 0;
    {
        CMarkDataManage empty;
        ASSERT_TRUE(empty.New(dir.WxFile("empty.tmk")));
        emptyProject = rlim_t(dir.Read("empty.tmk").size());
    }
    const wxString told =
        wxString::Format(wxS("The project \"%s\" could not be built from the garment \"%s\": the file could not be "
                             "written (%s)."),
                         path, garment, wxSysErrorMsgStr(EFBIG));
    for (const rlim_t room : {rlim_t(16), emptyProject})
    {
        for (const bool handedOver : {true, false})
        {
            SCOPED_TRACE(std::to_string(room) + (handedOver ? " handed over" : " command line"));
            MessageBoxRecorder boxes;
            WithoutRoom(
                [&] {
                    if (handedOver)
                        EXPECT_EQ(HandOver(frame, path), CHandOver::Handled);
                    else
                        EXPECT_FALSE(m_app->OpenMarkFile(path));
                },
                room);
            ExpectNotBuilt(boxes, told, frame, path);
        }
    }
    // With room it is built as usual.
    MessageBoxRecorder boxes;
    EXPECT_EQ(HandOver(frame, path), CHandOver::Handled);
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_TRUE(m_app->IsMarkOpen());
    EXPECT_EQ(Task()->GetMarkCount(), 2);
}

// A project that is written where the garment lies but refused when read
// back (here: the user's file mask lets no one read it) is not called
// unwritten: the user is told that it was written and could not be read
// back, and why; it is removed, so that a later hand-over builds it anew
// instead of opening an empty project as the garment's. Handed over by
// Vurovi or opened as from the command line.
TEST_F(MarkHandOverTest, AProjectRefusedWhenReadBackIsToldAsSuchAndRemoved)
{
    const wxString garment = SaveGarment("coat.zid", {"S", "M"}, {{"Front", Shell}, {"Pocket", Lining}});
    const wxString path = dir.WxFile("coat.tmk");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    UseCutModels(wxS("160x100"));
    const wxString told =
        wxString::Format(wxS("The project \"%s\" could not be built from the garment \"%s\": the file was written, "
                             "but could not be read back (%s); it has been removed."),
                         path, garment, wxSysErrorMsgStr(EACCES));
    for (const bool handedOver : {true, false})
    {
        SCOPED_TRACE(handedOver ? "handed over" : "command line");
        MessageBoxRecorder boxes;
        {
            const mode_t mask = umask(0466);
            PermissionsApply ordinary;
            if (handedOver)
                EXPECT_EQ(HandOver(frame, path), CHandOver::Handled);
            else
                EXPECT_FALSE(m_app->OpenMarkFile(path));
            umask(mask);
        }
        ExpectNotBuilt(boxes, told, frame, path);
    }
    // The next hand-over builds it from the garment.
    MessageBoxRecorder boxes;
    EXPECT_EQ(HandOver(frame, path), CHandOver::Handled);
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_TRUE(m_app->IsMarkOpen());
    EXPECT_EQ(Task()->GetTableCount(), 2);
    EXPECT_EQ(Task()->GetMarkCount(), 2);
}

TEST_F(MarkHandOverTest, AnExistingProjectOpensUnchangedAndAnOpenOneIsClosedOnlyWhenTheUserAgrees)
{
    const wxString garment = SaveGarment("coat.zid", {"M"}, {{"Front", Shell}});
    const wxString coat = MakeProject("coat.tmk", [&](CMarkDataManage& p) { Plan(p, p.GetMarkData(), garment, {{"M", 4}}); });
    const wxString shirt = MakeProject("shirt.tmk", [](CMarkDataManage&) {});
    const std::string coatBytes = dir.Read("coat.tmk");
    CMainFrame* frame = Start({shirt});
    ASSERT_TRUE(m_app->IsMarkOpen());
    MessageBoxRecorder boxes;

    // Its own path, or none: nothing happens.
    EXPECT_EQ(HandOver(frame, shirt), CHandOver::Handled);
    EXPECT_EQ(HandOver(frame, wxString()), CHandOver::Handled);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Project().GetFile(), shirt);

    boxes.Answer(wxNO);
    EXPECT_EQ(HandOver(frame, coat), CHandOver::Handled);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Already opened one garment! Will you close current garment and continue?"));
    EXPECT_EQ(boxes.Shown()[0].style, long(wxYES_NO | wxICON_QUESTION));
    EXPECT_EQ(Project().GetFile(), shirt);

    boxes.Answer(wxYES);
    EXPECT_EQ(HandOver(frame, coat), CHandOver::Handled);
    EXPECT_EQ(Project().GetFile(), coat);
    ASSERT_EQ(Task()->GetTableCount(), 1);
    EXPECT_EQ(Task()->GetTable(0)->sets, 4);
    EXPECT_EQ(dir.Read("coat.tmk"), coatBytes);
}

// The garment gained a piece after its project took a copy of its pieces.
// Turned onto the project Zuro has open, onto Zuro with none open, or Zuro
// started on it: Zuro asks whether to refresh. No keeps the project's copy,
// its markers and its file as they were; Yes refreshes them as Refresh does,
// after which the pieces are alike and nothing is asked. A garment that
// cannot be read asks nothing.
TEST_F(MarkHandOverTest, AGarmentWhosePiecesChangedSinceOffersTheirRefresh)
{
    const wxString garment = SaveGarment("coat.zid", {"M"}, {{"Front", Shell}});
    const wxString path =
        MakeProject("coat.tmk", [&](CMarkDataManage& p) { Plan(p, p.GetMarkData(), garment, {{"M", 2}}); });
    SaveGarment("coat.zid", {"M"}, {{"Front", Shell}, {"Pocket", Shell}});
    const std::string made = dir.Read("coat.tmk");
    const wxString question = wxString::Format(
        wxS("The pieces saved in the garment \"%s\" differ from this project's copy of them: what was added, changed "
            "or removed there is not in the markers. Refresh the project's pieces from the garment now?"),
        garment);
    // The pieces the project keeps of the garment, and those its marker is
    // to lay.
    const auto kept = [&] {
        CPieceDataManage set;
        EXPECT_TRUE(Project().LoadMarkPiece(garment, set, false));
        wxArrayString names;
        set.GetNames(&names);
        return std::vector<wxString>(names.begin(), names.end());
    };
    const auto laid = [&] {
        std::vector<wxString> names;
        const CPieceNumArray& targets = Task()->GetMark(0)->GetTargetPieces();
        for (size_t t = 0; t < targets.GetCount(); ++t)
            names.push_back(targets[t].name);
        return names;
    };
    const std::vector<wxString> before{wxS("Front")}, after{wxS("Front"), wxS("Pocket")};

    enum Way
    {
        ToTheOpenProject,
        ToNoProject,
        CommandLine
    };
    for (const Way way : {ToTheOpenProject, ToNoProject, CommandLine})
    {
        for (const int answer : {wxNO, wxYES})
        {
            SCOPED_TRACE(std::to_string(int(way)) + (answer == wxYES ? " Yes" : " No"));
            dir.Write("coat.tmk", made);
            MessageBoxRecorder boxes(answer);
            CMainFrame* frame = Start(way == CommandLine ? std::vector<wxString>{path} : std::vector<wxString>{});
            ASSERT_NE(frame, nullptr);
            if (way == ToTheOpenProject)
            {
                ASSERT_TRUE(m_app->OpenMarkFile(path));
                EXPECT_TRUE(boxes.Shown().empty());
            }
            if (way != CommandLine)
            {
                EXPECT_EQ(HandOver(frame, path), CHandOver::Handled);
            }
            ASSERT_TRUE(m_app->IsMarkOpen());
            EXPECT_EQ(boxes.Texts(), std::vector<wxString>{question});
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].style, long(wxYES_NO | wxICON_QUESTION));
            ASSERT_EQ(Task()->GetMarkCount(), 1);
            if (answer == wxNO)
            {
                EXPECT_EQ(kept(), before);
                EXPECT_EQ(laid(), before);
                EXPECT_EQ(dir.Read("coat.tmk"), made);
            }
            else
            {
                EXPECT_EQ(kept(), after);
                EXPECT_EQ(laid(), after);
                // Alike now: turned onto again, nothing is asked.
                boxes.Clear();
                EXPECT_EQ(HandOver(frame, path), CHandOver::Handled);
                EXPECT_TRUE(boxes.Shown().empty());
            }
            EndApp();
        }
    }

    // Without its garment the project opens on its copy, as ever.
    dir.Write("coat.tmk", made);
    ASSERT_TRUE(wxRemoveFile(garment));
    MessageBoxRecorder boxes(wxYES);
    CMainFrame* frame = Start({path});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(HandOver(frame, path), CHandOver::Handled);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(kept(), before);
}

// The project keeps one copy of each garment's pieces, however many tasks
// lay it. The coat of the project's name gained a piece, and so did the
// shirt in some cases; then Yes to the hand-over's question, Refresh on the
// marking bar, or the task dialog's own reads: "Re&fresh" in "Set current
// task", or "&Add" of the shirt in "Create task". What is read again is
// renewed for every task: a garment's new pieces reach each task that lays
// it, current or not, whenever the command read it again, also when the
// task dialog is cancelled. Refresh reads each garment of the current task;
// the hand-over's Yes does the same when the current task lays the coat,
// and reads the coat alone when it does not. A garment not read again stays
// as the tasks had it. The task dialog's Refresh may find the shirt without
// pieces (Yes drops them, and every task that lays it loses it) or gone
// (located anew, every task lays it from there). A task dialog cancelled on
// the current task leaves that task as it was: its markers lack what was
// read, and the pieces it is given when made current again include those
// (Refresh gives them to its markers). Once done, the hand-over asks
// again only about a coat that was not read; every task, made current, has
// all its pieces given to its markers, and the project is saved so.
TEST_F(MarkHandOverTest, TheRefreshGivesEveryTaskThatLaysTheGarmentItsNewPieces)
{
    enum Way
    {
        HandOverToNoProject,    // Zuro with no project open, the first task current
        HandOverToTheOpenOne,   // the project open on the current task
        RefreshOnTheMarkingBar, // the project open on the current task
        RefreshInTheTaskDialog, // "Set current task", "Re&fresh", then OK or Cancel
        AddToANewTask           // "Create task", "&Add" the shirt, its sets, a name, then OK or Cancel
    };
    // What became of the shirt, when it changed.
    enum ShirtSaved
    {
        InPlace,    // with its new pieces
        WithoutAny, // as a document that another program holds reads: no pieces
        Elsewhere   // with its new pieces, in another folder; gone from its own
    };
    const struct
    {
        const char* what;
        Way way;
        std::vector<Laying> tasks; // the first is named as a new project's
        const char* current;
        std::vector<std::string> changed;
        bool cancelled; // the task dialog's end
        ShirtSaved shirt;
    } cases[] = {
        {"the current task lays the coat only", HandOverToNoProject,
         {{"Zuro project", {"coat"}}, {"Second", {"coat"}}, {"Shirt", {"shirt"}}}, "Zuro project", {"coat"}, false,
         InPlace},
        {"the current task lays the shirt only", HandOverToTheOpenOne,
         {{"Zuro project", {"coat"}}, {"Second", {"coat"}}, {"Shirt", {"shirt"}}}, "Shirt", {"coat", "shirt"}, false,
         InPlace},
        {"the current task lays both, another the shirt only", HandOverToNoProject,
         {{"Zuro project", {"coat", "shirt"}}, {"Second", {"coat"}}, {"Shirt", {"shirt"}}}, "Zuro project",
         {"coat", "shirt"}, false, InPlace},
        {"the same, handed over to the open project", HandOverToTheOpenOne,
         {{"Zuro project", {"coat"}}, {"Both", {"coat", "shirt"}}, {"Shirt", {"shirt"}}}, "Both",
         {"coat", "shirt"}, false, InPlace},
        {"Refresh on a task that lays both", RefreshOnTheMarkingBar,
         {{"Zuro project", {"coat", "shirt"}}, {"Second", {"coat"}}, {"Shirt", {"shirt"}}}, "Zuro project",
         {"shirt"}, false, InPlace},
        {"Refresh on a task that lays the shirt only", RefreshOnTheMarkingBar,
         {{"Zuro project", {"coat", "shirt"}}, {"Second", {"coat"}}, {"Shirt", {"shirt"}}}, "Shirt",
         {"coat", "shirt"}, false, InPlace},
        {"the task dialog's Refresh on a task that lays the shirt only, OK", RefreshInTheTaskDialog,
         {{"Zuro project", {"coat", "shirt"}}, {"Second", {"coat"}}, {"Shirt", {"shirt"}}}, "Shirt",
         {"coat", "shirt"}, false, InPlace},
        {"the task dialog's Refresh on a task that lays both, Cancel", RefreshInTheTaskDialog,
         {{"Zuro project", {"coat", "shirt"}}, {"Second", {"coat"}}, {"Shirt", {"shirt"}}}, "Zuro project",
         {"coat", "shirt"}, true, InPlace},
        {"the task dialog's Refresh finds the shirt without pieces, OK", RefreshInTheTaskDialog,
         {{"Zuro project", {"coat", "shirt"}}, {"Second", {"coat", "shirt"}}, {"Shirt", {"shirt"}}}, "Second",
         {"shirt"}, false, WithoutAny},
        {"the task dialog's Refresh locates the moved shirt, OK", RefreshInTheTaskDialog,
         {{"Zuro project", {"coat", "shirt"}}, {"Second", {"coat"}}, {"Shirt", {"shirt"}}}, "Shirt", {"shirt"},
         false, Elsewhere},
        {"a new task adds the shirt, OK", AddToANewTask,
         {{"Zuro project", {"coat"}}, {"Second", {"coat", "shirt"}}, {"Shirt", {"shirt"}}}, "Zuro project",
         {"coat", "shirt"}, false, InPlace},
        {"a new task adds the shirt, Cancel on a current task that lays it", AddToANewTask,
         {{"Zuro project", {"coat"}}, {"Second", {"coat", "shirt"}}, {"Shirt", {"shirt"}}}, "Second",
         {"coat", "shirt"}, true, InPlace},
    };
    // Each garment's pieces as saved first, and as changed since.
    const Versions pieces{
        {"coat", {{{"Front", Shell}}, {{"Front", Shell}, {"Pocket", Shell}}}},
        {"shirt", {{{"Sleeve", Lining}}, {{"Sleeve", Lining}, {"Cuff", Lining}}}},
    };
    const auto has = [](const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    // The task of that name made current as the user makes it, by a click
    // in "Switch target": each of its pieces but those lacking is given to
    // a marker.
    const auto choose = [&](CMainFrame* frame, const char* name, const std::vector<std::string>& lacking) {
        ClickItem(frame->GetMarkPanel()->GetTaskList(), name);
        ASSERT_EQ(Task()->GetTaskName(), wxString::FromUTF8(name));
        std::vector<std::string> undistributed;
        for (const bool mirrored : {false, true})
            for (int i = 0; i < (mirrored ? Task()->GetInvPieceCount() : Task()->GetPieceCount()); ++i)
            {
                CPieceData* piece = mirrored ? Task()->GetInvPieceAt(i) : Task()->GetPieceAt(i);
                if (Task()->GetNoDistPieceCount(piece, mirrored) != 0)
                    undistributed.push_back(std::string(piece->GetName().utf8_str()));
            }
        std::sort(undistributed.begin(), undistributed.end());
        EXPECT_EQ(undistributed, lacking);
    };
    // "&Add" clicked in the task dialog, and the garment picked in the file
    // dialog.
    const auto add = [](CMarkTaskDlg* d, const wxString& path) {
        FileDialogAnswer files([&](wxFileDialog* f) { TypedInFileDialog(f, path); });
        Click(d->FindWindow(CMarkTaskDlg::ID_ADD));
        Run(3, [&] { return files.Shown(); });
        Run(0.2);
        EXPECT_TRUE(files.Shown());
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::map<std::string, wxString> garments;
        const wxString path = MakeTasks(c.tasks, pieces, garments);
        const wxString moved = dir.WxFile("moved/shirt.zid");
        std::filesystem::remove_all(dir.File("moved"));
        for (const std::string& garment : c.changed)
        {
            if (garment == "shirt" && c.shirt == WithoutAny)
                SaveGarment("shirt.zid", {"M"}, {});
            else if (garment == "shirt" && c.shirt == Elsewhere)
            {
                std::filesystem::create_directories(dir.File("moved"));
                SaveGarment("moved/shirt.zid", {"M"}, pieces.at(garment).second);
                ASSERT_TRUE(wxRemoveFile(garments["shirt"]));
            }
            else
                SaveGarment(garment + ".zid", {"M"}, pieces.at(garment).second);
        }

        // The tasks after the command: a new task that is kept is the last,
        // laying the shirt.
        std::vector<Laying> tasks = c.tasks;
        const bool created = c.way == AddToANewTask && !c.cancelled;
        if (created)
            tasks.push_back({"New", {"shirt"}});
        const char* current = created ? "New" : c.current;
        // What is read again, and so what each task is to lay after.
        const Laying* before = nullptr;
        for (const Laying& t : c.tasks)
            if (std::string(t.name) == c.current)
                before = &t;
        ASSERT_NE(before, nullptr);
        std::vector<std::string> read = before->garments;
        if ((c.way == HandOverToNoProject || c.way == HandOverToTheOpenOne) && !has(read, "coat"))
            read = {"coat"};
        if (c.way == AddToANewTask)
            read = {"shirt"};
        // The task that the cancelled task dialog worked on keeps what it
        // laid; every other task follows what was read.
        const auto follows = [&](const Laying& task) {
            return !(c.way == RefreshInTheTaskDialog && c.cancelled && std::string(task.name) == c.current);
        };
        const auto renewed = [&](const Laying& task, const std::string& garment) {
            return has(c.changed, garment) && has(read, garment) && follows(task);
        };
        const auto dropped = [&](const Laying& task, const std::string& garment) {
            return garment == "shirt" && c.shirt == WithoutAny && renewed(task, garment);
        };
        const auto expected = [&](const Laying& task) {
            std::vector<std::string> targets;
            const int sets = int(&task - tasks.data()) + 1;
            for (const std::string& garment : task.garments)
            {
                if (dropped(task, garment))
                    continue;
                const auto& [first, changed] = pieces.at(garment);
                for (const PieceSpec& piece : renewed(task, garment) ? changed : first)
                    targets.push_back(std::string(piece.material) + " " + piece.name + " M顺 " +
                                      std::to_string(sets));
            }
            std::sort(targets.begin(), targets.end());
            return targets;
        };
        // The pieces read again that the task's markers lack.
        const auto lacking = [&](const Laying& task) {
            std::vector<std::string> names;
            for (const std::string& garment : task.garments)
            {
                if (follows(task) || !has(c.changed, garment) || !has(read, garment))
                    continue;
                const auto& [first, changed] = pieces.at(garment);
                for (const PieceSpec& piece : changed)
                    if (std::none_of(first.begin(), first.end(),
                                     [&](const PieceSpec& p) { return std::string(p.name) == piece.name; }))
                        names.push_back(piece.name);
            }
            std::sort(names.begin(), names.end());
            return names;
        };
        // Where the garment lies once the command is done.
        const auto at = [&](const std::string& garment) {
            return garment == "shirt" && c.shirt == Elsewhere && has(read, "shirt") ? moved : garments[garment];
        };
        // Whether the project's copy of the changed garment is as the
        // command leaves it: none of a shirt without pieces, else its new
        // pieces.
        const auto copyIsNew = [&](const std::string& garment) {
            CPieceDataManage set;
            const bool kept = Project().LoadMarkPiece(at(garment), set, false);
            if (garment == "shirt" && c.shirt == WithoutAny)
                return !kept;
            return kept && set.GetDataCount() == int(pieces.at(garment).second.size());
        };
        const auto expectLaid = [&](const CMarkDataManage& project) {
            for (size_t i = 0; i < tasks.size(); ++i)
            {
                SCOPED_TRACE(tasks[i].name);
                const CMarkData* task = project.GetMarkData(int(i));
                ASSERT_NE(task, nullptr);
                EXPECT_EQ(task->GetTaskName(), wxString::FromUTF8(tasks[i].name));
                EXPECT_EQ(Laid(task), expected(tasks[i]));
                std::vector<wxString> files;
                for (const std::string& garment : tasks[i].garments)
                    if (!dropped(tasks[i], garment))
                        files.push_back(at(garment));
                wxArrayString rows;
                task->GetGarments(&rows);
                EXPECT_EQ(std::vector<wxString>(rows.begin(), rows.end()), files);
            }
            EXPECT_EQ(project.GetMarkData(int(tasks.size())), nullptr);
        };
        const wxString question = wxString::Format(
            wxS("The pieces saved in the garment \"%s\" differ from this project's copy of them: what was added, "
                "changed or removed there is not in the markers. Refresh the project's pieces from the garment now?"),
            garments["coat"]);

        MessageBoxRecorder boxes(wxYES);
        CMainFrame* frame = Start();
        ASSERT_NE(frame, nullptr);
        if (c.way != HandOverToNoProject)
        {
            ASSERT_TRUE(m_app->OpenMarkFile(path));
            choose(frame, c.current, {});
            EXPECT_TRUE(boxes.Shown().empty());
        }
        if (c.way == RefreshOnTheMarkingBar)
        {
            const wxRect tool = ToolOnScreen(frame->GetMarkPanel()->GetToolBar(), CMarkPanel::ID_REFRESH);
            ASSERT_FALSE(tool.IsEmpty());
            wxUIActionSimulator user;
            user.MouseMove(tool.GetPosition() + wxPoint(tool.width / 2, tool.height / 2));
            Run(0.05);
            user.MouseClick();
            Run(0.3);
            EXPECT_TRUE(boxes.Shown().empty());
        }
        else if (c.way == RefreshInTheTaskDialog || c.way == AddToANewTask)
        {
            DialogAnswers<CMarkTaskDlg> answers({[&](CMarkTaskDlg* d) {
                if (c.way == AddToANewTask)
                {
                    add(d, garments["shirt"]);
                    ClickCell(d->GetGarmentList(), 0, 0);
                    ASSERT_EQ(d->GetSizesGrid()->GetNumberRows(), 1);
                    TypeInCell(d->GetSizesGrid(), 0, CMarkTaskDlg::COL_SET, std::to_string(tasks.size()).c_str());
                    TypeInto(d->FindWindow(CMarkTaskDlg::ID_TASK_NAME), "New");
                }
                else
                {
                    // The moved shirt is located where it lies now.
                    FileDialogAnswer locate([&](wxFileDialog* f) { TypedInFileDialog(f, moved); });
                    Click(d->FindWindow(CMarkTaskDlg::ID_REFRESH));
                    // Done once the project's copy of each changed garment
                    // is new.
                    Run(5, [&] {
                        return std::all_of(read.begin(), read.end(), [&](const std::string& garment) {
                            return !has(c.changed, garment) || copyIsNew(garment);
                        });
                    });
                    Run(0.2);
                    EXPECT_EQ(locate.Shown(), c.shirt == Elsewhere);
                }
                ClickToEnd(d->FindWindow(c.cancelled ? wxID_CANCEL : wxID_OK));
            }});
            PanelCommand(frame->GetMarkPanel(),
                         c.way == AddToANewTask ? CMarkPanel::ID_CREATE_TASK : CMarkPanel::ID_EDIT_TASK);
            EXPECT_TRUE(answers.AllAnswered());
            std::vector<wxString> asked;
            if (c.shirt == WithoutAny)
                asked.push_back(wxString::Format(
                    wxS("Not found any pieces in [%s]!\nLikely that the file is being used!\nPress [Yes] to continue "
                        "with remove all marked piece or press [No] to ignore!"),
                    garments["shirt"]));
            if (c.shirt == Elsewhere)
                asked.push_back(
                    wxString::Format(wxS("Not find the file \"%s\"!\nWill you located the file?"), garments["shirt"]));
            EXPECT_EQ(boxes.Texts(), asked);
        }
        else
        {
            EXPECT_EQ(HandOver(frame, path), CHandOver::Handled);
            EXPECT_EQ(boxes.Texts(), std::vector<wxString>{question});
        }
        ASSERT_TRUE(m_app->IsMarkOpen());
        EXPECT_EQ(Task()->GetTaskName(), wxString::FromUTF8(current));
        expectLaid(Project());

        // Handed over again: asked only about a coat that was not read.
        boxes.Clear();
        boxes.Answer(wxNO);
        EXPECT_EQ(HandOver(frame, path), CHandOver::Handled);
        EXPECT_EQ(boxes.Texts(), has(c.changed, "coat") && !has(read, "coat") ? std::vector<wxString>{question}
                                                                              : std::vector<wxString>{});
        // Each made current anew, the current one last.
        const size_t first = size_t(std::find_if(tasks.begin(), tasks.end(),
                                                 [&](const Laying& t) { return std::string(t.name) == current; }) -
                                    tasks.begin()) +
                             1;
        for (size_t i = 0; i < tasks.size(); ++i)
        {
            const Laying& t = tasks[(first + i) % tasks.size()];
            SCOPED_TRACE(t.name);
            choose(frame, t.name, lacking(t));
        }
        expectLaid(Project());
        ASSERT_TRUE(m_app->CloseMarkFile());
        CMarkDataManage saved;
        ASSERT_TRUE(saved.Load(path));
        expectLaid(saved);
        EndApp();
    }
}

// Garments read again handed to the other tasks several at once (the
// commands hand over one, or the project's copy): each garment is read from
// its document once, by the first task that lays it, and every task after
// that lays it takes what that read renewed, whichever garments the tasks
// before it laid. The current task is left to its own refresh. A shirt
// saved without pieces asks once, and Yes drops it from every task that
// lays it.
TEST_F(MarkHandOverTest, GarmentsFollowedTogetherAreEachReadOnceForEveryTaskThatLaysThem)
{
    const struct
    {
        const char* what;
        std::vector<Laying> tasks; // the first is current
        bool shirtWithoutPieces;
    } cases[] = {
        {"the first task to follow lays the coat only",
         {{"Zuro project", {"coat", "shirt"}}, {"Coat", {"coat"}}, {"Shirt", {"shirt"}}, {"Both", {"shirt", "coat"}}},
         false},
        {"the same, the shirt saved without pieces",
         {{"Zuro project", {"coat", "shirt"}}, {"Coat", {"coat"}}, {"Shirt", {"shirt"}}, {"Both", {"shirt", "coat"}}},
         true},
        {"the first task to follow lays the shirt only, the next both",
         {{"Zuro project", {"coat"}}, {"Shirt", {"shirt"}}, {"Both", {"coat", "shirt"}}, {"Coat", {"coat"}}}, false},
    };
    // Each garment's pieces as saved first, and as changed since.
    const Versions pieces{
        {"coat", {{{"Front", Shell}}, {{"Front", Shell}, {"Pocket", Shell}}}},
        {"shirt", {{{"Sleeve", Lining}}, {{"Sleeve", Lining}, {"Cuff", Lining}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::map<std::string, wxString> garments;
        const wxString path = MakeTasks(c.tasks, pieces, garments);
        SaveGarment("coat.zid", {"M"}, pieces.at("coat").second);
        SaveGarment("shirt.zid", {"M"}, c.shirtWithoutPieces ? std::vector<PieceSpec>{} : pieces.at("shirt").second);

        MessageBoxRecorder boxes(wxYES);
        CMainFrame* frame = Start();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(m_app->OpenMarkFile(path));
        ASSERT_EQ(Task()->GetTaskName(), wxString::FromUTF8(c.tasks[0].name));
        wxArrayString both;
        both.Add(garments["coat"]);
        both.Add(garments["shirt"]);
        frame->GetMarkPanel()->FollowGarments(both, true);

        // Read once: a shirt without pieces asks once.
        std::vector<wxString> asked;
        if (c.shirtWithoutPieces)
            asked.push_back(wxString::Format(
                wxS("Not found any pieces in [%s]!\nLikely that the file is being used!\nPress [Yes] to continue "
                    "with remove all marked piece or press [No] to ignore!"),
                garments["shirt"]));
        EXPECT_EQ(boxes.Texts(), asked);
        for (size_t i = 0; i < c.tasks.size(); ++i)
        {
            const Laying& laying = c.tasks[i];
            SCOPED_TRACE(laying.name);
            const bool follows = i > 0;
            std::vector<std::string> targets;
            std::vector<wxString> files;
            for (const std::string& garment : laying.garments)
            {
                if (follows && garment == "shirt" && c.shirtWithoutPieces)
                    continue;
                files.push_back(garments[garment]);
                const auto& [first, changed] = pieces.at(garment);
                for (const PieceSpec& piece : follows ? changed : first)
                    targets.push_back(std::string(piece.material) + " " + piece.name + " M顺 " +
                                      std::to_string(i + 1));
            }
            std::sort(targets.begin(), targets.end());
            const CMarkData* task = Project().GetMarkData(int(i));
            ASSERT_NE(task, nullptr);
            EXPECT_EQ(Laid(task), targets);
            wxArrayString rows;
            task->GetGarments(&rows);
            EXPECT_EQ(std::vector<wxString>(rows.begin(), rows.end()), files);
        }
        EndApp();
    }
}

TEST_F(MarkHandOverTest, TurnVuroviGivesTheGarmentToItsWindowOrStartsVurovi)
{
    const wxString garment = SaveGarment("coat.zid", {"M"}, {{"Front", Shell}});
    const wxString coat = MakeProject("coat.tmk", [](CMarkDataManage&) {});
    FakeProgram vurovi(dir, "fakevurovi");
    // A Zuro window is no Vurovi window.
    peers.Add(wxS("Pattara Zuro System - ") + dir.WxFile("other.tmk"));
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);

    // Nothing set: nothing starts.
    TurnVurovi(frame);
    Run(0.5);
    EXPECT_FALSE(vurovi.Started());

    // Without a project the argument is empty.
    CSetting::SetIniString(wxS("Execute"), wxS("Vurovi"), wxS("fakevurovi"));
    TurnVurovi(frame);
    EXPECT_EQ(vurovi.StartedWith(), "1\n\n");

    ASSERT_TRUE(m_app->OpenMarkFile(coat));
    TurnVurovi(frame);
    EXPECT_EQ(vurovi.StartedWith(), "1\n" + std::string(garment.utf8_str()) + "\n");
    // Another folder named: the program of that name beside this one.
    CSetting::SetIniString(wxS("Execute"), wxS("Vurovi"), wxS("/elsewhere/fakevurovi"));
    TurnVurovi(frame);
    EXPECT_EQ(vurovi.StartedWith(), "1\n" + std::string(garment.utf8_str()) + "\n");
    EXPECT_TRUE(peers.Received().empty());

    // A Vurovi window showing the garment gets it, before one showing
    // another; nothing is started.
    peers.Add(wxS("Pattara Vurovi System - ") + garment);
    peers.Add(wxS("Pattara Vurovi System - ") + dir.WxFile("shirt.zid"));
    TurnVurovi(frame);
    const auto got = peers.Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, 1u);
    EXPECT_EQ(got[0].second, garment);
    Run(0.5);
    EXPECT_FALSE(vurovi.Started());

    // An empty value starts nothing, even with no window.
    peers.Clear();
    CSetting::SetIniString(wxS("Execute"), wxS("Vurovi"), wxString());
    TurnVurovi(frame);
    Run(0.5);
    EXPECT_FALSE(vurovi.Started());
}
