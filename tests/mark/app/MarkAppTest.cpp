// Zuro's application object: start-up, language, single instance, auto-save
// timer and the end, in the test program itself.
#include "mark/app/MarkApp.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/snglinst.h>

#include "mark/app/DBM.h"
#include "mark/app/MainFrame.h"
#include "shell/AppEvents.h"
#include "tests/mark/app/MarkAppFixture.h"
#include "tests/shell/ProgramRun.h"
#include "tests/support/AppStartUp.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScopedEnv.h"

namespace {
using AppStartUp::CountingLog;

// Adds to MarkAppTest the two places the single-instance lock could appear under the test folder,
// and a wait for another process to create it.
class CMarkAppTest : public MarkAppTest
{
protected:
    // The lock, in the user's private work folder beside the server's.
    std::string LockFile() const
    {
        // Only the file name comes from the application; the runtime/garmentcad folder is fixed
        // here. The name is converted to UTF-8 bytes so it can be joined to the std::string path.
        return dir.File("runtime/garmentcad/") + std::string(CMarkApp::SingleInstanceName().utf8_str());
    }
    // Where it never is.
    std::string HomeLockFile() const
    {
        // Used only to show that a running Zuro puts its lock under runtime and not under home.
        return dir.File("home/") + std::string(CMarkApp::SingleInstanceName().utf8_str());
    }
    // Waits until a program holds the lock.
    bool WaitForLock(double seconds = 20)
    {
        // The result of Run is not used, so the file is checked once more after the wait. The
        // answer is whatever the file system shows when the wait ends.
        Run(seconds, [&] { return wxFileName::FileExists(wxString::FromUTF8(LockFile())); });
        return wxFileName::FileExists(wxString::FromUTF8(LockFile()));
    }
};
} // namespace

TEST_F(CMarkAppTest, StartUpShowsTheMainWindowThenSaysItIsLoadedOnce)
{
    // Start-up is begun from the root folder so the check below can show that Init moves the
    // working directory into the test folder.
    wxSetWorkingDirectory(wxS("/"));
    CMarkApp& app = MakeApp();
    // MakeApp alone has already written the [Execute] entry into Setting.ini, before Init runs.
    EXPECT_NE(dir.Read("Setting.ini").find("[Execute]\nZuro=ZuroTests\n"), std::string::npos);
    std::vector<int> loaded;
    AppStartUp::RecordLoaded(app, loaded);
    // The counting log is the active target only while Init runs, so any wxLog message during
    // start-up is counted; a count of 0 means start-up logged nothing.
    CountingLog* log = new CountingLog;
    wxLog* previous = wxLog::SetActiveTarget(log);
    ASSERT_TRUE(Init());
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(log->count, 0);
    // The previous target is put back before the log is deleted, so a deleted target is never
    // active.
    delete log;

    EXPECT_EQ(&wxGetApp(), &app);
    EXPECT_EQ(wxGetCwd(), wxString::FromUTF8(dir.Path()));
    EXPECT_EQ(wxTheApp->GetVendorName(), wxS("Brevanta"));
    EXPECT_EQ(wxTheApp->GetAppName(), U("Pattara排版系统"));
    ASSERT_NE(app.GetDBM(), nullptr);
    CMainFrame* frame = dynamic_cast<CMainFrame*>(app.GetTopWindow());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetId(), 10000);
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System"));
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetWindowStyleFlag() & wxCLIP_CHILDREN, 0);
    EXPECT_FALSE(app.IsMarkOpen());
    EXPECT_EQ(app.GetAutoSaveTimer(), nullptr);
    // The file type is the desktop's.
    EXPECT_TRUE(wxFileName::FileExists(dir.WxFile("data/applications/tmk.Document.desktop")));

    // The loaded event is not delivered inside Init: nothing is recorded right after it. It
    // arrives once the loop runs, and the extra 0.2 s shows that it arrives exactly once, with the
    // value 0.
    EXPECT_TRUE(loaded.empty());
    Run(10, [&] { return !loaded.empty(); });
    Run(0.2);
    EXPECT_EQ(loaded, std::vector<int>{0});

    // An exception out of a handler is swallowed and the loop goes on.
    int after = 0;
    AppStartUp::PostThrowingThenCounting(frame, after);
    Run(10, [&] { return after > 0; });
    // A count of exactly 1 shows the counting step ran once after the throwing one, so the loop
    // kept going past the exception.
    EXPECT_EQ(after, 1);

    // The end writes the database; no settings section.
    const std::string ini = dir.Read("Setting.ini");
    // No database file exists before the end, so the file checked afterwards can only have been
    // written by EndApp.
    EXPECT_FALSE(wxFileName::FileExists(dir.WxFile("MarkConfig.dat")));
    EndApp();
    // Only the first eight bytes are compared. They are the same header that MarkDBMTest expects
    // of a file written by CDBM.
    EXPECT_EQ(dir.Read("MarkConfig.dat").substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    EXPECT_EQ(dir.Read("Setting.ini"), ini);
}

