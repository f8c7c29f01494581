/*
 * Tests CAnimpane against a real X display. Each test builds a host frame with a panel, waits
 * until it is on screen, and then drives the pane through creation, destruction, movie loading and
 * mouse input while pumping the event loop. Visible results are checked by reading pixels back
 * from the X server, and the pane's hook calls are recorded in a HookLog to see which events it
 * reports. For the whole test the fixture installs its own assertion handler and a counting log,
 * so any wxWidgets assertion fails the test at once and any user-visible log message fails it in
 * TearDown.
 */
#include "animpane/Animpane.h"

#include <string.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/stdpaths.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "tests/support/TempDir.h"

// Last: its macros clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// What the hook saw.
struct Seen
{
    // The three values the hook was given, kept unchanged so that the button state and the packed
    // position can be checked later.
    unsigned int message;
    unsigned int wParam;
    long lParam;
};

struct HookLog
{
    std::vector<Seen> seen;
    // Scans every entry, so only whether an event arrived matters, not where it falls in the
    // order.
    bool Has(unsigned int message) const
    {
        for (const Seen& s : seen)
            if (s.message == message)
                return true;
        return false;
    }
};

void RecordHook(unsigned int message, unsigned int wParam, long lParam, void* userData)
{
    static_cast<HookLog*>(userData)->seen.push_back({message, wParam, lParam});
}

// Whether name is "AnimpaneWnd" and three numbers, joined by "-".
bool IsPaneName(const std::string& name)
{
    // Starts with one empty part and opens a new part at each dash, so "AnimpaneWnd-1-2-3" gives
    // four parts and a name without dashes gives one.
    std::vector<std::string> parts(1);
    for (char c : name)
    {
        if (c == '-')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (parts.size() != 4 || parts[0] != "AnimpaneWnd")
        return false;
    for (size_t i = 1; i < parts.size(); i++)
        if (parts[i].empty() || parts[i].find_first_not_of("0123456789") != std::string::npos)
            return false;
    return true;
}

// Counts what reaches the log: the pane must say nothing.
class CountingLog : public wxLog
{
public:
    int count = 0;

protected:
    // wxLogLevel gives fatal and error records the lowest numbers, so info, verbose, debug and
    // trace records stay uncounted.
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        // What a user would see: errors, warnings, messages.
        if (level <= wxLOG_Message)
            ++count;
    }
};

