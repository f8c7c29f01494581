// The suite as "cmake --install" lays it out: the programs run from a
// prefix nobody may write, each user's settings land in his own
// configuration folder, and the desktop learns the programs and their
// document types.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/shell/ProgramRun.h"
#include "tests/support/TempDir.h"

// The process environment, copied by Start with the per-user variables replaced.
extern char** environ;

namespace {
namespace fs = std::filesystem;

// Every entry under the folder with what tells one state from another.
std::map<std::string, std::string> Tree(const std::string& folder)
{
    // Mode, size, modification time to the nanosecond and inode make up each entry's text, so a
    // rewrite in place and a replacement by a new file both change it; lstat keeps links from
    // being followed.
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
    {
        struct stat st{};
        lstat(e.path().c_str(), &st);
        tree[e.path().string()] = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                                  std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) +
                                  " " + std::to_string(st.st_ino);
    }
    return tree;
}

// Each test installs into its own temporary prefix; SetUp fails the test with the install log when
// the install command fails.
class InstalledProgramsTest : public ::testing::Test
{
protected:
    TempDir dir;
    // prefix is built from dir, which is declared first and so constructed first.
    std::string prefix = dir.File("prefix");

    void SetUp() override
    {
        // Every path is quoted for the shell, and all output goes to install.log for the failure
        // message.
        const std::string command = std::string("\"") + CMAKE_PROGRAM + "\" --install \"" + BUILD_FOLDER +
                                    "\" --prefix \"" + prefix + "\" > \"" + dir.File("install.log") + "\" 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << dir.Read("install.log");
    }
    void TearDown() override
    {
        // Writable again, so that the folder can go.
        const std::string command = "chmod -R u+w \"" + prefix + "\"";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // Starts the installed program through its link on the path, with a
    // home and configuration folder of the user's.
    pid_t Start(const std::string& name, const std::string& user)
    {
        // Drops the variables Start sets itself, so the program sees only this user's folders and
        // the port setting.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
        {
            const std::string entry = *e;
            const std::string key = entry.substr(0, entry.find('='));
            if (key != "HOME" && key != "XDG_CONFIG_HOME" && key != "XDG_DATA_HOME" && key != "XDG_RUNTIME_DIR" &&
                key != "GARMENTCAD_SERVER_PORTS")
                env.push_back(entry);
        }
        // mkdir of an existing folder fails without effect, so a second start for the same user
        // reuses its folders.
        for (const char* folder : {"home", "config", "data", "runtime"})
            ::mkdir(dir.File(user + "-" + folder).c_str(), 0700);
        env.push_back("HOME=" + dir.File(user + "-home"));
        env.push_back("XDG_CONFIG_HOME=" + dir.File(user + "-config"));
        env.push_back("XDG_DATA_HOME=" + dir.File(user + "-data"));
        // Its single-instance lock is the user's own, apart from other runs.
        env.push_back("XDG_RUNTIME_DIR=" + dir.File(user + "-runtime"));
        // The server listens where the system says.
        env.push_back("GARMENTCAD_SERVER_PORTS=0,0");
        // envp points into the strings of env, which must stay alive until the spawn.
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = dir.File(user + ".out");
        // Standard output goes to the user's .out file, created or truncated, and standard error
        // is duplicated onto it, so both streams land in the one file the failure messages read.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // argv[0] is the link path under bin, as a shell would pass it.
        std::string path = prefix + "/bin/" + name;
        char* argv[] = {&path[0], nullptr};
        pid_t pid = 0;
        const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(error, 0) << path;
        // A failed spawn gives -1, which the caller's ASSERT_GT rejects.
        return error == 0 ? pid : -1;
    }

    // Waits for the end (a bounded wait); its status, or -1.
    static int WaitGone(pid_t pid)
    {
        // 400 polls 50 ms apart allow about 20 seconds; after that the program is killed and
        // reaped so nothing outlives the test, and -1 marks the timeout.
        for (int i = 0; i < 400; ++i)
        {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
};
} // namespace

TEST_F(InstalledProgramsTest, ThePrefixHoldsTheProgramsTheirSupportFilesAndTheDesktopFiles)
{
    const std::string folder = prefix + "/lib/garmentcad/";
    for (const char* name : {"Vurovi", "Zuro", "Server", "Layrun"})
    {
        SCOPED_TRACE(name);
        // Each program is executable under lib, and its bin entry resolves to that same file.
        EXPECT_EQ(access((folder + name).c_str(), X_OK), 0);
        EXPECT_EQ(fs::canonical(prefix + "/bin/" + name), fs::canonical(folder + name));
        // Every program but the last one listed has an icon.
        EXPECT_TRUE(fs::exists(folder + "XPM/" + name + ".png") || std::string(name) == "Layrun");
    }
    EXPECT_TRUE(fs::exists(folder + "Cursor"));
    bool catalogue = false;
    // At least one language folder must hold the catalogue, and no installed file may be an SVG.
    for (const fs::directory_entry& e : fs::directory_iterator(folder + "Language"))
        catalogue = catalogue || fs::exists(e.path() / "vestra.mo");
    EXPECT_TRUE(catalogue);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        EXPECT_NE(e.path().extension(), ".svg") << e.path();

    // The comments are English, with the Chinese of each script for the
    // users of that language.
    const std::string mime = dir.Read("prefix/share/mime/packages/garmentcad.xml");
    // Each mime type is matched as one block, line breaks and indentation included, so its
    // comments must appear in this order.
    for (const char* type :
         {"<mime-type type=\"application/x-zid\">\n    <comment>Pattara garment</comment>\n"
          "    <comment xml:lang=\"zh_CN\">Pattara设计数据</comment>\n"
          "    <comment xml:lang=\"zh_TW\">Pattara設計數據</comment>\n    <glob pattern=\"*.zid\"/>",
          "<mime-type type=\"application/x-tmk\">\n    <comment>Pattara marker project</comment>\n"
          "    <comment xml:lang=\"zh_CN\">Pattara排版数据</comment>\n"
          "    <comment xml:lang=\"zh_TW\">Pattara排版數據</comment>\n    <glob pattern=\"*.tmk\"/>"})
        EXPECT_NE(mime.find(type), std::string::npos) << type << "\n" << mime;
    // exec is the end of the Exec value after the quoted lib folder: the two document programs
    // take a file argument, while the server's line ends right after the quote.
    const struct
    {
        const char* file;
        const char* exec;
        const char* type;
        const char* comments;
    } entries[] = {
        {"garmentcad-vurovi.desktop", "Vurovi\" %f", "MimeType=application/x-zid;",
         "Comment=Pattara Vurovi System\nComment[zh_CN]=Pattara设计系统\nComment[zh_TW]=Pattara設計系統\n"},
        {"garmentcad-zuro.desktop", "Zuro\" %f", "MimeType=application/x-tmk;",
         "Comment=Pattara Zuro System\nComment[zh_CN]=Pattara排版系统\nComment[zh_TW]=Pattara排版系統\n"},
        {"garmentcad-server.desktop", "Server\"\n", "Type=Application",
         "Comment=Pattara Server\nComment[zh_CN]=Pattara设计系统网络服务器\nComment[zh_TW]=Pattara設計系統網路伺服器\n"}};
    for (const auto& e : entries)
    {
        SCOPED_TRACE(e.file);
        const std::string text = dir.Read(std::string("prefix/share/applications/") + e.file);
        // rfind from position 0 checks that the file starts with the group header.
        EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u) << text;
        EXPECT_NE(text.find("Exec=\"" + folder + e.exec), std::string::npos) << text;
        EXPECT_NE(text.find(e.type), std::string::npos) << text;
        EXPECT_NE(text.find(e.comments), std::string::npos) << text;
    }
}

TEST_F(InstalledProgramsTest, ProgramsRunFromAReadOnlyPrefixAndKeepTheSettingsInTheUsersFolder)
{
    // Making the prefix read-only before the snapshot means any write by a program either fails or
    // shows up in the tree compared at the end.
    ASSERT_EQ(std::system(("chmod -R a-w \"" + prefix + "\"").c_str()), 0);
    const std::map<std::string, std::string> before = Tree(prefix);
    XWindows x;
    ASSERT_TRUE(x.Ok());

    const struct
    {
        const char* program;
        const char* title; // empty: any titled window of the program
        bool settings;     // it writes "Setting.ini" on a first run
    } programs[] = {{"Vurovi", "Pattara Vurovi System", true},
                    {"Zuro", "Pattara Zuro System", true},
                    {"Server", "", false}};
    for (const auto& p : programs)
    {
        SCOPED_TRACE(p.program);
        const std::string user = std::string("user-") + p.program;
        const pid_t pid = Start(p.program, user);
        ASSERT_GT(pid, 0);
        unsigned long window = 0;
        // A program with a fixed title is waited for by that title.
        if (*p.title)
            window = x.WaitFor(pid, p.title);
        // With no title given, any titled window of the process is polled for, up to about 20
        // seconds.
        for (int i = 0; i < 400 && !*p.title && !window; ++i)
        {
            for (const XWindows::Shown& s : x.Of(pid))
            {
                if (!s.title.empty())
                    window = s.window;
            }
            if (!window)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_NE(window, 0u) << "no window; it said: " << dir.Read(user + ".out");
        // Titled programs are closed as a user would close them and must exit with 0; the server
        // gets SIGTERM and must die of it.
        if (*p.title)
            x.Close(window);
        else
            kill(pid, SIGTERM);
        const int status = WaitGone(pid);
        // The server (in the tray) is ended by the signal; it ran till then.
        const bool ended = *p.title ? WIFEXITED(status) && WEXITSTATUS(status) == 0
                                    : WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
        EXPECT_TRUE(ended) << status << " " << dir.Read(user + ".out");
        if (p.settings)
        {
            // Started from the shipped defaults: each program knows the
            // other from its first start, so the hand-over works at once.
            const std::string settings = dir.Read(user + "-config/garmentcad/Setting.ini");
            EXPECT_NE(settings.find("Zuro=Zuro\n"), std::string::npos) << settings;
            EXPECT_NE(settings.find("Vurovi=Vurovi\n"), std::string::npos) << settings;
        }
    }
    // Because the tree records mode, size, time and inode, any file written, added or removed
    // under the prefix fails here.
    EXPECT_EQ(Tree(prefix), before) << "the programs wrote into the installation";
}
