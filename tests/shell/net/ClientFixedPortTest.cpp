// The free getters of the command channel, which always ask port 3516:
// these tests hold a lock of the test run, so that no two of them listen on
// the server's ports at once and nothing else does meanwhile, and a lock of
// the machine, so that two runs side by side take their turns.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

#include "garvel/foundation/Setting.h"
#include "shell/net/DPClient.h"
#include "tests/shell/net/ChannelKit.h"
#include "tests/support/MachinePortLock.h"

namespace {
constexpr int CommandPort = ServerCommandPort;
constexpr int FilePort = ServerFilePort;

class ClientFixedPortTest : public ServerClientTest
{
protected:
    void SetUp() override
    {
        ServerClientTest::SetUp();
        // Waits for the fixed-port tests of any other run to end.
        ASSERT_NO_FATAL_FAILURE(TakeServerPorts(m_lock));
    }
    void TearDown() override
    {
        ReleaseServerClient();
        ServerClientTest::TearDown();
        m_lock.reset();
    }

private:
    std::unique_ptr<MachinePortLock> m_lock;
};

// The texts of the server's defaults.
const struct
{
    wxString (*getter)();
    const char* text;
} Getters[] = {
    {GetHPGLBegin, "IN;"}, {GetHPGLEnd, "PU;SP0;"}, {GetHPGLMoveTo, "PU"}, {GetHPGLLineTo, "PD"},
    {GetDMPLBegin, ";:HA"}, {GetDMPLEnd, "@"},      {GetDMPLMoveTo, "U"},  {GetDMPLLineTo, "D"},
};
} // namespace

TEST_F(ClientFixedPortTest, TheGettersAskTheServerOverOneConnection)
{
    ChannelHost* host = StartHost(CommandPort, FilePort);
    ASSERT_NE(host, nullptr);
    SetAddress("127.0.0.1");
    MessageBoxRecorder boxes;
    for (const auto& g : Getters)
        EXPECT_EQ(g.getter(), g.text);
    EXPECT_EQ(GetDigitalBufSize(), 1024);
    EXPECT_EQ(host->Order("connections"), "1");

    // The server drops the connection: the next getter connects again
    // before it asks.
    ASSERT_EQ(host->Order("drop"), "dropped");
    EXPECT_EQ(GetHPGLEnd(), "PU;SP0;");
    EXPECT_EQ(GetDMPLBegin(), ";:HA");
    EXPECT_EQ(host->Order("connections"), "2");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ClientFixedPortTest, WithoutAnAddressTheFirstGetterAsksForOne)
{
    ASSERT_NE(StartHost(CommandPort, FilePort), nullptr);
    MessageBoxRecorder boxes;
    AddressPrompt seen;
    {
        ModalDialogDriver user(AnswerPrompt(seen, "127.0.0.1"));
        EXPECT_EQ(GetHPGLBegin(), "IN;");
    }
    EXPECT_EQ(seen.offered, "");
    EXPECT_EQ(dir.Read("Setting.ini"), "[Server]\nAddress=127.0.0.1\n");
    EXPECT_EQ(GetHPGLMoveTo(), "PU");

    // Cancelled, the prompt gives the empty text.
    ReleaseServerClient();
    SetAddress("");
    {
        ModalDialogDriver user(AnswerPrompt(seen, ""));
        EXPECT_EQ(GetHPGLBegin(), "");
    }
    {
        ModalDialogDriver user(AnswerPrompt(seen, ""));
        EXPECT_EQ(GetDigitalBufSize(), 0);
    }
    EXPECT_EQ(CSetting::GetServerAddress(), "");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ClientFixedPortTest, WithNothingListeningEachGetterAsksAgain)
{
    SetAddress("127.0.0.1");
    MessageBoxRecorder boxes(wxNO);
    for (const auto& g : Getters)
        EXPECT_EQ(g.getter(), "");
    EXPECT_EQ(GetDigitalBufSize(), 0);
    ExpectReconnectQuestions(boxes, 9, "127.0.0.1");

    // On another thread the getter gives the empty text, asking nobody.
    boxes.Clear();
    auto text = std::async(std::launch::async, [] { return GetHPGLBegin(); });
    // A hang guard only: the connect waits 5 seconds at most.
    ASSERT_EQ(text.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(text.get(), "");
    EXPECT_TRUE(boxes.Shown().empty());
}
