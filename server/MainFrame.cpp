/*
 * The server's window: it starts and stops the command and file channels, shows how many machines
 * are connected, and plays queued job files on a print thread. A wxEVT_NET_PLOT from the file
 * server starts that thread unless it is already running. The thread takes the oldest job in the
 * queue folder, plays it on a laser or the plotter path according to its extension, deletes it,
 * and repeats until the queue is empty or a cancel or close stops it. m_queueLock guards
 * m_printing and m_cancelledJobs between OnNetPlot, OnCancel and the thread's end. The thread
 * questions the user through Ask, and a one-second timer copies its progress and the queue size
 * into the window.
 */
#include "server/MainFrame.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <utility>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/gauge.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "garvel/foundation/Setting.h"
#include "output/AuriLaser.h"
#include "output/Devices.h"
#include "output/Laser6535.h"
#include "output/LaserJobFile.h"
#include "output/Plotter.h"
#include "output/PlotterFile.h"
#include "output/PolylineFArray.h"
#include "platform/MessageBox.h"
#include "platform/SupportFiles.h"

namespace {
// The print thread's questions, translated when they are shown.
const char CutPrompt[] = wxTRANSLATE("If the cut machine is prepared, click the 'OK' button to cut work!");
const char LaserPrompt[] = wxTRANSLATE("If the laser cut machine is prepared, click the 'OK' button to cut work!");
const char DataFileFailure[] = wxTRANSLATE("Failed open data file !");
const char Laser6535Failure[] = wxTRANSLATE("Failed open laser6535 device !");
const char AuriLaserFailure[] = wxTRANSLATE("Failed open auri-laser device !");
const char DownloadRetry[] = wxTRANSLATE(
    "Failed download data !\nPlease check the USB connection and the machine state!\nWill you retry download ?");
const char RunRetry[] = wxTRANSLATE(
    "Failed process the data !\nPlease check the USB connection and the machine state!\nWill you retry work ?");
// Followed by the reason on the next line.
const char JobFailure[] = wxTRANSLATE("Failed to print the job !");

// How much lower than the program the print thread runs, so that the window
// and the channels stay quick while a device is fed.
constexpr int PrintThreadNiceness = 5;

// The text after the last dot, in capitals, only when that dot lies after the last slash:
// "q/job.ccf" gives "CCF", and "q.d/job" gives the empty text.
std::string UpperExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = char(std::toupper((unsigned char)c));
    return extension;
}

// Overloads with one name, so PlayLaserJob can run either device the same way; CLaser6535 gets the
// argument -1 as shown.
bool RunJob(CLaser6535& laser)
{
    return laser.Run(-1);
}

bool RunJob(CAuriLaser& laser)
{
    return laser.Run();
}
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CMainFrame, wxDialog);

wxBEGIN_EVENT_TABLE(CMainFrame, wxDialog)
    EVT_ICONIZE(CMainFrame::OnIconize)
    EVT_SHOW(CMainFrame::OnShow)
    EVT_BUTTON(CMainFrame::ID_START, CMainFrame::OnStart)
    EVT_UPDATE_UI(CMainFrame::ID_START, CMainFrame::OnUpdateStart)
    EVT_BUTTON(CMainFrame::ID_STOP, CMainFrame::OnStop)
    EVT_UPDATE_UI(CMainFrame::ID_STOP, CMainFrame::OnUpdateStop)
    EVT_BUTTON(CMainFrame::ID_CANCEL_PRINT, CMainFrame::OnCancel)
    EVT_UPDATE_UI(CMainFrame::ID_CANCEL_PRINT, CMainFrame::OnUpdateCancel)
    EVT_CLOSE(CMainFrame::OnClose)
    EVT_COMMAND(wxID_ANY, wxEVT_NET_PLOT, CMainFrame::OnNetPlot)
    EVT_TIMER(CMainFrame::ID_TIMER, CMainFrame::OnTimer)
wxEND_EVENT_TABLE()

CMainFrame::CMainFrame()
{
    Init();
}

CMainFrame::CMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                       const wxSize& size, long style)
{
    Init();
    Create(parent, id, title, position, size, style);
}

