// The application object in the test program itself: it takes the place of
// the test's own application object while a case runs, so its event table,
// its exception hook and its start-up run as they do in the program.
#include "design/app/DesignApp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/stdpaths.h>
#include <wx/time.h>
#include <wx/timer.h>

#include "design/app/DBM.h"
#include "design/app/MainFrame.h"
#include "platform/Gb18030.h"
#include "shell/AppEvents.h"
#include "tests/design/app/AppFixture.h"
#include "tests/shell/ProgramRun.h"
#include "tests/support/AppStartUp.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/MessageCatalogue.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using AppStartUp::CountingLog;

class DesignAppTest : public AppTest
{
};
} // namespace

TEST_F(DesignAppTest, GlobalSettingsAreReadWhenMadeAndWrittenBackAtTheEnd)
{
    {
        CDesignApp& app = MakeApp();
        EXPECT_FALSE(app.MirrorCorner);
        EXPECT_FALSE(app.FrameLine);
        EXPECT_FALSE(app.UseActionList);
        EXPECT_TRUE(app.AutoNextLine);
        EXPECT_FLOAT_EQ(app.ZidParallelWidth, 0.4f);
        EXPECT_FLOAT_EQ(app.ZidSpaceWidth, 1.0f);
        EXPECT_FLOAT_EQ(app.ZidHoleDiameter, 0.3f);
        EXPECT_EQ(app.ZidHoleType, 0);
        EXPECT_TRUE(app.ZidAutoClose);
        EXPECT_EQ(app.ZidSlotColor, 16712690);
        EXPECT_TRUE(app.ZidNames.empty());
        EXPECT_TRUE(app.IsSingleProcess());
        // The view flags, whatever they were before.
        EXPECT_FALSE(app.ShowIds);
        EXPECT_FALSE(app.ShowSewWidth);
        EXPECT_TRUE(app.ShowSew);
        EXPECT_FALSE(app.ShowLength);
        EXPECT_TRUE(app.ShowInnerLines);
        EXPECT_TRUE(app.ShowDesignToolbar);
        app.MirrorCorner = true;
        app.ZidParallelWidth = 0.25f;
        app.ZidHoleType = 2;
        app.ZidSlotColor = 255;
        app.ZidNames.Add(U("模板"));
        app.ShowIds = true;
        EndApp();
    }
    const std::string ini = dir.Read("Setting.ini");
    EXPECT_EQ(ini, "[Execute]\nVurovi=VuroviTests\n[Global]\nMirrorCorner=TRUE\nFrameLine=FALSE\n"
                   "UseActionList=FALSE\nAutoNextLine=TRUE\nZidParallelWidth=0.250000\nZidSpaceWidth=1.000000\n"
                   "ZidHoleDiameter=0.300000\nZidHoleType=2\nZidAutoClose=TRUE\nZidSlotColor=255\n"
                   "ZidNames=" +
                       CGb18030::Encode(U("模板")) + "\n");
    CDesignApp& again = MakeApp();
    EXPECT_TRUE(again.MirrorCorner);
    EXPECT_FLOAT_EQ(again.ZidParallelWidth, 0.25f);
    EXPECT_EQ(again.ZidHoleType, 2);
    EXPECT_FALSE(again.ShowIds);
}

