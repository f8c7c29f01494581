// The garment document's life in the program: opened, changed, saved by
// hand and on the timer, closed, reopened; saves that fail, the recent-file
// menu and the file dialog with its preview.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/panel.h>

#include "design/app/DesignApp.h"
#include "design/app/MainFrame.h"
#include "design/canvas/DesignPanel.h"
#include "garvel/drawing/DataManage.h"
#include "shell/GarmentFileSelector.h"
#include "shell/GarmentPreviewPanel.h"
#include "tests/design/app/AppFixture.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/design/app/GarmentFiles.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/NoRoom.h"

namespace {
// Unlike FrameCommandTest, which starts the program in SetUp, each test here starts it through
// Start, so a test can end the program with EndApp and start a fresh one, as the reopen test does.
class GarmentDocumentTest : public AppTest
{
protected:
    // Builds the program and runs its start-up, then returns the top window cast to CMainFrame,
    // which is null if the top window is of another type. A failed Init is recorded but does not
    // stop the test.
    CMainFrame* Start()
    {
        MakeApp();
        EXPECT_TRUE(Init());
        return dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
    }

    // Runs the body while no file can grow beyond a few bytes: every save
    // of a document fails as on a full disk.
    static void WithoutRoom(const std::function<void()>& body)
    {
        // The limit lasts as long as full lives, so it ends when the body returns and later saves
        // work again. The ASSERT stops the helper before the body runs if the limit could not be
        // set.
        NoRoom full(64);
        ASSERT_TRUE(full.IsSet());
        body();
    }

    // The "Recent Files" items: id and label.
    std::vector<std::pair<int, std::string>> RecentItems(CMainFrame* frame)
    {
        std::vector<std::pair<int, std::string>> items;
        // The submenu hangs off the menu bar item with the id ID_RECENT_FILES. Items are read in
        // menu order, so comparing the result with an expected vector also checks their order and
        // ids.
        wxMenu* recent = frame->GetMenuBar()->FindItem(CMainFrame::ID_RECENT_FILES)->GetSubMenu();
        for (wxMenuItem* item : recent->GetMenuItems())
            items.emplace_back(item->GetId(), std::string(item->GetItemLabel().utf8_str()));
        return items;
    }
};
} // namespace

// A full round trip: the step count and the object count of size L are taken before the save, then
// compared after a restart of the whole program.
TEST_F(GarmentDocumentTest, OpenedChangedSavedClosedAndReopenedIsTheSame)
{
    const wxString path = GarmentFiles::Make(dir, "shirt.zid");
    CMainFrame* frame = Start();
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Vurovi System - ") + path);
    // The pattern needs the path alone after DesignFiles= and ended by a newline, so the opened
    // file must be the only entry on that line.
    const std::string ini = dir.Read("Setting.ini");
    EXPECT_NE(ini.find("[RecentFiles]\nDesignFiles=" + std::string(path.utf8_str()) + "\n"), std::string::npos)
        << ini;
    ASSERT_NE(m_app->GetAutoSaveTimer(), nullptr);

    CGarment& g = m_app->GetGarment();
    GarmentFiles::AddLine(g, 40, 0, 40, 20);
    // Counted after the added line, so a reopen that lost the last step would differ by one.
    const int steps = g.GetActionList()->GetCount();
    const int objects = g.GetActionList()->GetDM(wxS("L"))->GetObjectCount();
    EXPECT_TRUE(m_app->SaveGarment(false));
    const std::string saved = dir.Read("shirt.zid");

    // Closing the window saves and closes the document.
    EXPECT_TRUE(frame->Close(false));
    // Closing the window leaves no valid document and removes the auto-save timer.
    EXPECT_FALSE(g.IsValid());
    EXPECT_EQ(m_app->GetAutoSaveTimer(), nullptr);
    const std::string closed = dir.Read("shirt.zid");
    // Ending the program here makes the reopen go through a new app object, not state kept in
    // memory.
    EndApp();

    CMainFrame* again = Start();
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    CGarment& reopened = m_app->GetGarment();
    EXPECT_EQ(reopened.GetActionList()->GetCount(), steps);
    EXPECT_EQ(reopened.GetActionList()->GetDM(wxS("L"))->GetObjectCount(), objects);
    // Closing made the piece data anew; a plain save keeps it.
    EXPECT_NE(closed, saved);
    // Saving and closing an unchanged reopened document must give byte for byte what the close
    // wrote, even though that differs from the first save.
    EXPECT_TRUE(m_app->SaveGarment(false));
    EXPECT_TRUE(dir.Read("shirt.zid") == closed) << "the file is not as expected";
    m_app->CloseGarment();
    EXPECT_TRUE(dir.Read("shirt.zid") == closed) << "the file is not as expected";
    // With no document open, the title loses the " - path" part.
    EXPECT_EQ(again->GetTitle(), wxS("Pattara Vurovi System"));
}

