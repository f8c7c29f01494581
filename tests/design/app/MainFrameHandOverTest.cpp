// Turn Zuro and the garment paths Zuro hands over, with test peers in
// place of Zuro's window and a script in place of the Zuro program.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/MainFrame.h"
#include "garvel/foundation/Setting.h"
#include "platform/HandOver.h"
#include "platform/UserTempFolder.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/design/app/GarmentFiles.h"
#include "tests/support/HandOverPeers.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {
class MainFrameHandOverTest : public FrameCommandTest
{
protected:
    // A Zuro window of that title recording the paths it gets.
    void AddPeer(const wxString& title) { peers.Add(title); }
    std::vector<std::pair<size_t, wxString>> Received() { return peers.Received(); }

    void TurnZuro()
    {
        wxCommandEvent event(wxEVT_BUTTON, CMainFrame::ID_TURN_ZURO);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        Run(0.1);
    }

    // A stand-in for Zuro in the program folder.
    void MakeFakeZuro() { fake = std::make_unique<FakeProgram>(dir, "fakezuro"); }
    std::string StartedWith() { return fake->StartedWith(); }

    // The path handed to the frame as Zuro hands it, from another thread.
    int HandOver(const wxString& path) { return SendFromAnotherThread(frame->GetHandOverAddress(), path); }

    HandOverPeers peers;
    std::unique_ptr<FakeProgram> fake;
};
} // namespace

TEST_F(MainFrameHandOverTest, TurnZuroSavesAndGivesTheProjectToTheZuroWindowOfIt)
{
    const wxString garment = GarmentFiles::Make(dir, "shirt.zid");
    const wxString project = dir.WxFile("shirt.tmk");
    ASSERT_TRUE(m_app->OpenGarment(garment, false));
    GarmentFiles::AddLine(Garment(), 5, 5, 9, 9);
    const int objects = Objects();
    CSetting::SetIniString(wxS("Execute"), wxS("Zuro"), wxS("fakezuro"));
    MakeFakeZuro();
    AddPeer(wxS("Pattara Zuro System - ") + dir.WxFile("other.tmk"));
    AddPeer(wxS("Pattara Zuro System - ") + project);
    AddPeer(wxS("Pattara Zuro System - ") + dir.WxFile("third.tmk"));

    TurnZuro();
    const auto got = Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, 1u);
    EXPECT_EQ(got[0].second, project);
    // Saved with the new line.
    CGarment saved;
    ASSERT_TRUE(saved.Load(garment));
    EXPECT_EQ(saved.GetActionList()->GetDM()->GetObjectCount(), objects);
    EXPECT_FALSE(std::filesystem::exists(dir.File("args.txt")));

    // Of windows showing other projects the last registered gets it.
    peers.Remove(1);
    peers.Forget();
    TurnZuro();
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].first, 2u);
    EXPECT_EQ(Received()[0].second, project);
}

TEST_F(MainFrameHandOverTest, WithoutAZuroWindowZuroOfTheProgramFolderIsStarted)
{
    MakeFakeZuro();
    const wxString garment = GarmentFiles::Make(dir, "shirt.zid");
    const std::string project = dir.File("shirt.tmk");
    // A Vurovi window is no Zuro window.
    AddPeer(wxS("Pattara Vurovi System - ") + dir.WxFile("shirt.zid"));

    // Nothing set: nothing starts.
    TurnZuro();
    Run(0.5);
    EXPECT_FALSE(std::filesystem::exists(dir.File("args.txt")));

    // Without a garment the project is empty.
    CSetting::SetIniString(wxS("Execute"), wxS("Zuro"), wxS("fakezuro"));
    TurnZuro();
    EXPECT_EQ(StartedWith(), "1\n\n");

    ASSERT_TRUE(m_app->OpenGarment(garment, false));
    TurnZuro();
    EXPECT_EQ(StartedWith(), "1\n" + project + "\n");
    // Another folder named: the program of that name beside this one.
    CSetting::SetIniString(wxS("Execute"), wxS("Zuro"), wxS("/elsewhere/fakezuro"));
    TurnZuro();
    EXPECT_EQ(StartedWith(), "1\n" + project + "\n");
    EXPECT_TRUE(Received().empty());
}

