// Zuro's plot threads: offline plots of the spool folder played on a
// plotter of the test's (a slow pipe), their status button, cancel and the
// refused close; spool files left from an earlier run; and net plots sent to
// the print server's file channel.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/dir.h>
#include <wx/modalhook.h>
#include <wx/textdlg.h>

#include "garvel/foundation/Setting.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "platform/HandOver.h"
#include "tests/mark/app/MarkAppFixture.h"
#include "tests/shell/net/ChannelKit.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/MachinePortLock.h"
#include "tests/support/NoServerAddress.h"
#include "tests/support/NoSerialPorts.h"
#include "tests/support/PlotJobs.h"
#include "tests/support/SlowDevice.h"

namespace {
class MarkPlotThreadTest : public MarkAppTest
{
protected:
    void SetUp() override
    {
        MarkAppTest::SetUp();
        spool = std::string(CMainFrame::SpoolFolder().utf8_str());
        ASSERT_FALSE(spool.empty());
    }

    CMainFrame* StartWithDevice(const std::vector<wxString>& args = {})
    {
        CMainFrame* frame = Start(args);
        EXPECT_NE(frame, nullptr);
        PlotJobs::UsePlotterPort(dir.File("device.out"));
        std::filesystem::create_directories(spool);
        return frame;
    }

    std::string Spool(const std::string& name, int points, int seed)
    {
        const std::string path = spool + "/" + name;
        PlotJobs::Spool(path, points, seed);
        return path;
    }

    // The spool files in the order the folder lists them.
    std::vector<std::string> Listed() { return PlotJobs::Listed(spool); }

    static bool PlotStatusShown(CMainFrame* frame) { return frame->GetPlotStatus()->IsShown(); }

    std::string spool;
};
} // namespace

TEST_F(MarkPlotThreadTest, SpooledJobsPlayInOrderOnOneThreadAndTheWindowStaysUntilTheyAreDone)
{
    CMarkDataManage made;
    ASSERT_TRUE(made.New(dir.WxFile("shirt.tmk")));
    CMainFrame* frame = StartWithDevice({dir.WxFile("shirt.tmk")});
    ASSERT_TRUE(m_app->IsMarkOpen());
    for (const char* name : {"1.cpf", "2.cpf", "3.cpf"})
        Spool(name, 6000, name[0]);
    const std::vector<std::string> order = Listed();
    ASSERT_EQ(order.size(), 3u);
    std::string expected;
    for (const std::string& job : order)
        expected += PlotJobs::PlayedAlone(dir, job);
    // The job of a second print, spooled while the first plays.
    PlotJobs::Spool(dir.File("later.cpf"), 300, 4);
    const std::string laterPlayed = PlotJobs::PlayedAlone(dir, dir.File("later.cpf"));
    SlowDevice device(dir.File("device.fifo"));
    ASSERT_TRUE(device.Ok());
    device.SetPace(256);
    PlotJobs::UsePlotterPort(dir.File("device.fifo"));
    EXPECT_FALSE(PlotStatusShown(frame));

    MessageBoxRecorder boxes;
    NoServerAddress server;
    frame->StartOfflinePlot();
    // One question for the print, not one for each of the eight texts.
    EXPECT_EQ(server.asked, 1);
    Run(0.1);
    ASSERT_TRUE(frame->IsOfflinePlotRunning());
    EXPECT_TRUE(PlotStatusShown(frame));
    EXPECT_TRUE(frame->GetPlotStatus()->IsEnabled());
    EXPECT_FALSE(frame->GetPlotProgress().empty());

    // A second print meanwhile: its job is taken up by the running thread,
    // and the server is not asked again.
    std::filesystem::rename(dir.File("later.cpf"), spool + "/4.cpf");
    frame->StartOfflinePlot();
    EXPECT_EQ(server.asked, 1);

    // Closing and Exit are refused while it plays.
    frame->Close();
    Run(0.1);
    Command(frame, CMainFrame::ID_EXIT);
    Run(0.1);
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>(2, wxS("The offline print is running, can not exit program !")));
    EXPECT_EQ(boxes.Shown()[0].style, long(wxOK | wxICON_INFORMATION));
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(m_app->IsMarkOpen());

    device.SetPace(65536);
    Run(60, [&] { return !frame->IsOfflinePlotRunning() && !PlotStatusShown(frame); });
    EXPECT_FALSE(frame->IsOfflinePlotRunning());
    EXPECT_FALSE(PlotStatusShown(frame));
    EXPECT_FALSE(frame->GetPlotStatus()->IsEnabled());
    EXPECT_TRUE(frame->GetPlotProgress().empty());
    Run(10, [&] { return device.Received().size() >= expected.size() + laterPlayed.size(); });
    // The first three in their order, the later one wherever the folder
    // listed it.
    const std::string received = device.Received();
    bool whole = false;
    for (size_t at = received.find(laterPlayed); at != std::string::npos && !whole;
         at = received.find(laterPlayed, at + 1))
        whole = received.substr(0, at) + received.substr(at + laterPlayed.size()) == expected;
    EXPECT_TRUE(whole) << received.size() << " " << expected.size() << " " << laterPlayed.size();
    EXPECT_FALSE(std::filesystem::exists(spool));
    EXPECT_EQ(boxes.Shown().size(), 2u);

    // Now the window closes, and saves the project.
    CMarkData task;
    task.SetTaskName(wxS("Later"));
    m_app->GetMarkDataManage().AddMarkData(&task);
    EXPECT_TRUE(frame->Close());
    EXPECT_FALSE(m_app->IsMarkOpen());
    CMarkDataManage saved;
    ASSERT_TRUE(saved.Load(dir.WxFile("shirt.tmk")));
    EXPECT_NE(saved.GetMarkData(wxS("Later")), nullptr);
}