TEST_F(DesignAppTest, TemplateNamesSplitAtEverySeparator)
{
    struct Case
    {
        const char* stored;
        std::vector<std::string> names;
        const char* written;
    };
    const std::vector<Case> cases{
        {"A^^B", {"A", "", "B"}, "A^^B"}, {"A^", {"A"}, "A"}, {"", {}, ""},
        {"^A", {"", "A"}, "^A"},          {"A^^", {"A", ""}, "A^"}, {"^", {""}, ""},
        {"一^二", {"一", "二"}, "一^二"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // The file's text is GBK.
        dir.Write("Setting.ini", "[Global]\nZidNames=" + CGb18030::Encode(U(c.stored)) + "\n");
        CDesignApp& app = MakeApp();
        std::vector<std::string> names;
        for (const wxString& n : app.ZidNames)
            names.push_back(std::string(n.utf8_str()));
        EXPECT_EQ(names, c.names);
        EndApp();
        const std::string ini = dir.Read("Setting.ini");
        EXPECT_NE(ini.find("\nZidNames=" + CGb18030::Encode(U(c.written)) + "\n"), std::string::npos) << ini;
    }
}

TEST_F(DesignAppTest, LanguageIsTheStoredNumberAndNeverALogBox)
{
    CDesignApp& app = MakeApp();
    app.SetVendorName(wxS("Brevanta"));
    app.SetAppName(U("Pattara设计系统"));
    struct Case
    {
        long stored; // -1: no key
        int language;
        const char* locale = "zh_CN.UTF-8"; // the user's
    };
    // Without a key the user's locale decides; a stored number wins over it.
    const std::vector<Case> cases{{-1, wxLANGUAGE_CHINESE_SIMPLIFIED},
                                  {-1, wxLANGUAGE_ENGLISH, "en_US.UTF-8"},
                                  {-1, wxLANGUAGE_ENGLISH, ""},
                                  {56, wxLANGUAGE_ENGLISH},
                                  {44, wxLANGUAGE_CHINESE_SIMPLIFIED},
                                  {45, wxLANGUAGE_CHINESE_TRADITIONAL},
                                  {110, wxLANGUAGE_JAPANESE},
                                  {7, wxLANGUAGE_CHINESE_SIMPLIFIED}};
    CountingLog* log = new CountingLog;
    wxLog* previous = wxLog::SetActiveTarget(log);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        SCOPED_TRACE(c.locale);
        ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), languages("LANGUAGE", nullptr);
        ScopedEnv lang("LANG", c.locale);
        delete wxConfigBase::Set(nullptr);
        if (c.stored >= 0)
            SetLanguage(c.stored);
        app.SetupLocale();
        ASSERT_NE(app.GetLocale(), nullptr);
        EXPECT_EQ(app.GetLocale()->GetLanguage(), c.language);
        // None of these has a catalogue here: the texts stay English.
        EXPECT_EQ(wxGetTranslation(wxS("Information")), wxS("Information"));
    }
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(log->count, 0);
    delete log;
    delete wxConfigBase::Set(nullptr);
}

TEST_F(DesignAppTest, StartUpShowsTheMainWindowThenSaysItIsLoadedOnce)
{
    // A catalogue beside the program is found from the program folder.
    mkdir(dir.File("Language").c_str(), 0755);
    mkdir(dir.File("Language/zh_TW").c_str(), 0755);
    dir.Write("Language/zh_TW/vestra.mo", MessageCatalogue({{"Pattara Vurovi System", "帕塔拉設計系統"}}));
    SetLanguage(45);
    wxSetWorkingDirectory(wxS("/"));

    CDesignApp& app = MakeApp();
    std::vector<int> loaded;
    AppStartUp::RecordLoaded(app, loaded);
    CountingLog* log = new CountingLog;
    wxLog* previous = wxLog::SetActiveTarget(log);
    ASSERT_TRUE(Init());
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(log->count, 0);
    delete log;

    EXPECT_EQ(&wxGetApp(), &app);
    EXPECT_EQ(wxGetCwd(), wxString::FromUTF8(dir.Path()));
    EXPECT_EQ(wxTheApp->GetVendorName(), wxS("Brevanta"));
    EXPECT_EQ(wxTheApp->GetAppName(), U("Pattara设计系统"));
    ASSERT_NE(app.GetDBM(), nullptr);
    EXPECT_EQ(app.GetDBM()->BodyParts.size(), 18u);
    wxFrame* frame = dynamic_cast<CMainFrame*>(app.GetTopWindow());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetId(), 10000);
    EXPECT_EQ(frame->GetTitle(), U("帕塔拉設計系統"));
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetWindowStyleFlag() & wxCLIP_CHILDREN, 0);
    EXPECT_EQ(frame->GetWindowStyleFlag() & (wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX |
                                             wxCLOSE_BOX | wxRESIZE_BORDER),
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER);
    // Its size is the display's work area.
    EXPECT_EQ(frame->GetRect(), wxDisplay(0u).GetClientArea());

    // Nothing before the loop runs; then once, with id 0.
    EXPECT_TRUE(loaded.empty());
    Run(10, [&] { return !loaded.empty(); });
    // And no second time.
    Run(0.2);
    EXPECT_EQ(loaded, std::vector<int>{0});

    // An exception out of a handler is swallowed and the loop goes on.
    int after = 0;
    AppStartUp::PostThrowingThenCounting(frame, after);
    Run(10, [&] { return after > 0; });
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(app.OnExceptionInMainLoop());

    // The end saves the name lists and the configuration.
    app.GetDBM()->BackColor = 0x0000FF;
    EndApp();
    EXPECT_FALSE(dir.Read("DesignConfig.dat").empty());
    EXPECT_NE(dir.Read("config/Pattara设计系统.conf").find("Language=45"), std::string::npos);
}