TEST_F(GarmentDocumentTest, AFailedOpenLeavesNoDocumentAndNothingOfItOnScreen)
{
    const wxString good = GarmentFiles::Make(dir, "good.zid");
    std::string bytes = dir.Read("good.zid");
    // The cut file is the first half of a valid document's bytes.
    dir.Write("cut.zid", bytes.substr(0, bytes.size() / 2));
    dir.Write("text.zid", "not a garment");
    struct Case
    {
        const char* name;
        const char* message; // empty: none
    };
    // Three failures: a missing file shows no box, a cut file shows exactly one box whose text is
    // not checked ("?"), and a non-garment file shows the format message.
    const std::vector<Case> cases{{"missing.zid", ""}, {"cut.zid", "?"}, {"text.zid", "Not correct file format!"}};
    CMainFrame* frame = Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The failed open leaves no document, so good.zid is opened and changed again each round
        // to give the failing open something to save first.
        ASSERT_TRUE(m_app->OpenGarment(good, false));
        GarmentFiles::AddLine(m_app->GetGarment(), 1, 1, 2, 2);
        const std::string before = dir.Read("good.zid");
        MessageBoxRecorder boxes;
        EXPECT_FALSE(m_app->OpenGarment(dir.WxFile(c.name), false));
        // The document it replaced was saved first.
        EXPECT_TRUE(dir.Read("good.zid") != before) << "the file was not written";
        EXPECT_FALSE(m_app->GetGarment().IsValid());
        EXPECT_EQ(frame->GetTitle(), wxS("Pattara Vurovi System"));
        // With no document, the tool panel is hidden and the movie pane is shown instead.
        EXPECT_FALSE(frame->GetToolPanel()->IsShown());
        EXPECT_TRUE(frame->GetMoviePane().GetHwnd()->IsShown());
        if (std::string(c.message) == "?")
            EXPECT_EQ(boxes.Shown().size(), 1u);
        else if (*c.message)
        {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, wxString(c.message));
        }
        else
            EXPECT_TRUE(boxes.Shown().empty());
        // Saving now writes nothing and is no failure.
        EXPECT_TRUE(m_app->SaveGarment(false));
    }
    // Failed opens are not listed; a path holding "|" neither.
    dir.Write("a|b.zid", dir.Read("good.zid"));
    // A path holding "|" still opens and shows in the title; it is only kept off the list, whose
    // stored form separates paths with "|".
    ASSERT_TRUE(m_app->OpenGarment(dir.WxFile("a|b.zid"), false));
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Vurovi System - ") + dir.WxFile("a|b.zid"));
    // Only good.zid remains listed, with id 30000 and the label "&1 " followed by the path.
    const std::vector<std::pair<int, std::string>> listed{{30000, "&1 " + dir.File("good.zid")}};
    EXPECT_EQ(RecentItems(frame), listed);
}

