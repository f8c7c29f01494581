// One automatic marking run: the work folder with its copy of Layrun, the
// process, and the watch of its status record behind a progress dialog.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/progdlg.h>
#include <wx/time.h>
#include <wx/utils.h>

#include "garvel/foundation/Setting.h"
#include "mark/app/MarkPanel.h"
#include "mark/canvas/MarkWnd.h"
#include "mark/canvas/Nester.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/UserTempFolder.h"
#include "shell/IconResource.h"

namespace {
const wxString Base = wxS("Garment");

std::string Utf8(const wxString& path)
{
    return std::string(path.utf8_str());
}

// The file of the folder whose name is one of the names, without regard to
// case; the first in name order, empty when there is none.
wxString FindFileNamed(const wxString& folder, std::initializer_list<const char*> names)
{
    wxDir dir(folder);
    if (!dir.IsOpened())
        return wxString();
    std::vector<wxString> found;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
    {
        for (const char* wanted : names)
            if (name.IsSameAs(wxString(wanted), false))
                found.push_back(name);
    }
    if (found.empty())
        return wxString();
    std::sort(found.begin(), found.end());
    return wxFileName(folder, found.front()).GetFullPath();
}

// Says where Layrun was looked for and which setting names that folder.
void NotFound(wxWindow* parent, const wxString& folder)
{
    ShowMessageBox(CNester::NotFoundMessage(folder), _("Information"), wxOK | wxICON_INFORMATION, parent);
}

// Copies the file, its mode with it: 0, or the error.
int CopyInto(const wxString& from, const wxString& to)
{
    if (const int refused = CNester::Refusal(to))
        return refused;
    wxLogNull quiet;
    errno = 0;
    if (wxCopyFile(from, to, true))
        return 0;
    return errno ? errno : EIO;
}

// Every blank of a path as '#', as Layrun reads its command line.
wxString Hashed(wxString path)
{
    path.Replace(wxS(" "), wxS("#"));
    return path;
}

// A process of ours as far as waitid tells, without reaping it: the toolkit
// reaps its children itself, and a pid once reaped may belong to anyone.
enum class ProcessState
{
    Running,
    Ended,
};

// How Layrun ended: its exit code, as seen before the toolkit reaped it or
// as the toolkit tells when it does; -1 while not known.
struct EXITCODE
{
    int code = -1;
};

// Takes the exit code of a process the toolkit reaps, and goes with it.
class CExitWatch : public wxProcess
{
public:
    explicit CExitWatch(std::shared_ptr<EXITCODE> exit) : m_exit(std::move(exit)) {}
    void OnTerminate(int, int status) override
    {
        if (m_exit->code < 0)
            m_exit->code = status;
        delete this;
    }

private:
    std::shared_ptr<EXITCODE> m_exit;
};

ProcessState StateOf(pid_t pid, EXITCODE* exit = nullptr)
{
    siginfo_t info;
    info.si_pid = 0;
    if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno == EINTR ? ProcessState::Running : ProcessState::Ended;
    if (info.si_pid != pid)
        return ProcessState::Running;
    if (exit && exit->code < 0 && info.si_code == CLD_EXITED)
        exit->code = info.si_status;
    return ProcessState::Ended;
}

// Waits up to the milliseconds for the process to end; whether it has.
bool WaitForEnd(pid_t pid, int milliseconds, EXITCODE* exit = nullptr)
{
    for (int waited = 0;; waited += 10)
    {
        if (StateOf(pid, exit) == ProcessState::Ended)
            return true;
        if (waited >= milliseconds)
            return false;
        wxMilliSleep(10);
    }
}

// Whether the path names a regular file right inside the folder (no link,
// nothing further down, no way out of it).
bool IsFileInFolder(const wxString& path, const wxString& folder)
{
    const std::string file = Utf8(path);
    struct stat info;
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const std::string::size_type slash = file.find_last_of('/');
    if (slash == std::string::npos)
        return false;
    char* realFolder = ::realpath(file.substr(0, slash + 1).c_str(), nullptr);
    char* realWork = ::realpath(Utf8(folder).c_str(), nullptr);
    const bool inside = realFolder && realWork && std::string(realFolder) == std::string(realWork);
    ::free(realFolder);
    ::free(realWork);
    return inside;
}

wxString Progress(int percent, wxLongLong elapsed)
{
    const long seconds = (elapsed / 1000).ToLong();
    return wxString::Format(_("Doing, Please wait ... (%d%%, %d:%d:%d)"), percent, int(seconds / 3600),
                            int(seconds / 60 % 60), int(seconds % 60));
}

// The loaded layout shown: the panel's figures and the whole marker.
void ShowLoaded(wxWindow* parent)
{
    CMarkWnd* canvas = dynamic_cast<CMarkWnd*>(parent);
    if (!canvas)
        return;
    if (CMarkPanel* panel = canvas->GetMarkPanel())
        panel->UpdateMarkInfo();
    canvas->FitGlobal();
    wxYieldIfNeeded();
}

bool Nest(CNester& nester, wxWindow* parent, COneMark* marker, CPieceNumArray* pieces, int mode, int minutes,
          int& result)
{
    result = 0;
    if (!marker || !pieces)
    {
        result = 3;
        return false;
    }
    wxString folder, markerFile, base, workFile, statusFile, sessionFile, program;
    if (!nester.PrepareFolder(folder, markerFile, base, workFile, statusFile, sessionFile, program))
    {
        // Layrun not found, or its folder or copy not written.
        result = nester.GetFailure().empty() ? 2 : 3;
        return false;
    }
    const auto fail = [&](int code) {
        nester.RemoveFolder(folder);
        if (code)
            result = code;
        return false;
    };
    if (!nester.WriteMarkerFile(marker, *pieces, folder, base))
        return fail(3);
    if (!nester.WriteWorkFile(mode, workFile, folder, base, minutes))
        return fail(3);
    if (!nester.RunLayrun(parent, marker, program, workFile, statusFile, sessionFile, result))
        return fail(0);
    if (!nester.LoadSession(marker, sessionFile))
        return fail(3);
    nester.RemoveFolder(folder);
    return true;
}
} // namespace