CMainFrame::~CMainFrame()
{
    // A print thread still running (the window goes without a close) stops
    // at its next step and stops asking; it is waited for.
    m_closing = true;
    m_cancel = true;
    JoinPrintThread();
    // The servers are members and outlive this body, so their callbacks are cleared before the
    // window they point to goes.
    m_commandServer.SetConnectCallback(nullptr, nullptr);
    m_commandServer.SetDisconnectCallback(nullptr, nullptr);
    m_fileServer.SetStoreFailure(nullptr);
    delete m_timer;
}

void CMainFrame::Init()
{
    // Null until CreateControls, so handlers and callbacks that run earlier can test them.
    m_clientCount = nullptr;
    m_panel = nullptr;
    m_fileCount = nullptr;
    m_gauge = nullptr;
    m_percent = nullptr;
    m_timer = nullptr;

    // The jobs of an earlier run are not played.
    ClearQueue();

    m_printing = false;
    m_cancel = false;
    m_progress = 0.0f;
    m_closing = false;

    // Both events recount the machines; the window is passed back as userData.
    m_commandServer.SetConnectCallback(UpdateClientCount, this);
    m_commandServer.SetDisconnectCallback(UpdateClientCount, this);
    m_fileServer.SetStoreFailure([this](const wxString& job, const wxString& peer, const wxString& reason) {
        ReportLostJob(job, peer, reason);
    });
}

bool CMainFrame::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                        const wxSize& size, long style)
{
    // wxWS_EX_BLOCK_EVENTS keeps command events from propagating past this dialog.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style))
        return false;

    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // The program's picture stands in for the icon resource "SERVER_ICON".
    SetIcons(CSupportFiles::ProgramIcons(wxS("Server")));

    m_gauge->SetValue(0);
    m_percent->SetLabel(wxString());

    m_timer = new wxTimer(this, ID_TIMER);
    // Drives OnTimer once a second.
    m_timer->Start(1000);

    // Once the event loop runs: the service starts, then the window goes to
    // the tray.
    wxCommandEvent start(wxEVT_BUTTON, ID_START);
    start.SetEventObject(this);
    GetEventHandler()->AddPendingEvent(start);
    wxIconizeEvent iconize(GetId(), true);
    iconize.SetEventObject(this);
    GetEventHandler()->AddPendingEvent(iconize);
    return true;
}

