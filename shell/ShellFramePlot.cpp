// The main windows' plot threads: the offline plot, which plays the spool
// folder's plot files on this machine's devices, and the net plots, which
// send spool files to the print server. Whatever they change on the screen
// is done on the GUI thread.
#include "shell/ShellFrame.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/busyinfo.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include "output/Plotter.h"
#include "output/PlotterFile.h"
#include "platform/MessageBox.h"
#include "platform/UserTempFolder.h"
#include "shell/AppFont.h"
#include "shell/net/DPClient.h"
#include "shell/net/FileClient.h"
#include "shell/net/ServerAction.h"

namespace {
// The print server's file channel.
constexpr int FileChannelPort = 3517;
// How long the window, when it goes, lets running net plots finish.
constexpr int NetPlotGraceSeconds = 10;

// Below normal, as the toolkit's threads of lower priority.
void LowerThreadPriority()
{
    const id_t thread = id_t(syscall(SYS_gettid));
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        setpriority(PRIO_PROCESS, thread, std::min(nice + 5, 19));
}

// Spool files: the plot (".cpf") and cut (".ccf") files, "*.c?f" matched
// as the system that wrote them matched names, without regard to case;
// with plotOnly the plot files alone.
bool IsSpoolName(const char* name, bool plotOnly)
{
    const size_t n = strlen(name);
    if (n < 4)
        return false;
    const char* ext = name + n - 4;
    if (ext[0] != '.' || (ext[1] != 'c' && ext[1] != 'C') || (ext[3] != 'f' && ext[3] != 'F'))
        return false;
    return !plotOnly || ext[2] == 'p' || ext[2] == 'P';
}

// The spool files of the folder in the order it lists them; files being
// played (renamed with a leading dot) are hidden and not listed.
std::vector<wxString> SpoolFiles(const wxString& folder)
{
    std::vector<wxString> files;
    wxDir dir;
    if (folder.empty() || !wxDir::Exists(folder) || !dir.Open(folder))
        return files;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxS("*.cpf"), wxDIR_FILES); more; more = dir.GetNext(&name))
        files.push_back(folder + wxS("/") + name);
    return files;
}
} // namespace

struct CShellFrame::PlotShare
{
    std::mutex lock;
    // null once the window goes: the threads then touch no window
    CShellFrame* frame = nullptr;
    std::condition_variable changed;
    // Under the lock:
    wxString progress;
    // The spool files that were waiting when a cancel was confirmed.
    std::vector<wxString> cancelled;
    int netRuns = 0;
    int nextRun = 0;
    // Set when the window is about to go: the offline plot plays no
    // further file, the net plots make no pauses.
    bool closing = false;
    // On the GUI thread only:
    std::thread offline;
    std::map<int, std::thread> net;
    wxString hpgl, dmpl;
    std::map<int, std::unique_ptr<wxBusyInfo>> notices;
    bool ended = false;

    // Runs the call on the GUI thread, while the window is there.
    void Post(std::function<void(CShellFrame*)> call)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (frame)
            frame->CallAfter([this, call] {
                if (frame)
                    call(frame);
            });
    }
};

// ---------------------------------------------------------------- spool folder

wxString CShellFrame::SpoolFolder()
{
    const wxString base = CUserTempFolder::Get();
    return base.empty() ? wxString() : base + wxS("/PlotFiles");
}