TEST_F(GarmentDocumentTest, SaveWithoutDocumentOrInsideASave)
{
    // With nothing open, both forms of SaveGarment answer true and the settings file keeps its
    // bytes.
    Start();
    // Nothing open: true, and nothing is written.
    const std::string ini = dir.Read("Setting.ini");
    EXPECT_TRUE(m_app->SaveGarment(false));
    EXPECT_TRUE(m_app->SaveGarment(true));
    EXPECT_EQ(dir.Read("Setting.ini"), ini);

    const wxString path = GarmentFiles::Make(dir, "shirt.zid");
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    GarmentFiles::AddLine(m_app->GetGarment(), 5, 5, 9, 9);
    const std::string old = dir.Read("shirt.zid");
    // The message of a failed save runs while the save does: a save asked
    // for then is refused.
    std::vector<bool> inside;
    std::vector<wxString> shown;
    // The handler stands in for the message box. It records the text, tries a save from inside the
    // failing one and answers OK; the previous handler is kept so it can be put back.
    MessageBoxHandler previous = SetMessageBoxHandler([&](const wxString& text, const wxString&, long, wxWindow*) {
        shown.push_back(text);
        inside.push_back(m_app->SaveGarment(false));
        return int(wxOK);
    });
    bool result = false;
    // The handler runs during this call, because the message is shown before the failing save
    // returns.
    WithoutRoom([&] { result = m_app->SaveGarment(false); });
    // Put back at once, so the saves that follow never reach a handler that refers to this test's
    // locals.
    SetMessageBoxHandler(previous);
    // The failed save answers false; it was shown once, with the path.
    EXPECT_FALSE(result);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(path), wxString::npos) << shown[0];
    // Exactly one message, and the save tried from inside it answered false.
    EXPECT_EQ(inside, std::vector<bool>{false});
    // The failed save left the earlier file bytes untouched.
    EXPECT_TRUE(dir.Read("shirt.zid") == old) << "the file is not as expected";
    // Afterwards saves run again.
    EXPECT_TRUE(m_app->SaveGarment(false));
    EXPECT_TRUE(dir.Read("shirt.zid") != old) << "the file was not written";
}

TEST_F(GarmentDocumentTest, AutoSavePeriodComesFromTheSettings)
{
    struct Case
    {
        const char* stored; // null: no key
        int milliseconds;
    };
    // The stored value is in seconds and is multiplied by 1000: "3600" gives 3600000. Values under
    // 30 (10, 0 and -5) become 30000, no key gives 60000, and 30 and 31 are kept. 99999999 is
    // capped at 2147483000, which is 2147483 × 1000, the largest whole-second count whose
    // milliseconds stay under 2147483647.
    const std::vector<Case> cases{{"10", 30000},      {"0", 30000},           {nullptr, 60000},
                                  {"3600", 3600000},  {"-5", 30000},          {"30", 30000},
                                  {"31", 31000},      {"99999999", 2147483000}};
    const wxString path = GarmentFiles::Make(dir, "shirt.zid");
    Start();
    // No timer before a document is opened.
    EXPECT_EQ(m_app->GetAutoSaveTimer(), nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // The settings file is rewritten before each open, because the period is read when a
        // document opens; a null case writes an empty file.
        dir.Write("Setting.ini", c.stored ? "[AutoSave]\nTimer=" + std::string(c.stored) + "\n" : "");
        ASSERT_TRUE(m_app->OpenGarment(path, false));
        const wxTimer* timer = m_app->GetAutoSaveTimer();
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->IsRunning());
        // The timer repeats rather than firing once, and carries the id 1.
        EXPECT_FALSE(timer->IsOneShot());
        EXPECT_EQ(timer->GetInterval(), c.milliseconds);
        EXPECT_EQ(timer->GetId(), 1);
        // Closing removes the timer, so each case starts without one.
        m_app->CloseGarment();
        EXPECT_EQ(m_app->GetAutoSaveTimer(), nullptr);
    }
}

