// The server program as the user starts it: the built program, run in a
// folder of the test's with a home, settings and private folder of the
// test's, on the test's own display.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include "platform/LanguageNumber.h"
#include "server/Autostart.h"
#include "server/MainFrame.h"
#include "server/ServerApp.h"
#include "tests/server/DisplayKit.h"
#include "tests/server/NetKit.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {
const std::string Program = SERVER_PROGRAM;

std::string BuiltCatalogues()
{
    return std::filesystem::path(Program).parent_path().string() + "/Language";
}

// Waits for a condition of the world outside this process.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A copy of the program in a folder of its own ("bin"), with the user's
// home, settings ("config") and private folder ("runtime") beside it.
class ServerProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!getenv("DISPLAY") || !*getenv("DISPLAY"))
            GTEST_SKIP() << "the program needs a display";
        for (const char* folder : {"bin", "home", "config", "runtime"})
            std::filesystem::create_directories(sandbox.File(folder));
        std::filesystem::permissions(sandbox.File("runtime"), std::filesystem::perms::owner_all);
        std::filesystem::copy_file(Program, ProgramCopy());
    }

    void TearDown() override
    {
        for (pid_t pid : m_started)
            if (pid > 0 && !Ended(pid))
            {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
    }

    std::string ProgramCopy() const { return sandbox.File("bin/Server"); }

    // The catalogues where the program looks for them: "Language" beside
    // it, or "../Language".
    void PlaceCatalogues(const std::string& folder)
    {
        std::filesystem::copy(BuiltCatalogues(), sandbox.File(folder), std::filesystem::copy_options::recursive);
    }

    void SetLanguageKey(long number)
    {
        sandbox.Write("config/" + std::string("Pattara设计系统网络服务器.conf"),
                      "Language=" + std::to_string(number) + "\n");
    }

    // The program, serving the ports the test holds (or those given as
    // "command,file"), with its output in the file of the name.
    pid_t Start(const std::string& name, const std::string& ports = std::string())
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
        {
            const std::string entry = *e;
            const std::string key = entry.substr(0, entry.find('='));
            if (key != "HOME" && key != "XDG_CONFIG_HOME" && key != "XDG_RUNTIME_DIR" && key != CMainFrame::PortsVariable)
                env.push_back(entry);
        }
        env.push_back("HOME=" + sandbox.File("home"));
        env.push_back("XDG_CONFIG_HOME=" + sandbox.File("config"));
        env.push_back("XDG_RUNTIME_DIR=" + sandbox.File("runtime"));
        env.push_back(std::string(CMainFrame::PortsVariable) + "=" +
                      (ports.empty() ? std::to_string(commandPort.Port()) + "," + std::to_string(filePort.Port())
                                     : ports));
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = sandbox.File(name + ".out");
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::string path = ProgramCopy();
        char* argv[] = {&path[0], nullptr};
        pid_t pid = 0;
        const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(error, 0);
        m_started.push_back(pid);
        return error == 0 ? pid : -1;
    }

    // Whether the process has ended; its status is kept.
    bool Ended(pid_t pid)
    {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
        {
            m_status[pid] = status;
            return true;
        }
        return done < 0;
    }
    int StatusOf(pid_t pid) { return m_status.count(pid) ? m_status[pid] : -1; }

    void Stop(pid_t pid)
    {
        kill(pid, SIGTERM);
        WaitFor([&] { return Ended(pid); }, 5000);
    }

    // The main window of a process, once it is on the screen; 0 before.
    Window MainWindowOf(const XConnection& x, pid_t pid)
    {
        Window found = 0;
        WaitFor(
            [&] {
                const std::vector<Window> windows = x.MappedWindowsOf(pid);
                found = windows.empty() ? 0 : windows.front();
                return found != 0 && !x.TitleOf(found).empty();
            },
            20000);
        return found;
    }

    static bool Serves(int port)
    {
        TcpClient client;
        return client.Connect(port);
    }

    TempDir sandbox;
    // The program's ports: other runs of the tests may serve the clients'
    // own at the same time.
    HeldPort commandPort, filePort;

private:
    std::vector<pid_t> m_started;
    std::map<pid_t, int> m_status;
};
} // namespace

TEST_F(ServerProgram, StartsServingMinimisedAndASecondStartEndsAtOnceSilently)
{
    PlaceCatalogues("bin/Language");
    WindowWatch watch;
    const pid_t first = Start("first");
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitFor([&] { return Serves(commandPort.Port()) && Serves(filePort.Port()); }));
    TcpClient asking;
    ASSERT_TRUE(asking.Connect(commandPort.Port()));
    EXPECT_EQ(ExchangeRequest(asking, "R2V0SFBHTEJlZ2lu"), std::string("\x04\0\0\0SU47", 8));

    // No tray on this display: the window asks to be minimised.
    Window window = 0;
    ASSERT_TRUE(WaitFor([&] {
        watch.Update();
        for (Window w : watch.Minimised())
            if (watch.X().PidOf(w) == first)
                window = w;
        return window != 0;
    })) << "the window was not minimised";
    EXPECT_FALSE(Ended(first));

    // Registered to start with the session, from where it runs.
    const std::string where = std::filesystem::canonical(ProgramCopy()).string();
    EXPECT_EQ(sandbox.Read("config/autostart/Pattara_Server.desktop"),
              CAutostart::EntryText(wxS("Pattara Server"), wxString::FromUTF8(where)));

    // The second copy of the same user ends at once, with no window.
    watch.Update();
    const size_t mappedBefore = watch.Mapped().size();
    const pid_t second = Start("second");
    ASSERT_TRUE(WaitFor([&] { return Ended(second); }, 10000)) << "the second copy runs on";
    watch.Update();
    EXPECT_EQ(watch.Mapped().size(), mappedBefore) << "the second copy showed a window";
    EXPECT_EQ(sandbox.Read("second.out"), "") << "the second copy said something";
    EXPECT_TRUE(WIFEXITED(StatusOf(second)));

    // The first serves on.
    EXPECT_FALSE(Ended(first));
    EXPECT_EQ(ExchangeRequest(asking, "R2V0SFBHTEJlZ2lu"), std::string("\x04\0\0\0SU47", 8));
    Stop(first);
}

