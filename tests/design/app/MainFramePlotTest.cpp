// The main frame's plot threads: offline plots played on a plotter of the
// test's (a file or a slow pipe), cancelled from the status button, and net
// plots sent to a listener on the print server's file channel.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/dir.h>

#include "design/app/MainFrame.h"
#include "garvel/foundation/Setting.h"
#include "output/Devices.h"
#include "output/PlotFile.h"
#include "output/Plotter.h"
#include "output/PlotterFile.h"
#include "output/PolylineIArray.h"
#include "platform/ProfileFile.h"
#include "shell/net/FilePacket.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/MachinePortLock.h"
#include "tests/support/NoSerialPorts.h"
#include "tests/support/PlotJobs.h"
#include "tests/support/SlowDevice.h"

namespace {
// Fixture for the plot tests: each test gets a plotter port that is a plain file in its own folder
// and a spool folder that exists, so every plot has somewhere to go and a run's removal of the
// folder can be checked.
class MainFramePlotTest : public FrameCommandTest
{
protected:
    void SetUp() override
    {
        FrameCommandTest::SetUp();
        // A skipped or failed base setup leaves no frame to work with, so the later steps must not
        // run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The default plotter is a file; tests that need to watch the bytes arrive point it at a
        // slow device instead.
        UsePlotterPort(dir.File("device.out"));
        spool = std::string(CMainFrame::SpoolFolder().utf8_str());
        // An empty folder would turn each spooled path into one at the file system's root.
        ASSERT_FALSE(spool.empty());
        // Runs remove the spool folder when they end, so it is made here for the jobs to be
        // spooled into.
        std::filesystem::create_directories(spool);
    }

    static void UsePlotterPort(const std::string& port) { PlotJobs::UsePlotterPort(port); }

    // A plot job of a zigzag of that many points in the spool folder.
    std::string Spool(const std::string& name, int points, int seed)
    {
        // The job goes straight into the folder the offline plot reads, under the given name.
        const std::string path = spool + "/" + name;
        PlotJobs::Spool(path, points, seed);
        return path;
    }

    // The bytes this one job gives when played by itself, used as the expected device output.
    std::string PlayedAlone(const std::string& path) { return PlotJobs::PlayedAlone(dir, path); }

    // The spool files in the order the folder lists them.
    std::vector<std::string> Listed() { return PlotJobs::Listed(spool); }

    // Starts the offline plot; the server's command texts are asked for
    // (no server is set: each question is cancelled).
    void StartOffline()
    {
        // Eight cancels queued, one for each question the start may ask, so no dialog waits for a
        // user.
        DialogScript script;
        for (int i = 0; i < 8; ++i)
            script.Then(Press(wxID_CANCEL));
        frame->StartOfflinePlot();
        // Lets the main loop turn, so the plot thread has started before the test checks its
        // state.
        Run(0.05);
    }

    bool PlotStatusShown() { return frame->FindWindow(CMainFrame::ID_PLOT_STATUS)->IsShown(); }

    // The frame's spool folder, filled by Spool and checked as gone after each run.
    std::string spool;
};
} // namespace