TEST_F(MarkPlotThreadTest, CancelAnsweredYesDropsTheWaitingJobsAndNoGoesOn)
{
    CMainFrame* frame = StartWithDevice();
    for (const char* name : {"1.cpf", "2.cpf", "3.cpf"})
        Spool(name, 30000, name[0]);
    const std::string first = PlotJobs::PlayedAlone(dir, Listed().front());
    SlowDevice device(dir.File("device.fifo"));
    ASSERT_TRUE(device.Ok());
    device.SetPace(512);
    PlotJobs::UsePlotterPort(dir.File("device.fifo"));

    MessageBoxRecorder boxes;
    NoServerAddress server;
    frame->StartOfflinePlot();
    ASSERT_TRUE(frame->IsOfflinePlotRunning());
    Run(20, [&] { return device.Received().size() > 1000; });

    // The status button's click: No keeps it going.
    boxes.Answer(wxNO);
    wxCommandEvent click(wxEVT_BUTTON, CMainFrame::ID_PLOT_STATUS);
    click.SetEventObject(frame->GetPlotStatus());
    frame->GetPlotStatus()->GetEventHandler()->ProcessEvent(click);
    Run(0.2);
    EXPECT_TRUE(frame->IsOfflinePlotRunning());
    EXPECT_EQ(Listed().size(), 2u);

    boxes.Answer(wxYES);
    frame->GetPlotStatus()->GetEventHandler()->ProcessEvent(click);
    Run(30, [&] { return !frame->IsOfflinePlotRunning() && !PlotStatusShown(frame); });
    EXPECT_FALSE(frame->IsOfflinePlotRunning());
    device.SetPace(65536);
    Run(1);
    EXPECT_LT(device.Received().size(), first.size());
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>(2, wxS("Are you sure to cancel current plot task ?")));
    EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
    EXPECT_EQ(boxes.Shown()[0].style, long(wxYES_NO | wxICON_QUESTION));
    EXPECT_FALSE(std::filesystem::exists(spool));

    // With no plot running the button asks nothing.
    frame->GetPlotStatus()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(MarkPlotThreadTest, ProgressShowsOnTheStatusButton)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    CMainFrame::OnPlotProgress(0.425f, frame);
    EXPECT_EQ(frame->GetPlotProgress(), wxS("42.50%"));
    EXPECT_EQ(CMainFrame::PlotButtonLabel(frame->GetPlotProgress()), wxS("Plotting ... (42.50%)"));
    EXPECT_EQ(CMainFrame::PlotButtonLabel(wxString()), wxS("Plotting ..."));
    Run(0.1);
}

TEST_F(MarkPlotThreadTest, JobsLeftFromAnEarlierRunGoAtStartUnlessVuroviRuns)
{
    std::filesystem::create_directories(spool);
    for (const char* name : {"a.cpf", "b.CPF"})
        std::ofstream(spool + "/" + name) << "left over";
    // Vurovi's cut jobs are not Zuro's to remove.
    std::ofstream(spool + "/c.ccf") << "cut job";

    {
        // With a Vurovi window of the user's, its jobs may be waiting: all stay.
        CHandOver vurovi;
        ASSERT_TRUE(vurovi.Register(wxS("Pattara Vurovi System"), [](const wxString&) {}, CHandOver::OnListenerThread));
        ASSERT_NE(Start(), nullptr);
        EXPECT_TRUE(std::filesystem::exists(spool + "/a.cpf"));
        EXPECT_TRUE(std::filesystem::exists(spool + "/b.CPF"));
        EndApp();
    }

    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(spool + "/a.cpf"));
    EXPECT_FALSE(std::filesystem::exists(spool + "/b.CPF"));
    EXPECT_TRUE(std::filesystem::exists(spool + "/c.ccf"));
    // Nothing was played.
    EXPECT_FALSE(std::filesystem::exists(dir.File("device.out")));
}