TEST_F(GarmentDocumentTest, NoAutoSaveUnderAModalDialogAndAFailureIsShownOnce)
{
    const wxString path = GarmentFiles::Make(dir, "shirt.zid");
    CMainFrame* frame = Start();
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    CGarment& g = m_app->GetGarment();
    // One tick, as the timer gives it.
    auto tick = [&] {
        // The event is built from the program's own timer and processed on the app at once, so a
        // tick needs no wait for the interval. The const_cast is there because the getter hands
        // out a const timer.
        wxTimerEvent event(*const_cast<wxTimer*>(m_app->GetAutoSaveTimer()));
        m_app->ProcessEvent(event);
    };

    GarmentFiles::AddLine(g, 5, 5, 9, 9);
    std::string before = dir.Read("shirt.zid");
    std::string underDialog;
    wxDialog dialog(frame, wxID_ANY, wxS("modal"));
    // CallAfter runs inside the modal loop of ShowModal, so the tick happens while the dialog is
    // modal. EndModal then lets ShowModal return.
    dialog.CallAfter([&] {
        tick();
        underDialog = dir.Read("shirt.zid");
        dialog.EndModal(wxID_OK);
    });
    dialog.ShowModal();
    // The tick under the dialog wrote nothing, and the next tick, with no dialog open, writes the
    // same change.
    EXPECT_TRUE(underDialog == before) << "saved under the dialog";
    tick();
    EXPECT_TRUE(dir.Read("shirt.zid") != before) << "the file was not written";

    // Without room: the first failed tick says so, with the path; the next
    // ones keep quiet; the file stays whole.
    GarmentFiles::AddLine(g, 6, 6, 9, 9);
    before = dir.Read("shirt.zid");
    MessageBoxRecorder boxes;
    WithoutRoom([&] {
        for (int i = 0; i < 3; ++i)
            tick();
    });
    // Three failing ticks give one box, and its text names the file.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find(path), wxString::npos);
    EXPECT_TRUE(dir.Read("shirt.zid") == before) << "the file is not as expected";
    // Once a save succeeds, the next failure is shown again.
    tick();
    EXPECT_TRUE(dir.Read("shirt.zid") != before) << "the file was not written";
    boxes.Clear();
    // (An unchanged document is not written at all: a change first.)
    GarmentFiles::AddLine(g, 7, 7, 9, 9);
    // Two failing ticks after that success give exactly one box.
    WithoutRoom([&] {
        tick();
        tick();
    });
    EXPECT_EQ(boxes.Shown().size(), 1u);
    // A failed save by hand is always shown, so is one before another
    // document takes the place of this one, and one at close; these two
    // ask whether to lose the changes (here Yes).
    before = dir.Read("shirt.zid");
    boxes.Clear();
    // Answers are taken in order: OK for the failed save by hand; OK then Yes for the open, which
    // first reports the failed save and then asks about losing the changes; OK then Yes for the
    // close.
    for (int answer : {wxOK, wxOK, wxYES, wxOK, wxYES})
        boxes.Answer(answer);
    WithoutRoom([&] {
        EXPECT_FALSE(m_app->SaveGarment(false));
        // After the Yes, reopening the same path succeeds and closing it succeeds too.
        EXPECT_TRUE(m_app->OpenGarment(path, false));
        EXPECT_TRUE(m_app->CloseGarment());
    });
    ASSERT_EQ(boxes.Shown().size(), 5u);
    for (const MessageBoxRecorder::Box& box : boxes.Shown())
        EXPECT_NE(box.text.find(path), wxString::npos) << box.text;
    // None of the failed saves touched the file's bytes.
    EXPECT_TRUE(dir.Read("shirt.zid") == before) << "the file is not as expected";
}