TEST_F(CMarkAppTest, AnExceptionOutsideTheLoopEndsTheProgramWithAWord)
{
    CMarkApp& app = MakeApp();
    ASSERT_TRUE(Init());
    app.GetDBM()->MarkComment = wxS("kept");
    MessageBoxRecorder boxes;
    // OnFatalException is called directly rather than through a throw. Afterwards the database,
    // the locale and the config object are all gone, and only one box was shown.
    app.OnFatalException();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Unhandled exception caught, program will terminate!"));
    EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
    EXPECT_EQ(boxes.Shown()[0].style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    EXPECT_EQ(app.GetDBM(), nullptr);
    EXPECT_EQ(app.GetLocale(), nullptr);
    EXPECT_EQ(wxConfigBase::Get(false), nullptr);
    EndApp();
    CDBM db;
    // A new CDBM reads the file again, so "kept" can only come from the write made when the
    // application let go of its unsaved database.
    EXPECT_EQ(db.MarkComment, wxS("kept"));
}

TEST_F(CMarkAppTest, LanguageIsTheStoredNumberAndNeverALogBox)
{
    CMarkApp& app = MakeApp();
    // Vendor and application name are set by hand because Init is not run here. The config object
    // that wxConfigBase creates on demand takes its name from them.
    app.SetVendorName(wxS("Brevanta"));
    app.SetAppName(U("Pattara排版系统"));
    struct Case
    {
        long stored; // -1: no key
        int language;
        const char* locale = "zh_CN.UTF-8"; // the user's
    };
    // Without a key the user's locale decides; a stored number wins over it.
    const std::vector<Case> cases{{-1, wxLANGUAGE_CHINESE_SIMPLIFIED},
                                  {-1, wxLANGUAGE_ENGLISH, "de_DE.UTF-8"},
                                  {56, wxLANGUAGE_ENGLISH},
                                  {45, wxLANGUAGE_CHINESE_TRADITIONAL, "en_GB.UTF-8"},
                                  {110, wxLANGUAGE_JAPANESE}};
    // One counting log covers every case; together the cases must log nothing.
    CountingLog* log = new CountingLog;
    wxLog* previous = wxLog::SetActiveTarget(log);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        SCOPED_TRACE(c.locale);
        // LC_ALL, LC_MESSAGES and LANGUAGE are cleared so that LANG alone gives the user's locale
        // for the case.
        ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), languages("LANGUAGE", nullptr);
        ScopedEnv lang("LANG", c.locale);
        // Set(nullptr) takes out the config object of the previous case, which is then deleted.
        // The next Get therefore builds a new one.
        delete wxConfigBase::Set(nullptr);
        // With -1 nothing is stored and LANG decides. de_DE, whose language is not among the
        // offered ones, must give English, while a stored number wins even over en_GB.
        if (c.stored >= 0)
            SetLanguage(c.stored);
        // Each case calls this again on the same application object, and each call must leave a
        // locale of the expected language.
        app.SetupLocale(true);
        ASSERT_NE(app.GetLocale(), nullptr);
        EXPECT_EQ(app.GetLocale()->GetLanguage(), c.language);
    }
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(log->count, 0);
    delete log;
    delete wxConfigBase::Set(nullptr);
}

