#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "server/DPServer.h"
#include "server/FileServer.h"
#include "server/TrayIcon.h"

class wxGauge;
class wxPanel;
class wxSocketBase;
class wxStaticText;
class wxTextCtrl;

// The one window of the print server: a small dialog that lives behind the
// tray icon. It owns the command channel (port 3516) and the file channel
// (port 3517), shows how many client machines are connected, how many jobs
// wait and how far the current one has got, and starts and stops the
// service. Created, it starts the service and goes to the tray (or, with no
// tray to go to, is minimised).
//
// Its print thread plays the queue: every file in the queue folder whose
// name ends in ".c?f" (whatever the letter case) is a job, the oldest first.
// By its extension:
//   CCF  a cut spool file: the user confirms the cutting machine is ready;
//   CMF  a laser job for the Laser6535;  CAF  one for the auri-laser;
//   any other (normally CPF) a plot spool file.
// Each job file is deleted once its turn is over, played or not; a spool
// file that could not be played (and was not cancelled) is reported with
// the reason, one message a job. At most one print thread runs; a file
// that arrives while it runs is played by it.
// Cancel ends the current job at its next step and drops the jobs that were
// waiting when the user confirmed; a job that arrives later is played.
//
// A job the file channel could not store is lost (its sender no longer has
// it): the window says which job, from which peer and why, in a message of
// its own for each job, and writes the same on a line of the log (standard
// error).
//
// The print thread asks its questions through the GUI thread and waits for
// the answer; it shares with the GUI its running mark, the cancel flag and
// the progress, each atomic. The progress reaches the screen through a
// one-second timer.
class CMainFrame : public wxDialog
{
public:
    enum
    {
        ID_SERVER_WINDOW = 10000,
        ID_START = 10001,
        ID_STOP = 10002,
        ID_CLIENT_COUNT = 10003,
        ID_FILE_COUNT = 10004,
        ID_CANCEL_PRINT = 10005,
        ID_LINE = 10006,
        ID_PANEL = 10007,
        ID_GAUGE = 10008,
        ID_TIMER = 31666,
    };
    static constexpr int CommandPort = 3516;
    static constexpr int FilePort = 3517;
    // Names other ports for the channels ("command,file"; 0: one the system
    // chooses), so that copies that run side by side, as tests do, each
    // have their own.
    static constexpr const char* PortsVariable = "GARMENTCAD_SERVER_PORTS";
    // The ports the service starts on: the clients' own, or those named.
    static void ServingPorts(int& command, int& file);

    CMainFrame();
    CMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
               const wxSize& size, long style);
    ~CMainFrame() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

    void OnStart(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnNetPlot(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnIconize(wxIconizeEvent& event);

    // The print thread's entry.
    static void OfflinePlotThread(CMainFrame* window);
    // The progress callback the print thread hands to the devices: stores
    // the fraction (0 to 1) for the timer to show.
    static void SetProgress(float fraction, void* window);
    // The command channel's connect and disconnect callback: shows the
    // number of client machines.
    static void UpdateClientCount(wxSocketBase* client, void* window);

    // The jobs waiting in the queue folder, the one being played included;
    // 0 when there is no queue folder.
    int CountQueuedFiles() const;

    // Whether the service runs (the command channel listens).
    bool IsServing() const { return m_commandServer.IsRunning(); }
    // Where the channels listen, 0 when they do not.
    int GetCommandPort() const { return m_commandServer.GetPort(); }
    int GetFilePort() const { return m_fileServer.GetPort(); }
    // Whether a print thread runs.
    bool IsPrinting() const { return m_printing.load(); }

    CTrayIcon& GetTrayIcon() { return m_trayIcon; }

    // Whether the name is a job's: "*.c?f" whatever the letter case.
    static bool IsJobName(const std::string& name);

private:
    void Init();
    void CreateControls();

    void OnShow(wxShowEvent& event);
    void OnUpdateStart(wxUpdateUIEvent& event);
    void OnUpdateStop(wxUpdateUIEvent& event);
    void OnUpdateCancel(wxUpdateUIEvent& event);

    // The queue folder's path, which is not made when missing.
    static std::string QueueFolder();
    // The jobs in the queue folder, oldest first.
    static std::vector<std::string> ListJobs();
    // Deletes every job of the queue folder and then the folder, which
    // stays when other files are in it.
    static void ClearQueue();

    // The print thread's work.
    void PlayQueue();
    void PlayJob(const std::string& path);
    template <class Laser>
    void PlayLaserJob(const std::string& path, const char* openFailure);
    // Shows a message box (untranslated text, caption "Information") on
    // the GUI thread and waits for its answer; the answer is "no" when the
    // window goes away meanwhile. A detail (translated) follows the text
    // on the next line.
    int Ask(const char* text, long style, const wxString& detail = wxString());
    void StartPrintThread();
    void JoinPrintThread();
    // Tells the user, and the log, of a job the file channel lost.
    void ReportLostJob(const wxString& job, const wxString& peer, const wxString& reason);

    wxTextCtrl* m_clientCount;
    wxPanel* m_panel;
    wxTextCtrl* m_fileCount;
    wxGauge* m_gauge;
    wxStaticText* m_percent;
    CTrayIcon m_trayIcon;
    CDPServer m_commandServer;
    CFileServer m_fileServer;

    // Set by the GUI when it starts the print thread, cleared by the thread
    // as its last act.
    std::atomic<bool> m_printing;
    std::atomic<bool> m_cancel;
    wxTimer* m_timer;
    std::atomic<float> m_progress;

    std::thread m_thread;
    // Held while the thread decides to end and while OnNetPlot decides to
    // start one, so that a file announced meanwhile is always played.
    std::mutex m_queueLock;
    // The jobs that were waiting when a cancel was confirmed (under the lock).
    std::vector<std::string> m_cancelledJobs;
    // Set when the window goes: the thread stops asking and ends.
    std::atomic<bool> m_closing;
    // The device command sets of the run, set before the thread starts.
    wxString m_hpgl;
    wxString m_dmpl;

    wxDECLARE_DYNAMIC_CLASS(CMainFrame);
    wxDECLARE_EVENT_TABLE();
};