// Zuro started by Turn Zuro may end after Vurovi has closed: its end must
// not reach the toolkit's child handler, which calls into the application
// object that is gone by then.
TEST_F(MainFrameHandOverTest, AZuroThatEndsAfterVuroviHasClosedReachesNothingOfIt)
{
    // A stand-in for Zuro that lives until told to end.
    dir.Write("fakezuro", "#!/bin/sh\ntouch '" + dir.File("started") + "'\ni=0\nwhile [ ! -e '" + dir.File("end") +
                              "' ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\ntouch '" + dir.File("ended") +
                              "'\n");
    chmod(dir.File("fakezuro").c_str(), 0700);
    CSetting::SetIniString(wxS("Execute"), wxS("Zuro"), wxS("fakezuro"));
    TurnZuro();
    Run(10, [&] { return std::filesystem::exists(dir.File("started")); });
    ASSERT_TRUE(std::filesystem::exists(dir.File("started")));

    EndApp();
    frame = nullptr;
    struct sigaction now = {};
    ASSERT_EQ(sigaction(SIGCHLD, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);

    // The child ends now; the test program lives on.
    dir.Write("end", "");
    for (int i = 0; i < 200 && !std::filesystem::exists(dir.File("ended")); ++i)
        usleep(20000);
    usleep(200000);
    EXPECT_TRUE(std::filesystem::exists(dir.File("ended")));
}

TEST_F(MainFrameHandOverTest, AHandedOverGarmentIsOpenedWhenTheUserAgrees)
{
    const wxString shirt = GarmentFiles::Make(dir, "shirt.zid");
    const wxString coat = GarmentFiles::Make(dir, "coat.zid");
    ASSERT_TRUE(m_app->OpenGarment(shirt, false));
    MessageBoxRecorder boxes;

    // The open garment's own path, or none: nothing happens.
    EXPECT_EQ(HandOver(shirt), CHandOver::Handled);
    EXPECT_EQ(HandOver(wxString()), CHandOver::Handled);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Garment().GetFile(), shirt);

    boxes.Answer(wxNO);
    EXPECT_EQ(HandOver(coat), CHandOver::Handled);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Already opened one garment! Will you close current garment and continue?"));
    EXPECT_EQ(Garment().GetFile(), shirt);

    boxes.Answer(wxYES);
    EXPECT_EQ(HandOver(coat), CHandOver::Handled);
    EXPECT_EQ(Garment().GetFile(), coat);
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Vurovi System - ") + coat);
    // Zuro finds the window by its new title.
    EXPECT_EQ(CMainFrame::FindWindowByTitle(wxS("Pattara Vurovi System"), coat), frame->GetHandOverAddress());

    // A packet without its NUL opens nothing and is answered 0.
    const std::string path(shirt.utf8_str());
    std::string bytes = CHandOver::PathRequest(shirt);
    bytes.pop_back();
    bytes[4] = char(path.size());
    std::atomic<int> answer{-2};
    std::thread sender([&] {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const std::string address(frame->GetHandOverAddress().utf8_str());
        memcpy(a.sun_path, address.data(), address.size());
        unsigned char reply[4] = {9, 9, 9, 9};
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && shutdown(fd, SHUT_WR) == 0 &&
            read(fd, reply, 4) == 4)
            answer = reply[0] | reply[1] << 8 | reply[2] << 16 | reply[3] << 24;
        else
            answer = -1;
        close(fd);
    });
    Run(20, [&] { return answer != -2; });
    sender.join();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Garment().GetFile(), coat);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

// The start-up sweep of the spool folder leaves Zuro's waiting jobs alone.
class SpoolSweepTest : public AppTest
{
};

TEST_F(SpoolSweepTest, StartUpLeavesTheSpoolFolderAloneWhileZuroRuns)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main frame needs a display";
    const wxString spool = CMainFrame::SpoolFolder();
    ASSERT_FALSE(spool.empty());
    std::filesystem::create_directories(std::string(spool.utf8_str()));
    const std::string job = std::string(spool.utf8_str()) + "/job.cpf";
    for (bool zuro : {true, false})
    {
        {
            std::ofstream(job) << "x";
        }
        CHandOver peer;
        if (zuro)
        {
            ASSERT_TRUE(peer.Register(wxS("Pattara Zuro System"), [](const wxString&) {}, CHandOver::OnListenerThread));
        }
        MakeApp();
        ASSERT_TRUE(Init());
        EXPECT_EQ(std::filesystem::exists(job), zuro);
        EndApp();
    }
}