void CMainFrame::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(top);

    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    top->Add(left, 0, wxGROW | wxALL, 5);

    wxStaticBox* serviceBox = new wxStaticBox(this, wxID_ANY, _("Start or stop service"));
    wxStaticBoxSizer* service = new wxStaticBoxSizer(serviceBox, wxHORIZONTAL);
    left->Add(service, 1, wxGROW | wxALL, 5);
    service->Add(new wxButton(this, ID_START, _("Start")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    service->Add(new wxButton(this, ID_STOP, _("Stop")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxFlexGridSizer* clients = new wxFlexGridSizer(2, 0, 0);
    clients->AddGrowableCol(0);
    left->Add(clients, 0, wxGROW | wxALL, 5);
    clients->Add(new wxStaticText(this, wxID_STATIC, _("Client count")), 0,
                 wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_clientCount = new wxTextCtrl(this, ID_CLIENT_COUNT, wxS("0"), wxDefaultPosition, wxDefaultSize, wxTE_CENTRE);
    // Disabled: it only displays the count.
    m_clientCount->Enable(false);
    clients->Add(m_clientCount, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_panel = new wxPanel(this, ID_PANEL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    top->Add(m_panel, 1, wxGROW | wxALL, 10);
    wxStaticBox* printBox = new wxStaticBox(m_panel, wxID_ANY, _("Print manage"));
    wxStaticBoxSizer* print = new wxStaticBoxSizer(printBox, wxVERTICAL);
    m_panel->SetSizer(print);

    wxBoxSizer* firstRow = new wxBoxSizer(wxHORIZONTAL);
    print->Add(firstRow, 0, wxGROW | wxALL, 5);
    firstRow->Add(new wxButton(m_panel, ID_CANCEL_PRINT, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    firstRow->Add(10, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    firstRow->Add(new wxStaticText(m_panel, wxID_STATIC, _("File count")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_fileCount =
        new wxTextCtrl(m_panel, ID_FILE_COUNT, wxS("0"), wxDefaultPosition, wxSize(50, -1), wxTE_CENTRE);
    m_fileCount->Enable(false);
    firstRow->Add(m_fileCount, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    print->Add(new wxStaticLine(m_panel, ID_LINE, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
               wxGROW | wxALL, 5);

    wxBoxSizer* secondRow = new wxBoxSizer(wxHORIZONTAL);
    print->Add(secondRow, 1, wxGROW | wxALL, 5);
    m_gauge = new wxGauge(m_panel, ID_GAUGE, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_gauge->SetValue(0);
    secondRow->Add(m_gauge, 1, wxGROW | wxALL, 5);
    m_percent = new wxStaticText(m_panel, wxID_STATIC, wxString(), wxDefaultPosition, wxSize(45, -1),
                                 wxALIGN_RIGHT | wxST_NO_AUTORESIZE, wxS("percentage"));
    secondRow->Add(m_percent, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
}

// ---------------------------------------------------------------- service

void CMainFrame::ServingPorts(int& command, int& file)
{
    // Defaults, kept unless both parts of the variable parse and each lies in 0 to 65535. For
    // example, "4000,0" gives 4000 and a port the system chooses, while "4000" or "70000,1" keeps
    // the defaults.
    command = CommandPort;
    file = FilePort;
    // "command,file", each a port or 0 for one the system chooses.
    const wxString given = wxString::FromUTF8(getenv(PortsVariable) ? getenv(PortsVariable) : "");
    long c = 0, f = 0;
    if (given.BeforeFirst(',').ToLong(&c) && given.AfterFirst(',').ToLong(&f) && c >= 0 && c <= 65535 && f >= 0 &&
        f <= 65535)
    {
        command = int(c);
        file = int(f);
    }
}

void CMainFrame::OnStart(wxCommandEvent&)
{
    // A port that cannot be had is not reported: the buttons show it.
    int command = 0, file = 0;
    ServingPorts(command, file);
    m_commandServer.Start(command);
    m_fileServer.Start(file);
    m_clientCount->SetValue(wxS("0"));
}

void CMainFrame::ReportLostJob(const wxString& job, const wxString& peer, const wxString& reason)
{
    // The message, then the reason on its own line.
    const wxString text =
        wxString::Format(_("The job %s from %s could not be stored and is lost; send it again."), job, peer) +
        wxS("\n") + reason;
    wxString line = text;
    // Newlines become blanks so each report is one line in the log.
    line.Replace(wxS("\n"), wxS(" "));
    fprintf(stderr, "%s Pattara Server: %s\n", wxDateTime::Now().FormatISOCombined(' ').utf8_str().data(),
            line.utf8_str().data());
    fflush(stderr);
    // Not from within the socket's event: the message waits for the user.
    CallAfter([this, text] { ShowMessageBox(text, _("Information"), wxOK | wxICON_WARNING, this); });
}

void CMainFrame::OnStop(wxCommandEvent&)
{
    m_commandServer.Stop();
    m_fileServer.Stop();
    m_clientCount->SetValue(wxS("0"));
}

void CMainFrame::OnUpdateStart(wxUpdateUIEvent& event)
{
    event.Enable(!IsServing());
}

void CMainFrame::OnUpdateStop(wxUpdateUIEvent& event)
{
    event.Enable(IsServing());
}

void CMainFrame::UpdateClientCount(wxSocketBase*, void* window)
{
    // A static callback; the window comes back as the userData set in Init, and before the
    // controls exist nothing is shown.
    CMainFrame* self = static_cast<CMainFrame*>(window);
    if (self->m_clientCount)
        self->m_clientCount->SetValue(wxString::Format(wxS("%d"), self->m_commandServer.GetClientCount()));
}

// ---------------------------------------------------------------- queue

std::string CMainFrame::QueueFolder()
{
    return CFileServer::GetQueueFolderPath().utf8_string();
}

bool CMainFrame::IsJobName(const std::string& name)
{
    const size_t n = name.size();
    // Only the dot, the 'c' and the final 'f' are checked, in either case, so .CCF, .CMF and .CAF
    // all pass.
    return n >= 4 && name[n - 4] == '.' && std::tolower((unsigned char)name[n - 3]) == 'c' &&
           std::tolower((unsigned char)name[n - 1]) == 'f';
}

std::vector<std::string> CMainFrame::ListJobs()
{
    struct Job
    {
        std::string path;
        struct timespec modified;
    };
    std::vector<Job> jobs;
    const std::string folder = QueueFolder();
    if (folder.empty())
        return {};
    std::error_code ec;
    // The error-code form ends the listing on a missing or unreadable folder instead of throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (!IsJobName(name))
            continue;
        struct stat st;
        const std::string path = it->path().string();
        // lstat, so symbolic links are skipped and only regular files count.
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        jobs.push_back({path, st.st_mtim});
    }
    // The queue keeps no order of its own: the oldest file goes first.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        if (a.modified.tv_sec != b.modified.tv_sec)
            return a.modified.tv_sec < b.modified.tv_sec;
        // Equal seconds fall back to nanoseconds, then to the path, so every listing gives the
        // same order.
        if (a.modified.tv_nsec != b.modified.tv_nsec)
            return a.modified.tv_nsec < b.modified.tv_nsec;
        return a.path < b.path;
    });
    std::vector<std::string> paths;
    for (Job& job : jobs)
        paths.push_back(std::move(job.path));
    return paths;
}

void CMainFrame::ClearQueue()
{
    // rmdir removes the folder only when it is empty, so a folder holding other files stays.
    for (const std::string& job : ListJobs())
        unlink(job.c_str());
    const std::string folder = QueueFolder();
    if (!folder.empty())
        rmdir(folder.c_str());
}

int CMainFrame::CountQueuedFiles() const
{
    return int(ListJobs().size());
}

// ---------------------------------------------------------------- print thread

void CMainFrame::OnNetPlot(wxCommandEvent&)
{
    {
        // The running thread lists the queue again before it ends.
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (m_printing)
            return;
    }
    StartPrintThread();
}

void CMainFrame::StartPrintThread()
{
    // A previous thread has already cleared m_printing and is at most returning, so the join is
    // short.
    JoinPrintThread();
    // The devices as they are set up now, and the commands the channel serves.
    InitDevices();
    m_hpgl = CPlotter::MakeCommand(CSetting::GetServerHPGLBegin(), CSetting::GetServerHPGLEnd(),
                                   CSetting::GetServerHPGLMoveTo(), CSetting::GetServerHPGLLineTo(), wxS("SP"));
    m_dmpl = CPlotter::MakeCommand(CSetting::GetServerDMPLBegin(), CSetting::GetServerDMPLEnd(),
                                   CSetting::GetServerDMPLMoveTo(), CSetting::GetServerDMPLLineTo(), wxS("SP"));
    // Cleared before the thread starts, so a cancel of the last run does not stop this one.
    m_cancel = false;
    // Set on the GUI thread before the thread exists, so an OnNetPlot that comes next leaves the
    // queue to it.
    m_printing = true;
    m_thread = std::thread(&CMainFrame::OfflinePlotThread, this);
}

void CMainFrame::JoinPrintThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CMainFrame::OfflinePlotThread(CMainFrame* window)
{
    const pid_t thread = pid_t(syscall(SYS_gettid));
    errno = 0;
    // errno is cleared first because -1 is also a valid priority. With a thread id, Linux applies
    // the new value to this thread alone; it is capped at 19, so 0 becomes 5 and 17 becomes 19.
    const int nice = getpriority(PRIO_PROCESS, id_t(thread));
    if (errno == 0)
        setpriority(PRIO_PROCESS, id_t(thread), std::min(nice + PrintThreadNiceness, 19));
    window->PlayQueue();
}

void CMainFrame::PlayQueue()
{
    for (;;)
    {
        while (!m_cancel && !m_closing)
        {
            const std::vector<std::string> jobs = ListJobs();
            if (jobs.empty())
                break;
            PlayJob(jobs.front());
            // Played or not, its turn is over.
            unlink(jobs.front().c_str());
        }

        std::vector<std::string> dropped;
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            // A file announced while the thread was about to end is played
            // now; OnNetPlot saw the thread running and left it to it.
            if (m_cancelledJobs.empty() && (m_closing || ListJobs().empty()))
            {
                m_progress = 0.0f;
                m_cancel = false;
                // The gauge can be touched only on the GUI thread.
                CallAfter([this] {
                    m_gauge->SetValue(0);
                    // Only now that no thread lists it can the folder go.
                    std::lock_guard<std::mutex> lock(m_queueLock);
                    const std::string folder = QueueFolder();
                    // A new thread may have started before this runs; m_printing, read under the
                    // lock, then keeps the folder.
                    if (!m_printing && !folder.empty())
                        rmdir(folder.c_str());
                });
                m_printing = false;
                return;
            }
            // After a cancel: the jobs that were waiting when it was
            // confirmed go; those that came since are played.
            dropped.swap(m_cancelledJobs);
            m_cancel = false;
        }
        for (const std::string& job : dropped)
            unlink(job.c_str());
    }
}

void CMainFrame::PlayJob(const std::string& path)
{
    const std::string kind = UpperExtension(path);
    // CMF files go to the 6535 laser and CAF files to the Auri laser; every other kind, including
    // CCF after the cut prompt, takes the plotter path.
    if (kind == "CMF")
    {
        PlayLaserJob<CLaser6535>(path, Laser6535Failure);
        return;
    }
    if (kind == "CAF")
    {
        PlayLaserJob<CAuriLaser>(path, AuriLaserFailure);
        return;
    }
    if (kind == "CCF")
        Ask(CutPrompt, wxOK | wxICON_INFORMATION);
    // A spool file the devices cannot play is dropped like any other, but
    // the user is told why; a cancelled one has no reason.
    wxString reason;
    // The plotter path watches m_cancel and reports progress through SetProgress with this window.
    if (!PlotterFileWithConfig(wxString::FromUTF8(path), &m_cancel, SetProgress, this, m_hpgl, m_dmpl, &reason) &&
        !reason.empty())
        Ask(JobFailure, wxOK | wxICON_INFORMATION, reason);
}

template <class Laser>
void CMainFrame::PlayLaserJob(const std::string& path, const char* openFailure)
{
    Ask(LaserPrompt, wxOK | wxICON_INFORMATION);
    Laser laser;
    CPolylineFArray lines;
    // Progress steps through 0.2 once loaded, 0.7 once downloaded and 1.0 once run.
    m_progress = 0.0f;
    // A job without a line is no job: nothing is sent to the machine.
    if (!LoadPolylineFArray(wxString::FromUTF8(path), lines) || lines.GetCount() == 0)
    {
        Ask(DataFileFailure, wxOK | wxICON_INFORMATION);
        return;
    }
    // A cancel after loading ends the job before any link is opened.
    if (m_cancel)
        return;
    m_progress = 0.2f;
    if (!laser.OpenLink())
    {
        Ask(openFailure, wxOK | wxICON_INFORMATION);
        return;
    }

    bool downloaded = false;
    // Each retry reopens the link; answering No ends the job without running it.
    while (!m_cancel)
    {
        if (laser.DownloadData(&lines))
        {
            // The machine holds the job now.
            lines.Empty();
            downloaded = true;
            m_progress = 0.7f;
            break;
        }
        if (Ask(DownloadRetry, wxYES_NO | wxICON_INFORMATION) != wxYES)
            break;
        laser.CloseLink();
        laser.OpenLink();
    }
    // Runs only a job the machine has received.
    while (downloaded && !m_cancel)
    {
        if (RunJob(laser))
        {
            m_progress = 1.0f;
            break;
        }
        if (Ask(RunRetry, wxYES_NO | wxICON_INFORMATION) != wxYES)
            break;
        laser.CloseLink();
        laser.OpenLink();
    }
    // Every path that opened the link ends here.
    laser.CloseLink();
}

int CMainFrame::Ask(const char* text, long style, const wxString& detail)
{
    // Shared with the lambda, so the promise stays alive if the box is answered after this
    // function has returned.
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> result = answer->get_future();
    CallAfter([this, answer, text, style, detail] {
        wxString shown = wxGetTranslation(text);
        if (!detail.empty())
            shown << wxS("\n") << detail;
        answer->set_value(ShowMessageBox(shown, wxGetTranslation("Information"), style, this));
    });
    // Polled every 50 ms so a closing window ends the wait, which counts as wxNO.
    while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (m_closing)
            return wxNO;
    return result.get();
}

void CMainFrame::SetProgress(float fraction, void* window)
{
    static_cast<CMainFrame*>(window)->m_progress = fraction;
}

// ---------------------------------------------------------------- display

void CMainFrame::OnTimer(wxTimerEvent&)
{
    // Read once so the label and the gauge agree: 0.7 shows "70.00%" and 70.
    const float progress = m_progress;
    m_percent->SetLabel(wxString::Format(wxS("%.2f%%"), double(progress) * 100.0));
    m_gauge->SetValue(int(std::round(double(progress) * 100.0)));
    // Lists the folder again on every tick.
    m_fileCount->SetValue(wxString::Format(wxS("%d"), CountQueuedFiles()));
}

void CMainFrame::OnCancel(wxCommandEvent&)
{
    if (!IsPrinting())
        return;
    // The question is asked outside the lock; m_printing is checked again under it because the
    // thread may have ended while the box was open.
    if (ShowMessageBox(_("Be sure to cancel print ?"), _("Information"), wxYES_NO | wxICON_QUESTION) != wxYES)
        return;
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (!m_printing)
        return;
    // What waits now is dropped; what comes later is played.
    const std::vector<std::string> jobs = ListJobs();
    m_cancelledJobs.insert(m_cancelledJobs.end(), jobs.begin(), jobs.end());
    m_cancel = true;
}

void CMainFrame::OnUpdateCancel(wxUpdateUIEvent& event)
{
    // Disabled once a cancel is pending, until the thread clears it.
    event.Enable(IsPrinting() && !m_cancel);
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // Closing is refused while serving or printing, where the event can be vetoed.
    if (IsServing())
    {
        ShowMessageBox(_("Can not close window! Please stop server first!"), _("Information"),
                       wxOK | wxICON_INFORMATION);
        if (event.CanVeto())
            event.Veto();
        return;
    }
    if (IsPrinting())
    {
        ShowMessageBox(_("The offline print is running, can not exit program !"), _("Information"),
                       wxOK | wxICON_INFORMATION);
        if (event.CanVeto())
            event.Veto();
        return;
    }
    // The print thread has ended by now; the join frees it.
    JoinPrintThread();
    if (m_timer)
    {
        m_timer->Stop();
        delete m_timer;
        m_timer = nullptr;
    }
    ClearQueue();
    m_trayIcon.RemoveIcon();
    Destroy();
}

void CMainFrame::OnShow(wxShowEvent& event)
{
    event.Skip();
    // While its icon is in the tray the window stays hidden: the window
    // system may still report it mapped from before it was hidden (at
    // start, it is shown and sent to the tray at once).
    if (event.IsShown() && m_trayIcon.IsIconInstalled())
        CallAfter([this] {
            if (m_trayIcon.IsIconInstalled() && IsShown())
                Hide();
        });
}

void CMainFrame::OnIconize(wxIconizeEvent& event)
{
    if (!event.IsIconized())
    {
        // A restore passes on to the default handling.
        event.Skip();
        return;
    }
    if (wxTaskBarIcon::IsAvailable())
    {
        wxIcon icon = GetIcons().GetIcon(wxDefaultSize);
        // Without the program's picture the tray still needs one.
        if (!icon.IsOk())
            icon = wxArtProvider::GetIcon(wxART_EXECUTABLE_FILE, wxART_OTHER, wxSize(32, 32));
        m_trayIcon.SetIcon(icon, wxS("Pattara Server"));
        // With a tray icon the window hides instead of minimising.
        Hide();
        return;
    }
    // No tray to go to: the window stays, minimised (at start it is only
    // told to go to the tray, so it minimises itself).
    if (!IsIconized())
        Iconize(true);
}
