// The life of a marker project through the main window and the application
// object: open from the command line, New, Open, recent files, Save, Save
// As, close, auto-save, and what a failed save tells the user.
#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "garvel/foundation/Setting.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/MarkTable.h"
#include "mark/app/MarkPanel.h"
#include "mark/canvas/MarkWnd.h"
#include "tests/mark/app/MarkAppFixture.h"
#include "tests/support/HandOverPeers.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/OutputFaults.h"
#include "tests/support/PermissionsApply.h"

namespace {
class MarkProjectTest : public MarkAppTest
{
protected:
    // An empty project file written by the project itself.
    wxString MakeProject(const std::string& name)
    {
        const wxString path = dir.WxFile(name);
        CMarkDataManage project;
        EXPECT_TRUE(project.New(path));
        return path;
    }

    // The "Recent Files" items: id and label.
    static std::vector<std::pair<int, std::string>> RecentItems(CMainFrame* frame)
    {
        std::vector<std::pair<int, std::string>> items;
        wxMenu* recent = frame->GetMenuBar()->FindItem(CMainFrame::ID_RECENT_FILES)->GetSubMenu();
        for (wxMenuItem* item : recent->GetMenuItems())
            items.emplace_back(item->GetId(), std::string(item->GetItemLabel().utf8_str()));
        return items;
    }

    // Gives the open project a second task with a table row and a marker,
    // so that a save has something to write.
    void AddTask(const char* name)
    {
        CMarkData task;
        task.SetTaskName(wxString::FromUTF8(name));
        MARKTABLE row;
        row.file = dir.WxFile("shirt.zid");
        row.size = wxString::FromUTF8("M\xE9\xA1\xBA");
        row.sets = 2;
        task.AddTable(row);
        CMarkData* added = m_app->GetMarkDataManage().AddMarkData(&task);
        added->SetCurMark(added->AddMark(wxString::FromUTF8("面布")));
    }

    static void UpdateUI(CMainFrame* frame) { frame->UpdateWindowUI(wxUPDATE_UI_RECURSE); }

    // Chooses English in the language chooser; the restart question that
    // follows is the message boxes' to answer.
    static void ChooseEnglish(CMainFrame* frame)
    {
        ModalDialogDriver user([](wxDialog* d) {
            for (wxWindow* w : d->GetChildren())
                if (auto* list = dynamic_cast<wxListBox*>(w))
                    list->SetSelection(list->FindString(wxS("English")));
            PressButton(d, wxID_OK);
        });
        Command(frame, CMainFrame::ID_LANGUAGE);
    }

    // What closing asks after its save failed.
    static wxString LoseChanges(const wxString& path)
    {
        return wxString::Format(wxS("The mark file \"%s\" could not be saved! Close it all the same and lose its "
                                    "changes?"),
                                path);
    }
};
} // namespace

TEST_F(MarkProjectTest, TheCommandLineOpensTheProjectAndHeadsTheRecentFiles)
{
    const wxString path = MakeProject("shirt.tmk");
    CMainFrame* frame = Start({path});
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(m_app->IsMarkOpen());
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System - ") + path);
    EXPECT_EQ(CSetting::GetIniString(wxS("RecentFiles"), wxS("MarkFiles"), wxString()), path);
    EXPECT_EQ(RecentItems(frame), (std::vector<std::pair<int, std::string>>{{30000, "&1 " + dir.File("shirt.tmk")}}));
    // The panel covers the window, the movie is gone, the project commands
    // are on.
    EXPECT_TRUE(frame->GetMarkPanel()->IsShown());
    EXPECT_EQ(frame->GetMarkPanel()->GetRect(), wxRect(wxPoint(0, 0), frame->GetClientSize()));
    EXPECT_FALSE(frame->GetMoviePane().GetHwnd()->IsShown());
    EXPECT_FALSE(frame->GetMoviePane().IsPlaying());
    UpdateUI(frame);
    for (int id : {CMainFrame::ID_SAVE, CMainFrame::ID_SAVE_AS, CMainFrame::ID_CLOSE, CMainFrame::ID_EXPORT_TAC,
                   CMainFrame::ID_EXPORT_NC, CMainFrame::ID_PRINT_MARK})
        EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(id)) << id;
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(CMainFrame::ID_LOCK_ZOOM));
    EXPECT_TRUE(frame->GetZoomBox()->IsEnabled());
    EXPECT_EQ(frame->GetZoomBox()->GetValue(), wxS("100.0%"));
    ASSERT_NE(m_app->GetAutoSaveTimer(), nullptr);

    // Closed: the start look again; the timer goes.
    Command(frame, CMainFrame::ID_CLOSE);
    EXPECT_FALSE(m_app->IsMarkOpen());
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System"));
    EXPECT_FALSE(frame->GetMarkPanel()->IsShown());
    EXPECT_TRUE(frame->GetMoviePane().GetHwnd()->IsShown());
    EXPECT_EQ(m_app->GetAutoSaveTimer(), nullptr);
}

