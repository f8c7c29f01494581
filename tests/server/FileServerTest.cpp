/*
 * Drives CFileServer through real TCP connections on a port the system chooses. A sender's file
 * comes as a run of 1084-byte packets: while they come it grows in the receiving folder, and once
 * the packet with nothing remaining is in, it is moved into the queue folder and the window hears
 * of one arrival. A bad packet, a dropped connection or a Stop closes the connection and leaves no
 * file, and a file that cannot be stored is reported once through SetStoreFailure. Arrivals are
 * counted only as the frame's events are handled, so the tests wait with PumpUntil and PumpFor.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "server/FileServer.h"
#include "tests/server/FileServerFixture.h"
#include "tests/server/NetKit.h"
#include "tests/support/PermissionsApply.h"

namespace {
class FileServerTest : public FileServerFixture
{
protected:
    void SetUp() override
    {
        FileServerFixture::SetUp();
        // The fixture skips without a wxApp, and a skipped test must not start a server.
        if (IsSkipped())
            return;
        // Port 0 lets the system pick a free one, read back with GetPort, so these tests never
        // take the clients' fixed ports.
        ASSERT_TRUE(server.Start(0));
        port = server.GetPort();
    }

    CFileServer server;
    int port = 0;
};

const char Name[] = "1b4e28ba-2fa1-11d2-883f-0016d3cca427.cpf";
} // namespace

TEST_F(FileServerTest, PacketsInSlicesAreStoredWhenWhole)
{
    // 2500 bytes: chunks 1024, 1024, 452 with 1476, 452 and 0 remaining.
    const std::string file = PatternBytes(2500, 1);
    const std::string wire = FileBytes(Name, file);
    // The last chunk carries only 452 bytes, yet it still travels in a full 1084-byte packet.
    ASSERT_EQ(wire.size(), 3 * 1084u);
    // At offset 52 of each packet: remaining, then length, both little-endian, as the counts above
    // give them.
    EXPECT_EQ(wire.substr(52, 8), std::string("\xc4\x05\0\0\0\x04\0\0", 8));
    EXPECT_EQ(wire.substr(1084 + 52, 8), std::string("\xc4\x01\0\0\0\x04\0\0", 8));
    EXPECT_EQ(wire.substr(2168 + 52, 8), std::string("\0\0\0\0\xc4\x01\0\0", 8));

    TcpClient client;
    ASSERT_TRUE(client.Connect(port));
    size_t sent = 0;
    bool slice600 = true;
    while (sent < wire.size())
    {
        // Slices of 600 and 484 add up to 1084, so every second send ends exactly on a packet
        // boundary: 600, 1084, 1684, 2168, 2768, 3252.
        const size_t n = std::min<size_t>(slice600 ? 600 : 484, wire.size() - sent);
        ASSERT_TRUE(client.Send(wire.substr(sent, n)));
        sent += n;
        slice600 = !slice600;
        if (sent == 600)
        {
            // Most of a packet: nothing is stored yet.
            PumpFor(50);
            EXPECT_FALSE(Exists(ReceivePath(Name)));
        }
        else if (sent == 1084)
        {
            // The first packet is whole: its file is there.
            ASSERT_TRUE(PumpUntil([&] { return Exists(ReceivePath(Name)); }));
        }
        else
            PumpFor(10);
    }
    ASSERT_TRUE(PumpUntil([&] { return arrivals == 1; }));
    EXPECT_EQ(Queued(Name), file);
    // The move takes the file out of the receiving folder: only the queue copy is left.
    EXPECT_FALSE(Exists(ReceivePath(Name)));
    EXPECT_EQ(Tree(), (std::vector<std::string>{"garmentcad", "garmentcad/Temp", "garmentcad/TmpPlotFiles",
                                                "garmentcad/TmpPlotFiles/" + std::string(Name)}));
    // A further wait shows the arrival is not announced again.
    PumpFor(50);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(FileServerTest, FilesOfOneConnectionJoinTheQueue)
{
    const struct
    {
        const char* title;
        std::vector<std::pair<std::string, std::string>> files;
        // Waiting in the queue before.
        std::string queued;
    } cases[] = {
        {"three packets in one burst", {{"a.cpf", PatternBytes(2500, 2)}}, ""},
        {"one packet", {{"b.ccf", PatternBytes(1, 3)}}, ""},
        {"a whole packet", {{"c.cmf", PatternBytes(1024, 4)}}, ""},
        {"exactly two packets", {{"d.caf", PatternBytes(2048, 5)}}, ""},
        {"one after another", {{"e.cpf", PatternBytes(3000, 6)}, {"f.ccf", PatternBytes(10, 7)}}, ""},
        {"the same name again", {{"g.cpf", PatternBytes(1500, 8)}, {"g.cpf", PatternBytes(700, 9)}}, ""},
        {"replacing a waiting file", {{"h.cpf", PatternBytes(5000, 10)}}, "an older job of that name"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        // A file of the same name is waiting in the queue before the transfer, and the new content
        // must replace it.
        if (!c.queued.empty())
        {
            ASSERT_FALSE(CFileServer::GetQueueFolder().empty());
            dir.Write("garmentcad/TmpPlotFiles/" + c.files.front().first, c.queued);
        }
        std::string wire;
        for (const auto& file : c.files)
            wire += FileBytes(file.first, file.second);
        // The counter runs on across the cases, so each case counts from its own starting value.
        const int before = arrivals;
        TcpClient client;
        ASSERT_TRUE(client.Connect(port));
        ASSERT_TRUE(client.Send(wire));
        // One arrival per file, even when a name comes twice.
        ASSERT_TRUE(PumpUntil([&] { return arrivals == before + int(c.files.size()); }));
        EXPECT_EQ(Queued(c.files.back().first), c.files.back().second);
        // With a repeated name, the second transfer overwrites the first, so only the last content
        // can be checked.
        if (c.files.size() > 1 && c.files.front().first != c.files.back().first)
        {
            EXPECT_EQ(Queued(c.files.front().first), c.files.front().second);
        }
        // Closing after whole transfers must not add an arrival or leave anything in the receiving
        // folder.
        client.Close();
        PumpFor(20);
        EXPECT_EQ(arrivals, before + int(c.files.size()));
        EXPECT_TRUE(std::filesystem::is_empty(dir.File("garmentcad/Temp")));
    }
}

TEST_F(FileServerTest, BrokenPacketsCloseTheConnectionAndLeaveNothing)
{
    // A valid first packet of x.cpf announcing 2000 bytes still to come, so the last three cases
    // break a transfer that has already begun.
    const std::string first = PacketBytes("x.cpf", 2000, 1024, PatternBytes(1024, 1));
    const struct
    {
        const char* title;
        std::string wire;
    } cases[] = {
        {"name up the tree", PacketBytes("../x.cpf", 0, 10, "0123456789")},
        {"name into a folder", PacketBytes("a/b.ccf", 0, 10, "0123456789")},
        {"absolute name", PacketBytes("/tmp/x.cpf", 0, 10, "0123456789")},
        {"name of two dots", PacketBytes("..", 0, 10, "0123456789")},
        {"name of one dot", PacketBytes(".", 0, 10, "0123456789")},
        {"empty name", PacketBytes("", 0, 10, "0123456789")},
        {"name with a blank", PacketBytes("a b.cpf", 0, 10, "0123456789")},
        {"name without NUL", PacketBytes(std::string(52, 'n'), 0, 10, "0123456789")},
        {"chunk of 2000", PacketBytes("x.cpf", 0, 2000, "0123456789")},
        {"chunk of -1", PacketBytes("x.cpf", 0, -1, "0123456789")},
        {"broken second packet", first + PacketBytes("x.cpf", 976, 2000, "")},
        {"other name mid-transfer", first + PacketBytes("y.cpf", 0, 976, "")},
        {"traversal mid-transfer", first + PacketBytes("../x.cpf", 0, 976, "")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        TcpClient client;
        ASSERT_TRUE(client.Connect(port));
        ASSERT_TRUE(client.Send(c.wire));
        EXPECT_TRUE(PumpUntil([&] { return client.IsClosedByPeer(); }));
        // Also in the cases that began with a good packet: the partial file it left in the
        // receiving folder is gone.
        EXPECT_TRUE(NothingLeft());
    }
    EXPECT_EQ(arrivals, 0);
    // None of the rejected names led to a file outside the receiving folder.
    EXPECT_FALSE(Exists(dir.File("x.cpf")));
    EXPECT_FALSE(Exists(dir.File("garmentcad/x.cpf")));
    EXPECT_FALSE(Exists(dir.File("garmentcad/Temp/a/b.ccf")));
}

TEST_F(FileServerTest, ATransferCutOffLeavesNothing)
{
    // The client goes after one and a half packets of three.
    const std::string wire = FileBytes(Name, PatternBytes(2500, 11));
    TcpClient client;
    ASSERT_TRUE(client.Connect(port));
    ASSERT_TRUE(client.Send(wire.substr(0, 1084 + 542)));
    ASSERT_TRUE(PumpUntil([&] { return Exists(ReceivePath(Name)); }));
    client.Close();
    // Closing from the client's side makes the server delete the partial file.
    EXPECT_TRUE(PumpUntil([&] { return !Exists(ReceivePath(Name)); }));
    EXPECT_TRUE(NothingLeft());

    // The server stops in the middle of a transfer, and starts again at once.
    ASSERT_TRUE(client.Connect(port));
    // Two whole packets of three, so a partial file lies in the receiving folder when the server
    // stops.
    ASSERT_TRUE(client.Send(wire.substr(0, 2168)));
    ASSERT_TRUE(PumpUntil([&] { return Exists(ReceivePath(Name)); }));
    PumpFor(20);
    EXPECT_TRUE(server.Stop());
    // A second Stop on a stopped server returns false.
    EXPECT_FALSE(server.Stop());
    // Checked with no pumping, so Stop itself has removed the partial file before it returns.
    EXPECT_TRUE(NothingLeft());
    EXPECT_TRUE(PumpUntil([&] { return client.IsClosedByPeer(); }));
    // The same port is taken again at once.
    ASSERT_TRUE(server.Start(port));
    TcpClient again;
    ASSERT_TRUE(again.Connect(port));
    // The whole file again, on a new connection, stored as if nothing had been.
    ASSERT_TRUE(again.Send(wire));
    ASSERT_TRUE(PumpUntil([&] { return arrivals == 1; }));
    EXPECT_EQ(Queued(Name), PatternBytes(2500, 11));
}

TEST_F(FileServerTest, ANameBeingReceivedIsRefusedToOthers)
{
    const std::string mine = PatternBytes(3000, 12);
    const std::string wire = FileBytes(Name, mine);
    TcpClient first, second;
    ASSERT_TRUE(first.Connect(port));
    ASSERT_TRUE(second.Connect(port));
    // The first packet opens a transfer under Name, still open while the second client tries the
    // same name.
    ASSERT_TRUE(first.Send(wire.substr(0, 1084)));
    ASSERT_TRUE(PumpUntil([&] { return Exists(ReceivePath(Name)); }));

    ASSERT_TRUE(second.Send(FileBytes(Name, "someone else's job")));
    // The second sender is refused and closed; its complete file is never stored.
    EXPECT_TRUE(PumpUntil([&] { return second.IsClosedByPeer(); }));

    ASSERT_TRUE(first.Send(wire.substr(1084)));
    ASSERT_TRUE(PumpUntil([&] { return arrivals == 1; }));
    // The first transfer goes on undisturbed, and the queue holds its content only.
    EXPECT_EQ(Queued(Name), mine);
    PumpFor(20);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(FileServerTest, NoArrivalIsAnnouncedWhenTheQueueCannotTakeIt)
{
    // Something that is not a folder stands where the queue should be.
    ASSERT_FALSE(CFileServer::GetReceiveFolder().empty());
    dir.Write("garmentcad/TmpPlotFiles", "in the way");
    TcpClient client;
    ASSERT_TRUE(client.Connect(port));
    // A broken packet after the file tells when the server is through.
    ASSERT_TRUE(client.Send(FileBytes("a.cpf", PatternBytes(3000, 13)) + PacketBytes("..", 0, 0, "")));
    ASSERT_TRUE(PumpUntil([&] { return client.IsClosedByPeer(); }));
    PumpFor(50);
    EXPECT_EQ(arrivals, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("garmentcad/Temp")));
    // The file standing in the way is left as it was.
    EXPECT_EQ(dir.Read("garmentcad/TmpPlotFiles"), "in the way");
}

// A job that cannot be stored is gone: its sender has let go of it. It is
// not announced, nothing of it is left, and the channel tells which job, from
// which peer, and why, once; the next job is stored as if nothing had been.
TEST_F(FileServerTest, AJobThatCannotBeStoredIsToldWithItsPeerAndWhy)
{
    struct Told
    {
        std::string job, peer, reason;
        bool operator==(const Told& o) const { return job == o.job && peer == o.peer && reason == o.reason; }
    };
    std::vector<Told> told;
    // The server gives job, peer and reason as wxString; they are kept as UTF-8 to compare.
    server.SetStoreFailure([&](const wxString& job, const wxString& peer, const wxString& reason) {
        told.push_back({job.utf8_string(), peer.utf8_string(), reason.utf8_string()});
    });
    const std::string receiving = dir.File("garmentcad/Temp");
    const std::string queue = dir.File("garmentcad/TmpPlotFiles");
    // The failures forced through the seam read as a full disk; the real obstacles give the other
    // two system texts.
    const std::string full = "No space left on device";
    const std::string notFolder = "Not a directory", denied = "Permission denied";
    const struct
    {
        const char* what;
        CFileServer::StoreStep step; // failed through the seam, unless something is in the way
        const char* inTheWay;        // a plain file where this folder should be
        const char* readOnly;        // with the folder made first, the private folder made read-only
        std::string reason;
    } cases[] = {
        {"created", CFileServer::STORE_CREATE, nullptr, nullptr,
         "Cannot write " + receiving + "/" + Name + ": " + full},
        {"written", CFileServer::STORE_WRITE, nullptr, nullptr,
         "Cannot write " + receiving + "/" + Name + ": " + full},
        {"closed", CFileServer::STORE_CLOSE, nullptr, nullptr,
         "Cannot write " + receiving + "/" + Name + ": " + full},
        {"moved", CFileServer::STORE_MOVE, nullptr, nullptr,
         "Cannot move " + receiving + "/" + Name + " into " + queue + ": " + full},
        {"no receiving folder", CFileServer::STORE_CREATE, "garmentcad/Temp", nullptr,
         "The folder " + receiving + " cannot be made: " + notFolder},
        {"no queue folder", CFileServer::STORE_CREATE, "garmentcad/TmpPlotFiles", nullptr,
         "The folder " + queue + " cannot be made: " + notFolder},
        {"no private folder", CFileServer::STORE_CREATE, "garmentcad", nullptr,
         "The folder " + receiving + " cannot be made: " + notFolder},
        {"no receiving folder in a read-only one", CFileServer::STORE_CREATE, nullptr, "",
         "The folder " + receiving + " cannot be made: " + denied},
        {"no queue folder in a read-only one", CFileServer::STORE_CREATE, nullptr, "garmentcad/Temp",
         "The folder " + queue + " cannot be made: " + denied},
    };
    int machine = 10;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        told.clear();
        // Every case starts from an empty garmentcad with mode 0700.
        std::filesystem::remove_all(dir.File("garmentcad"));
        ASSERT_EQ(mkdir(dir.File("garmentcad").c_str(), 0700), 0);
        // Also when the tests run as root.
        PermissionsApply asUser;
        if (c.inTheWay && std::string(c.inTheWay) == "garmentcad")
        {
            // For garmentcad itself the folder just made is removed, so that the file can take its
            // place.
            ASSERT_EQ(rmdir(dir.File("garmentcad").c_str()), 0);
        }
        if (c.inTheWay)
            dir.Write(c.inTheWay, "in the way");
        else if (c.readOnly)
        {
            if (*c.readOnly)
            {
                ASSERT_EQ(mkdir(dir.File(c.readOnly).c_str(), 0700), 0);
            }
            // 0500 allows reading and searching but no writing, so no folder can be made inside.
            ASSERT_EQ(chmod(dir.File("garmentcad").c_str(), 0500), 0);
        }
        else
            CFileServer::FailNext(c.step, 1);
        const std::string peer = "127.0.0." + std::to_string(++machine);
        TcpClient client;
        ASSERT_TRUE(client.Connect(port, peer.c_str()));
        // A broken packet after the file tells when the server is through.
        ASSERT_TRUE(client.Send(FileBytes(Name, PatternBytes(3000, 13)) + PacketBytes("..", 0, 0, "")));
        ASSERT_TRUE(PumpUntil([&] { return client.IsClosedByPeer(); }));
        PumpFor(20);
        // Exactly one report, naming this case's job, peer and reason.
        EXPECT_EQ(told, (std::vector<Told>{{Name, peer, c.reason}}));
        EXPECT_EQ(arrivals, 0);
        EXPECT_FALSE(Exists(ReceivePath(Name)));
        EXPECT_FALSE(Exists(QueuePath(Name)));
        if (c.inTheWay)
        {
            EXPECT_EQ(dir.Read(c.inTheWay), "in the way");
            unlink(dir.File(c.inTheWay).c_str());
        }
        // Write permission back, so the next case's remove_all can empty garmentcad and the next
        // job can be stored.
        chmod(dir.File("garmentcad").c_str(), 0700);
        EXPECT_TRUE(NothingLeft());

        // The next job is stored, and nothing more is told.
        TcpClient next;
        // The same peer sends again; the failure must not have stuck to it.
        ASSERT_TRUE(next.Connect(port, peer.c_str()));
        ASSERT_TRUE(next.Send(FileBytes(Name, PatternBytes(2000, 14))));
        ASSERT_TRUE(PumpUntil([&] { return arrivals == 1; }));
        EXPECT_EQ(Queued(Name), PatternBytes(2000, 14));
        EXPECT_EQ(told.size(), 1u);
        // Each case waits for its arrival to reach 1.
        arrivals = 0;
    }
}

TEST_F(FileServerTest, HundredClientsAtOnce)
{
    constexpr int Clients = 100;
    std::vector<std::string> names, files;
    for (int i = 0; i < Clients; ++i)
    {
        // From 1 byte to 300 KB; every tenth an exact number of packets.
        const size_t size = i == 1        ? 1
                            : i % 10 == 0 ? size_t(1024) * size_t(1 + i * 3)
                                          : 1 + size_t(i) * 3101 % (300 * 1024);
        names.push_back("job-" + std::to_string(i) + (i % 2 ? ".cpf" : ".ccf"));
        // The last client sends exactly 300 * 1024 bytes; each seed differs, so no two files are
        // alike.
        files.push_back(PatternBytes(i == Clients - 1 ? 300 * 1024 : size, unsigned(100 + i)));
    }
    std::atomic<int> sent{0}, failed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < Clients; ++i)
        threads.emplace_back([&, i] {
            TcpClient client;
            if (client.Connect(port) && client.Send(FileBytes(names[size_t(i)], files[size_t(i)])))
                ++sent;
            else
                ++failed;
        });
    // The test thread keeps handling events while the clients send, and joins their threads only
    // afterwards, with up to 60 s for all 100.
    const bool all = PumpUntil([&] { return arrivals == Clients && sent + failed == Clients; }, 60000);
    for (std::thread& t : threads)
        t.join();
    ASSERT_TRUE(all) << arrivals << " arrived, " << failed << " failed";
    for (int i = 0; i < Clients; ++i)
        EXPECT_TRUE(Queued(names[size_t(i)]) == files[size_t(i)]) << names[size_t(i)];
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("garmentcad/Temp")));
    PumpFor(50);
    EXPECT_EQ(arrivals, Clients);
}