void CShellFrame::SweepSpoolFolder(const wxString& folder, bool plotFilesOnly)
{
    if (folder.empty())
        return;
    const wxScopedCharBuffer path = folder.utf8_str();
    // A link in place of the folder is not followed.
    const int fd = open(path.data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* entries = fdopendir(fd);
    if (!entries)
    {
        close(fd);
        return;
    }
    while (const dirent* entry = readdir(entries))
    {
        if (!IsSpoolName(entry->d_name, plotFilesOnly))
            continue;
        struct stat st;
        // Files and links to anything go; a folder of that name stays.
        if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
            unlinkat(fd, entry->d_name, 0);
    }
    closedir(entries);
    rmdir(path.data());
}

// ---------------------------------------------------------------- offline

void CShellFrame::StartOfflinePlot()
{
    {
        // The running thread looks at the folder again under this lock
        // before it ends, so it takes up what was just spooled.
        std::lock_guard<std::mutex> guard(m_plot->lock);
        if (m_offlinePlot || m_plot->closing)
            return;
    }
    // The server may be asked (and the user told of it): here, not in the
    // thread, and as one action, so that the user is asked once at most.
    // The order is the server's.
    CServerAction action;
    const wxString hpglLine = GetHPGLLineTo(), hpglMove = GetHPGLMoveTo(), hpglEnd = GetHPGLEnd(),
                   hpglBegin = GetHPGLBegin();
    const wxString dmplLine = GetDMPLLineTo(), dmplMove = GetDMPLMoveTo(), dmplEnd = GetDMPLEnd(),
                   dmplBegin = GetDMPLBegin();
    m_plot->hpgl = CPlotter::MakeCommand(hpglBegin, hpglEnd, hpglMove, hpglLine, wxS("SP"));
    m_plot->dmpl = CPlotter::MakeCommand(dmplBegin, dmplEnd, dmplMove, dmplLine, wxS("SP"));

    if (m_plot->offline.joinable())
        m_plot->offline.join();
    {
        std::lock_guard<std::mutex> guard(m_plot->lock);
        m_plot->progress = wxS("0%");
        m_plot->cancelled.clear();
    }
    m_cancelOfflinePlot = false;
    m_offlinePlot = true;
    m_plotStatus->Enable();
    m_plotStatus->Show();
    LayoutPlotStatus();
    OnPaintPlotButton();
    m_plot->offline = std::thread(&CShellFrame::OfflinePlotThread, this);
}

void CShellFrame::OfflinePlotThread()
{
    LowerThreadPriority();
    const wxString folder = SpoolFolder();
    // Why files did not play, each reason once.
    std::vector<wxString> failures;
    std::vector<wxString> stuck;
    auto closing = [this] {
        std::lock_guard<std::mutex> guard(m_plot->lock);
        return m_plot->closing;
    };
    for (;;)
    {
        while (!m_cancelOfflinePlot && !closing())
        {
            std::vector<wxString> files = SpoolFiles(folder);
            files.erase(std::remove_if(files.begin(), files.end(),
                                       [&](const wxString& f) {
                                           return std::find(stuck.begin(), stuck.end(), f) != stuck.end();
                                       }),
                        files.end());
            if (files.empty())
                break;
            // Claimed by a hidden name of this process's: neither listed
            // again nor swept as waiting while it plays, nor played by the
            // other program's thread, whose claim of the same file fails.
            const wxFileName file(files.front());
            const wxString claimed =
                wxString::Format(wxS("%s/.%ld.%s"), file.GetPath(), long(getpid()), file.GetFullName());
            if (rename(files.front().utf8_str(), claimed.utf8_str()) != 0)
            {
                // Taken by the other program meanwhile, or not ours to
                // play; one that cannot even be deleted is passed over.
                if (errno != ENOENT && !wxRemoveFile(files.front()))
                    stuck.push_back(files.front());
                continue;
            }
            // A cancelled file has no reason: it did not fail.
            wxString reason;
            if (!PlotterFileWithConfig(claimed, &m_cancelOfflinePlot, &CShellFrame::OnPlotProgress, this, m_plot->hpgl,
                                       m_plot->dmpl, &reason) &&
                !reason.empty() && std::find(failures.begin(), failures.end(), reason) == failures.end())
                failures.push_back(reason);
            // Played or not, its turn is over; one that cannot be deleted
            // keeps its hidden name and is not taken up again.
            wxRemoveFile(claimed);
        }

        std::vector<wxString> dropped;
        {
            std::lock_guard<std::mutex> guard(m_plot->lock);
            dropped.swap(m_plot->cancelled);
            m_cancelOfflinePlot = false;
            std::vector<wxString> waiting = SpoolFiles(folder);
            // After a cancel the files that were waiting then go unplayed;
            // those spooled since are played. When the window goes they
            // all wait for the next run.
            waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                         [&](const wxString& f) {
                                             return std::find(dropped.begin(), dropped.end(), f) != dropped.end() ||
                                                    std::find(stuck.begin(), stuck.end(), f) != stuck.end();
                                         }),
                          waiting.end());
            if (waiting.empty() || m_plot->closing)
            {
                for (const wxString& f : dropped)
                    wxRemoveFile(f);
                // Silently kept when something else is in it.
                if (!folder.empty())
                    rmdir(folder.utf8_str());
                m_plot->progress.clear();
                m_offlinePlot = false;
                if (m_plot->frame)
                    CallAfter([this, failures] { OfflinePlotEnded(failures); });
                // (the window joins this thread before it goes)
                return;
            }
        }
        for (const wxString& f : dropped)
            wxRemoveFile(f);
    }
}

void CShellFrame::OfflinePlotEnded(const std::vector<wxString>& failures)
{
    if (m_offlinePlot)
        return; // a new run has started meanwhile
    if (m_plot->offline.joinable())
        m_plot->offline.join();
    m_plotStatus->Disable();
    m_plotStatus->Hide();
    LayoutPlotStatus();
    if (failures.empty())
        return;
    wxString text = _("Offline print failed !");
    for (const wxString& reason : failures)
        text << wxS("\n") << reason;
    ShowMessageBox(text, _("Information"), wxOK | wxICON_INFORMATION, this);
}

void CShellFrame::OnCancelPlot(wxCommandEvent&)
{
    if (!m_offlinePlot)
        return;
    const bool yes = ShowMessageBox(_("Are you sure to cancel current plot task ?"), _("Information"),
                                    wxYES_NO | wxICON_QUESTION, this) == wxYES;
    if (yes && m_offlinePlot)
    {
        std::lock_guard<std::mutex> guard(m_plot->lock);
        m_plot->cancelled = SpoolFiles(SpoolFolder());
        m_cancelOfflinePlot = true;
    }
    FocusCanvas();
}