TEST_F(MarkProjectTest, TheRecentListHoldsTenAndOpensAnEntry)
{
    std::vector<wxString> paths;
    for (int i = 0; i < 12; ++i)
    {
        paths.push_back(MakeProject("p" + std::to_string(i) + ".tmk"));
        CSetting::AddRecentFile(wxS("MarkFiles"), paths.back());
    }
    CMainFrame* frame = Start();
    const auto items = RecentItems(frame);
    ASSERT_EQ(items.size(), 10u);
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ(items[i].first, 30000 + int(i));
        EXPECT_EQ(items[i].second, "&" + std::to_string(i + 1) + " " + std::string(paths[11 - i].utf8_str()));
    }
    // The third entry opens; with a project open the user is asked first.
    Command(frame, 30002);
    EXPECT_EQ(m_app->GetMarkDataManage().GetFile(), paths[9]);
    {
        MessageBoxRecorder boxes(wxNO);
        Command(frame, 30000);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, wxS("Already opened one garment! Will you close current garment and continue?"));
        EXPECT_EQ(m_app->GetMarkDataManage().GetFile(), paths[9]);
    }
    {
        MessageBoxRecorder boxes(wxYES);
        Command(frame, 30001);
        // The list was headed by the last open: index 1 is paths[11].
        EXPECT_EQ(m_app->GetMarkDataManage().GetFile(), paths[11]);
    }
}

TEST_F(MarkProjectTest, AMissingProjectOpensNothingAndSaysNothing)
{
    CMainFrame* frame = Start({dir.WxFile("gone.tmk")});
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(m_app->IsMarkOpen());
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System"));
    EXPECT_FALSE(wxFileName::FileExists(dir.WxFile("gone.tmk")));
}

TEST_F(MarkProjectTest, NewMakesATmkFileAndOpensIt)
{
    CMainFrame* frame = Start();
    struct Case
    {
        const char* typed;
        const char* made;
    };
    for (const Case& c : {Case{"plan.txt", "plan.tmk"}, Case{"plan", "plan.tmk"}, Case{"PLAN.TMK", "PLAN.TMK"}})
    {
        SCOPED_TRACE(c.typed);
        remove(dir.File("plan.tmk").c_str());
        // The open project goes first, when the user agrees.
        MessageBoxRecorder boxes(wxYES);
        FileDialogAnswer answer([&](wxFileDialog* d) {
            d->SetPath(dir.WxFile(c.typed));
            d->EndModal(wxID_OK);
        });
        Command(frame, CMainFrame::ID_NEW);
        EXPECT_TRUE(answer.Shown());
        EXPECT_EQ(answer.Title(), wxS("Create new mark file"));
        EXPECT_EQ(answer.Wildcard(), wxS("Zuro file (*.tmk)|*.tmk"));
        ASSERT_TRUE(m_app->IsMarkOpen());
        EXPECT_EQ(m_app->GetMarkDataManage().GetFile(), dir.WxFile(c.made));
        EXPECT_TRUE(wxFileName::FileExists(dir.WxFile(c.made)));
        EXPECT_FALSE(wxFileName::FileExists(dir.WxFile("plan.txt")));
        EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System - ") + dir.WxFile(c.made));
        // Asked first to close the open project (which saves it), then to
        // replace the file that save left there.
        for (const auto& box : boxes.Shown())
            EXPECT_TRUE(box.text == wxS("Already opened one mark file! Will you close current file and continue?") ||
                        box.text == wxString::Format(wxS("File \"%s\" is existed ! Will you overwrite it ?"),
                                                     dir.WxFile(c.made)))
                << box.text;
    }
}

TEST_F(MarkProjectTest, NewOnAnExistingFileAsksAndNoCreatesNothing)
{
    CMainFrame* frame = Start();
    dir.Write("plan.tmk", "someone's file");
    {
        MessageBoxRecorder boxes(wxNO);
        FileDialogAnswer answer([&](wxFileDialog* d) {
            d->SetPath(dir.WxFile("plan"));
            d->EndModal(wxID_OK);
        });
        Command(frame, CMainFrame::ID_NEW);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  wxString::Format(wxS("File \"%s\" is existed ! Will you overwrite it ?"), dir.WxFile("plan.tmk")));
        EXPECT_EQ(boxes.Shown()[0].style & (wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION),
                  wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION);
        EXPECT_EQ(dir.Read("plan.tmk"), "someone's file");
        EXPECT_FALSE(m_app->IsMarkOpen());
    }
    // Cancelling the file dialog does nothing either.
    {
        FileDialogAnswer answer([&](wxFileDialog* d) { d->EndModal(wxID_CANCEL); });
        Command(frame, CMainFrame::ID_NEW);
        EXPECT_TRUE(answer.Shown());
        EXPECT_FALSE(m_app->IsMarkOpen());
    }
    // Yes replaces it with an empty project.
    MessageBoxRecorder boxes(wxYES);
    FileDialogAnswer answer([&](wxFileDialog* d) {
        d->SetPath(dir.WxFile("plan.tmk"));
        d->EndModal(wxID_OK);
    });
    Command(frame, CMainFrame::ID_NEW);
    EXPECT_TRUE(m_app->IsMarkOpen());
    EXPECT_NE(dir.Read("plan.tmk"), "someone's file");
}

