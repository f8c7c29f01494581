// The Paste command's state against the clipboard of a real display: it
// follows our own copy and other programs' copies, and neither it nor a copy
// or paste opens the clipboard while it is open, also while the clipboard's
// owner is slow to answer and the toolkit waits for it in a loop of its own.
#include "design/app/MainFrame.h"

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>

#include "design/canvas/ToolClipboard.h"
#include "garvel/foundation/MemFile.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/design/app/GarmentFiles.h"

// Last: its macros clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
// The toolkit's failed assertions, recorded in place of the test program's
// handler while it lives.
class AssertRecorder
{
public:
    AssertRecorder() : m_old(wxSetAssertHandler(&AssertRecorder::OnAssert)) { Seen().clear(); }
    ~AssertRecorder() { wxSetAssertHandler(m_old); }
    static std::vector<std::string>& Seen()
    {
        static std::vector<std::string> seen;
        return seen;
    }
    static std::string All()
    {
        std::string all;
        for (const std::string& s : Seen())
            all += s + "\n";
        return all;
    }

private:
    static void OnAssert(const wxString&, int, const wxString& func, const wxString& cond, const wxString& msg)
    {
        Seen().push_back(std::string(func.utf8_str()) + ": " + std::string(cond.utf8_str()) + " " +
                         std::string(msg.utf8_str()));
    }
    wxAssertHandler_t m_old;
};

// Another program that owns the clipboard, on a connection to the display
// of its own: it offers the one format with the bytes, and keeps every
// request for its list of formats waiting until it is let go (ten seconds
// at the most).
class SlowOwner
{
public:
    SlowOwner(const char* format, std::string bytes) : m_format(format), m_bytes(std::move(bytes))
    {
        m_thread = std::thread([this] { Serve(); });
        for (int i = 0; i < 500 && !m_ready; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~SlowOwner()
    {
        m_letGo = true;
        m_stop = true;
        m_thread.join();
    }
    bool Owns() const { return m_owns && !m_lost; }
    // The requests for the list of formats that came, and those answered.
    int Asked() const { return m_asked; }
    int Answered() const { return m_answered; }
    void LetGo() { m_letGo = true; }

private:
    void Serve()
    {
        Display* d = XOpenDisplay(nullptr);
        if (!d)
        {
            m_ready = true;
            return;
        }
        const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
        const Atom targets = XInternAtom(d, "TARGETS", False);
        const Atom format = XInternAtom(d, m_format.c_str(), False);
        XSetSelectionOwner(d, clipboard, w, CurrentTime);
        m_owns = XGetSelectionOwner(d, clipboard) == w;
        m_ready = true;
        while (!m_stop)
        {
            while (XPending(d))
            {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type == SelectionClear)
                    m_lost = true;
                if (e.type != SelectionRequest)
                    continue;
                const XSelectionRequestEvent& r = e.xselectionrequest;
                XSelectionEvent answer{};
                answer.type = SelectionNotify;
                answer.display = d;
                answer.requestor = r.requestor;
                answer.selection = r.selection;
                answer.target = r.target;
                answer.property = r.property ? r.property : r.target;
                answer.time = r.time;
                if (r.target == targets)
                {
                    ++m_asked;
                    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                    while (!m_letGo && std::chrono::steady_clock::now() < until)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    const long list[2] = {long(targets), long(format)};
                    XChangeProperty(d, r.requestor, answer.property, XA_ATOM, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(list), 2);
                }
                else if (r.target == format)
                    XChangeProperty(d, r.requestor, answer.property, format, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(m_bytes.data()), int(m_bytes.size()));
                else
                    answer.property = None;
                XSendEvent(d, r.requestor, False, 0, reinterpret_cast<XEvent*>(&answer));
                XFlush(d);
                if (r.target == targets)
                    ++m_answered;
            }
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 10);
        }
        XDestroyWindow(d, w);
        XCloseDisplay(d);
    }

    const std::string m_format, m_bytes;
    std::thread m_thread;
    std::atomic<bool> m_ready{false}, m_owns{false}, m_lost{false}, m_letGo{false}, m_stop{false};
    std::atomic<int> m_asked{0}, m_answered{0};
};

// The action, once, from the toolkit's main loop as soon as the condition
// holds (asked every 10 ms; ten seconds at the most), whichever loop turns
// then: also the one inside which the toolkit waits for the clipboard's
// owner.
class When
{
public:
    When(std::function<bool()> condition, std::function<void()> action)
        : m_condition(std::move(condition)), m_action(std::move(action)),
          m_until(std::chrono::steady_clock::now() + std::chrono::seconds(10))
    {
        m_id = g_timeout_add(10, &When::Tick, this);
    }
    ~When()
    {
        if (!m_fired)
            g_source_remove(m_id);
    }
    bool Fired() const { return m_fired; }

private:
    static gboolean Tick(gpointer self)
    {
        When* when = static_cast<When*>(self);
        if (!when->m_condition() && std::chrono::steady_clock::now() < when->m_until)
            return G_SOURCE_CONTINUE;
        when->m_fired = true;
        when->m_action();
        return G_SOURCE_REMOVE;
    }
    std::function<bool()> m_condition;
    std::function<void()> m_action;
    std::chrono::steady_clock::time_point m_until;
    guint m_id = 0;
    bool m_fired = false;
};

