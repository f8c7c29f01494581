#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class TempDir;

// The built Zuro, run as a user would run it: copied into a program folder
// of its own inside the test's folder ("prog"), with the test's home
// ("home"), data ("data") and configuration ("config") folders, on the
// test's display. The programs still running are killed at the end.
class ZuroRun
{
public:
    explicit ZuroRun(const TempDir& dir);
    ~ZuroRun();
    ZuroRun(const ZuroRun&) = delete;
    ZuroRun& operator=(const ZuroRun&) = delete;

    const std::string& Folder() const { return m_folder; }
    const std::string& Program() const { return m_program; }
    // Starts one more with the extra environment entries; its process id,
    // or -1.
    pid_t Start(const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {});
    // Waits for the process to end; its exit status (as waitpid gives it),
    // or -1 when it still runs after the time.
    int WaitExit(pid_t pid, double seconds = 20);
    // Ends it at once.
    void Kill(pid_t pid);

private:
    std::string m_base;
    std::string m_folder;
    std::string m_program;
    std::vector<pid_t> m_running;
};