TEST_F(MarkProjectTest, ASavedProjectReopensTheSameAndSavesByteForByte)
{
    const wxString path = MakeProject("shirt.tmk");
    CMainFrame* frame = Start({path});
    ASSERT_TRUE(m_app->IsMarkOpen());
    AddTask("衬衫");
    EXPECT_TRUE(m_app->SaveMarkFile());
    const std::string saved = dir.Read("shirt.tmk");
    m_app->CloseMarkFile();
    EXPECT_EQ(dir.Read("shirt.tmk"), saved);

    // Open through the dialog.
    FileDialogAnswer answer([&](wxFileDialog* d) {
        d->SetPath(path);
        d->EndModal(wxID_OK);
    });
    Command(frame, CMainFrame::ID_OPEN);
    EXPECT_EQ(answer.Title(), wxS("Open mark file"));
    EXPECT_NE(answer.Style() & wxFD_FILE_MUST_EXIST, 0);
    ASSERT_TRUE(m_app->IsMarkOpen());
    wxArrayString names;
    ASSERT_EQ(m_app->GetMarkDataManage().GetAllTaskName(names), 2);
    EXPECT_EQ(names[1], wxString::FromUTF8("衬衫"));
    CMarkData* task = m_app->GetMarkDataManage().GetMarkData(wxString::FromUTF8("衬衫"));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetMarkSet(dir.WxFile("shirt.zid"), wxString::FromUTF8("M\xE9\xA1\xBA")), 2);
    Command(frame, CMainFrame::ID_SAVE);
    EXPECT_EQ(dir.Read("shirt.tmk"), saved);

    // Opening another project saves this one without asking.
    AddTask("裤子");
    const wxString other = MakeProject("other.tmk");
    EXPECT_TRUE(m_app->OpenMarkFile(other));
    CMarkDataManage check;
    ASSERT_TRUE(check.Load(path));
    EXPECT_NE(check.GetMarkData(wxString::FromUTF8("裤子")), nullptr);
}

TEST_F(MarkProjectTest, SaveAsRetitlesAndHeadsTheList)
{
    const wxString path = MakeProject("shirt.tmk");
    CMainFrame* frame = Start({path});
    AddTask("衬衫");
    FileDialogAnswer answer([&](wxFileDialog* d) {
        d->SetPath(dir.WxFile("copy.tmk"));
        d->EndModal(wxID_OK);
    });
    Command(frame, CMainFrame::ID_SAVE_AS);
    EXPECT_EQ(answer.Title(), wxS("Create new mark file"));
    EXPECT_EQ(m_app->GetMarkDataManage().GetFile(), dir.WxFile("copy.tmk"));
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System - ") + dir.WxFile("copy.tmk"));
    EXPECT_EQ(RecentItems(frame).front(), std::make_pair(30000, "&1 " + dir.File("copy.tmk")));
    // Both hold the task: the old path was saved before the new one.
    EXPECT_EQ(dir.Read("copy.tmk"), dir.Read("shirt.tmk"));
    CMarkDataManage check;
    ASSERT_TRUE(check.Load(dir.WxFile("copy.tmk")));
    EXPECT_NE(check.GetMarkData(wxString::FromUTF8("衬衫")), nullptr);
}

TEST_F(MarkProjectTest, AFailedSaveIsToldAndKeepsTheOldFile)
{
    const wxString path = MakeProject("shirt.tmk");
    CMainFrame* frame = Start({path});
    const std::string old = dir.Read("shirt.tmk");
    AddTask("衬衫");
    const wxString told = wxString::Format(wxS("The mark file \"%s\" could not be saved!"), path);

    // Save, and the save before closing.
    {
        MessageBoxRecorder boxes;
        bool result = true;
        WithoutRoom([&] { result = m_app->SaveMarkFile(); });
        EXPECT_FALSE(result);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, told);
        EXPECT_EQ(boxes.Shown()[0].style & wxICON_ERROR, wxICON_ERROR);
        EXPECT_EQ(dir.Read("shirt.tmk"), old);
        EXPECT_EQ(m_app->GetMarkDataManage().GetFile(), path);
    }
    // Save As into a folder nobody can write: told, the project keeps its
    // name and the list is not headed by the new one.
    {
        MessageBoxRecorder boxes;
        const wxString target = wxS("/proc/shirt.tmk");
        EXPECT_FALSE(m_app->SaveMarkFileAs(target));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, wxString::Format(wxS("The mark file \"%s\" could not be saved!"), target));
        EXPECT_EQ(m_app->GetMarkDataManage().GetFile(), path);
        boxes.Clear();
        FileDialogAnswer answer([&](wxFileDialog* d) {
            d->SetPath(dir.WxFile("copy.tmk"));
            d->EndModal(wxID_OK);
        });
        WithoutRoom([&] { Command(frame, CMainFrame::ID_SAVE_AS); });
        // The save to the old path first, then the new one.
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[1].text,
                  wxString::Format(wxS("The mark file \"%s\" could not be saved!"), dir.WxFile("copy.tmk")));
        EXPECT_FALSE(wxFileName::FileExists(dir.WxFile("copy.tmk")));
        EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System - ") + path);
        EXPECT_EQ(RecentItems(frame).front().second, "&1 " + dir.File("shirt.tmk"));
    }
    // A save while another one runs (here: inside the failure message) is
    // refused at once.
    {
        std::vector<bool> nested;
        MessageBoxHandler previous = SetMessageBoxHandler([&](const wxString&, const wxString&, long, wxWindow*) {
            nested.push_back(m_app->SaveMarkFile());
            nested.push_back(m_app->SaveMarkFileAs(dir.WxFile("nested.tmk")));
            return int(wxOK);
        });
        WithoutRoom([&] { m_app->SaveMarkFile(); });
        SetMessageBoxHandler(previous);
        EXPECT_EQ(nested, (std::vector<bool>{false, false}));
        EXPECT_FALSE(wxFileName::FileExists(dir.WxFile("nested.tmk")));
    }
    // Closing with no room tells it too and asks; the old file stays, and
    // so does the project unless the user gives its changes up.
    {
        MessageBoxRecorder boxes(wxNO);
        bool closed = true;
        WithoutRoom([&] { closed = m_app->CloseMarkFile(); });
        EXPECT_FALSE(closed);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, LoseChanges(path));
        EXPECT_EQ(dir.Read("shirt.tmk"), old);
        EXPECT_TRUE(m_app->IsMarkOpen());
        EXPECT_NE(m_app->GetAutoSaveTimer(), nullptr);
    }
    {
        MessageBoxRecorder boxes(wxYES);
        bool closed = false;
        WithoutRoom([&] { closed = m_app->CloseMarkFile(); });
        EXPECT_TRUE(closed);
        EXPECT_EQ(boxes.Texts(), std::vector<wxString>{LoseChanges(path)});
        EXPECT_EQ(dir.Read("shirt.tmk"), old);
        EXPECT_FALSE(m_app->IsMarkOpen());
    }
}