TEST_F(CMarkAppTest, ChoosingALanguageStoresItAtOnceAndOffersARestart)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    struct Case
    {
        const char* item;
        int answer; // wxCANCEL: the chooser is cancelled
        long stored;
        int language;
    };
    // The cancelled case expects 110, left stored by the Japanese case before it. Its language
    // value of 0 is never checked, because the loop continues before the locale check.
    for (const Case& c : {Case{"Japanese", wxNO, 110, wxLANGUAGE_JAPANESE}, Case{"English", wxCANCEL, 110, 0},
                          Case{"Chinese Traditional", wxNO, 45, wxLANGUAGE_CHINESE_TRADITIONAL}})
    {
        SCOPED_TRACE(c.item);
        // The recorder answers the restart question with c.answer. wxNO keeps the program running
        // for the next case; with wxCANCEL no box may appear at all.
        MessageBoxRecorder boxes(c.answer);
        wxString caption, message;
        std::vector<std::string> items;
        // The driver takes the language dialog once it is modal. It uses the first list box among
        // the dialog's children, records the dialog's title and items, picks c.item by its text
        // and presses OK or Cancel.
        ModalDialogDriver user([&](wxDialog* d) {
            caption = d->GetTitle();
            wxListBox* list = nullptr;
            for (wxWindow* w : d->GetChildren())
                if (!list)
                    list = dynamic_cast<wxListBox*>(w);
            ASSERT_NE(list, nullptr);
            for (const wxString& s : list->GetStrings())
                items.push_back(std::string(s.utf8_str()));
            list->SetSelection(list->FindString(c.item));
            PressButton(d, c.answer == wxCANCEL ? wxID_CANCEL : wxID_OK);
        });
        Command(frame, CMainFrame::ID_LANGUAGE);
        EXPECT_EQ(caption, wxS("Language"));
        EXPECT_EQ(items, (std::vector<std::string>{"English", "Chinese Simplified", "Chinese Traditional", "Japanese"}));
        // The number is already in the config right after the dialog, whatever the answer to the
        // restart question.
        EXPECT_EQ(wxConfigBase::Get()->ReadLong(wxS("/Language"), -1), c.stored);
        if (c.answer == wxCANCEL)
        {
            EXPECT_TRUE(boxes.Shown().empty());
            continue;
        }
        EXPECT_EQ(m_app->GetLocale()->GetLanguage(), c.language);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, wxS("Would you restart the application now?"));
        EXPECT_EQ(boxes.Shown()[0].caption, wxS("Restart Application"));
        EXPECT_EQ(boxes.Shown()[0].style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
        // No: the program goes on.
        EXPECT_TRUE(frame->IsShown());
    }
    EndApp();
    // After the end, the config file holds the last choice: 45, from the third case.
    EXPECT_NE(ConfigFile().find("Language=45"), std::string::npos);
}

TEST_F(CMarkAppTest, AnotherZuroOfTheUserStopsTheStartWithoutTouchingTheDatabase)
{
    // ProgramRun starts a separate Zuro process in the same test folder, so the lock it takes is
    // the one at LockFile.
    ProgramRun run(dir, ZURO_PROGRAM);
    const pid_t other = run.Start();
    ASSERT_GT(other, 0);
    ASSERT_TRUE(WaitForLock());
    EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(HomeLockFile())));

    CMarkApp& app = MakeApp();
    EXPECT_EQ(CMarkApp::SingleInstanceName(), wxS("Pattara-Zuro-") + wxGetUserId());
    MessageBoxRecorder boxes;
    // Init fails after one information box, and makes no main frame, no config and no database.
    // Because no MarkConfig.dat exists after the end, the database file was never touched.
    EXPECT_FALSE(Init());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("You has opened a process !"));
    EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
    EXPECT_EQ(boxes.Shown()[0].style & (wxOK | wxICON_INFORMATION), wxOK | wxICON_INFORMATION);
    for (wxWindow* w : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<CMainFrame*>(w), nullptr);
    EXPECT_EQ(wxConfigBase::Get(false), nullptr);
    EXPECT_EQ(app.GetDBM(), nullptr);
    EndApp();
    EXPECT_FALSE(wxFileName::FileExists(dir.WxFile("MarkConfig.dat")));
}

