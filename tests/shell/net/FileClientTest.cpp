// The file channel's client: uploads into the real channel (in a process of
// its own), the packets as they travel (to a server of the test's own), and
// what it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include "shell/net/FileClient.h"
#include "shell/net/FilePacket.h"
#include "tests/server/NetKit.h"
#include "tests/shell/net/ChannelKit.h"

namespace {
const std::regex UploadName("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.cpf$");

// A packet as it arrived: name, remaining, length, and its chunk.
struct Packet
{
    std::string name;
    int32_t remaining;
    int32_t length;
    std::string chunk;
};

// The packets of the bytes that arrived; the test fails when they are not
// whole packets.
std::vector<Packet> PacketsOf(const std::string& wire)
{
    EXPECT_EQ(wire.size() % FILEPACKET::WireSize, 0u);
    std::vector<Packet> packets;
    for (size_t at = 0; at + FILEPACKET::WireSize <= wire.size(); at += FILEPACKET::WireSize)
    {
        FILEPACKET packet;
        packet.FromBytes(wire.data() + at);
        const size_t length = std::min<size_t>(size_t(std::max(packet.length, 0)), FILEPACKET::DataSize);
        packets.push_back({packet.GetName(), packet.remaining, packet.length, std::string(packet.data, length)});
    }
    return packets;
}

class FileClientTest : public ServerClientTest
{
protected:
    // The files waiting in the host's queue folder, by name.
    std::vector<std::string> Queued() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir.File("runtime/garmentcad/TmpPlotFiles"), ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Connects, sends the file and disconnects, as the net plot threads do.
    static bool Upload(int port, const std::string& path)
    {
        CFileClient client;
        if (!client.Connect(port))
            return false;
        const bool sent = client.SendFile(wxString::FromUTF8(path));
        EXPECT_TRUE(client.Disconnect());
        return sent;
    }
};
} // namespace

TEST_F(FileClientTest, UploadsArriveWholeInTheQueueUnderNamesOfTheirOwn)
{
    ChannelHost* host = StartHost();
    ASSERT_NE(host, nullptr);
    SetAddress("127.0.0.1");
    const std::string job = PatternBytes(2048, 3);
    dir.Write("job.cpf", job);

    ASSERT_TRUE(Upload(host->FilePort(), dir.File("job.cpf")));
    ASSERT_TRUE(Upload(host->FilePort(), dir.File("job.cpf")));
    std::vector<std::string> queued;
    ASSERT_TRUE(PumpUntil([&] { return (queued = Queued()).size() == 2; }));
    EXPECT_NE(queued[0], queued[1]);
    for (const std::string& name : queued)
    {
        EXPECT_TRUE(std::regex_match(name, UploadName)) << name;
        EXPECT_EQ(dir.Read("runtime/garmentcad/TmpPlotFiles/" + name), job) << name;
    }
    // The file sent stays where it was.
    EXPECT_EQ(dir.Read("job.cpf"), job);
}

TEST_F(FileClientTest, AFileTravelsAsItsChunksWithTheBytesThatFollowEach)
{
    const struct
    {
        size_t size;
        std::vector<std::pair<int32_t, int32_t>> packets; // remaining, length
    } cases[] = {
        {0, {}},
        {1, {{0, 1}}},
        {1000, {{0, 1000}}},
        {1024, {{0, 1024}}},
        {1025, {{1, 1024}, {0, 1}}},
        {2048, {{1024, 1024}, {0, 1024}}},
        // A spool file: its 284-byte header and 112-byte configuration
        // before 3000 bytes of plotter commands.
        {284 + 112 + 3000, {{2372, 1024}, {1348, 1024}, {324, 1024}, {0, 324}}},
    };
    SetAddress("127.0.0.1");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        FakeServer server;
        const std::string file = PatternBytes(c.size, unsigned(c.size));
        dir.Write("plot.cpf", file);
        ASSERT_TRUE(Upload(server.Port(), dir.File("plot.cpf")));
        ASSERT_TRUE(server.WaitClosed(1));

        const std::vector<Packet> packets = PacketsOf(server.Received());
        ASSERT_EQ(packets.size(), c.packets.size());
        std::string sent;
        for (size_t i = 0; i < packets.size(); ++i)
        {
            EXPECT_EQ(packets[i].remaining, c.packets[i].first) << i;
            EXPECT_EQ(packets[i].length, c.packets[i].second) << i;
            EXPECT_EQ(packets[i].name, packets[0].name) << i;
            sent += packets[i].chunk;
        }
        EXPECT_EQ(sent, file);
        if (!packets.empty())
        {
            EXPECT_TRUE(std::regex_match(packets[0].name, UploadName)) << packets[0].name;
        }
    }
}

TEST_F(FileClientTest, WhatItCannotSendIsRefusedBeforeAnythingIsSent)
{
    SetAddress("127.0.0.1");
    FakeServer server;
    dir.Write("job.cpf", "plot");
    dir.Write("job.abcdefghijklmnopqr", "plot");
    dir.Write("job.abcdefghijklmn", "plot");
    {
        CFileClient client;
        // Not connected.
        EXPECT_FALSE(client.SendFile(dir.WxFile("job.cpf")));
        ASSERT_TRUE(client.Connect(server.Port()));
        EXPECT_FALSE(client.SendFile(dir.WxFile("missing.cpf")));
        // 18 letters do not fit the name field; 14 do.
        EXPECT_FALSE(client.SendFile(dir.WxFile("job.abcdefghijklmnopqr")));
        EXPECT_TRUE(client.IsConnected());
    }
    ASSERT_TRUE(server.WaitClosed(1));
    EXPECT_EQ(server.Received(), "");

    ASSERT_TRUE(Upload(server.Port(), dir.File("job.abcdefghijklmn")));
    ASSERT_TRUE(server.WaitClosed(2));
    const std::vector<Packet> packets = PacketsOf(server.Received());
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].name.size(), 51u);
    EXPECT_TRUE(packets[0].name.substr(36) == ".abcdefghijklmn") << packets[0].name;
}

TEST_F(FileClientTest, ConnectNeverAsks)
{
    RefusingPort refusing;
    SilentPort silent;
    MessageBoxRecorder boxes(wxYES);
    const struct
    {
        const char* address;
        int port;
    } cases[] = {{"", refusing.Port()}, {"127.0.0.1", refusing.Port()}, {"127.0.0.1", silent.Port()}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.address) + ":" + std::to_string(c.port));
        SetAddress(c.address);
        CFileClient client;
        EXPECT_FALSE(client.Connect(c.port));
        EXPECT_FALSE(client.IsConnected());
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// A server that takes no byte any more ends the upload after 30 seconds,
// and the connection with it, so that it never completes the file.
TEST_F(FileClientTest, AServerThatStopsReadingEndsTheUpload)
{
    SetAddress("127.0.0.1");
    FakeServer server({}, false);
    // More than the system's buffers on both ends hold.
    dir.Write("big.cpf", PatternBytes(size_t(16) << 20, 5));
    CFileClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    auto sent = std::async(std::launch::async, [&] { return client.SendFile(dir.WxFile("big.cpf")); });
    // A hang guard only.
    ASSERT_EQ(sent.wait_for(std::chrono::seconds(120)), std::future_status::ready);
    EXPECT_FALSE(sent.get());
    EXPECT_FALSE(client.IsConnected());
}