// Every command that closes the project on the way keeps it when its save
// fails and the user answers No: nothing else is opened or made, the window
// stays, the work is all there and a later save writes it.
TEST_F(MarkProjectTest, ACommandAfterAFailedSaveKeepsTheProjectWhenTheUserSaysNo)
{
    const wxString path = MakeProject("shirt.tmk");
    const wxString other = MakeProject("other.tmk");
    CSetting::AddRecentFile(wxS("MarkFiles"), other);
    CMainFrame* frame = Start({path});
    ASSERT_TRUE(m_app->IsMarkOpen());
    const std::string old = dir.Read("shirt.tmk");
    AddTask("衬衫");
    const wxString openQuestion = wxS("Already opened one mark file! Will you close current file and continue?");
    const wxString recentQuestion = wxS("Already opened one garment! Will you close current garment and continue?");
    struct Case
    {
        const char* what;
        std::function<void()> command;
        // The question asked before the save, if any.
        wxString first;
    };
    const std::vector<Case> cases{
        {"Close", [&] { Command(frame, CMainFrame::ID_CLOSE); }, wxString()},
        {"Exit", [&] { Command(frame, CMainFrame::ID_EXIT); }, wxString()},
        {"closing the window", [&] { EXPECT_FALSE(frame->Close(false)); }, wxString()},
        {"Open", [&] { Command(frame, CMainFrame::ID_OPEN); }, openQuestion},
        {"New", [&] { Command(frame, CMainFrame::ID_NEW); }, openQuestion},
        {"a recent file", [&] { Command(frame, CMainFrame::ID_RECENT_FIRST + 1); }, recentQuestion},
        {"a project handed over", [&] { frame->OnHandOverPath(other); }, recentQuestion},
        {"opening another project", [&] { EXPECT_FALSE(m_app->OpenMarkFile(other)); }, wxString()},
        {"a restart for another language", [&] { ChooseEnglish(frame); },
         wxS("Would you restart the application now?")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MessageBoxRecorder boxes(wxNO);
        if (!c.first.empty())
            boxes.Answer(wxYES);
        FileDialogAnswer answer([&](wxFileDialog* d) {
            d->SetPath(dir.WxFile("new.tmk"));
            d->EndModal(wxID_OK);
        });
        WithoutRoom(c.command);
        std::vector<wxString> asked;
        if (!c.first.empty())
            asked.push_back(c.first);
        asked.push_back(LoseChanges(path));
        EXPECT_EQ(boxes.Texts(), asked);
        EXPECT_FALSE(answer.Shown());
        ASSERT_TRUE(m_app->IsMarkOpen());
        EXPECT_EQ(m_app->GetMarkDataManage().GetFile(), path);
        EXPECT_NE(m_app->GetMarkDataManage().GetMarkData(wxString::FromUTF8("衬衫")), nullptr);
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System - ") + path);
        EXPECT_NE(m_app->GetAutoSaveTimer(), nullptr);
        EXPECT_EQ(dir.Read("shirt.tmk"), old);
        EXPECT_FALSE(wxFileName::Exists(dir.WxFile("new.tmk")));
    }
    // With room again the work is saved whole.
    EXPECT_TRUE(m_app->SaveMarkFile());
    CMarkDataManage check;
    ASSERT_TRUE(check.Load(path));
    EXPECT_NE(check.GetMarkData(wxString::FromUTF8("衬衫")), nullptr);
}

// New onto an existing file writes the new project beside it: when that
// fails the earlier file is still there, whole, and the message says so.
TEST_F(MarkProjectTest, ANewProjectThatCannotBeWrittenLeavesTheEarlierFile)
{
    CMainFrame* frame = Start();
    dir.Write("plan.tmk", "someone's file");
    MessageBoxRecorder boxes(wxYES);
    FileDialogAnswer answer([&](wxFileDialog* d) {
        d->SetPath(dir.WxFile("plan.tmk"));
        d->EndModal(wxID_OK);
    });
    WithoutRoom([&] { Command(frame, CMainFrame::ID_NEW); });
    // New asked about the name (its dialog asks nothing), then told.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text,
              wxS("File \"") + dir.WxFile("plan.tmk") + wxS("\" is existed ! Will you overwrite it ?"));
    EXPECT_EQ(boxes.Shown()[1].text,
              wxString::Format(wxS("The mark file \"%s\" could not be written (%s); an earlier file of that name is "
                                   "left as it was."),
                               dir.WxFile("plan.tmk"), wxSysErrorMsgStr(EFBIG)));
    EXPECT_EQ(boxes.Shown()[1].style & wxICON_ERROR, wxICON_ERROR);
    EXPECT_EQ(dir.Read("plan.tmk"), "someone's file");
    EXPECT_FALSE(m_app->IsMarkOpen());
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System"));
}

