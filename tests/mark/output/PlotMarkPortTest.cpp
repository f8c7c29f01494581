// The plot dialog with the print server's own channels on 127.0.0.1: the
// command templates it answers go into the spool files, and net print hands
// the files to its file channel. These hold the lock of the server's ports.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/button.h>

#include "garvel/foundation/Setting.h"
#include "mark/app/MainFrame.h"
#include "output/PlotFile.h"
#include "output/SpoolFile.h"
#include "platform/UserTempFolder.h"
#include "shell/net/DPClient.h"
#include "tests/mark/output/PlotMarkFixture.h"
#include "tests/shell/net/ChannelKit.h"
#include "tests/support/MachinePortLock.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/PlotJobs.h"

namespace {
class PlotMarkPortTest : public PlotMarkTest
{
protected:
    void SetUp() override
    {
        // The base fixture runs first; a fatal failure there stops SetUp before any port is taken
        // or channel started.
        PlotMarkTest::SetUp();
        if (HasFatalFailure())
            return;
        // The port lock is taken before the channel host binds, so the host's ports are not bound
        // while the lock is unheld.
        ASSERT_NO_FATAL_FAILURE(TakeServerPorts(m_lock));
        // The result of mkdir is not checked, so a folder that already exists does no harm.
        for (const char* sub : {"server", "serverruntime"})
            mkdir(dir.File(sub).c_str(), 0700);
        host = std::make_unique<ChannelHost>(dir.File("server"), dir.File("serverruntime"), ServerCommandPort,
                                             ServerFilePort);
        ASSERT_TRUE(host->Ok()) << "the server's channels did not start on their ports";
        // Net print from the dialog reaches the channel host through this loopback address.
        CSetting::SetServerAddress(wxS("127.0.0.1"));
    }
    void TearDown() override
    {
        // The server client is released while the channels still run; the port lock goes last,
        // after the base teardown, so the ports stay held until everything that uses them is down.
        ReleaseServerClient();
        host.reset();
        PlotMarkTest::TearDown();
        m_lock.reset();
    }

    std::unique_ptr<ChannelHost> host;

private:
    std::unique_ptr<MachinePortLock> m_lock;
};

// Reads four bytes at the offset in host byte order; memcpy avoids an unaligned read, and the
// caller must keep at + 4 within the string.
int32_t Int32At(const std::string& bytes, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}
} // namespace

TEST_F(PlotMarkPortTest, SpoolFilesHoldTheHeaderTheConfigurationAndTheServersCommands)
{
    AddMarker("Second", 8);
    auto d = Open();
    Choose(*d, "Cloth", true, 2, 6, true, true);
    Choose(*d, "Second", true);
    wxArrayString files;
    MessageBoxRecorder boxes;
    d->WriteSpoolFiles(true, files);
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(wxFileName(files[0]).GetPath(), CUserTempFolder::Get());
    const wxString begin = GetHPGLBegin();
    ASSERT_FALSE(begin.empty());

    // dir.Read takes a path relative to the test folder, so the spool file in the user temp folder
    // must lie under it.
    const std::string bytes = dir.Read(std::filesystem::relative(std::string(files[0].utf8_str()), dir.Path()).string());
    // Byte 396 is where the command text begins; everything before it is header and device
    // configuration, checked field by field below.
    ASSERT_GT(bytes.size(), 396u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x9B\xAC\x78\x52", 4));
    // The name is read as a C string, so it must be null-terminated within its field.
    EXPECT_EQ(std::string(bytes.c_str() + 4), "Cloth");
    EXPECT_EQ(Int32At(bytes, 260), 1);
    EXPECT_EQ(Int32At(bytes, 264), 5);
    EXPECT_EQ(bytes[268], 1);
    EXPECT_EQ(bytes[269], 1);
    EXPECT_EQ(Int32At(bytes, 272), 1);
    float two = 0;
    std::memcpy(&two, bytes.data() + 276, 4);
    EXPECT_EQ(two, 2.0f);
    EXPECT_EQ(Int32At(bytes, 280), 0);
    const PLOTTERCONFIG config = d->GetDeviceConfig();
    // The configuration is compared as raw bytes, padding included.
    EXPECT_EQ(bytes.substr(284, 112), std::string(reinterpret_cast<const char*>(&config), 112));
    EXPECT_EQ(bytes.substr(396, begin.length()), std::string(begin.utf8_str()));

    // The data is the marker's, not turned.
    PLOTFILE header;
    PLOTTERCONFIG read;
    CPolylineIArray lines, data;
    ASSERT_TRUE(CSpoolFile::Read(bytes.data(), bytes.size(), wxString(), wxString(), header, read, lines));
    int w = 0, l = 0;
    ASSERT_TRUE(d->BuildPlotData("Cloth", false, false, &data, nullptr, &w, &l, 1));
    EXPECT_EQ(Points(lines), Points(data));
}

TEST_F(PlotMarkPortTest, NetPrintHandsTheFilesToTheServerAndEndsTheDialog)
{
    // The program's window runs the net plots.
    ASSERT_TRUE(Init());
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    AddMarker("Second", 8);
    auto d = Open();
    Choose(*d, "Cloth", true);
    Choose(*d, "Second", true);
    wxArrayString expected;
    // These files only record the bytes net print is expected to send; they are removed so the
    // files the server receives can come only from the button's own run.
    d->WriteSpoolFiles(true, expected);
    std::vector<std::string> sent;
    for (const wxString& f : expected)
    {
        sent.push_back(dir.Read(std::filesystem::relative(std::string(f.utf8_str()), dir.Path()).string()));
        wxRemoveFile(f);
    }

    int result = 0;
    // ShowModal blocks, so the button press is queued to run inside the modal loop.
    m_app->CallAfter([&] {
        wxCommandEvent e(wxEVT_BUTTON, CPlotMarkDlg::ID_NET);
        e.SetEventObject(d.get());
        d->GetEventHandler()->ProcessEvent(e);
    });
    result = d->ShowModal();
    EXPECT_EQ(result, wxID_OK);
    // Waits up to 30 seconds for the window's net plots to finish, then a little longer for the
    // channel to finish writing.
    Run(30, [&] { return frame->CountNetPlots() == 0; });
    Run(0.2);
    std::vector<std::string> queued;
    std::error_code error;
    const std::string queue = dir.File("serverruntime/garmentcad/TmpPlotFiles");
    // With the error_code overload, a missing queue folder gives no entries instead of throwing,
    // and the comparison then fails.
    for (const auto& entry : std::filesystem::directory_iterator(queue, error))
        queued.push_back(dir.Read("serverruntime/garmentcad/TmpPlotFiles/" + entry.path().filename().string()));
    // Both lists are sorted, so neither the folder's order nor the order of sending matters.
    std::sort(queued.begin(), queued.end());
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(queued, sent);
    // No plot job may still be listed for the user temp folder once the net plots are done.
    EXPECT_TRUE(PlotJobs::Listed(std::string(CUserTempFolder::Get().utf8_str())).empty());
}