void CShellFrame::OnPlotProgress(float fraction, void* user)
{
    CShellFrame* frame = static_cast<CShellFrame*>(user);
    {
        std::lock_guard<std::mutex> guard(frame->m_plot->lock);
        frame->m_plot->progress = wxString::Format(wxS("%.2f%%"), fraction * 100);
    }
    frame->m_plot->Post([](CShellFrame* f) { f->OnPaintPlotButton(); });
}

wxString CShellFrame::GetPlotProgress() const
{
    std::lock_guard<std::mutex> guard(m_plot->lock);
    return m_plot->progress;
}

wxString CShellFrame::PlotButtonLabel(const wxString& progress)
{
    return progress.empty() ? _("Plotting ...") : wxString::Format(wxS("%s (%s)"), _("Plotting ..."), progress);
}

void CShellFrame::OnPaintPlotButton()
{
    // The face is a picture of the button's size, so it shows whatever the
    // toolkit draws around a button.
    wxSize size = m_plotStatus->GetClientSize();
    size.IncTo(wxSize(150, 20));
    wxBitmap face(size);
    {
        wxMemoryDC dc(face);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(wxPoint(0, 0), size);
        dc.SetTextForeground(*wxRED);
        dc.SetFont(CAppFont::Make());
        dc.DrawLabel(PlotButtonLabel(GetPlotProgress()), wxRect(size), wxALIGN_CENTER);
    }
    m_plotStatus->SetBitmap(face);
    m_plotStatus->Refresh();
}

// ---------------------------------------------------------------- net

void CShellFrame::StartNetPlot(const wxArrayString& files)
{
    int run = 0;
    {
        std::lock_guard<std::mutex> guard(m_plot->lock);
        run = ++m_plot->nextRun;
        ++m_plot->netRuns;
    }
    m_plot->notices[run] = std::make_unique<wxBusyInfo>(_("Now is sending file to server ! Please wait ..."), this);
    m_plot->net[run] = std::thread(&CShellFrame::NetPlotThread, m_plot, files, run);
}

void CShellFrame::NetPlotThread(std::shared_ptr<PlotShare> share, wxArrayString files, int run)
{
    LowerThreadPriority();
    bool failed = false;
    {
        CFileClient client;
        for (size_t i = 0; i < files.size(); ++i)
        {
            bool gone = false;
            {
                std::lock_guard<std::mutex> guard(share->lock);
                gone = !share->frame;
            }
            // Once the window has gone the files left are not sent.
            if (!gone && client.Connect(FileChannelPort))
            {
                if (!client.SendFile(files[i]))
                    failed = true;
                client.Disconnect();
            }
            else
                failed = true;
            wxRemoveFile(files[i]);
            // A second between files, cut short when the window goes.
            std::unique_lock<std::mutex> guard(share->lock);
            share->changed.wait_for(guard, std::chrono::seconds(1), [&] { return share->closing; });
        }
    }
    share->Post([run, failed](CShellFrame* frame) {
        frame->m_plot->notices.erase(run);
        auto thread = frame->m_plot->net.find(run);
        if (thread != frame->m_plot->net.end())
        {
            // It has nothing left to do but to count itself out.
            thread->second.join();
            frame->m_plot->net.erase(thread);
        }
        if (failed)
            ShowMessageBox(_("Net plot failed !"), _("Information"), wxOK | wxICON_INFORMATION, frame);
    });
    std::lock_guard<std::mutex> guard(share->lock);
    --share->netRuns;
    share->changed.notify_all();
}

int CShellFrame::CountNetPlots() const
{
    std::lock_guard<std::mutex> guard(m_plot->lock);
    return m_plot->netRuns;
}

void CShellFrame::StartPlots()
{
    m_plot = std::make_shared<PlotShare>();
    m_plot->frame = this;
    m_plotStatus->Bind(wxEVT_BUTTON, &CShellFrame::OnCancelPlot, this);
}

void CShellFrame::EndPlots()
{
    if (!m_plot || m_plot->ended)
        return;
    m_plot->ended = true;
    // The offline plot stops after the file it plays; net plots get a
    // while to finish their files.
    m_cancelOfflinePlot = true;
    {
        std::unique_lock<std::mutex> guard(m_plot->lock);
        m_plot->closing = true;
        m_plot->changed.notify_all();
        m_plot->changed.wait_for(guard, std::chrono::seconds(NetPlotGraceSeconds),
                                 [&] { return m_plot->netRuns == 0; });
        m_plot->frame = nullptr;
        m_plot->changed.notify_all();
    }
    if (m_plot->offline.joinable())
        m_plot->offline.join();
    for (auto& thread : m_plot->net)
        thread.second.join();
    m_plot->net.clear();
    m_plot->notices.clear();
}