bool CNester::QuickNest(wxWindow* parent, COneMark* marker, CPieceNumArray* pieces, int& result)
{
    // The quick action has no time; the writer is given one all the same.
    return Nest(*this, parent, marker, pieces, 1, 60, result);
}

bool CNester::PackNest(wxWindow* parent, COneMark* marker, CPieceNumArray* pieces, int minutes, int& result)
{
    return Nest(*this, parent, marker, pieces, 2, minutes, result);
}

bool CNester::CompleteNest(wxWindow* parent, COneMark* marker, CPieceNumArray* pieces, int minutes, int& result)
{
    return Nest(*this, parent, marker, pieces, 3, minutes, result);
}

wxString CNester::NotFoundMessage(const wxString& folder)
{
    return _("Not found Layrun.exe file!") + wxS("\n") +
           wxString::Format(_("Looked in \"%s\"; its folder is [AutoMark] NesterPath (\"Software path\")."), folder);
}

wxString CNester::FindProgram(const wxString& folder)
{
    return FindFileNamed(folder, {"Layrun", "Layrun.exe"});
}

bool CNester::PrepareFolder(wxString& folder, wxString& markerFile, wxString& base, wxString& workFile,
                            wxString& statusFile, wxString& sessionFile, wxString& program)
{
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // Without a folder of its own, Layrun is the one installed beside Zuro.
    wxString nesterPath = CSetting::GetIniString(wxS("AutoMark"), wxS("NesterPath"), wxString());
    if (nesterPath.empty())
        nesterPath = CProgramFolder::Get();
    if (!wxDirExists(nesterPath))
    {
        NotFound(parent, nesterPath);
        return false;
    }
    const wxString found = FindProgram(nesterPath);
    if (found.empty())
    {
        NotFound(parent, nesterPath);
        return false;
    }
    const wxString temp = CUserTempFolder::Get();
    if (temp.empty())
    {
        m_failure = _("Automatic marking did not run: there is no private folder of this user for Layrun's files. "
                      "The marker is as it was.");
        return false;
    }
    std::string pattern = Utf8(temp) + "/AutoMark-XXXXXX";
    const wxString pending = wxString::FromUTF8(pattern);
    if (const int refused = Refusal(pending))
        return Failed(pending, refused);
    if (!::mkdtemp(pattern.data()))
        return Failed(pending, errno);
    folder = wxString::FromUTF8(pattern) + wxS("/");
    program = folder + wxFileName(found).GetFullName();
    const wxString log = FindFileNamed(nesterPath, {"NesterLog.mdb"});
    const wxString logCopy = folder + wxS("NesterLog.mdb");
    int error = CopyInto(found, program);
    const wxString failed = error ? program : logCopy;
    if (!error && !log.empty())
        error = CopyInto(log, logCopy);
    if (error)
    {
        RemoveFolder(folder);
        return Failed(failed, error);
    }
    base = Base;
    markerFile = folder + base + wxS(".dat");
    workFile = folder + base + wxS(".wrk");
    statusFile = folder + base + wxS(".tmp");
    sessionFile = folder + base + wxS(".ses");
    return true;
}

