#pragma once

// A test of the server window in the test program: the test's folder is the
// program folder (settings, devices) and the user's temporary folder (the
// queue), its plotter writes to a file of the folder, its lasers to folders
// of it.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/weakref.h>

#include "output/AuriLaser.h"
#include "output/Devices.h"
#include "output/Laser6535.h"
#include "output/LaserJobFile.h"
#include "output/PlotFile.h"
#include "output/PlotterFile.h"
#include "output/Plotter.h"
#include "output/PolylineFArray.h"
#include "output/PolylineIArray.h"
#include "platform/ProfileFile.h"
#include "server/FileServer.h"
#include "server/MainFrame.h"
#include "tests/server/NetKit.h"
#include "tests/support/PlotJobs.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SlowDevice.h"
#include "tests/support/TempDir.h"

// The device commands the server plays with when Setting.ini names none.
inline wxString ServerHpgl()
{
    return CPlotter::MakeCommand(wxS("IN;"), wxS("PU;SP0;"), wxS("PU"), wxS("PD"), wxS("SP"));
}
inline wxString ServerDmpl()
{
    return CPlotter::MakeCommand(wxS(";:HA"), wxS("@"), wxS("U"), wxS("D"), wxS("SP"));
}

inline size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class ServerWindowTest : public TempFolderTest
{
protected:
    static constexpr long WindowStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX;

    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", dir.Path().c_str());
        // Ports the system chooses: other runs may serve the clients' own.
        m_ports = std::make_unique<ScopedEnv>(CMainFrame::PortsVariable, "0,0");
        wxAppConsole* console = wxAppConsole::GetInstance();
        if (!console || !console->IsKindOf(wxCLASSINFO(wxApp)))
            GTEST_SKIP() << "the server window needs a display";
        m_app = static_cast<wxApp*>(console);
        UsePlotterPort(dir.File("device.out"));
        const wxString devices = wxS("Devices.ini");
        CProfileFile::WriteSetting(devices, wxS("Laser6535"), wxS("Folder"), dir.WxFile("l6535"));
        CProfileFile::WriteSetting(devices, wxS("AuriLaser"), wxS("Folder"), dir.WxFile("auri"));
        ASSERT_TRUE(InitDevices());
    }

    void TearDown() override
    {
        for (LaserStep s : {LASER_OPEN, LASER_DOWNLOAD, LASER_RUN})
        {
            CLaser6535::FailNext(s, 0);
            CAuriLaser::FailNext(s, 0);
        }
        CloseWindow();
        m_ports.reset();
        m_runtime.reset();
        TempFolderTest::TearDown();
    }

    // The plotter the spool files are made for, on a port of the test's.
    void UsePlotterPort(const std::string& port)
    {
        const wxString file = wxS("Devices.ini");
        CProfileFile::WriteSetting(file, wxS("Plotters"), wxS("Count"), wxS("1"));
        CProfileFile::WriteSetting(file, wxS("Plotters"), wxS("Default"), wxS("Test plotter"));
        CProfileFile::WriteSetting(file, wxS("Plotter1"), wxS("Name"), wxS("Test plotter"));
        CProfileFile::WriteSetting(file, wxS("Plotter1"), wxS("Port"), wxString::FromUTF8(port));
        ASSERT_TRUE(InitDevices());
    }

    // The server window as the program makes it, as the top window; it has
    // started the service once the events it queued have run.
    void OpenWindow()
    {
        window = new CMainFrame(nullptr, CMainFrame::ID_SERVER_WINDOW, wxS("Pattara Server"), wxDefaultPosition,
                                wxSize(400, 300), WindowStyle);
        m_app->SetTopWindow(window);
        window->Show(true);
        ASSERT_TRUE(PumpUntil([&] { return window && window->IsServing(); }));
        PumpFor(50);
    }

    // Destroys the window, whatever it is doing.
    void CloseWindow()
    {
        if (!window)
            return;
        window->Destroy();
        PumpUntil([&] { return !window; }, 10000);
        m_app->SetTopWindow(nullptr);
    }

    // Waits for the print thread to end, and for what it left to the GUI.
    bool WaitIdle(int timeoutMs = 20000)
    {
        const bool idle = PumpUntil([&] { return !window->IsPrinting(); }, timeoutMs);
        PumpFor(50);
        return idle;
    }

    void Announce()
    {
        wxCommandEvent event(wxEVT_NET_PLOT, 0);
        window->GetEventHandler()->AddPendingEvent(event);
    }

    std::string QueueFolder() const { return dir.File("garmentcad/TmpPlotFiles"); }
    std::string QueuePath(const std::string& name) const { return QueueFolder() + "/" + name; }
    static bool Exists(const std::string& path)
    {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    }
    // The files in the queue folder, in name order.
    std::vector<std::string> Queue() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(QueueFolder(), ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Puts a file into the queue as the file channel does (whole, in one
    // step), aged by `age` seconds so that the queue's order is the test's.
    void Enqueue(const std::string& name, const std::string& bytes, int age = 0)
    {
        std::error_code ec;
        std::filesystem::create_directories(QueueFolder(), ec);
        const std::string temp = dir.File("incoming");
        dir.Write("incoming", bytes);
        if (age)
        {
            struct timespec times[2];
            clock_gettime(CLOCK_REALTIME, &times[0]);
            times[0].tv_sec -= age;
            times[1] = times[0];
            utimensat(AT_FDCWD, temp.c_str(), times, 0);
        }
        ASSERT_EQ(rename(temp.c_str(), QueuePath(name).c_str()), 0);
    }

    // A spool file for the test's plotter: a zigzag of `points` points, in
    // one block.
    std::string SpoolFile(int points, int seed = 0)
    {
        const std::string path = dir.File("spool.tmp");
        PlotJobs::Spool(path, points, seed, ServerHpgl(), ServerDmpl());
        const std::string bytes = dir.Read("spool.tmp");
        unlink(path.c_str());
        return bytes;
    }

    // What the plotter receives when it plays the spool file.
    std::string Played(const std::string& spool)
    {
        dir.Write("reference.cpf", spool);
        const std::string device = dir.File("reference.out");
        UsePlotterPort(device);
        EXPECT_TRUE(PlotterFileWithConfig(dir.WxFile("reference.cpf"), nullptr, nullptr, nullptr, ServerHpgl(),
                                          ServerDmpl()));
        UsePlotterPort(dir.File("device.out"));
        const std::string played = dir.Read("reference.out");
        unlink(device.c_str());
        return played;
    }

    // A laser job file: one outline that is cut.
    std::string LaserJob()
    {
        CPolylineFArray page;
        CPolylineFBase outline;
        outline.AddPoint(1, 1);
        outline.AddPoint(20, 1);
        outline.AddPoint(20, 15);
        outline.AddPoint(1, 1);
        outline.SetCut(true);
        page.Add(outline);
        return WritePolylineFArray(page);
    }

    wxWeakRef<CMainFrame> window;

private:
    std::unique_ptr<ScopedEnv> m_runtime;
    std::unique_ptr<ScopedEnv> m_ports;
    wxApp* m_app = nullptr;
};