// A host frame with a panel on the test display; wxWidgets assertions fail
// the test instead of opening a dialog.
class AnimpaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = getenv("DISPLAY");
        // Without DISPLAY or an application object no window can be made. Skipping here, before
        // m_started is set, makes TearDown return at once.
        if (!display || !*display || !wxTheApp)
            GTEST_SKIP() << "the pane needs a display";
        m_oldAssert = wxSetAssertHandler(&AnimpaneTest::OnAssert);
        m_oldLog = wxLog::SetActiveTarget(&m_log);
        m_started = true;
        frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(500, 400));
        // Counts context-menu events that reach the frame, to show that the pane swallows a right
        // press.
        frame->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { ++contextMenus; });
        panel = new wxPanel(frame, wxID_ANY);
        frame->Show();
        // Up to 200 rounds of 5 ms, about one second, for the panel to be mapped; the 50 ms that
        // follow let the first paints run.
        for (int i = 0; i < 200 && !panel->IsShownOnScreen(); i++)
            Pump(5);
        Pump(50);
    }

    void TearDown() override
    {
        if (!m_started)
            return;
        // wxWidgets defers a frame's Destroy until idle time, so the pump lets the frame and the
        // pane's window go while the counting log and the assertion handler are still in place.
        frame->Destroy();
        Pump(20);
        wxLog::SetActiveTarget(m_oldLog);
        wxSetAssertHandler(m_oldAssert);
        EXPECT_EQ(m_log.count, 0) << "the pane must log nothing";
    }

    static void OnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg)
    {
        // ADD_FAILURE rather than a fatal failure, so the test goes on and reports every assertion
        // it meets.
        ADD_FAILURE() << "wxWidgets assertion " << cond.utf8_string() << " in "
                      << func.utf8_string() << " (" << file.utf8_string() << ":" << line
                      << "): " << msg.utf8_string();
    }

    // Runs the event loop for that long.
    static void Pump(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        do
        {
            // Yield(true) returns at once when a yield is already running instead of asserting, so
            // Pump may also be called from inside a handler.
            wxTheApp->Yield(true);
            wxMilliSleep(2);
        } while (std::chrono::steady_clock::now() < end);
    }

    // Runs the event loop until done() holds, five seconds at most.
    template <class Done>
    static bool PumpUntil(Done done)
    {
        // 1000 rounds of at least 5 ms make the five seconds; done is tried once more after the
        // last round.
        for (int i = 0; i < 1000; i++)
        {
            if (done())
                return true;
            Pump(5);
        }
        return done();
    }

    // The window as the X server shows it, as RGB bytes. Read from the
    // server itself: what the toolkit's screen device gives back can lag.
    static std::vector<unsigned char> Capture(wxWindow* window)
    {
        wxTheApp->Yield(true);
        Display* display = wxGetX11Display();
        // XSync makes the X server carry out every pending drawing request before the image is
        // taken.
        XSync(display, False);
        const wxRect rect = window->GetScreenRect();
        // Reading the root window at the pane's screen rectangle gives what is really on screen,
        // including anything that covers the pane.
        XImage* image = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y,
                                  unsigned(rect.width), unsigned(rect.height), AllPlanes, ZPixmap);
        std::vector<unsigned char> rgb;
        if (!image)
        {
            ADD_FAILURE() << "cannot read the screen";
            return rgb;
        }
        rgb.reserve(size_t(rect.width) * size_t(rect.height) * 3);
        for (int y = 0; y < rect.height; y++)
        {
            for (int x = 0; x < rect.width; x++)
            {
                // Bits 16 to 23, 8 to 15 and 0 to 7 of the pixel are taken as red, green and blue.
                const unsigned long pixel = XGetPixel(image, x, y);
                rgb.push_back((unsigned char)(pixel >> 16));
                rgb.push_back((unsigned char)(pixel >> 8));
                rgb.push_back((unsigned char)pixel);
            }
        }
        XDestroyImage(image);
        return rgb;
    }

    // Whether the movie shows: its cutting mat has a colour of its own.
    static bool ShowsMovie(const std::vector<unsigned char>& rgb)
    {
        // A single pixel of exactly that value is enough; the bound i + 2 < size keeps the last
        // triple inside the vector.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] == 0x24 && rgb[i + 1] == 0x5e && rgb[i + 2] == 0x46)
                return true;
        return false;
    }

    // The movie path the hosts pass: beside the program, where the build
    // puts the support files.
    static std::string ShippedMovie()
    {
        const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
        return (exe.GetPath() + "/XPM/About.swf").utf8_string();
    }
    static std::string ShippedGif()
    {
        const std::string movie = ShippedMovie();
        // Replaces the last three characters, "swf", with "gif", giving the GIF that lies beside
        // the movie.
        return movie.substr(0, movie.size() - 3) + "gif";
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    int contextMenus = 0;

private:
    bool m_started = false;
    wxAssertHandler_t m_oldAssert = nullptr;
    wxLog* m_oldLog = nullptr;
    CountingLog m_log;
};