TEST_F(MainFramePlotTest, TwoJobsArePlayedInListingOrderAndTheWindowStaysWhilePlaying)
{
    // Spooled as b before a, so the expected order comes from the folder's listing and not from
    // the names or the order they were written.
    Spool("b.cpf", 8000, 1);
    Spool("a.cpf", 8000, 2);
    const std::vector<std::string> order = Listed();
    ASSERT_EQ(order.size(), 2u);
    const std::string expected = PlayedAlone(order[0]) + PlayedAlone(order[1]);
    SlowDevice device(dir.File("device.fifo"));
    ASSERT_TRUE(device.Ok());
    // A slow pace keeps the plot running while the close is tried.
    device.SetPace(256);
    UsePlotterPort(dir.File("device.fifo"));

    MessageBoxRecorder boxes;
    StartOffline();
    EXPECT_TRUE(frame->IsOfflinePlotRunning());
    EXPECT_TRUE(PlotStatusShown());
    EXPECT_FALSE(frame->GetPlotProgress().empty());
    // Closing is refused while it plays.
    frame->Close();
    Run(0.1);
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>{wxS("The offline print is running, can not exit program !")});
    EXPECT_TRUE(frame->IsShown());

    // Speeds the device up so the rest of both jobs drains quickly.
    device.SetPace(65536);
    Run(60, [&] { return !frame->IsOfflinePlotRunning() && !PlotStatusShown(); });
    EXPECT_FALSE(frame->IsOfflinePlotRunning());
    // The thread may finish before the device has read every byte from the pipe.
    Run(10, [&] { return device.Received().size() >= expected.size(); });
    EXPECT_TRUE(device.Received() == expected) << device.Received().size() << " " << expected.size();
    EXPECT_FALSE(PlotStatusShown());
    EXPECT_TRUE(frame->GetPlotProgress().empty());
    EXPECT_FALSE(std::filesystem::exists(spool));
    // Only the refused close showed a box; the plot itself ended without one.
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(MainFramePlotTest, CancelStopsTheFirstJobPartWayAndDropsTheOthersUnplayed)
{
    // Each job's seed is its name's first character, so the three jobs differ.
    for (const char* name : {"1.cpf", "2.cpf", "3.cpf"})
        Spool(name, 30000, int(name[0]));
    // The first job's whole output, to show the cancel cut it short.
    const std::string first = PlayedAlone(Listed().front());
    SlowDevice device(dir.File("device.fifo"));
    ASSERT_TRUE(device.Ok());
    device.SetPace(512);
    UsePlotterPort(dir.File("device.fifo"));

    MessageBoxRecorder boxes;
    StartOffline();
    ASSERT_TRUE(frame->IsOfflinePlotRunning());
    // More than 1000 bytes through means the first job is part way.
    Run(20, [&] { return device.Received().size() > 1000; });

    // No keeps it going.
    boxes.Answer(wxNO);
    wxCommandEvent click(wxEVT_BUTTON, CMainFrame::ID_PLOT_STATUS);
    frame->OnCancelPlot(click);
    Run(0.2);
    EXPECT_TRUE(frame->IsOfflinePlotRunning());
    // The job being played is no longer listed, so two remaining shows nothing was dropped by the
    // No.
    EXPECT_EQ(Listed().size(), 2u);

    boxes.Answer(wxYES);
    frame->OnCancelPlot(click);
    Run(30, [&] { return !frame->IsOfflinePlotRunning() && !PlotStatusShown(); });
    EXPECT_FALSE(frame->IsOfflinePlotRunning());
    // After the cancel, the device is sped up and given a second so whatever is still in the pipe
    // arrives before the length is compared.
    device.SetPace(65536);
    Run(1);
    EXPECT_LT(device.Received().size(), first.size());
    EXPECT_EQ(boxes.Texts(), (std::vector<wxString>{wxS("Are you sure to cancel current plot task ?"),
                                                   wxS("Are you sure to cancel current plot task ?")}));
    EXPECT_EQ(boxes.Shown()[0].style, long(wxYES_NO | wxICON_QUESTION));
    EXPECT_FALSE(std::filesystem::exists(spool));

    // With no plot running the button does nothing.
    frame->OnCancelPlot(click);
    // Still two boxes: the third click asked nothing.
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(MainFramePlotTest, ProgressShowsOnTheStatusButton)
{
    // A fraction of 0.375 is shown with two decimals as 37.50%.
    CMainFrame::OnPlotProgress(0.375f, frame);
    EXPECT_EQ(frame->GetPlotProgress(), wxS("37.50%"));
    EXPECT_EQ(CMainFrame::PlotButtonLabel(frame->GetPlotProgress()), wxS("Plotting ... (37.50%)"));
    EXPECT_EQ(CMainFrame::PlotButtonLabel(wxString()), wxS("Plotting ..."));
    // Lets any events the progress call queued be handled before the fixture tears down.
    Run(0.1);
}

// The print server's own file channel: these hold the lock of its ports.
class NetPlotPortTest : public MainFramePlotTest
{
protected:
    std::vector<std::string> Files(int count) { return PlotJobs::NetJobs(dir, count); }
    static wxArrayString Paths(const std::vector<std::string>& files) { return PlotJobs::Paths(files); }

    // The file channel's port, for this test alone: other test runs on this
    // machine wait for it meanwhile; one another program holds fails the test.
    void SetUp() override
    {
        MainFramePlotTest::SetUp();
        if (HasFatalFailure())
            return;
        // Fails the test if the file port cannot be held for this test alone.
        ASSERT_NO_FATAL_FAILURE(TakeServerPorts(m_lock, {ServerFilePort}));
    }
    void TearDown() override
    {
        MainFramePlotTest::TearDown();
        // The lock is dropped only after the base teardown, so the port stays held until the frame
        // and its threads are gone.
        m_lock.reset();
    }

private:
    std::unique_ptr<MachinePortLock> m_lock;
};

TEST_F(NetPlotPortTest, EachFileArrivesWholeInPacketsAndIsDeleted)
{
    CSetting::SetServerAddress(wxS("127.0.0.1"));
    // Stands in for the print server's file channel on the loopback address set just above.
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(ServerFilePort);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(server, 4), 0);
    std::vector<std::string> received;
    std::thread listener([&] {
        // One connection per file: each is read until the sender closes it, and its bytes become
        // one entry.
        for (int i = 0; i < 3; ++i)
        {
            const int fd = accept(server, nullptr, nullptr);
            std::string bytes;
            char buffer[4096];
            for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
                bytes.append(buffer, size_t(n));
            close(fd);
            received.push_back(bytes);
        }
    });
    const std::vector<std::string> files = Files(3);
    std::vector<std::string> contents;
    for (const std::string& f : files)
        contents.push_back(dir.Read(std::filesystem::path(f).filename().string()));

    MessageBoxRecorder boxes;
    frame->StartNetPlot(Paths(files));
    Run(30, [&] { return frame->CountNetPlots() == 0; });
    // A short extra turn lets the last connection close before the listener is joined.
    Run(0.2);
    listener.join();
    close(server);
    ASSERT_EQ(received.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        // Each connection carries only whole packets of the wire size.
        ASSERT_EQ(received[i].size() % FILEPACKET::WireSize, 0u);
        std::string data;
        for (size_t at = 0; at < received[i].size(); at += FILEPACKET::WireSize)
        {
            FILEPACKET p;
            p.FromBytes(received[i].data() + at);
            ASSERT_TRUE(p.IsValid());
            EXPECT_EQ(p.GetName().substr(p.GetName().size() - 4), ".cpf");
            data.append(p.data, size_t(p.length));
            // The remaining count is what is still to come after this packet: for a 10000-byte
            // file, 6000 once 4000 bytes have arrived.
            EXPECT_EQ(size_t(p.remaining), contents[i].size() - data.size());
        }
        EXPECT_EQ(data, contents[i]) << i;
        // Sent files are removed from disk.
        EXPECT_FALSE(std::filesystem::exists(files[i]));
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// Each connection fails, yet every file is still removed and the three failures give one box.
TEST_F(NetPlotPortTest, WithNothingListeningTheFilesGoAndTheFailureShowsOnce)
{
    CSetting::SetServerAddress(wxS("127.0.0.1"));
    const std::vector<std::string> files = Files(3);
    MessageBoxRecorder boxes;
    frame->StartNetPlot(Paths(files));
    Run(30, [&] { return frame->CountNetPlots() == 0 && !boxes.Shown().empty(); });
    for (const std::string& f : files)
        EXPECT_FALSE(std::filesystem::exists(f));
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>{wxS("Net plot failed !")});
}

TEST_F(MainFramePlotTest, AJobSpooledWhilePlayingIsPlayedAndFailuresShowOnceARun)
{
    Spool("1.cpf", 8000, 1);
    SlowDevice device(dir.File("device.fifo"));
    ASSERT_TRUE(device.Ok());
    device.SetPace(256);
    UsePlotterPort(dir.File("device.fifo"));
    MessageBoxRecorder boxes;
    StartOffline();
    ASSERT_TRUE(frame->IsOfflinePlotRunning());
    // Spooled meanwhile: the running plot takes it up.
    const std::string later = Spool("2.cpf", 500, 2);
    // A second start while a plot runs; the test only checks that the later job's bytes end the
    // device's output.
    frame->StartOfflinePlot();
    const std::string expected = PlayedAlone(later);
    // Points the plotter back at the slow device after PlayedAlone played the later job by itself.
    UsePlotterPort(dir.File("device.fifo"));
    device.SetPace(65536);
    Run(60, [&] { return !frame->IsOfflinePlotRunning() && !PlotStatusShown(); });
    // The device has taken the first job's bytes already: wait for the
    // later job's end to come through, not for a length.
    const auto endsWithLater = [&] {
        const std::string r = device.Received();
        return r.size() >= expected.size() && r.compare(r.size() - expected.size(), expected.size(), expected) == 0;
    };
    Run(10, endsWithLater);
    const std::string received = device.Received();
    ASSERT_GE(received.size(), expected.size());
    EXPECT_TRUE(received.substr(received.size() - expected.size()) == expected);
    EXPECT_TRUE(boxes.Shown().empty());

    // Two files that do not play for the same reason: one message for the
    // run, the reason once.
    std::filesystem::create_directories(spool);
    for (const char* name : {"bad1.cpf", "bad2.cpf"})
        std::ofstream(spool + "/" + name) << "not a plot job";
    StartOffline();
    Run(30, [&] { return !frame->IsOfflinePlotRunning() && !boxes.Shown().empty(); });
    Run(0.2);
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>{wxS("Offline print failed !\nThe plot job is damaged.")});
    EXPECT_FALSE(std::filesystem::exists(spool));

    // For two reasons, on a plotter at a serial port the machine does not
    // have: each reason once, in the order the files were played.
    boxes.Clear();
    // Makes the machine appear to have no serial ports, so COM2 fails to open.
    NoSerialPorts noPorts(dir);
    UsePlotterPort("COM2");
    std::filesystem::create_directories(spool);
    Spool("good1.cpf", 50, 1);
    Spool("good2.cpf", 50, 2);
    std::ofstream(spool + "/bad.cpf") << "not a plot job";
    std::vector<wxString> reasons;
    // The listing order decides which reason comes first: both good jobs give the same reason, so
    // the two distinct reasons are kept in the order they first appear.
    for (const std::string& file : Listed())
    {
        const wxString reason = std::filesystem::path(file).filename() == "bad.cpf"
                                    ? wxS("The plot job is damaged.")
                                    : wxS("There is no serial port COM2.");
        if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
            reasons.push_back(reason);
    }
    ASSERT_EQ(reasons.size(), 2u);
    StartOffline();
    Run(30, [&] { return !frame->IsOfflinePlotRunning() && !boxes.Shown().empty(); });
    // Lets the box's showing be recorded before its texts are compared.
    Run(0.2);
    EXPECT_EQ(boxes.Texts(),
              std::vector<wxString>{wxS("Offline print failed !\n") + reasons[0] + wxS("\n") + reasons[1]});
    EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
    EXPECT_EQ(boxes.Shown()[0].style, long(wxOK | wxICON_INFORMATION));
    EXPECT_FALSE(std::filesystem::exists(spool));
}

TEST_F(NetPlotPortTest, AWindowClosedWhileANetPlotRunsLeavesItToFinish)
{
    CSetting::SetServerAddress(wxS("127.0.0.1"));
    const std::vector<std::string> files = Files(2);
    MessageBoxRecorder boxes;
    frame->StartNetPlot(Paths(files));
    // The window goes at once, while the sends are still under way.
    frame->Destroy();
    // Half a second for the net plot to finish without the window.
    Run(0.5);
    for (const std::string& f : files)
        EXPECT_FALSE(std::filesystem::exists(f));
    // The window was gone before the run ended: nobody was told.
    EXPECT_TRUE(boxes.Shown().empty());
}
