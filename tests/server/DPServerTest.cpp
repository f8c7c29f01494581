/*
 * Tests CDPServer: HandleRequest answers base64-encoded request names, matched without regard to
 * case, with base64-encoded values from the [Server] section of Setting.ini, or with built-in
 * values when keys are absent. Over TCP the server counts distinct client addresses rather than
 * connections and reports each connect and disconnect through callbacks, which Seen records along
 * with the count at that moment. Stop, restart on the same port, and a port already taken are
 * tested last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/socket.h>

#include "server/DPServer.h"
#include "shell/net/Base64.h"
#include "tests/server/NetKit.h"
#include "tests/support/TempDir.h"

namespace {
class DPServerTest : public TempFolderTest
{
protected:
    // The server is built before the file is written and still sees each rewrite, as the later
    // SetIni calls in RequestsGetTheirValues rely on.
    void SetIni(const std::string& text) { dir.Write("Setting.ini", text); }
};

// The DMPL lines carry trailing spaces that the expected values below leave out.
const char FullIni[] = "[Server]\n"
                       "HPGLBegin=IN;SP1;\n"
                       "HPGLEnd=PU;SP0;PG;\n"
                       "HPGLMoveTo=PU%d,%d;\n"
                       "HPGLLineTo=PD%d,%d;\n"
                       "DMPLBegin=;: EC5 \n"
                       "DMPLEnd=@\n"
                       "DMPLMoveTo=U %d,%d \n"
                       "DMPLLineTo=D %d,%d \n"
                       "DigitalBufSize=4096\n";

// What a client of the server sees: the machines the server counts, each
// time a callback runs.
struct Seen
{
    CDPServer* server;
    std::vector<int> connected;
    std::vector<int> disconnected;
};

void OnConnect(wxSocketBase*, void* data)
{
    Seen* seen = static_cast<Seen*>(data);
    seen->connected.push_back(seen->server->GetClientCount());
}

void OnDisconnect(wxSocketBase*, void* data)
{
    Seen* seen = static_cast<Seen*>(data);
    seen->disconnected.push_back(seen->server->GetClientCount());
}
} // namespace

TEST_F(DPServerTest, RequestsGetTheirValues)
{
    // A name must match exactly apart from case: any added whitespace, line ending, second name or
    // unknown name is answered like an empty value.
    const struct
    {
        const char* request;
        const char* value;
    } configured[] = {
        {"GetHPGLBegin", "IN;SP1;"},
        {"GetHPGLEnd", "PU;SP0;PG;"},
        {"GetHPGLMoveTo", "PU%d,%d;"},
        {"GetHPGLLineTo", "PD%d,%d;"},
        {"GetDMPLBegin", ";: EC5"},
        {"GetDMPLEnd", "@"},
        {"GetDMPLMoveTo", "U %d,%d"},
        {"GetDMPLLineTo", "D %d,%d"},
        {"GetDigitalBufSize", "4096"},
        {"gethpglbegin", "IN;SP1;"},
        {"GETDMPLEND", "@"},
        {"gEtDiGiTaLbUfSiZe", "4096"},
        {"GetHPGLBegin\n", ""},
        {"GetHPGLBegin ", ""},
        {" GetHPGLBegin", ""},
        {"GetHPGLBegin\r\n", ""},
        {"GetHPGLBeginGetHPGLEnd", ""},
        {"GetPlotter", ""},
        {"", ""},
    };
    CDPServer server;
    SetIni(FullIni);
    for (const auto& c : configured)
    {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(server.HandleRequest(Base64Encode(c.request)), Base64Encode(c.value));
    }
    // Requests that are not base64 name nothing.
    for (const char* raw : {"GetHPGLBegin", "R2V0SFBHTEJlZ2lu\n", "R2V0SFBHTEJlZ2l", "R2V0SFBHTEJlZ2lu===="})
        EXPECT_EQ(server.HandleRequest(raw), "") << raw;

    // Without keys, the built-in commands; a key left empty is served empty.
    SetIni("");
    // An empty file yields the built-in commands.
    EXPECT_EQ(Base64Decode(server.HandleRequest(Base64Encode("GetHPGLBegin"))), "IN;");
    EXPECT_EQ(Base64Decode(server.HandleRequest(Base64Encode("GetHPGLLineTo"))), "PD");
    EXPECT_EQ(Base64Decode(server.HandleRequest(Base64Encode("GetDMPLEnd"))), "@");
    EXPECT_EQ(server.HandleRequest(Base64Encode("GetDigitalBufSize")), "MTAyNA==");
    SetIni("[Server]\nHPGLBegin=\nDigitalBufSize=\n");
    EXPECT_EQ(server.HandleRequest(Base64Encode("GetHPGLBegin")), "");
    // An empty DigitalBufSize is still answered with a non-empty encoding, unlike an empty text
    // key.
    EXPECT_EQ(server.HandleRequest(Base64Encode("GetDigitalBufSize")), "MA==");
}

TEST_F(DPServerTest, CountsMachinesNotConnections)
{
    CDPServer server;
    Seen seen{&server, {}, {}};
    server.SetConnectCallback(OnConnect, &seen);
    server.SetDisconnectCallback(OnDisconnect, &seen);
    ASSERT_TRUE(server.Start(0));
    const int port = server.GetPort();
    ASSERT_GT(port, 0);

    // The two loopback addresses stand for two machines; a1 and a2 share one.
    TcpClient a1, a2, b;
    ASSERT_TRUE(a1.Connect(port, "127.0.0.1"));
    // Each connection is awaited before the next is made, so the callbacks arrive in a known
    // order.
    ASSERT_TRUE(PumpUntil([&] { return seen.connected.size() == 1; }));
    ASSERT_TRUE(a2.Connect(port, "127.0.0.1"));
    ASSERT_TRUE(PumpUntil([&] { return seen.connected.size() == 2; }));
    ASSERT_TRUE(b.Connect(port, "127.0.0.2"));
    ASSERT_TRUE(PumpUntil([&] { return seen.connected.size() == 3; }));
    EXPECT_EQ(seen.connected, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(server.GetClientCount(), 2);

    // Each disconnect callback already sees the count without its client.
    a1.Close();
    ASSERT_TRUE(PumpUntil([&] { return seen.disconnected.size() == 1; }));
    b.Close();
    ASSERT_TRUE(PumpUntil([&] { return seen.disconnected.size() == 2; }));
    a2.Close();
    ASSERT_TRUE(PumpUntil([&] { return seen.disconnected.size() == 3; }));
    // Closing a1 leaves a2 on the same address, so the count falls only from 3 to 2, not by one
    // machine.
    EXPECT_EQ(seen.disconnected, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(server.GetClientCount(), 0);
}

TEST_F(DPServerTest, StopClosesClientsSilentlyAndTheSamePortServesAgainAtOnce)
{
    SetIni("[Server]\nDigitalBufSize=1024\n");
    CDPServer server;
    Seen seen{&server, {}, {}};
    server.SetConnectCallback(OnConnect, &seen);
    server.SetDisconnectCallback(OnDisconnect, &seen);
    ASSERT_TRUE(server.Start(0));
    const int port = server.GetPort();

    TcpClient a, b;
    ASSERT_TRUE(a.Connect(port, "127.0.0.1"));
    ASSERT_TRUE(b.Connect(port, "127.0.0.3"));
    ASSERT_TRUE(PumpUntil([&] { return server.GetClientCount() == 2; }));
    // The connections were talking: the server closes them with data sent.
    ASSERT_EQ(ExchangeRequest(a, "R2V0RGlnaXRhbEJ1ZlNpemU="), std::string("\x08\0\0\0MTAyNA==", 12));

    EXPECT_TRUE(server.Stop());
    EXPECT_FALSE(server.IsRunning());
    EXPECT_EQ(server.GetClientCount(), 0);
    // A second Stop on a stopped server returns false.
    EXPECT_FALSE(server.Stop());
    EXPECT_TRUE(PumpUntil([&] { return a.IsClosedByPeer() && b.IsClosedByPeer(); }));
    PumpFor(50);
    // Stop closes the clients without running the disconnect callback for any of them.
    EXPECT_TRUE(seen.disconnected.empty());

    // The connections the stop closed still linger; the port is free anyway.
    ASSERT_TRUE(server.Start(port));
    EXPECT_TRUE(server.IsRunning());
    TcpClient c;
    ASSERT_TRUE(c.Connect(port));
    EXPECT_EQ(ExchangeRequest(c, "R2V0RGlnaXRhbEJ1ZlNpemU="), std::string("\x08\0\0\0MTAyNA==", 12));
    EXPECT_EQ(server.GetClientCount(), 1);

    // Starting a running server drops its clients and listens anew.
    ASSERT_TRUE(server.Start(port));
    EXPECT_EQ(server.GetClientCount(), 0);
    EXPECT_TRUE(PumpUntil([&] { return c.IsClosedByPeer(); }));
    // The three connections counted are a, b and c; dropping c on restart ran no disconnect
    // callback either.
    EXPECT_EQ(seen.connected.size(), 3u);
    EXPECT_TRUE(seen.disconnected.empty());
}

TEST_F(DPServerTest, APortInUseLeavesTheServerStopped)
{
    CDPServer first, second;
    ASSERT_TRUE(first.Start(0));
    // The second server cannot bind the first one's port. It is left stopped, with port 0 and no
    // clients.
    EXPECT_FALSE(second.Start(first.GetPort()));
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(second.GetPort(), 0);
    EXPECT_EQ(second.GetClientCount(), 0);
    // 70000 is beyond the TCP port range, so Start refuses it.
    EXPECT_FALSE(second.Start(70000));
    EXPECT_TRUE(first.IsRunning());
}