// Creates the pane 100 times on one panel. Each creation must replace the window before it, so the
// panel keeps exactly one child, and each window must get an id from 5555 to 15554 and a name with
// three numbers.
TEST_F(AnimpaneTest, CreateMakesOneChildWithDrawnIdAndName)
{
    CAnimpane pane;
    EXPECT_EQ(pane.GetHwnd(), nullptr);
    EXPECT_FALSE(pane.IsWindow());

    // A weak reference becomes null once its window is destroyed, which is how the test sees that
    // the previous window was removed.
    wxWeakRef<wxWindow> previous;
    for (int i = 0; i < 100; i++)
    {
        ASSERT_TRUE(pane.Create(panel, 0, 0, 300, 200));
        ASSERT_TRUE(pane.IsWindow());
        wxWindow* window = pane.GetHwnd();
        ASSERT_NE(window, nullptr);
        // Each Create removes the window before it.
        EXPECT_FALSE(previous) << "creation " << i;
        EXPECT_EQ(panel->GetChildren().size(), 1u);
        EXPECT_EQ(window->GetParent(), panel);
        EXPECT_GE(window->GetId(), 5555);
        EXPECT_LE(window->GetId(), 15554);
        EXPECT_TRUE(IsPaneName(window->GetName().utf8_string()))
            << window->GetName().utf8_string();
        previous = window;
    }
    wxWindow* window = pane.GetHwnd();
    // Only the last window is measured: it must have the rectangle given to Create and be shown,
    // and MoveWindow must set its rectangle anew.
    EXPECT_EQ(window->GetRect(), wxRect(0, 0, 300, 200));
    EXPECT_TRUE(window->IsShown());

    pane.MoveWindow(10, 20, 200, 150);
    EXPECT_EQ(window->GetRect(), wxRect(10, 20, 200, 150));
}

// Destroy, MoveWindow and Refresh before any window exists, a double Destroy, a failed Create and
// the destruction of the pane object itself must each leave no window behind and raise no
// assertion.
TEST_F(AnimpaneTest, DestroyAndRecreateAreHarmlessInAnyOrder)
{
    auto pane = std::make_unique<CAnimpane>();
    // Before any window.
    pane->Destroy();
    pane->MoveWindow(1, 2, 3, 4);
    pane->Refresh();
    EXPECT_FALSE(pane->IsWindow());
    EXPECT_TRUE(panel->GetChildren().empty());

    ASSERT_TRUE(pane->Create(panel, 0, 0, 300, 200));
    wxWeakRef<wxWindow> first = pane->GetHwnd();
    pane->Destroy();
    pane->Destroy();
    EXPECT_FALSE(first);
    EXPECT_FALSE(pane->IsWindow());
    EXPECT_EQ(pane->GetHwnd(), nullptr);
    pane->Refresh();

    ASSERT_TRUE(pane->Create(panel, 5, 5, 100, 80));
    wxWeakRef<wxWindow> second = pane->GetHwnd();
    EXPECT_TRUE(second);
    EXPECT_EQ(second->GetRect(), wxRect(5, 5, 100, 80));

    // A creation that fails still takes the old window away.
    EXPECT_FALSE(pane->Create(nullptr, 0, 0, 10, 10));
    EXPECT_FALSE(second);
    EXPECT_FALSE(pane->IsWindow());

    ASSERT_TRUE(pane->Create(panel, 0, 0, 300, 200));
    wxWeakRef<wxWindow> third = pane->GetHwnd();
    // Resetting the unique_ptr runs the pane's destructor, which must also destroy the window it
    // created.
    pane.reset();
    EXPECT_FALSE(third);
    EXPECT_TRUE(panel->GetChildren().empty());
}

// The parent destroys the pane's window while a movie plays. The pane must notice this, report
// that it has no window, and turn every later call into a no-op that gives empty answers.
TEST_F(AnimpaneTest, EveryCallIsHarmlessOnceTheParentHasDestroyedTheWindow)
{
    HookLog log;
    CAnimpane pane;
    pane.SetCallbackFunc(nullptr, nullptr, nullptr, nullptr, &RecordHook, &log);
    ASSERT_TRUE(pane.Create(panel, 0, 0, 300, 200));
    pane.LoadMovie(0, ShippedMovie().c_str());
    ASSERT_TRUE(pane.IsPlaying());

    // Destroying the panel also destroys its children, among them the pane's window.
    panel->Destroy();
    panel = nullptr;
    EXPECT_FALSE(pane.IsWindow());
    EXPECT_EQ(pane.GetHwnd(), nullptr);

    pane.MoveWindow(0, 0, 10, 10);
    pane.Refresh();
    pane.Play();
    pane.SetLoop(false);
    pane.LoadMovie(0, ShippedMovie().c_str());
    EXPECT_FALSE(pane.IsPlaying());
    EXPECT_FALSE(pane.GetLoop());
    EXPECT_EQ(pane.GetReadyState(), 0);
    EXPECT_EQ(pane.GetTotalFrames(), 0);
    EXPECT_STREQ(pane.GetMovie(), "");
    pane.Stop();
    pane.Destroy();
    // Pumping gives any timer or pending event of the destroyed window a chance to fire while
    // assertions are still being watched.
    Pump(100);
}