TEST_F(GarmentDocumentTest, AutoSaveWritesTheFileOnlyWhenTheDocumentChanged)
{
    const wxString path = GarmentFiles::Make(dir, "shirt.zid");
    Start();
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    CGarment& g = m_app->GetGarment();
    auto tick = [&] {
        wxTimerEvent event(*const_cast<wxTimer*>(m_app->GetAutoSaveTimer()));
        m_app->ProcessEvent(event);
    };
    // Every write puts a new file in place: its inode tells a write.
    auto inode = [&] {
        struct stat st{};
        EXPECT_EQ(::stat(path.utf8_str(), &st), 0);
        return st.st_ino;
    };
    MessageBoxRecorder boxes;
    // The first tick is not checked; the baseline inode is taken after it, so only the steps below
    // are judged.
    tick();
    ino_t last = inode();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool written;
    };
    // Undoing counts as a change and is written. After the save by hand, last is updated inside
    // the step, so that save's own write is not counted and the next tick is expected to write
    // nothing.
    const std::vector<Step> steps{
        {"nothing done", [] {}, false},
        {"nothing done again", [] {}, false},
        {"a line added", [&] { GarmentFiles::AddLine(g, 40, 0, 40, 20); }, true},
        {"nothing since the last tick", [] {}, false},
        {"the line undone", [&] { g.Undo(); }, true},
        {"saved by hand, then nothing", [&] { EXPECT_TRUE(m_app->SaveGarment(false)); last = inode(); }, false},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        s.act();
        tick();
        const ino_t now = inode();
        // A changed inode must match the step's written flag exactly, in both directions.
        EXPECT_EQ(now != last, s.written);
        last = now;
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(GarmentDocumentTest, ClosingALockedDocumentAfterEditsSaysTheyAreLost)
{
    // The locked document opens read-only.
    const wxString path = GarmentFiles::MakeLocked(dir, "locked.zid", wxS("secret"));
    const std::string locked = dir.Read("locked.zid");
    Start();
    struct Case
    {
        const char* name;
        bool edit;
        bool warned;
    };
    for (const Case& c : {Case{"untouched", false, false}, Case{"edited", true, true}})
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_app->OpenGarment(path, false));
        ASSERT_TRUE(m_app->GetGarment().IsReadOnly());
        if (c.edit)
            GarmentFiles::AddLine(m_app->GetGarment(), 3, 3, 4, 4);
        {
            // Not written, and that is said to the caller, not to the user.
            MessageBoxRecorder quiet;
            // Saving a read-only document answers false and shows no box.
            EXPECT_FALSE(m_app->SaveGarment(false));
            EXPECT_TRUE(quiet.Shown().empty());
        }
        MessageBoxRecorder boxes;
        // Closing warns only if the document was edited. The warning has the caption "Information"
        // and names the path.
        m_app->CloseGarment();
        if (c.warned)
        {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_NE(boxes.Shown()[0].text.find(path), wxString::npos);
            EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
        }
        else
            EXPECT_TRUE(boxes.Shown().empty());
        // Neither the save nor the close wrote the locked file.
        EXPECT_TRUE(dir.Read("locked.zid") == locked) << "the file is not as expected";
    }
}

TEST_F(GarmentDocumentTest, RecentFilesMenuListsTheFilesThatRemain)
{
    struct Case
    {
        const char* name;
        int stored;
        std::vector<int> gone;
        int listed;
    };
    // Twelve stored with three missing lists the nine that remain. Twelve all present lists only
    // ten. An empty list gives no items.
    const std::vector<Case> cases{{"three gone", 12, {1, 5, 11}, 9}, {"all there", 12, {}, 10}, {"none", 0, {}, 0}};
    CMainFrame* frame = Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string list;
        std::vector<std::string> present;
        for (int i = 0; i < c.stored; ++i)
        {
            const std::string name = "f" + std::to_string(i) + ".zid";
            // All cases use the names f0 to f11, so a file written by an earlier case is removed
            // when this case wants it gone.
            const bool gone = std::find(c.gone.begin(), c.gone.end(), i) != c.gone.end();
            if (!gone)
            {
                dir.Write(name, "x");
                present.push_back(dir.File(name));
            }
            else
                std::remove(dir.File(name).c_str());
            // Paths are joined with "|" and no separator comes before the first.
            list += (i ? "|" : "") + dir.File(name);
        }
        dir.Write("Setting.ini", "[RecentFiles]\nDesignFiles=" + list + "\n");
        // The menu is rebuilt from the settings file just written.
        m_app->UpdateRecentFilesMenu();
        std::vector<std::pair<int, std::string>> expected;
        for (int i = 0; i < c.listed; ++i)
            expected.emplace_back(30000 + i, "&" + std::to_string(i + 1) + " " + present[size_t(i)]);
        EXPECT_EQ(RecentItems(frame), expected);
    }
}

TEST(GarmentPreviewPanelTest, PreviewFitsTheAreaWithoutDistortion)
{
    struct Case
    {
        wxSize area, image;
        wxRect at;
    };
    // A fitted image is centred, with the offset being half the spare room: (102 − 90) / 2 = 6
    // down for the wide image, and (178 − 52) / 2 = 63 across for the tall one. An empty image or
    // area gives an empty rectangle.
    const std::vector<Case> cases{
        {{178, 102}, {356, 178}, {0, 6, 178, 90}},   // twice as wide: full width, centred
        {{178, 102}, {100, 200}, {63, 0, 52, 102}},  // tall: full height, centred
        {{178, 102}, {178, 102}, {0, 0, 178, 102}},  // the same shape
        {{100, 100}, {1, 1}, {0, 0, 100, 100}},      // square
        {{178, 102}, {0, 0}, {0, 0, 0, 0}},          // no image
        {{0, 0}, {10, 10}, {0, 0, 0, 0}},            // no area
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.image.x << "x" << c.image.y);
        // Placement is static and is called without any window, so this test needs no program.
        EXPECT_EQ(CGarmentPreviewPanel::Placement(c.area, c.image), c.at);
    }
}

