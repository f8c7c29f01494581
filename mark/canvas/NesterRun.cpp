// One automatic marking run: the work folder with its copy of Layrun, the
// process, and the watch of its status record behind a progress dialog.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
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

// A process of ours as far as waitid tells, without reaping it: its pid
// stays its own until Reap.
enum class ProcessState
{
    Running,
    Ended,
};

ProcessState StateOf(pid_t pid)
{
    siginfo_t info;
    info.si_pid = 0;
    if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno == EINTR ? ProcessState::Running : ProcessState::Ended;
    return info.si_pid == pid ? ProcessState::Ended : ProcessState::Running;
}

// Waits up to the milliseconds for the process to end; whether it has.
bool WaitForEnd(pid_t pid, int milliseconds)
{
    for (int waited = 0;; waited += 10)
    {
        if (StateOf(pid) == ProcessState::Ended)
            return true;
        if (waited >= milliseconds)
            return false;
        wxMilliSleep(10);
    }
}

// Reaps the process that has ended: its exit code, -1 when it did not exit
// by itself.
int Reap(pid_t pid)
{
    int status = 0;
    pid_t reaped = 0;
    while ((reaped = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR)
    {
    }
    return reaped == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts the program with the arguments in the folder, as the leader of a
// session of its own (so that ending the group ends what it started), with
// the standard streams and the environment of this process and none of its
// other files. 0 and its pid, or the error that starting it met: the system
// tells why the program could not be run.
int Start(const std::vector<std::string>& args, const wxString& folder, pid_t& pid)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    int error = ::posix_spawn_file_actions_addchdir_np(&actions, Utf8(folder).c_str());
    if (!error)
        error = ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!error)
        error = ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    if (!error)
        error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return error;
}

// Why the best session Layrun reports at the path cannot be read as a file
// of its folder: -1 when it is not right inside that folder (not further
// down, no way out of it; it is not read then), 0 when it is a regular file
// there, otherwise the system's error: ENOENT when it is missing, EISDIR for
// a folder, ELOOP for a link (which is not followed), EINVAL for anything
// else.
int BestSessionError(const wxString& path, const wxString& folder)
{
    const std::string file = Utf8(path);
    const std::string::size_type slash = file.find_last_of('/');
    if (slash == std::string::npos)
        return -1;
    char* realFolder = ::realpath(file.substr(0, slash + 1).c_str(), nullptr);
    char* realWork = ::realpath(Utf8(folder).c_str(), nullptr);
    const bool inside = realFolder && realWork && std::string(realFolder) == std::string(realWork);
    ::free(realFolder);
    ::free(realWork);
    if (!inside)
        return -1;
    struct stat info;
    if (::lstat(file.c_str(), &info) != 0)
        return errno ? errno : EIO;
    if (S_ISREG(info.st_mode))
        return 0;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    return S_ISLNK(info.st_mode) ? ELOOP : EINVAL;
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
    // The session read back: the best one copied over it, or the initial
    // one when Layrun reported none.
    if (const int error = nester.SessionError(sessionFile))
    {
        nester.ReadBackFailed(sessionFile, error);
        return fail(3);
    }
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
    int made = Refusal(wxString::FromUTF8(pattern));
    if (!made && !::mkdtemp(pattern.data()))
        made = errno ? errno : EIO;
    if (made)
    {
        // The folder is named by where it was to be made: it has no name yet.
        m_failure = wxString::Format(_("Automatic marking did not run: a work folder for Layrun could not be made in "
                                       "\"%s\" (%s). The marker is as it was."),
                                     temp, wxSysErrorMsgStr(made));
        return false;
    }
    m_source = found;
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
    pid_t pid = 0;
    if (const int error = Start({Utf8(program), Utf8(Hashed(workFile)), Utf8(Hashed(statusFile))}, folder, pid))
    {
        result = 2;
        return StartFailed(program, error);
    }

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
    // A best session that could not be read back and why, until a better
    // one comes back.
    wxString lostPath;
    int lostError = 0;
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
        int error = path.empty() ? -1 : BestSessionError(path, folder);
        if (error < 0)
            return;
        if (!error && ReadEfficiency(path, efficiency))
        {
            if (efficiency <= best)
                return;
            error = SessionError(path);
            if (!error && LoadSession(marker, path))
            {
                best = efficiency;
                bestPath = path;
                lostPath.clear();
                ShowLoaded(parent);
                return;
            }
            if (!error)
                error = SessionNothingPlaced;
        }
        else if (!error)
            error = SessionError(path);
        lostPath = path;
        lostError = error;
    };
    bool cancelled = false;
    while (!WaitForEnd(pid, 100))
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
    // A process that does not end even when killed is left unreaped.
    const int exitCode = StateOf(pid) == ProcessState::Ended ? Reap(pid) : -1;
    dialog.Hide();
    dialog.Update(100, wxString());

    // The marker does not show what Layrun found: said even after a cancel.
    if (!lostPath.empty())
    {
        result = cancelled ? 1 : 3;
        return ReadBackFailed(lostPath, lostError);
    }
    if (!bestPath.empty())
    {
        // The best session shown, gone since: the session file would bring
        // back the initial layout in its place.
        if (const int gone = BestSessionError(bestPath, folder))
        {
            result = 3;
            return ReadBackFailed(bestPath, gone > 0 ? gone : ENOENT);
        }
        // Without room for a copy the best session takes the name itself.
        const int error = CopyInto(bestPath, sessionFile);
        if (error && ::rename(Utf8(bestPath).c_str(), Utf8(sessionFile).c_str()) != 0)
        {
            result = 3;
            return TakeBackFailed(sessionFile, error);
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
    // Layrun's own word that its best session could not be written.
    if (exitCode == LayrunSessionNotWritten)
    {
        result = 3;
        return LayrunFailed(folder);
    }
    result = 4;
    return false;
}