// A new project that has its name but cannot be read back (here: it takes
// over an earlier file's permissions, or the user's file mask, that let no
// one read it) has replaced any earlier file: the message says so, names the
// file and says why; nothing opens.
TEST_F(MarkProjectTest, ANewProjectThatCannotBeReadBackSaysItReplacedTheEarlierFile)
{
    CMainFrame* frame = Start();
    struct Case
    {
        bool earlier;
        const char* said;
    };
    for (const Case& c :
         {Case{true, "The new mark file \"%s\" has replaced the earlier file of that name, but could not be read back "
                     "(%s)."},
          Case{false, "The new mark file \"%s\" was written, but could not be read back (%s)."}})
    {
        SCOPED_TRACE(c.earlier);
        const wxString path = dir.WxFile("plan.tmk");
        remove(path.utf8_str());
        if (c.earlier)
        {
            dir.Write("plan.tmk", "someone's file");
            ASSERT_EQ(chmod(path.utf8_str(), 0200), 0);
        }
        MessageBoxRecorder boxes(wxYES);
        FileDialogAnswer answer([&](wxFileDialog* d) {
            d->SetPath(path);
            d->EndModal(wxID_OK);
        });
        {
            const mode_t mask = umask(0466);
            PermissionsApply ordinary;
            Command(frame, CMainFrame::ID_NEW);
            umask(mask);
        }
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.Shown().back().text, wxString::Format(wxString::FromUTF8(c.said), path,
                                                              wxSysErrorMsgStr(EACCES)));
        EXPECT_EQ(boxes.Shown().back().style & wxICON_ERROR, wxICON_ERROR);
        EXPECT_FALSE(m_app->IsMarkOpen());
        EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System"));
        // What has the name is the new, empty project.
        ASSERT_EQ(chmod(path.utf8_str(), 0600), 0);
        CMarkDataManage check;
        ASSERT_TRUE(check.Load(path));
        EXPECT_EQ(check.GetMarkData()->GetTaskName(), wxS("Zuro project"));
    }
}

TEST_F(MarkProjectTest, AutoSaveWaitsForModalDialogsAndTellsAFailureOnce)
{
    const wxString path = MakeProject("shirt.tmk");
    CMainFrame* frame = Start({path});
    const std::string before = dir.Read("shirt.tmk");
    AddTask("衬衫");

    // Under a modal dialog a tick saves nothing.
    {
        wxDialog dialog(frame, wxID_ANY, wxS("busy"));
        std::string during;
        ModalDialogDriver user([&](wxDialog* d) {
            m_app->AutoSave();
            during = dir.Read("shirt.tmk");
            d->EndModal(wxID_OK);
        });
        dialog.ShowModal();
        EXPECT_EQ(during, before);
    }
    // The next tick does.
    m_app->AutoSave();
    const std::string saved = dir.Read("shirt.tmk");
    EXPECT_NE(saved, before);

    // Failing ticks: told once, until a save succeeds again.
    AddTask("裤子");
    MessageBoxRecorder boxes;
    WithoutRoom([&] {
        m_app->AutoSave();
        m_app->AutoSave();
        m_app->AutoSave();
    });
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(dir.Read("shirt.tmk"), saved);
    m_app->AutoSave();
    EXPECT_NE(dir.Read("shirt.tmk"), saved);
    WithoutRoom([&] { m_app->AutoSave(); });
    EXPECT_EQ(boxes.Shown().size(), 2u);
    // Save by hand always tells.
    WithoutRoom([&] { Command(frame, CMainFrame::ID_SAVE); });
    EXPECT_EQ(boxes.Shown().size(), 3u);
}