TEST_F(GarmentDocumentTest, OpenAndNewStartInTheDocumentsFolderThenWhereTheLastGarmentWasChosen)
{
    // The user's documents folder, as the desktop names it.
    for (const char* folder : {"Papers", "coats"})
        ::mkdir(dir.File(folder).c_str(), 0700);
    // The file follows the XDG user-dirs form and names Papers as the documents folder.
    dir.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + dir.File("Papers") + "\"\n");
    const wxString coat = GarmentFiles::Make(dir, "coats/coat.zid");
    CMainFrame* frame = Start();
    // Once the coat is open, the next command closes it first.
    MessageBoxRecorder boxes(wxYES);

    struct Answer
    {
        const char* what;
        int command;
        std::string chosen; // empty: cancelled
        std::string startsIn;
    };
    // Until a garment is chosen, both Open and New start in Papers, even after cancelling. Once
    // the coat is chosen in coats, both start there.
    const std::vector<Answer> answers{
        {"open, cancelled", CMainFrame::ID_OPEN, "", dir.File("Papers")},
        {"new, cancelled", CMainFrame::ID_NEW, "", dir.File("Papers")},
        {"open, a coat chosen in another folder", CMainFrame::ID_OPEN, dir.File("coats/coat.zid"), dir.File("Papers")},
        {"open again", CMainFrame::ID_OPEN, "", dir.File("coats")},
        {"new", CMainFrame::ID_NEW, "", dir.File("coats")},
    };
    for (const Answer& a : answers)
    {
        SCOPED_TRACE(a.what);
        wxString startedIn;
        bool answered = false;
        // A new script for each command, so an unused action fails that command's check alone.
        DialogScript user;
        user.Then([&](wxDialog* d) {
            wxFileDialog* dialog = dynamic_cast<wxFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            // The folder is read as soon as the dialog is on the screen, before anything is
            // chosen.
            startedIn = dialog->GetDirectory();
            if (a.chosen.empty())
            {
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            // The chooser goes to the other folder in its own time; the user
            // clicks OK once the file is selected there.
            const wxString chosen = wxString::FromUTF8(a.chosen);
            dialog->SetPath(chosen);
            // The test waits up to 10 seconds for the chooser to take the path. answered records
            // whether it got there, and OK is pressed either way so the modal loop ends.
            Run(10, [&] { return dialog->GetPath() == chosen; });
            answered = dialog->GetPath() == chosen;
            dialog->EndModal(wxID_OK);
        });
        // The event is sent directly with no Run afterwards; it returns only after the dialog and
        // whatever the command does next.
        wxCommandEvent event(wxEVT_MENU, a.command);
        frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(user.Left(), 0u);
        EXPECT_EQ(startedIn, wxString::FromUTF8(a.startsIn));
        if (!a.chosen.empty())
        {
            EXPECT_TRUE(answered);
            // The chosen coat became the open garment.
            EXPECT_EQ(m_app->GetGarment().GetFile(), coat);
        }
    }
}