TEST_F(DesignAppTest, AnotherInstanceOfTheUserStopsTheStart)
{
    ProgramRun run(dir, VUROVI_PROGRAM);
    XWindows x;
    const pid_t other = run.Start();
    ASSERT_NE(x.WaitFor(other, "Pattara Vurovi System"), 0u);

    CDesignApp& app = MakeApp();
    EXPECT_EQ(CDesignApp::SingleInstanceName(), wxS("Pattara-Vurovi-") + wxGetUserId());
    MessageBoxRecorder boxes;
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
    EXPECT_FALSE(wxFileName::FileExists(dir.WxFile("DesignConfig.dat")));

    // Switched off, the check lets it run; on again, it holds the lock
    // itself without asking.
    CDesignApp& second = MakeApp();
    second.SetSingleProcess(false);
    EXPECT_NE(dir.Read("Setting.ini").find("SingleProcess=FALSE"), std::string::npos);
    EXPECT_FALSE(second.IsSingleProcess());
    EXPECT_TRUE(second.CheckSingleInstance());
    second.SetSingleProcess(true);
    EXPECT_TRUE(second.IsSingleProcess());
    EXPECT_FALSE(second.CheckSingleInstance());
}

// The lock is a file of the user's private work folder, beside the
// server's, not of the home folder.
TEST_F(DesignAppTest, TheLockIsTakenAndGivenBack)
{
    const wxString lock = dir.WxFile("runtime/garmentcad/") + CDesignApp::SingleInstanceName();
    CDesignApp& app = MakeApp();
    ASSERT_TRUE(app.CheckSingleInstance());
    {
        // (A lock that cannot be made says so in the log, not in a box.)
        wxLogNull quiet;
        wxSingleInstanceChecker probe;
        // Another process would see it; this one owns it.
        ASSERT_TRUE(probe.Create(CDesignApp::SingleInstanceName(), dir.WxFile("runtime/garmentcad")));
    }
    EXPECT_TRUE(wxFileName::FileExists(lock));
    EXPECT_FALSE(wxFileName::FileExists(dir.WxFile("home/") + CDesignApp::SingleInstanceName()));
    app.SetSingleProcess(false);
    EXPECT_FALSE(wxFileName::FileExists(lock));
}

TEST_F(DesignAppTest, AnExceptionOutsideTheLoopEndsTheProgramWithAWord)
{
    CDesignApp& app = MakeApp();
    ASSERT_TRUE(Init());
    app.GetDBM()->MatNames.Clear();
    app.GetDBM()->MatNames.Add(wxS("saved"));
    MessageBoxRecorder boxes;
    app.OnUnhandledException();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Unhandled exception caught, program will terminate!"));
    EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
    EXPECT_EQ(boxes.Shown()[0].style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    EXPECT_EQ(app.GetDBM(), nullptr);
    EXPECT_EQ(app.GetLocale(), nullptr);
    EXPECT_EQ(wxConfigBase::Get(false), nullptr);
    // The toolkit's own end after it does no harm.
    EndApp();
    CDBM db;
    EXPECT_EQ(db.MatNames.size(), 1u);
}