TEST_F(MarkPlotThreadTest, AJobThatDoesNotPlayIsReportedWithTheReasonAfterTheRun)
{
    CMainFrame* frame = StartWithDevice();
    NoSerialPorts noPorts(dir);
    PlotJobs::UsePlotterPort("COM2");
    Spool("1.cpf", 50, 1);
    Spool("2.cpf", 50, 2);
    MessageBoxRecorder boxes;
    NoServerAddress server;
    frame->StartOfflinePlot();
    Run(30, [&] { return !frame->IsOfflinePlotRunning() && !boxes.Shown().empty(); });
    Run(0.2);
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>{wxS("Offline print failed !\nThere is no serial port COM2.")});
    EXPECT_FALSE(std::filesystem::exists(spool));
}

// The print server's own file channel: these hold the lock of its ports.
class MarkNetPlotPortTest : public MarkPlotThreadTest
{
protected:
    std::vector<std::string> Files(int count) { return PlotJobs::NetJobs(dir, count); }
    static wxArrayString Paths(const std::vector<std::string>& files) { return PlotJobs::Paths(files); }

    // The file channel's port, for this test alone: other test runs on this
    // machine wait for it meanwhile; one another program holds fails the test.
    void SetUp() override
    {
        MarkPlotThreadTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(TakeServerPorts(m_lock, {ServerFilePort}));
    }
    void TearDown() override
    {
        MarkPlotThreadTest::TearDown();
        m_lock.reset();
    }

private:
    std::unique_ptr<MachinePortLock> m_lock;
};

TEST_F(MarkNetPlotPortTest, WithTheServerStoppedTheFilesGoAndTheFailureShowsOnce)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    CSetting::SetServerAddress(wxS("127.0.0.1"));
    const std::vector<std::string> files = Files(3);
    MessageBoxRecorder boxes;
    frame->StartNetPlot(Paths(files));
    EXPECT_EQ(frame->CountNetPlots(), 1);
    Run(30, [&] { return frame->CountNetPlots() == 0 && !boxes.Shown().empty(); });
    Run(0.2);
    for (const std::string& f : files)
        EXPECT_FALSE(std::filesystem::exists(f));
    ASSERT_EQ(boxes.Texts(), std::vector<wxString>{wxS("Net plot failed !")});
    EXPECT_EQ(boxes.Shown()[0].style, long(wxOK | wxICON_INFORMATION));

    // A window that goes stops its net plots and waits for them: the files
    // are gone by the time it is.
    const std::vector<std::string> more = Files(3);
    frame->StartNetPlot(Paths(more));
    EXPECT_TRUE(frame->Close());
    Run(0.2, [&] { return wxTopLevelWindows.empty(); });
    EXPECT_TRUE(wxTopLevelWindows.empty());
    for (const std::string& f : more)
        EXPECT_FALSE(std::filesystem::exists(f));
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(MarkNetPlotPortTest, TheServerQueuesTheFilesByteForByte)
{
    // The server's channels, with a private folder of their own.
    for (const char* sub : {"server", "serverruntime"})
        mkdir(dir.File(sub).c_str(), 0700);
    ChannelHost host(dir.File("server"), dir.File("serverruntime"), 0, ServerFilePort);
    ASSERT_TRUE(host.Ok());
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    CSetting::SetServerAddress(wxS("127.0.0.1"));
    const std::vector<std::string> files = Files(3);
    std::vector<std::string> sent;
    for (const std::string& f : files)
        sent.push_back(dir.Read(std::filesystem::path(f).filename().string()));

    MessageBoxRecorder boxes;
    frame->StartNetPlot(Paths(files));
    Run(30, [&] { return frame->CountNetPlots() == 0; });
    Run(0.2);
    EXPECT_TRUE(boxes.Shown().empty());
    for (const std::string& f : files)
        EXPECT_FALSE(std::filesystem::exists(f));
    std::vector<std::string> queued;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(dir.File("serverruntime/garmentcad/TmpPlotFiles"), error))
        queued.push_back(dir.Read("serverruntime/garmentcad/TmpPlotFiles/" + entry.path().filename().string()));
    std::sort(queued.begin(), queued.end());
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(queued, sent);
}