TEST_F(GarmentDocumentTest, FileDialogShowsThePreviewOfTheSelectedFile)
{
    const wxString garment = GarmentFiles::Make(dir, "shirt.zid");
    dir.Write("notes.zid", "no garment");
    CMainFrame* frame = Start();

    struct Seen
    {
        // Each starts at the opposite of the expected value, so a check fails if the action never
        // ran.
        bool garmentImage = false;
        wxString garmentFile;
        bool otherImage = true;
    } seen;
    wxString chosen;
    // The dialog as it goes modal.
    struct Shown : wxModalDialogHook
    {
        wxFileDialog* dialog = nullptr;
        Shown() { Register(); }
        ~Shown() override { Unregister(); }
        // Keeps the last dialog to go modal, or null if it is not a file dialog.
        int Enter(wxDialog* d) override
        {
            dialog = dynamic_cast<wxFileDialog*>(d);
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}
    } shown;
    // The action is queued on the frame and runs inside the modal loop of the next file dialog. It
    // waits up to 10 seconds for the dialog to show, and needs the dialog's extra control to be
    // the preview panel.
    auto whileOpen = [&](const std::function<void(wxFileDialog*, CGarmentPreviewPanel*)>& act) {
        // Reset so a dialog from an earlier round is not used.
        shown.dialog = nullptr;
        frame->CallAfter([&, act] {
            Run(10, [&] { return shown.dialog && shown.dialog->IsShown(); });
            wxFileDialog* dialog = shown.dialog;
            ASSERT_NE(dialog, nullptr);
            CGarmentPreviewPanel* preview = dynamic_cast<CGarmentPreviewPanel*>(dialog->GetExtraControl());
            ASSERT_NE(preview, nullptr);
            act(dialog, preview);
        });
    };

    whileOpen([&](wxFileDialog* dialog, CGarmentPreviewPanel* preview) {
        dialog->SetPath(garment);
        // The preview loads after the path changes, so each check waits for it. The last SetPath
        // goes back to the garment, so OK returns that file.
        Run(5, [&] { return preview->GetImage().IsOk(); });
        seen.garmentImage = preview->GetImage().IsOk();
        seen.garmentFile = preview->GetFile();
        dialog->SetPath(dir.WxFile("notes.zid"));
        Run(5, [&] { return preview->GetFile() == dir.WxFile("notes.zid"); });
        seen.otherImage = preview->GetImage().IsOk();
        dialog->SetPath(garment);
        Run(5, [&] { return preview->GetFile() == garment; });
        dialog->EndModal(wxID_OK);
    });
    // Blocks until the queued action ends the dialog.
    chosen = GarmentFileSelector(true, wxS("Open garment"), dir.WxFile(""), wxString(), wxS("zid"),
                                 wxS("Garment file (*.zid)|*.zid"), frame);
    EXPECT_TRUE(seen.garmentImage);
    EXPECT_EQ(seen.garmentFile, garment);
    EXPECT_FALSE(seen.otherImage);
    EXPECT_EQ(chosen, garment);

    // Cancelled: nothing.
    whileOpen([](wxFileDialog* dialog, CGarmentPreviewPanel*) { dialog->EndModal(wxID_CANCEL); });
    // A cancelled dialog gives an empty string.
    EXPECT_EQ(GarmentFileSelector(true, wxS("Open garment"), wxString(), wxString(), wxString(), wxString(), frame),
              wxString());

    // Saved under a name without extension: the default one is added, and
    // a file of that name is only replaced when the user agrees, asked once
    // however the name was typed (the dialog asks nothing).
    struct Answer
    {
        const char* typed;
        int answer;
        const char* chosen;
        size_t asked;
    };
    // "coat" has no file yet, so it gets .zid added and no question. "shirt" becomes shirt.zid,
    // which exists, so the user is asked once: No gives an empty string and Yes gives the path.
    // Typing "shirt.zid" with No also asks once.
    for (const Answer& a : {Answer{"coat", wxYES, "coat.zid", 0}, Answer{"shirt", wxNO, "", 1},
                            Answer{"shirt", wxYES, "shirt.zid", 1}, Answer{"shirt.zid", wxNO, "", 1}})
    {
        SCOPED_TRACE(a.typed);
        MessageBoxRecorder boxes(a.answer);
        whileOpen([&](wxFileDialog* dialog, CGarmentPreviewPanel*) {
            dialog->SetPath(dir.WxFile(a.typed));
            // A short run lets the dialog take the typed name before OK.
            Run(0.3);
            dialog->EndModal(wxID_OK);
        });
        const wxString path = GarmentFileSelector(false, wxS("Create new garment file"), dir.WxFile(""), wxString(),
                                                  wxS("zid"), wxS("Garment file (*.zid)|*.zid"), frame);
        EXPECT_EQ(path, *a.chosen ? dir.WxFile(a.chosen) : wxString());
        EXPECT_EQ(boxes.Shown().size(), a.asked);
    }
}