// With the shipped movie the pane must report ready state 4 and 24 frames after loading. Its
// pixels must change while it plays and stand still after Stop, and play must end by itself once
// looping is off.
TEST_F(AnimpaneTest, ShippedMoviePlaysAndStops)
{
    CAnimpane pane;
    ASSERT_TRUE(pane.Create(panel, 0, 0, 300, 200));
    EXPECT_EQ(pane.GetReadyState(), 0);
    EXPECT_TRUE(pane.GetLoop());

    const std::string movie = ShippedMovie();
    pane.LoadMovie(0, movie.c_str());
    pane.SetLoop(true);
    pane.SetEmbedMovie(true);
    pane.Play();
    EXPECT_EQ(pane.GetReadyState(), 4);
    EXPECT_EQ(pane.GetTotalFrames(), 24);
    EXPECT_STREQ(pane.GetMovie(), movie.c_str());
    EXPECT_TRUE(pane.IsPlaying());
    EXPECT_TRUE(pane.GetPlaying());

    // Waits until the movie's colour is on screen before frames are compared, so the first capture
    // is not of a blank pane.
    ASSERT_TRUE(PumpUntil([&] { return ShowsMovie(Capture(pane.GetHwnd())); }));
    const std::vector<unsigned char> before = Capture(pane.GetHwnd());
    Pump(300);
    const std::vector<unsigned char> after = Capture(pane.GetHwnd());
    // 300 ms covers several 100 ms frames, so the two captures of a playing movie must differ.
    EXPECT_NE(before, after) << "a playing movie moves";

    pane.Stop();
    EXPECT_FALSE(pane.IsPlaying());
    // Time to show the first frame again.
    Pump(200);
    const std::vector<unsigned char> stopped = Capture(pane.GetHwnd());
    Pump(300);
    EXPECT_EQ(stopped, Capture(pane.GetHwnd())) << "a stopped movie stands still";
    EXPECT_TRUE(ShowsMovie(stopped));

    pane.SetPlaying(true);
    EXPECT_TRUE(pane.IsPlaying());
    // Without looping the movie (24 frames of 100 ms) ends by itself.
    pane.SetLoop(false);
    EXPECT_FALSE(pane.GetLoop());
    EXPECT_TRUE(pane.IsPlaying());
    // Two seconds of pumping plus up to five more in PumpUntil cover the 2.4 seconds that one pass
    // takes from SetPlaying.
    Pump(2000);
    EXPECT_TRUE(PumpUntil([&] { return !pane.IsPlaying(); }));
}

