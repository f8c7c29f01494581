/*
 * Runs copies of a built program as child processes in folders of the test's own, and finds their
 * top-level windows through the X server. ProgramRun copies the program in its constructor, and
 * Start forks it with HOME and the XDG folders replaced. Each child's pid is kept in m_running
 * until WaitExit reaps it or Kill ends it, and the destructor kills whatever is left. XWindows
 * opens one display connection and matches root children to a process by their _NET_WM_PID
 * property. Close asks a window to close the way the window manager does.
 */
#include "tests/shell/ProgramRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

// Last: its macros clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

ProgramRun::ProgramRun(const TempDir& dir, const std::string& built)
    : m_base(dir.Path()), m_folder(dir.File("prog")),
      m_program(m_folder + "/" + std::filesystem::path(built).filename().string())
{
    namespace fs = std::filesystem;
    // create_directories does nothing for folders that already exist, so two runs over one TempDir
    // can share them.
    for (const char* sub : {"prog", "home", "data", "config", "runtime"})
        fs::create_directories(dir.File(sub));
    // The private folder must be the user's alone.
    std::error_code error;
    // The permissions are replaced with owner-only rwx (0700), as a runtime folder requires.
    // Failures are reported through error as test failures instead of exceptions.
    fs::permissions(dir.File("runtime"), fs::perms::owner_all, fs::perm_options::replace, error);
    EXPECT_FALSE(error) << error.message();
    // overwrite_existing lets a later ProgramRun over the same folder replace an earlier copy.
    fs::copy_file(built, m_program, fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << error.message();
}

ProgramRun::~ProgramRun()
{
    // Kill removes the pid from m_running, so this loop ends once every pid has been handled.
    while (!m_running.empty())
        Kill(m_running.back());
}

void ProgramRun::Kill(pid_t pid)
{
    auto it = std::find(m_running.begin(), m_running.end(), pid);
    // A pid that is not tracked, such as one already killed or reaped by WaitExit, is ignored.
    // This keeps the code from signalling a pid the system may have reused.
    if (it == m_running.end())
        return;
    m_running.erase(it);
    kill(pid, SIGKILL);
    // Waiting reaps the child so that no zombie is left behind.
    waitpid(pid, nullptr, 0);
}

pid_t ProgramRun::Start(const std::vector<std::string>& args, const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
    {
        const std::string entry(*e);
        // rfind(prefix, 0) == 0 is a starts-with test. These four entries are dropped so that only
        // the test's own values below reach the child.
        if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
            entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_RUNTIME_DIR=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("HOME=" + m_base + "/home");
    env.push_back("XDG_DATA_HOME=" + m_base + "/data");
    env.push_back("XDG_CONFIG_HOME=" + m_base + "/config");
    // The single-instance lock and the spool files live there.
    env.push_back("XDG_RUNTIME_DIR=" + m_base + "/runtime");
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<std::string> argStrings{m_program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());

    // The pointers point into argStrings and env. Those vectors must not change after this point,
    // or the pointers would dangle.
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
        // The child runs from the root folder, so it cannot rely on the test's working directory.
        // Exit code 126 marks a failed chdir and 127 a failed execve, and _exit skips the parent's
        // atexit handlers and stdio flushing.
        if (chdir("/") != 0)
            _exit(126);
        execve(m_program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // A failed fork returns -1, which is not tracked.
    if (pid > 0)
        m_running.push_back(pid);
    return pid;
}

int ProgramRun::WaitExit(pid_t pid, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until)
    {
        int status = 0;
        // WNOHANG lets the loop poll every 20 ms until the deadline. The status is the raw waitpid
        // value, to be read with WIFEXITED and related macros.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
        {
            // Removing the reaped pid stops the destructor from killing a pid the system may give
            // to another process.
            m_running.erase(std::remove(m_running.begin(), m_running.end(), pid), m_running.end());
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

namespace {
// The header keeps the display as void*, so that Xlib's macros stay out of the files that include
// it.
Display* D(void* d)
{
    return static_cast<Display*>(d);
}

long PidOf(Display* display, Window w)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    // The request is for one 32-bit CARDINAL. Xlib returns format-32 data as longs, so the value
    // is read as unsigned long. Any other result leaves -1, which matches no real pid.
    if (XGetWindowProperty(display, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

std::string TitleOf(Display* display, Window w)
{
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    // The request is for up to 1024 32-bit units of UTF8_STRING. For this 8-bit data, count is in
    // bytes, so the title is copied with that length. A window without the property gets an empty
    // title.
    if (XGetWindowProperty(display, w, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return title;
}
} // namespace

// A null display means XOpenDisplay failed, for example when DISPLAY is unset; Ok() reports this.
XWindows::XWindows() : m_display(XOpenDisplay(nullptr))
{
}

XWindows::~XWindows()
{
    if (m_display)
        XCloseDisplay(D(m_display));
}

std::vector<XWindows::Shown> XWindows::Of(pid_t pid)
{
    std::vector<Shown> shown;
    if (!m_display)
        return shown;
    Display* display = D(m_display);
    // XSync makes the server handle earlier requests first, so the tree read next is current.
    XSync(display, False);
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return shown;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        // Only viewable children of the root whose _NET_WM_PID equals pid are kept. Unmapped
        // windows and windows without the property are skipped.
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (PidOf(display, children[i]) != pid)
            continue;
        shown.push_back({children[i], TitleOf(display, children[i])});
    }
    if (children)
        XFree(children);
    return shown;
}

unsigned long XWindows::WaitFor(pid_t pid, const std::string& title, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until)
    {
        // The title must match exactly. Of is queried again every 50 ms until the deadline.
        for (const Shown& s : Of(pid))
            if (s.title == title)
                return s.window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

void XWindows::Close(unsigned long window)
{
    Display* display = D(m_display);
    // A WM_PROTOCOLS client message carrying WM_DELETE_WINDOW is what a close box sends. With an
    // empty event mask it goes to the window's owner, and XFlush sends it at once.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}