TEST_F(ServerProgram, SpeaksTheLanguageOfTheLanguageKey)
{
    const struct
    {
        const char* name;
        long key; // 0: none
        const char* catalogues; // where they lie; null: nowhere
        const char* title;
        const char* locale = "zh_CN.UTF-8"; // the user's
    } cases[] = {
        {"no key, Chinese locale: Chinese Simplified", 0, "bin/Language", "Pattara 网络服务器"},
        {"no key, English locale: English", 0, "bin/Language", "Pattara Server", "en_US.UTF-8"},
        {"no key, no locale: English", 0, "bin/Language", "Pattara Server", nullptr},
        {"56: English", CLanguageNumber::English, "bin/Language", "Pattara Server"},
        {"45: Chinese Traditional, catalogue above the program", CLanguageNumber::ChineseTraditional, "Language",
         "Pattara 網路伺服器"},
        {"44, but no catalogue", CLanguageNumber::ChineseSimplified, nullptr, "Pattara Server"},
    };
    XConnection x;
    ASSERT_TRUE(x.Get());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        std::filesystem::remove_all(sandbox.File("bin/Language"), ec);
        std::filesystem::remove_all(sandbox.File("Language"), ec);
        std::filesystem::remove(sandbox.File("config/Pattara设计系统网络服务器.conf"), ec);
        ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), languages("LANGUAGE", nullptr);
        ScopedEnv lang("LANG", c.locale);
        if (c.catalogues)
            PlaceCatalogues(c.catalogues);
        if (c.key)
            SetLanguageKey(c.key);
        const pid_t pid = Start("server");
        const Window window = MainWindowOf(x, pid);
        ASSERT_NE(window, 0u);
        EXPECT_EQ(x.TitleOf(window), c.title);
        Stop(pid);
    }
}

TEST_F(ServerProgram, CloseRefusedWhileServingAndEndsWithStatusZeroOtherwise)
{
    PlaceCatalogues("bin/Language");
    SetLanguageKey(CLanguageNumber::ChineseSimplified);
    XConnection x;
    ASSERT_TRUE(x.Get());
    {
        // Serving: the close box brings the message, and the program stays.
        const pid_t pid = Start("serving");
        ASSERT_TRUE(WaitFor([&] { return Serves(commandPort.Port()); }));
        const Window window = MainWindowOf(x, pid);
        ASSERT_NE(window, 0u);
        x.AskToClose(window);
        Window message = 0;
        EXPECT_TRUE(WaitFor([&] {
            for (Window w : x.MappedWindowsOf(pid))
                if (w != window)
                    message = w;
            return message != 0;
        }));
        EXPECT_EQ(x.TitleOf(message), "提示");
        EXPECT_FALSE(Ended(pid));
        Stop(pid);
    }
    {
        // The command port is taken: the service stands stopped, nothing is
        // printing, and the close box ends the program.
        const HeldPort taken(true);
        ASSERT_NE(taken.Port(), 0);

        const pid_t pid = Start("stopped", std::to_string(taken.Port()) + "," + std::to_string(filePort.Port()));
        const Window window = MainWindowOf(x, pid);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitFor([&] { return Serves(filePort.Port()); }));
        std::filesystem::create_directories(sandbox.File("runtime/garmentcad/TmpPlotFiles"));
        x.AskToClose(window);
        EXPECT_TRUE(WaitFor([&] { return Ended(pid); }, 10000));
        EXPECT_TRUE(WIFEXITED(StatusOf(pid)));
        EXPECT_EQ(WEXITSTATUS(StatusOf(pid)), 0);
        EXPECT_FALSE(std::filesystem::exists(sandbox.File("runtime/garmentcad/TmpPlotFiles")));
    }
}

TEST(ServerApp, TranslatesIntoTheLanguageOfTheStoredNumber)
{
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(BuiltCatalogues()));
    const struct
    {
        long number;
        const char* startService;
    } cases[] = {
        {CLanguageNumber::ChineseSimplified, "启动服务"},
        {CLanguageNumber::ChineseTraditional, "啟動服務"},
        {CLanguageNumber::English, "Start Service"},
        // A number the programs never stored.
        {7, "启动服务"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        wxTranslations* installed = CServerApp::InstallTranslations(c.number);
        EXPECT_EQ(wxTranslations::Get(), installed);
        EXPECT_EQ(_("Start Service").utf8_string(), c.startService);
        // Only the texts: numbers are written as ever.
        EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
        EXPECT_EQ(wxString::Format("%.2f%%", 70.0), "70.00%");
    }
    wxTranslations::Set(nullptr);
}
