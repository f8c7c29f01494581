/*
 * Runs copies of the built program as child processes, with HOME and the XDG data and config
 * folders pointed into the test's temporary folder. The constructor makes those folders and copies
 * the program into "prog". Start forks and execs it, WaitExit polls for its end, and Kill or the
 * destructor ends it with SIGKILL. A pid leaves m_running once it is reaped, so it is never waited
 * for twice.
 */
#include "tests/mark/app/ZuroRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

extern char** environ;

ZuroRun::ZuroRun(const TempDir& dir)
    : m_base(dir.Path()), m_folder(dir.File("prog")), m_program(dir.File("prog") + "/Zuro")
{
    namespace fs = std::filesystem;
    for (const char* sub : {"prog", "home", "data", "config"})
        fs::create_directories(dir.File(sub));
    std::error_code error;
    // The error_code overload keeps a failed copy from throwing; the failure only fails the test.
    fs::copy_file(ZURO_PROGRAM, m_program, fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << error.message();
}

ZuroRun::~ZuroRun()
{
    for (pid_t pid : m_running)
        Kill(pid);
}

void ZuroRun::Kill(pid_t pid)
{
    auto it = std::find(m_running.begin(), m_running.end(), pid);
    // A pid that is not tracked, such as one WaitExit already reaped, is neither signalled nor
    // waited for.
    if (it == m_running.end())
        return;
    m_running.erase(it);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

pid_t ZuroRun::Start(const std::vector<std::string>& args, const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
    {
        const std::string entry(*e);
        // The parent's HOME and XDG entries are dropped so that the ones pushed below are the only
        // ones.
        if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
            entry.rfind("XDG_CONFIG_HOME=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("HOME=" + m_base + "/home");
    env.push_back("XDG_DATA_HOME=" + m_base + "/data");
    env.push_back("XDG_CONFIG_HOME=" + m_base + "/config");
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<std::string> argStrings{m_program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());

    // These pointers point into argStrings and env, which live until after execve.
    std::vector<char*> argv;
    for (std::string& a : argStrings)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0)
    {
        // Exit codes 126 and 127 tell a failed chdir apart from a failed execve in the status that
        // WaitExit returns.
        if (chdir("/") != 0)
            _exit(126);
        execve(m_program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    if (pid > 0)
        m_running.push_back(pid);
    return pid;
}

int ZuroRun::WaitExit(pid_t pid, double seconds)
{
    // For example, 20 seconds gives 20000 ms, checked every 50 ms.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    while (std::chrono::steady_clock::now() < until)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            m_running.erase(std::remove(m_running.begin(), m_running.end(), pid), m_running.end());
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // On a timeout the pid stays tracked, so the destructor still kills it.
    return -1;
}