TEST_F(CMarkAppTest, ARestartedZuroWaitsForTheOldOneToLetGo)
{
    ProgramRun run(dir, ZURO_PROGRAM);
    const pid_t old = run.Start();
    ASSERT_GT(old, 0);
    ASSERT_TRUE(WaitForLock());

    // The old one ends a moment after the new one started.
    std::thread ender([&] {
        // The old process is killed 1.5 s into the thread while Init is running. With the restart
        // variable set, Init must wait for the lock and succeed instead of failing as in the
        // previous test.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        run.Kill(old);
    });
    ScopedEnv restarted(CMarkApp::RestartVariable(), "1");
    CMarkApp& app = MakeApp();
    EXPECT_TRUE(Init());
    // The thread is joined before the checks so the old process is gone by then.
    ender.join();
    EXPECT_NE(dynamic_cast<CMainFrame*>(app.GetTopWindow()), nullptr);
    // Its own children are not told to wait.
    EXPECT_EQ(getenv(CMarkApp::RestartVariable()), nullptr);
}

TEST_F(CMarkAppTest, RestartStartsTheProgramThatWaitsForTheLock)
{
    ProgramRun run(dir, ZURO_PROGRAM);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // The restarted program lives in the test's program folder.
    CMarkApp::SetRestartProgram(wxString::FromUTF8(run.Program()));
    // Restart returns the child's pid. The restart program is reset right after, so later tests
    // use the default.
    const long pid = m_app->Restart();
    CMarkApp::SetRestartProgram(wxString());
    ASSERT_GT(pid, 0);
    // While this one holds the lock, the new one waits; once it lets go,
    // the new one takes it.
    Run(2);
    // waitpid with WNOHANG returns 0 while the child still runs. After 2 s the child is still
    // waiting for the lock and has not exited.
    EXPECT_EQ(waitpid(pid_t(pid), nullptr, WNOHANG), 0) << "the restarted program gave up";
    EndApp();
    // The lock file names the process that holds it.
    const std::string holder = std::to_string(pid);
    // dir.Read takes a path relative to the test folder, so the folder and its slash are cut off
    // LockFile. The wait lasts up to 10 s, until the child's pid appears in the lock.
    Run(10, [&] { return dir.Read(LockFile().substr(dir.Path().size() + 1)).find(holder) != std::string::npos; });
    EXPECT_NE(dir.Read(LockFile().substr(dir.Path().size() + 1)).find(holder), std::string::npos);
    // The child is killed and reaped so no process outlives the test.
    kill(pid_t(pid), SIGKILL);
    waitpid(pid_t(pid), nullptr, 0);
}

TEST_F(CMarkAppTest, AutoSavePeriodIsTheSettingAtLeastThirtySeconds)
{
    CMarkApp& app = MakeApp();
    struct Case
    {
        const char* stored; // null: no key
        int milliseconds;
    };
    // The setting is in seconds. No key gives 60000 ms. 10, 30 and the unreadable "abc" all give
    // the floor of 30000, and 90 gives 90000.
    for (const Case& c : {Case{nullptr, 60000}, Case{"10", 30000}, Case{"90", 90000}, Case{"30", 30000},
                          Case{"abc", 30000}})
    {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // Setting.ini is rewritten before each call, empty for the no-key case, and StartAutoSave
        // runs again on the same app. Because the intervals differ between cases, each call reads
        // the file anew.
        dir.Write("Setting.ini", c.stored ? std::string("[AutoSave]\nTimer=") + c.stored + "\n" : std::string());
        app.StartAutoSave();
        ASSERT_NE(app.GetAutoSaveTimer(), nullptr);
        EXPECT_EQ(app.GetAutoSaveTimer()->GetInterval(), c.milliseconds);
        EXPECT_FALSE(app.GetAutoSaveTimer()->IsOneShot());
    }
}