// Each bad path is loaded right after a good one, so a failed load must clear the old movie rather
// than leave it playing, while GetMovie still reports the path that was asked for.
TEST_F(AnimpaneTest, MissingOrBrokenMovieLeavesThePaneEmptyAndSilent)
{
    TempDir dir;
    std::filesystem::create_directories(dir.File("XPM"));
    // A directory named About.gif stands where a file is expected, for the dir/About.swf case.
    std::filesystem::create_directories(dir.File("dir/About.gif"));
    // Only GIF files are written, yet .swf paths are loaded: the pane is expected to find the GIF
    // with the same stem, as Whole.swf finds Whole.gif.
    std::filesystem::copy_file(ShippedGif(), dir.File("XPM/Whole.gif"));
    const std::string whole = dir.Read("XPM/Whole.gif");
    dir.Write("XPM/Garbage.gif", "this is no picture at all");
    dir.Write("XPM/Cut.gif", whole.substr(0, whole.size() / 3));
    dir.Write("XPM/Header.gif", whole.substr(0, 13));
    dir.Write("XPM/Empty.gif", "");

    CAnimpane pane;
    ASSERT_TRUE(pane.Create(panel, 0, 0, 400, 300));
    // The cases are a missing file, unreadable text, two cut-down files, an empty file, a
    // directory in the GIF's place, a path ending in a slash and the empty path.
    const std::string cases[] = {
        dir.File("XPM/Missing.swf"), dir.File("XPM/Garbage.swf"), dir.File("XPM/Cut.swf"),
        dir.File("XPM/Header.swf"),  dir.File("XPM/Empty.swf"),   dir.File("dir/About.swf"),
        dir.File("XPM/"),            "",
    };
    for (const std::string& path : cases)
    {
        SCOPED_TRACE(path);
        // A good movie first: a bad one must take its place.
        pane.LoadMovie(0, dir.File("XPM/Whole.swf").c_str());
        ASSERT_EQ(pane.GetReadyState(), 4);
        pane.LoadMovie(0, path.c_str());
        EXPECT_EQ(pane.GetReadyState(), 0);
        EXPECT_EQ(pane.GetTotalFrames(), 0);
        EXPECT_FALSE(pane.IsPlaying());
        pane.Play();
        EXPECT_FALSE(pane.IsPlaying());
        EXPECT_STREQ(pane.GetMovie(), path.c_str());
        // The movie's colour must also leave the screen, not only the pane's state.
        EXPECT_TRUE(PumpUntil([&] { return !ShowsMovie(Capture(pane.GetHwnd())); }));
    }
    // A null path must be accepted as well, and it too leaves ready state 0.
    pane.LoadMovie(0, nullptr);
    EXPECT_EQ(pane.GetReadyState(), 0);

    // The movie's own name, or none at all, finds the GIF as well.
    pane.SetMovie(dir.File("XPM/Whole.gif").c_str());
    EXPECT_EQ(pane.GetReadyState(), 4);
    pane.SetMovie(dir.File("XPM/Whole").c_str());
    EXPECT_EQ(pane.GetReadyState(), 4);
    // A successful load starts play without Play being called, as LoadMovie does in the earlier
    // tests.
    EXPECT_TRUE(pane.IsPlaying());
}

