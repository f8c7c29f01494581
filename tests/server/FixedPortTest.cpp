// The channels on the ports the clients know. These tests hold a lock of
// the test run, so that no two of them listen at once, and a lock of the
// machine, so that two runs side by side take their turns.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/DPServer.h"
#include "server/FileServer.h"
#include "shell/net/Base64.h"
#include "tests/server/FileServerFixture.h"
#include "tests/server/NetKit.h"
#include "tests/support/MachinePortLock.h"

namespace {
constexpr int CommandPort = ServerCommandPort;
constexpr int FilePort = ServerFilePort;

std::string Reply(const std::string& value)
{
    const std::string text = Base64Encode(wxString::FromUTF8(value)).utf8_string();
    const uint32_t n = uint32_t(text.size());
    std::string reply{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)};
    return reply + text;
}

class FixedPortTest : public FileServerFixture
{
protected:
    void SetUp() override
    {
        FileServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Waits for the fixed-port tests of any other run to end.
        ASSERT_NO_FATAL_FAILURE(TakeServerPorts(m_lock));
    }
    void TearDown() override
    {
        FileServerFixture::TearDown();
        m_lock.reset();
    }

private:
    std::unique_ptr<MachinePortLock> m_lock;
};
} // namespace

TEST_F(FixedPortTest, CommandChannelAnswersOn3516)
{
    dir.Write("Setting.ini", "[Server]\nHPGLBegin=IN;SP1;PA;\nHPGLEnd=\nDigitalBufSize=1024\n");
    CDPServer server;
    ASSERT_TRUE(server.Start(CommandPort));
    EXPECT_EQ(server.GetPort(), CommandPort);
    TcpClient client;
    ASSERT_TRUE(client.Connect(CommandPort));
    const std::string none("\0\0\0\0", 4);
    const struct
    {
        const char* request;
        std::string reply;
    } cases[] = {
        {"R2V0SFBHTEJlZ2lu", Reply("IN;SP1;PA;")},
        {"Z2V0aHBnbGJlZ2lu", Reply("IN;SP1;PA;")},
        {"R2V0SFBHTEJlZ2luCg==", none},
        {"R2V0UGxvdHRlcg==", none},
        {"R2V0RGlnaXRhbEJ1ZlNpemU=", std::string("\x08\0\0\0MTAyNA==", 12)},
        // A text configured empty travels as no text.
        {"R2V0SFBHTEVuZA==", none},
        {"R2V0SFBHTE1vdmVUbw==", Reply("PU")},
    };
    // One connection, kept, one request after the other.
    for (const auto& c : cases)
        EXPECT_EQ(ExchangeRequest(client, c.request), c.reply) << c.request;
    EXPECT_EQ(server.GetClientCount(), 1);
}

TEST_F(FixedPortTest, BothChannelsStartAgainAtOnceOnTheirPorts)
{
    CDPServer commands;
    CFileServer files;
    ASSERT_TRUE(commands.Start(CommandPort));
    ASSERT_TRUE(files.Start(FilePort));

    const std::string job = PatternBytes(4000, 1);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        TcpClient asking, sending;
        ASSERT_TRUE(asking.Connect(CommandPort));
        ASSERT_TRUE(sending.Connect(FilePort));
        EXPECT_EQ(ExchangeRequest(asking, "R2V0SFBHTEJlZ2lu"), Reply("IN;"));
        ASSERT_TRUE(sending.Send(FileBytes("job.ccf", job)));
        ASSERT_TRUE(PumpUntil([&] { return arrivals == round + 1; }));
        EXPECT_EQ(Queued("job.ccf"), job);

        // Stopped with the clients still there, started again at once.
        EXPECT_TRUE(commands.Stop());
        EXPECT_TRUE(files.Stop());
        ASSERT_TRUE(commands.Start(CommandPort));
        ASSERT_TRUE(files.Start(FilePort));
        EXPECT_TRUE(PumpUntil([&] { return asking.IsClosedByPeer() && sending.IsClosedByPeer(); }));
    }
}
