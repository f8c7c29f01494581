// The main frame's plot threads: the offline plot, which plays the spool
// folder's plot files on this machine's devices, and the net plots, which
// send spool files to the print server. Whatever they change on the screen
// is done on the GUI thread.
#include "design/app/MainFrame.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/busyinfo.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "design/canvas/DesignWnd.h"
#include "output/Plotter.h"
#include "output/PlotterFile.h"
#include "platform/MessageBox.h"
#include "shell/AppFont.h"
#include "shell/net/DPClient.h"
#include "shell/net/FileClient.h"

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

struct CMainFrame::PlotShare
{
    std::mutex lock;
    // null once the window goes: the threads then touch no window
    CMainFrame* frame = nullptr;
    std::condition_variable changed;
    // Under the lock:
    wxString progress;
    // The spool files that were waiting when a cancel was confirmed.
    std::vector<wxString> cancelled;
    int netRuns = 0;
    int nextRun = 0;
    // On the GUI thread only:
    std::thread offline;
    wxString hpgl, dmpl;
    std::map<int, std::unique_ptr<wxBusyInfo>> notices;

    // Runs the call on the GUI thread, while the window is there.
    void Post(std::function<void(CMainFrame*)> call)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (frame)
            frame->CallAfter([this, call] {
                if (frame)
                    call(frame);
            });
    }
};

// ---------------------------------------------------------------- offline

void CMainFrame::StartOfflinePlot()
{
    {
        // The running thread looks at the folder again under this lock
        // before it ends, so it takes up what was just spooled.
        std::lock_guard<std::mutex> guard(m_plot->lock);
        if (m_offlinePlot)
            return;
    }
    // The server may be asked (and the user told of it): here, not in the
    // thread. The order is the server's.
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
    m_topRow->Layout();
    OnPaintPlotButton();
    m_plot->offline = std::thread(&CMainFrame::OfflinePlotThread, this);
}

void CMainFrame::OfflinePlotThread()
{
    LowerThreadPriority();
    const wxString folder = SpoolFolder();
    bool failed = false;
    for (;;)
    {
        while (!m_cancelOfflinePlot)
        {
            const std::vector<wxString> files = SpoolFiles(folder);
            if (files.empty())
                break;
            // Claimed by its new name: neither listed again nor swept as
            // waiting while it plays.
            const wxFileName file(files.front());
            const wxString claimed = file.GetPath() + wxS("/.") + file.GetFullName();
            if (!wxRenameFile(files.front(), claimed, true))
            {
                // Not ours to play (gone, or cannot be renamed): dropped.
                wxRemoveFile(files.front());
                continue;
            }
            wxString path = claimed;
            if (!PlotterFileWithConfig(path, &m_cancelOfflinePlot, &CMainFrame::OnPlotProgress, this, m_plot->hpgl,
                                       m_plot->dmpl) &&
                !m_cancelOfflinePlot)
                failed = true;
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
            // those spooled since are played.
            waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                         [&](const wxString& f) {
                                             return std::find(dropped.begin(), dropped.end(), f) != dropped.end();
                                         }),
                          waiting.end());
            if (waiting.empty())
            {
                for (const wxString& f : dropped)
                    wxRemoveFile(f);
                // Silently kept when something else is in it.
                if (!folder.empty())
                    rmdir(folder.utf8_str());
                m_plot->progress.clear();
                m_offlinePlot = false;
                if (m_plot->frame)
                    CallAfter([this, failed] { OfflinePlotEnded(failed); });
                // (the window joins this thread before it goes)
                return;
            }
        }
        for (const wxString& f : dropped)
            wxRemoveFile(f);
    }
}

void CMainFrame::OfflinePlotEnded(bool failed)
{
    if (m_offlinePlot)
        return; // a new run has started meanwhile
    if (m_plot->offline.joinable())
        m_plot->offline.join();
    m_plotStatus->Disable();
    m_plotStatus->Hide();
    m_topRow->Layout();
    if (failed)
        ShowMessageBox(_("Offline print failed !"), _("Information"), wxOK | wxICON_INFORMATION, this);
}

void CMainFrame::OnCancelPlot(wxCommandEvent&)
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

void CMainFrame::OnPlotProgress(float fraction, void* user)
{
    CMainFrame* frame = static_cast<CMainFrame*>(user);
    {
        std::lock_guard<std::mutex> guard(frame->m_plot->lock);
        frame->m_plot->progress = wxString::Format(wxS("%.2f%%"), fraction * 100);
    }
    frame->m_plot->Post([](CMainFrame* f) { f->OnPaintPlotButton(); });
}

wxString CMainFrame::GetPlotProgress() const
{
    std::lock_guard<std::mutex> guard(m_plot->lock);
    return m_plot->progress;
}

wxString CMainFrame::PlotButtonLabel(const wxString& progress)
{
    return progress.empty() ? _("Plotting ...") : wxString::Format(wxS("%s (%s)"), _("Plotting ..."), progress);
}

void CMainFrame::OnPaintPlotButton()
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

void CMainFrame::StartNetPlot(const wxArrayString& files)
{
    int run = 0;
    {
        std::lock_guard<std::mutex> guard(m_plot->lock);
        run = ++m_plot->nextRun;
        ++m_plot->netRuns;
    }
    m_plot->notices[run] = std::make_unique<wxBusyInfo>(_("Now is sending file to server ! Please wait ..."), this);
    std::thread(&CMainFrame::NetPlotThread, m_plot, files, run).detach();
}

void CMainFrame::NetPlotThread(std::shared_ptr<PlotShare> share, wxArrayString files, int run)
{
    LowerThreadPriority();
    bool failed = false;
    {
        CFileClient client;
        for (size_t i = 0; i < files.size(); ++i)
        {
            if (client.Connect(FileChannelPort))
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
            share->changed.wait_for(guard, std::chrono::seconds(1), [&] { return !share->frame; });
        }
    }
    share->Post([run, failed](CMainFrame* frame) {
        frame->m_plot->notices.erase(run);
        if (failed)
            ShowMessageBox(_("Net plot failed !"), _("Information"), wxOK | wxICON_INFORMATION, frame);
    });
    std::lock_guard<std::mutex> guard(share->lock);
    --share->netRuns;
    share->changed.notify_all();
}

int CMainFrame::CountNetPlots() const
{
    std::lock_guard<std::mutex> guard(m_plot->lock);
    return m_plot->netRuns;
}

void CMainFrame::StartPlots()
{
    m_plot = std::make_shared<PlotShare>();
    m_plot->frame = this;
    m_plotStatus->Bind(wxEVT_BUTTON, &CMainFrame::OnCancelPlot, this);
}

void CMainFrame::EndPlots()
{
    if (!m_plot)
        return;
    // The offline plot stops; net plots get a while to finish their files.
    m_cancelOfflinePlot = true;
    {
        std::unique_lock<std::mutex> guard(m_plot->lock);
        m_plot->changed.wait_for(guard, std::chrono::seconds(NetPlotGraceSeconds),
                                 [&] { return m_plot->netRuns == 0; });
    }
    if (m_plot->offline.joinable())
        m_plot->offline.join();
    {
        std::lock_guard<std::mutex> guard(m_plot->lock);
        m_plot->frame = nullptr;
        m_plot->changed.notify_all();
    }
    m_plot->notices.clear();
}