class MainFramePasteTest : public FrameCommandTest
{
protected:
    void SetUp() override
    {
        FrameCommandTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_app->OpenGarment(GarmentFiles::Make(dir, "paste.zid"), false));
        Run(0.1);
    }

    // The Paste command's state after the frame's update of its commands.
    bool PasteEnabled()
    {
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return frame->GetMenuBar()->IsEnabled(CMainFrame::ID_PASTE);
    }
    // Whether the state became the one expected within ten seconds.
    bool PasteBecomes(bool enabled)
    {
        Run(10, [&] { return PasteEnabled() == enabled; });
        return PasteEnabled() == enabled;
    }

    // The garment's line as the copy tool writes it.
    void WriteLine(CMemFile& f)
    {
        wxArrayInt ids;
        ids.Add(1);
        EXPECT_TRUE(ToolClipboard::WriteBlock(Garment().GetActionList()->GetDM(), &Garment(), ids, f));
    }
    std::string Block()
    {
        CMemFile f;
        WriteLine(f);
        return std::string(f.GetData(), size_t(f.GetLength()));
    }
    // The copy tool's last step: the line onto the clipboard.
    bool Copy()
    {
        CMemFile f;
        WriteLine(f);
        return ToolClipboard::Put(f);
    }

    // Bytes put on the clipboard by another program (xclip), under the
    // format.
    void Offer(const std::string& bytes, const char* format)
    {
        dir.Write("offer.bin", bytes);
        // Set by the worker, read by this thread.
        std::atomic<bool> done{false};
        std::thread worker([&] {
            const std::string cmd = "xclip -selection clipboard -t " + std::string(format) + " -i '" +
                                    dir.File("offer.bin") + "' >/dev/null 2>&1";
            if (system(cmd.c_str()) != 0)
                ADD_FAILURE() << "xclip failed";
            done = true;
        });
        Run(10, [&] { return done.load(); });
        worker.join();
    }
    static bool HaveXclip() { return system("command -v xclip >/dev/null 2>&1") == 0; }
};
} // namespace

TEST_F(MainFramePasteTest, PasteFollowsOurCopyAndOtherProgramsCopies)
{
    if (!HaveXclip())
        GTEST_SKIP() << "needs xclip";
    AssertRecorder asserts;
    ASSERT_TRUE(Copy());
    EXPECT_TRUE(PasteBecomes(true));
    Offer("some text", "UTF8_STRING");
    EXPECT_TRUE(PasteBecomes(false));
    Offer(Block(), "Vestra_CAD_Data");
    EXPECT_TRUE(PasteBecomes(true));
    Offer("more text", "STRING");
    EXPECT_TRUE(PasteBecomes(false));
    // Without a garment it is off whatever the clipboard holds.
    ASSERT_TRUE(Copy());
    EXPECT_TRUE(PasteBecomes(true));
    Command(CMainFrame::ID_CLOSE);
    EXPECT_FALSE(PasteEnabled());
    EXPECT_TRUE(asserts.Seen().empty()) << asserts.All();
}

TEST_F(MainFramePasteTest, WhileASlowOwnerIsAskedPasteKeepsItsLastStateWithoutWaiting)
{
    // Another program's block first, answered at once.
    SlowOwner first("Vestra_CAD_Data", Block());
    first.LetGo();
    ASSERT_TRUE(PasteBecomes(true));
    AssertRecorder asserts;
    SlowOwner owner("UTF8_STRING", "text");
    ASSERT_TRUE(owner.Owns());

    // The commands are updated at once; and again from the toolkit's loop
    // once the owner is asked for its formats, before it answers.
    bool openThen = true, enabledThen = false;
    int answeredThen = -1;
    When asked([&] { return owner.Asked() >= 1; },
               [&] {
                   openThen = wxTheClipboard->IsOpened();
                   enabledThen = PasteEnabled();
                   answeredThen = owner.Answered();
                   owner.LetGo();
               });
    const bool enabledAtOnce = PasteEnabled();
    const int answeredAtOnce = owner.Answered();
    Run(10, [&] { return asked.Fired(); });
    ASSERT_TRUE(asked.Fired());
    // Neither update waited for the owner: the last answer stood.
    EXPECT_TRUE(enabledAtOnce);
    EXPECT_EQ(answeredAtOnce, 0);
    EXPECT_FALSE(openThen);
    EXPECT_TRUE(enabledThen);
    EXPECT_EQ(answeredThen, 0);
    // The owner's answer, text only, comes as an event.
    EXPECT_TRUE(PasteBecomes(false));
    EXPECT_TRUE(asserts.Seen().empty()) << asserts.All();
}

TEST_F(MainFramePasteTest, APasteWaitingOnTheOwnerKeepsTheClipboardToItself)
{
    const std::string block = Block();
    // The garment's line, not an empty block.
    ASSERT_GT(block.size(), 8u);
    ASSERT_TRUE(ToolClipboard::CheckBlock(block.data(), block.size()));
    AssertRecorder asserts;
    SlowOwner owner("Vestra_CAD_Data", block);
    ASSERT_TRUE(owner.Owns());

    // While the paste holds the clipboard open and waits for the owner's
    // formats, the commands are updated, and a copy and another paste are
    // tried.
    bool copied = true, taken = true;
    When waiting([&] { return wxTheClipboard->IsOpened(); },
                 [&] {
                     PasteEnabled();
                     copied = Copy();
                     std::string other;
                     taken = ToolClipboard::Take(other);
                     owner.LetGo();
                 });
    std::string bytes;
    EXPECT_TRUE(ToolClipboard::Take(bytes));
    EXPECT_EQ(bytes, block);
    ASSERT_TRUE(waiting.Fired());
    EXPECT_FALSE(copied);
    EXPECT_FALSE(taken);
    EXPECT_FALSE(wxTheClipboard->IsOpened());
    // The refused copy left the other program's offer alone.
    EXPECT_TRUE(owner.Owns());
    EXPECT_TRUE(PasteBecomes(true));
    EXPECT_TRUE(asserts.Seen().empty()) << asserts.All();
}