// Right and left presses are simulated at two points. The hook must see each press with the
// pressed button in wParam and the client position packed into lParam, and no context menu or new
// top-level window may appear.
TEST_F(AnimpaneTest, RightPressIsSwallowedAndTheHookSeesEveryEvent)
{
    HookLog log;
    CAnimpane pane;
    pane.SetCallbackFunc(nullptr, nullptr, nullptr, nullptr, &RecordHook, &log);
    ASSERT_TRUE(pane.Create(panel, 20, 10, 400, 300));
    pane.LoadMovie(0, ShippedMovie().c_str());
    wxWindow* window = pane.GetHwnd();
    Pump(50);

    // Over the movie in the middle, and over the bare pane in a corner.
    for (const wxPoint& at : {wxPoint(200, 150), wxPoint(10, 280)})
    {
        SCOPED_TRACE(at.x);
        log.seen.clear();
        wxUIActionSimulator sim;
        sim.MouseMove(window->ClientToScreen(at));
        // Each step waits for its own event before the next one is sent, so every simulated event
        // has been handled before the next arrives.
        ASSERT_TRUE(PumpUntil([&] { return log.Has(ANIMPANE_WM_MOUSEMOVE); }));
        sim.MouseDown(wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(PumpUntil([&] { return log.Has(ANIMPANE_WM_RBUTTONDOWN); }));
        sim.MouseUp(wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(PumpUntil([&] { return log.Has(ANIMPANE_WM_RBUTTONUP); }));
        sim.MouseClick(wxMOUSE_BTN_LEFT);
        ASSERT_TRUE(PumpUntil([&] { return log.Has(ANIMPANE_WM_LBUTTONUP); }));

        for (const Seen& s : log.seen)
        {
            if (s.message == ANIMPANE_WM_RBUTTONDOWN || s.message == ANIMPANE_WM_LBUTTONDOWN)
            {
                EXPECT_EQ(s.wParam, s.message == ANIMPANE_WM_RBUTTONDOWN ? ANIMPANE_MK_RBUTTON
                                                                         : ANIMPANE_MK_LBUTTON);
                // lParam holds x in its low 16 bits and y in the next 16; for (200, 150) that is
                // 150 * 65536 + 200.
                EXPECT_EQ(s.lParam & 0xFFFF, at.x);
                EXPECT_EQ((s.lParam >> 16) & 0xFFFF, at.y);
            }
        }
        EXPECT_TRUE(log.Has(ANIMPANE_WM_LBUTTONDOWN));
    }
    EXPECT_EQ(contextMenus, 0) << "a right press opens nothing";
    // The host frame is still the only top-level window, so no popup window opened either.
    EXPECT_EQ(wxTopLevelWindows.size(), 1u);

    log.seen.clear();
    pane.Refresh();
    EXPECT_TRUE(PumpUntil([&] { return log.Has(ANIMPANE_WM_PAINT); }));

    // Without a hook nothing is called.
    pane.SetCallbackFunc(nullptr, nullptr, nullptr, nullptr, nullptr, &log);
    log.seen.clear();
    pane.Refresh();
    // 100 ms of pumping with no entry in the log shows that with a null hook the paint goes
    // unreported, even though userData is still set.
    Pump(100);
    EXPECT_TRUE(log.seen.empty());
}

// A hook may take the pane away while its window handles the event.
TEST_F(AnimpaneTest, HookMayDestroyThePane)
{
    // The hook resets the unique_ptr on the first paint, deleting the pane from inside its own
    // window's event handling; late counts any hook call that still arrives afterwards.
    struct Doom
    {
        std::unique_ptr<CAnimpane> pane;
        int late = 0;   // calls once the pane has gone
    } doom;
    doom.pane = std::make_unique<CAnimpane>();
    doom.pane->SetCallbackFunc(
        nullptr, nullptr, nullptr, nullptr,
        [](unsigned int message, unsigned int, long, void* data) {
            auto* d = static_cast<Doom*>(data);
            if (!d->pane)
                ++d->late;
            else if (message == ANIMPANE_WM_PAINT)
                d->pane.reset();
        },
        &doom);
    ASSERT_TRUE(doom.pane->Create(panel, 0, 0, 300, 200));
    doom.pane->LoadMovie(0, ShippedMovie().c_str());
    wxWeakRef<wxWindow> window = doom.pane->GetHwnd();
    doom.pane->Refresh();
    EXPECT_TRUE(PumpUntil([&] { return !doom.pane; }));
    // The window must go as well, once the handler has returned.
    EXPECT_TRUE(PumpUntil([&] { return !window; }));
    Pump(100);
    // No hook call may follow the pane's deletion.
    EXPECT_EQ(doom.late, 0);
}

// Every string getter returns the same buffer, which each call rewrites. Without a window they
// give the empty text, overwriting whatever was left there; with a movie loaded, only GetMovie has
// any text.
TEST_F(AnimpaneTest, StringResultsShareOneBuffer)
{
    using StringGetter = char* (CAnimpane::*)();
    const StringGetter getters[] = {
        &CAnimpane::GetMovie, &CAnimpane::GetWMode, &CAnimpane::GetSAlign, &CAnimpane::GetBase,
        &CAnimpane::GetScale, &CAnimpane::GetBGColor, &CAnimpane::GetQuality2,
        &CAnimpane::GetSWRemote, &CAnimpane::GetFlashVars, &CAnimpane::GetAllowScriptAccess,
        &CAnimpane::GetMovieData, &CAnimpane::GetProfileAddress, &CAnimpane::GetAllowNetworking,
        &CAnimpane::GetAllowFullScreen,
    };

    CAnimpane pane;
    // Without a window every string is empty.
    for (StringGetter get : getters)
    {
        // g_sData is filled first, so an empty result shows that the getter rewrote the buffer
        // rather than leaving old text in it.
        g_sData = "left over";
        EXPECT_STREQ((pane.*get)(), "");
    }
    for (char* text : {pane.CallFunction("<invoke name=\"f\"/>"), pane.CallFunction("f", "a<b&c"),
                       pane.TCurrentLabel("/"), pane.GetVariable("v"), pane.TGetProperty("/", 1)})
        EXPECT_STREQ(text, "");

    ASSERT_TRUE(pane.Create(panel, 0, 0, 300, 200));
    const std::string movie = ShippedMovie();
    pane.LoadMovie(0, movie.c_str());
    for (StringGetter get : getters)
    {
        char* first = pane.GetMovie();
        ASSERT_STREQ(first, movie.c_str());
        char* second = (pane.*get)();
        // first and second are the same pointer, so after each getter the text at first is
        // whatever that getter last wrote.
        EXPECT_EQ(first, second);
        EXPECT_STREQ(first, get == &CAnimpane::GetMovie ? movie.c_str() : "");
        // And the other way round: the longer text lands in the same buffer.
        EXPECT_EQ(pane.GetMovie(), first);
        EXPECT_STREQ(first, movie.c_str());
    }
    EXPECT_STREQ(pane.CallFunction("f", "a<b&c"), "");
    // CallFunction, even with a window, leaves the shared buffer empty.
    EXPECT_EQ(g_sData, "");
}

// Without a movie, and for every operation a GIF has no use for, numbers
// are 0 and answers false.
TEST_F(AnimpaneTest, OtherOperationsDoNothing)
{
    CAnimpane pane;
    // check runs once before any window exists and again after many setters and commands, which
    // must all leave every number at 0 and every flag false.
    auto check = [&pane] {
        EXPECT_EQ(pane.GetQuality(), 0);
        EXPECT_EQ(pane.GetScaleMode(), 0);
        EXPECT_EQ(pane.GetAlignMode(), 0);
        EXPECT_EQ(pane.GetBackgroundColor(), 0);
        EXPECT_EQ(pane.GetFrameNum(), 0);
        EXPECT_FALSE(pane.GetMenu());
        EXPECT_FALSE(pane.GetDeviceFont());
        EXPECT_FALSE(pane.GetEmbedMovie());
        EXPECT_EQ(pane.GetInlineData(), nullptr);
        EXPECT_FALSE(pane.GetSeamlessTabbing());
        EXPECT_FALSE(pane.GetProfile());
        EXPECT_EQ(pane.GetProfilePort(), 0);
        EXPECT_EQ(pane.CurrentFrame(), 0);
        EXPECT_EQ(pane.PercentLoaded(), 0);
        EXPECT_FALSE(pane.FrameLoaded(0));
        EXPECT_EQ(pane.FlashVersion(), 0);
        EXPECT_EQ(pane.TCurrentFrame("/"), 0);
        EXPECT_EQ(pane.TGetPropertyNum("/", 1), 0);
        EXPECT_EQ(pane.TGetPropertyAsNumber("/", 1), 0);
    };
    check();
    EXPECT_EQ(pane.GetReadyState(), 0);
    EXPECT_EQ(pane.GetTotalFrames(), 0);
    EXPECT_FALSE(pane.GetLoop());
    EXPECT_FALSE(pane.IsPlaying());
    pane.Play();
    pane.LoadMovie(0, ShippedMovie().c_str());
    // LoadMovie without a window loads nothing, so play stays off.
    EXPECT_FALSE(pane.IsPlaying());

    ASSERT_TRUE(pane.Create(panel, 0, 0, 300, 200));
    pane.LoadMovie(0, ShippedMovie().c_str());
    pane.SetQuality(3);
    pane.SetFrameNum(5);
    pane.SetMenu(true);
    pane.SetEmbedMovie(true);
    pane.SetProfilePort(80);
    pane.GotoFrame(7);
    pane.Rewind();
    pane.Back();
    pane.StopPlay();
    pane.Zoom(50);
    pane.SetZoomRect(0, 0, 10, 10);
    pane.Pan(1, 1, 0);
    pane.TPlay("/");
    pane.TStopPlay("/");
    pane.SetVariable("v", "w");
    // Passing the pane's own address shows that the pointer is ignored: GetInlineData stays null.
    pane.SetInlineData(&pane);
    check();
    EXPECT_TRUE(pane.IsPlaying()) << "nothing of the above touches the movie";
    EXPECT_EQ(pane.GetReadyState(), 4);
}

} // namespace