TEST_F(MarkProjectTest, ZoomBoxTakesPositiveNumbersAndLockKeepsTheText)
{
    // The canvas zooms about the current marker's middle: the task has one.
    const wxString path = dir.WxFile("shirt.tmk");
    {
        CMarkDataManage project;
        ASSERT_TRUE(project.New(path));
        project.GetMarkData()->AddMark(wxS("Shell"));
        ASSERT_TRUE(project.Save());
    }
    CMainFrame* frame = Start({path});
    wxComboBox* box = frame->GetZoomBox();
    CMarkWnd* canvas = frame->GetMarkWnd();
    struct Case
    {
        const char* text;
        float zoom; // 0: unchanged
        const char* shown;
    };
    for (const Case& c : {Case{"150", 1.5f, "150.0%"}, Case{"0", 0, nullptr}, Case{"-20", 0, nullptr},
                          Case{"abc", 0, nullptr}, Case{"75.5%", 0.755f, "75.5%"}, Case{"200x", 2.0f, "200.0%"}})
    {
        SCOPED_TRACE(c.text);
        const float before = canvas->GetZoom();
        box->ChangeValue(wxString::FromUTF8(c.text));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, CMainFrame::ID_ZOOM_BOX);
        enter.SetString(box->GetValue());
        enter.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(enter);
        if (c.zoom == 0)
        {
            EXPECT_EQ(canvas->GetZoom(), before);
            EXPECT_EQ(box->GetValue(), wxString::FromUTF8(c.text));
            continue;
        }
        EXPECT_FLOAT_EQ(canvas->GetZoom(), c.zoom);
        EXPECT_EQ(box->GetValue(), wxString::FromUTF8(c.shown));
    }

    // Lock: the text becomes the list's one entry and is kept.
    box->ChangeValue(wxS("80.0%"));
    Command(frame, CMainFrame::ID_LOCK_ZOOM);
    EXPECT_EQ(box->GetCount(), 1u);
    EXPECT_EQ(box->GetString(0), wxS("80.0%"));
    EXPECT_NE(dir.Read("Setting.ini").find("[Zuro]\nZoom=80.0%\n"), std::string::npos);
    // Choosing it from the list at the next open sets it.
    m_app->CloseMarkFile();
    ASSERT_TRUE(m_app->OpenMarkFile(path));
    ASSERT_EQ(box->GetCount(), 1u);
    EXPECT_EQ(box->GetString(0), wxS("80.0%"));
    EXPECT_EQ(box->GetValue(), wxS("100.0%"));
    box->SetSelection(0);
    wxCommandEvent chosen(wxEVT_COMBOBOX, CMainFrame::ID_ZOOM_BOX);
    chosen.SetString(box->GetString(0));
    chosen.SetInt(0);
    chosen.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 0.8f);

    // The zoom tool becomes the canvas's mode and shows pressed.
    Command(frame, CMainFrame::ID_ZOOM_TOOL);
    EXPECT_EQ(canvas->GetMode(), CMainFrame::ID_ZOOM_TOOL);
    UpdateUI(frame);
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(CMainFrame::ID_ZOOM_TOOL));
    EXPECT_TRUE(frame->GetToolBar()->GetToolState(CMainFrame::ID_ZOOM_TOOL));
}

TEST_F(MarkProjectTest, ExportsProposeTheProjectNameAndNeedACurrentMarker)
{
    const wxString path = MakeProject("shirt.tmk");
    CMainFrame* frame = Start({path});
    // A new project's task has no marker yet.
    for (int id : {CMainFrame::ID_EXPORT_TAC, CMainFrame::ID_EXPORT_NC})
    {
        MessageBoxRecorder boxes;
        Command(frame, id);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, wxS("No mark data !"));
        EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
    }
    AddTask("衬衫");
    m_app->GetMarkDataManage().SetMarkData(wxString::FromUTF8("衬衫"));
    struct Case
    {
        int id;
        const char* title;
        const char* name;
        const char* wildcard;
    };
    for (const Case& c : {Case{CMainFrame::ID_EXPORT_TAC, "Export TAC file", "shirt.tac", "TAC file (*.tac)|*.tac"},
                          Case{CMainFrame::ID_EXPORT_NC, "请选择待保存的NC文件", "shirt.nc", "NC文件 (*.nc)|*.nc"}})
    {
        FileDialogAnswer answer([](wxFileDialog* d) { d->EndModal(wxID_CANCEL); });
        Command(frame, c.id);
        EXPECT_TRUE(answer.Shown());
        EXPECT_EQ(answer.Title(), wxString::FromUTF8(c.title));
        EXPECT_EQ(answer.Proposed(), dir.WxFile(c.name));
        EXPECT_EQ(answer.Wildcard(), wxString::FromUTF8(c.wildcard));
    }
    EXPECT_EQ(CMainFrame::ExportName(wxS("D:/m/shirt.tmk"), wxS("tac")), wxS("D:/m/shirt.tac"));

    // A file that cannot be written is told, with the reason.
    MessageBoxRecorder boxes;
    FileDialogAnswer answer([&](wxFileDialog* d) {
        d->SetPath(dir.WxFile("full.tac"));
        d->EndModal(wxID_OK);
    });
    // An empty marker's file is a short header.
    WithoutRoom([&] { Command(frame, CMainFrame::ID_EXPORT_TAC); }, 4);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("The TAC file could not be written; no file was written:\n") +
                                         dir.WxFile("full.tac") + wxS("\n") + wxSysErrorMsgStr(EFBIG));
}

