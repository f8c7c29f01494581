#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class TempDir;

// A built program (Vurovi, Zuro), run as a user would run it: copied under
// its own name into a program folder of its own inside the test's folder
// ("prog"), with a home ("home"), data folder ("data"), configuration
// folder ("config") and private runtime folder ("runtime") of its own
// there, on the test's display. The programs
// still running are killed at the end.
class ProgramRun
{
public:
    // built: the path of the program the build made.
    ProgramRun(const TempDir& dir, const std::string& built);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The program folder, without a trailing separator.
    const std::string& Folder() const { return m_folder; }
    // The copy of the program in it.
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

// The top-level windows of the display, as the X server holds them.
class XWindows
{
public:
    XWindows();
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool Ok() const { return m_display != nullptr; }

    struct Shown
    {
        unsigned long window;
        std::string title;
    };
    // The mapped top-level windows of the process, with their titles.
    std::vector<Shown> Of(pid_t pid);
    // Waits until the process shows a window of that title; 0 when it has
    // not after the time.
    unsigned long WaitFor(pid_t pid, const std::string& title, double seconds = 20);
    // Asks the window to close, as the close box does.
    void Close(unsigned long window);

private:
    void* m_display;
};