void CNester::RemoveFolder(const wxString& folder)
{
    std::string path = Utf8(folder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat info;
    if (path.empty() || ::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir)
    {
        ::close(fd);
        return;
    }
    // One pass: what cannot be deleted stays, and so does the folder.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    for (const std::string& name : names)
    {
        if (::unlinkat(fd, name.c_str(), 0) != 0 && errno == EISDIR)
            ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(dir);
    ::rmdir(path.c_str());
}

bool CNester::RunLayrun(wxWindow* parent, COneMark* marker, const wxString& program, const wxString& workFile,
                        const wxString& statusFile, const wxString& sessionFile, int& result)
{
    if (CreateStatusFile(statusFile).empty())
    {
        result = 3;
        return false;
    }
    const wxString folder = wxFileName(program).GetPath();
    if (::access(Utf8(program).c_str(), X_OK) != 0)
    {
        result = 2;
        return false;
    }
    const wxString args[] = {program, Hashed(workFile), Hashed(statusFile)};
    const char* argv[] = {nullptr, nullptr, nullptr, nullptr};
    const std::string utf8[] = {Utf8(args[0]), Utf8(args[1]), Utf8(args[2])};
    for (int k = 0; k < 3; ++k)
        argv[k] = utf8[k].c_str();
    wxExecuteEnv env;
    env.cwd = folder;
    wxGetEnvMap(&env.env);
    long started = 0;
    const auto exit = std::make_shared<EXITCODE>();
    {
        wxLogNull quiet;
        // The watch goes with the process: it deletes itself once told how
        // the process ended.
        started = wxExecute(argv, wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, new CExitWatch(exit), &env);
    }
    if (started <= 0)
    {
        result = 2;
        return false;
    }
    const pid_t pid = pid_t(started);

    const wxLongLong start = wxGetLocalTimeMillis();
    int percent = 0;
    wxProgressDialog dialog(_("Automation marking"), Progress(0, 0), 100, parent,
                            wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_SMOOTH);
    const wxRect screen = DisplayOf(&dialog).GetGeometry();
    dialog.Move(screen.x + (screen.width - dialog.GetSize().x) / 2, screen.y);
    dialog.Raise();

    NESTSTATUS last;
    float best = 0;
    float efficiency = 0;
    wxString bestPath;
    int32_t lastCounter = 0;
    // A record read: its percent shown, its best session loaded when it is
    // new and better than the best so far.
    const auto take = [&](const NESTSTATUS& record) {
        last = record;
        if (record.percent >= 0 && record.percent <= 99)
            percent = record.percent;
        if (record.counter == lastCounter)
            return;
        lastCounter = record.counter;
        const wxString path = record.BestSessionPath();
        // Only a session Layrun wrote in its own folder is read.
        if (path.empty() || !IsFileInFolder(path, folder) || !ReadEfficiency(path, efficiency) || efficiency <= best)
            return;
        best = efficiency;
        bestPath = path;
        LoadSession(marker, path);
        ShowLoaded(parent);
    };
    bool cancelled = false;
    while (!WaitForEnd(pid, 100, exit.get()))
    {
        NESTSTATUS record;
        if (ReadStatus(statusFile, record))
            take(record);
        if (!dialog.Update(percent, Progress(percent, wxGetLocalTimeMillis() - start)))
        {
            cancelled = true;
            break;
        }
    }
    // A process that has ended (and may have been reaped) is not signalled.
    if (StateOf(pid) == ProcessState::Running)
    {
        ::kill(-pid, SIGKILL);
        WaitForEnd(pid, 5000);
    }
    else if (!cancelled)
    {
        // The record as Layrun left it: it may have reported its last best
        // session and completed since the last poll.
        NESTSTATUS record;
        if (ReadStatus(statusFile, record))
            take(record);
    }
    dialog.Hide();
    dialog.Update(100, wxString());

    if (!bestPath.empty() && IsFileInFolder(bestPath, folder))
    {
        // Without room for a copy the best session takes the name itself.
        const int error = CopyInto(bestPath, sessionFile);
        if (error && ::rename(Utf8(bestPath).c_str(), Utf8(sessionFile).c_str()) != 0)
        {
            m_failure = wxString::Format(_("Layrun's best layout could not be taken back: \"%s\" could not be "
                                           "written (%s). The marker keeps the last layout it showed."),
                                         sessionFile, wxSysErrorMsgStr(error));
            result = 3;
            return false;
        }
    }
    if (last.finished != 0)
    {
        result = 0;
        return true;
    }
    if (cancelled)
    {
        result = 1;
        return false;
    }
    // Layrun's own word that its best session could not be written; the
    // toolkit may still have to tell the exit code of a process just ended.
    // The progress dialog is gone, so no window takes the user's input
    // meanwhile: the marker is still in use here.
    std::unique_ptr<wxWindowDisabler> noInput;
    if (exit->code < 0)
        noInput = std::make_unique<wxWindowDisabler>();
    for (int k = 0; k < 10 && exit->code < 0; ++k)
    {
        StateOf(pid, exit.get());
        wxYieldIfNeeded();
        if (exit->code < 0)
            wxMilliSleep(10);
    }
    if (exit->code == LayrunSessionNotWritten)
    {
        result = 3;
        return LayrunFailed(folder);
    }
    result = 4;
    return false;
}