// A project or a TAC file is written under a hidden name beside its own,
// two characters longer, until it is whole: a name that fits where the
// hidden one does not is said as that, not as the name itself too long,
// which is said only of a name too long itself. A name whose hidden name
// just fits is written. Nothing is left beside it.
TEST_F(MarkProjectTest, AHiddenNameTooLongIsSaidAsSuchByNewAndExportTac)
{
    const wxString project = MakeProject("shirt.tmk");
    CMainFrame* frame = Start({project});
    AddTask("衬衫");
    m_app->GetMarkDataManage().SetMarkData(wxString::FromUTF8("衬衫"));
    const long most = pathconf(dir.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(most, 8);
    const wxString hiddenTooLong =
        wxS("The file's own name fits, but not the longer name of the hidden file beside it (\".<name>~\") that "
            "writing it needs: the file system allows no name that long. A shorter name can be written.");
    struct Writer
    {
        const char* what;
        int id;
        const char* extension;
        // What the command says when the file cannot be written.
        std::function<wxString(const wxString& path, const wxString& reason)> told;
    };
    // New comes last: it leaves the project it made open, with no marker.
    const Writer writers[] = {
        {"Export Tac", CMainFrame::ID_EXPORT_TAC, ".tac",
         [](const wxString& path, const wxString& reason) {
             return wxS("The TAC file could not be written; no file was written:\n") + path + wxS("\n") + reason;
         }},
        {"New", CMainFrame::ID_NEW, ".tmk",
         [](const wxString& path, const wxString& reason) {
             return wxString::Format(wxS("The mark file \"%s\" could not be written (%s); an earlier file of that "
                                         "name is left as it was."),
                                     path, reason);
         }},
    };
    struct Name
    {
        long length;
        wxString reason; // empty: written
    };
    const Name names[] = {
        {most - 2, wxString()},
        {most - 1, hiddenTooLong},
        {most + 1, wxSysErrorMsgStr(ENAMETOOLONG)},
    };
    // Nothing is left beside the file: no hidden file of its name.
    const auto nothingBeside = [&] {
        for (const std::string& hidden : HiddenFiles(dir.Path()))
            if (hidden.compare(0, 4, ".nnn") == 0)
                return false;
        return true;
    };
    for (const Writer& c : writers)
        for (const Name& n : names)
        {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(n.length));
            const std::string file = std::string(size_t(n.length) - 4, 'n') + c.extension;
            const wxString path = dir.WxFile(file);
            // New closes the open project first.
            MessageBoxRecorder boxes(wxYES);
            FileDialogAnswer answer([&](wxFileDialog* d) {
                d->SetPath(path);
                d->EndModal(wxID_OK);
            });
            Command(frame, c.id);
            EXPECT_TRUE(answer.Shown());
            EXPECT_TRUE(nothingBeside());
            if (n.reason.empty())
            {
                EXPECT_GT(dir.Read(file).size(), 0u);
                continue;
            }
            std::error_code tooLong;
            EXPECT_FALSE(std::filesystem::exists(dir.File(file), tooLong));
            ASSERT_FALSE(boxes.Shown().empty());
            EXPECT_EQ(boxes.Shown().back().text.utf8_string(), c.told(path, n.reason).utf8_string());
        }
}

TEST_F(MarkProjectTest, ClosingTheWindowSavesTheProject)
{
    const wxString path = MakeProject("shirt.tmk");
    CMainFrame* frame = Start({path});
    AddTask("衬衫");
    EXPECT_TRUE(frame->Close(false));
    EXPECT_FALSE(m_app->IsMarkOpen());
    CMarkDataManage check;
    ASSERT_TRUE(check.Load(path));
    EXPECT_NE(check.GetMarkData(wxString::FromUTF8("衬衫")), nullptr);
}

// A restart for another language closes the window as Exit does: the
// project is saved first, not dropped with the program.
TEST_F(MarkProjectTest, ARestartForAnotherLanguageSavesTheProjectFirst)
{
    const wxString path = MakeProject("shirt.tmk");
    CMainFrame* frame = Start({path});
    AddTask("衬衫");
    CMarkApp::SetRestartProgram(wxS("/bin/true"));
    MessageBoxRecorder boxes(wxYES);
    ChooseEnglish(frame);
    CMarkApp::SetRestartProgram(wxString());
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>{wxS("Would you restart the application now?")});
    EXPECT_FALSE(m_app->IsMarkOpen());
    CMarkDataManage check;
    ASSERT_TRUE(check.Load(path));
    EXPECT_NE(check.GetMarkData(wxString::FromUTF8("衬衫")), nullptr);
}

// After a restart for another language the project that was open is open
// again: the restart starts the program with the project's path as its one
// argument (a script in the program's place writes down what it got), and
// Zuro started on that command line opens it, with what the restart saved.
// Without a project the restart gives no argument, and nothing opens.
TEST_F(MarkProjectTest, ARestartForAnotherLanguageOpensTheProjectAgain)
{
    FakeProgram restarted(dir, "newzuro");
    const wxString path = MakeProject("衬衫 plan.tmk");
    struct Case
    {
        bool open;
        std::string args; // what the new program is started with
    };
    for (const Case& c : {Case{true, "1\n" + std::string(path.utf8_str()) + "\n"}, Case{false, "0\n"}})
    {
        SCOPED_TRACE(c.open ? "a project open" : "none open");
        CMainFrame* frame = Start(c.open ? std::vector<wxString>{path} : std::vector<wxString>{});
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(m_app->IsMarkOpen(), c.open);
        if (c.open)
            AddTask("衬衫");
        CMarkApp::SetRestartProgram(dir.WxFile("newzuro"));
        {
            MessageBoxRecorder boxes(wxYES);
            ChooseEnglish(frame);
            EXPECT_EQ(boxes.Texts(), std::vector<wxString>{wxS("Would you restart the application now?")});
        }
        CMarkApp::SetRestartProgram(wxString());
        const std::string args = restarted.StartedWith();
        EXPECT_EQ(args, c.args);
        EndApp();

        // The new program, on the command line it was given.
        std::vector<wxString> given;
        std::istringstream lines(args);
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line))
            given.push_back(wxString::FromUTF8(line));
        MessageBoxRecorder boxes;
        frame = Start(given);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(boxes.Shown().empty());
        ASSERT_EQ(m_app->IsMarkOpen(), c.open);
        if (c.open)
        {
            EXPECT_EQ(m_app->GetMarkDataManage().GetFile(), path);
            EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System - ") + path);
            EXPECT_NE(m_app->GetMarkDataManage().GetMarkData(wxString::FromUTF8("衬衫")), nullptr);
        }
        else
            EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System"));
        EndApp();
    }
}

// Export NC asks for the knife settings after the file; OK stores them in
// [Output] and the next run shows them; Cancel stores nothing; a lift that
// is no number keeps the dialog open.
TEST_F(MarkProjectTest, ExportNCAsksForTheKnifeSettingsAndKeepsThem)
{
    const wxString path = MakeProject("shirt.tmk");
    CMainFrame* frame = Start({path});
    AddTask("衬衫");
    m_app->GetMarkDataManage().SetMarkData(wxString::FromUTF8("衬衫"));

    struct Seen
    {
        bool shown = false;
        int id = 0;
        wxString caption, lift, diameter;
        int knife = -1;
    };
    // Answers the file dialog with cut.nc, then the settings with the action.
    auto exportWith = [&](const std::function<void(wxDialog*)>& action) {
        Seen seen;
        std::unique_ptr<ModalDialogDriver> settings;
        FileDialogAnswer answer([&](wxFileDialog* d) {
            d->SetPath(dir.WxFile("cut.nc"));
            d->EndModal(wxID_OK);
            settings.reset(new ModalDialogDriver([&](wxDialog* dialog) {
                seen.shown = true;
                seen.id = dialog->GetId();
                seen.caption = dialog->GetTitle();
                seen.lift = dynamic_cast<wxTextCtrl*>(ControlNamed(dialog, wxS("lift")))->GetValue();
                seen.diameter = dynamic_cast<wxTextCtrl*>(ControlNamed(dialog, wxS("diameter")))->GetValue();
                seen.knife = dynamic_cast<wxRadioBox*>(ControlNamed(dialog, wxS("knife")))->GetSelection();
                action(dialog);
            }));
        });
        Command(frame, CMainFrame::ID_EXPORT_NC);
        return seen;
    };

    Seen first;
    {
        // The task's marker has nothing laid: nothing is written, and the
        // user is told.
        MessageBoxRecorder told;
        first = exportWith([](wxDialog* d) {
            EnterText(d, wxS("lift"), wxS("12.5"));
            EnterText(d, wxS("diameter"), wxS("3"));
            dynamic_cast<wxRadioBox*>(ControlNamed(d, wxS("knife")))->SetSelection(1);
            PressButton(d, wxID_OK);
        });
        EXPECT_EQ(told.Texts(), std::vector<wxString>{wxS("The marker has no piece laid: no NC file was written.")});
        EXPECT_FALSE(wxFileExists(dir.WxFile("cut.nc")));
    }
    ASSERT_TRUE(first.shown);
    EXPECT_EQ(first.id, 10029);
    EXPECT_EQ(first.caption, U("NC导出设置"));
    EXPECT_EQ(first.lift, wxS("10.0"));
    EXPECT_EQ(first.diameter, wxS("4.0"));
    EXPECT_EQ(first.knife, 0);
    EXPECT_EQ(CSetting::GetIniString(wxS("Output"), wxS("Z-UP"), wxS("")), wxS("12.5"));
    EXPECT_EQ(CSetting::GetIniString(wxS("Output"), wxS("DIAMETER"), wxS("")), wxS("3"));
    EXPECT_EQ(CSetting::GetIniInt(wxS("Output"), wxS("KnifeType"), -1), 1);

    // Cancel after changing everything: the next run shows the stored values.
    exportWith([](wxDialog* d) {
        EnterText(d, wxS("lift"), wxS("1"));
        PressButton(d, wxID_CANCEL);
    });
    MessageBoxRecorder boxes;
    Seen refused = exportWith([](wxDialog* d) {
        EnterText(d, wxS("lift"), wxS("abc"));
        PressButton(d, wxID_OK);
        // Still open after the refusal; Cancel ends it.
        EXPECT_TRUE(d->IsModal());
        PressButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(refused.lift, wxS("12.5"));
    EXPECT_EQ(refused.diameter, wxS("3"));
    EXPECT_EQ(refused.knife, 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(CSetting::GetIniString(wxS("Output"), wxS("Z-UP"), wxS("")), wxS("12.5"));
}
