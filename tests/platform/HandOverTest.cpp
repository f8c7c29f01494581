/*
 * Tests the per-user hand-over of paths between program windows, where each CHandOver registers
 * under a title and listens on a Unix socket that other processes find through ListPeers and send
 * paths to. The fixture points XDG_RUNTIME_DIR at its own temporary folder, owns every peer it
 * makes and records each path a peer's callback gets, with the peer's index, under a mutex. Raw
 * writes hand-built bytes to a peer's socket to see its four-byte answer, and Int builds the
 * little-endian 32-bit fields those bytes are made of. The tests cover listing order, socket names
 * and modes, the title rule, request bytes, refusals, stale sockets and UTF-8 checks.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/HandOver.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {
// Peers that handle paths on their listening thread, in a private folder of
// the test's own.
class HandOverTest : public TempFolderTest
{
protected:
    // The runtime folder comes from dir, so it is set only after the base SetUp and holds for
    // every peer the test registers.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", dir.Path().c_str());
    }
    void TearDown() override
    {
        // Peers go first, while XDG_RUNTIME_DIR still names the test folder and before the base
        // TearDown, so whatever a peer does as it is destroyed still sees the folder it was
        // registered in.
        peers.clear();
        m_runtime.reset();
        TempFolderTest::TearDown();
    }

    // A peer of that title recording what it receives.
    CHandOver& AddPeer(const wxString& title)
    {
        // The index captured below is this peer's place in peers, so Received can say which peer
        // got a path.
        peers.push_back(std::make_unique<CHandOver>());
        const size_t index = peers.size() - 1;
        // A failed Register fails the test but still returns the peer, so the test goes on and
        // reports what follows.
        EXPECT_TRUE(peers.back()->Register(
            title,
            [this, index](const wxString& path) {
                // With OnListenerThread the callback runs on the peer's listening thread while the
                // test thread reads through Received, so both sides take the same lock.
                std::lock_guard<std::mutex> guard(lock);
                received.push_back({index, path});
            },
            CHandOver::OnListenerThread));
        return *peers.back();
    }

    // Returns a copy taken under the lock: a snapshot the test can read while a listener may still
    // append.
    std::vector<std::pair<size_t, wxString>> Received()
    {
        std::lock_guard<std::mutex> guard(lock);
        return received;
    }

    // The raw bytes to the peer; its answer (int32) or -1 without one.
    static long long Raw(const wxString& address, const std::string& bytes, bool shutWrite)
    {
        // Each call opens its own connection, so every request in a test is answered apart from
        // the others.
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const std::string path(address.utf8_str());
        // The address is zeroed by its braces, so a path shorter than sun_path ends with a NUL
        // without one being copied.
        memcpy(a.sun_path, path.data(), path.size());
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        {
            close(fd);
            return -1;
        }
        if (!bytes.empty())
        {
            EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        }
        // Shutting the write side gives the peer an end of file, so a request cut short or empty
        // is judged at once rather than waited on.
        if (shutWrite)
            shutdown(fd, SHUT_WR);
        // The loop gathers exactly four answer bytes; an end of file or error before that gives
        // -1, the same as a failed connect.
        unsigned char answer[4];
        size_t got = 0;
        while (got < 4)
        {
            const ssize_t n = read(fd, answer + got, 4 - got);
            if (n <= 0)
                break;
            got += size_t(n);
        }
        close(fd);
        if (got < 4)
            return -1;
        // Little-endian: the bytes 01 00 00 00 give 1; the top byte is widened to long long first
        // so a high bit does not overflow int.
        return answer[0] | answer[1] << 8 | answer[2] << 16 | (long long)answer[3] << 24;
    }

    // Low byte first, as the peer reads it: Int(2) is the bytes 02 00 00 00.
    static std::string Int(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

    std::vector<std::unique_ptr<CHandOver>> peers;
    std::mutex lock;
    std::vector<std::pair<size_t, wxString>> received;

private:
    std::unique_ptr<ScopedEnv> m_runtime;
};
} // namespace

// ListPeers must give the peers in the order they registered, with the titles they gave, and each
// socket must be open to its user only.
TEST_F(HandOverTest, PeersAreListedInRegistrationOrderAndTheirSocketsAreTheirsAlone)
{
    AddPeer(wxS("Pattara Zuro System - /w/a.tmk"));
    AddPeer(wxString::FromUTF8("Pattara Vurovi System - /w/衬衫.zid"));
    AddPeer(wxS("Pattara Zuro System"));
    const std::vector<CHandOver::Peer> listed = CHandOver::ListPeers();
    ASSERT_EQ(listed.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(listed[i].address, peers[i]->GetAddress());
    EXPECT_EQ(listed[1].title, wxString::FromUTF8("Pattara Vurovi System - /w/衬衫.zid"));

    // Name: 16 digits, the process, ".sock"; only the user may use it.
    const wxString name = peers[0]->GetAddress().AfterLast('/');
    // In wxString::Matches each '?' stands for one character, so the name must have exactly
    // sixteen before the dash and this process's id.
    EXPECT_TRUE(name.Matches(wxString(wxS('?'), 16) + wxString::Format(wxS("-%ld.sock"), long(getpid())))) << name;
    EXPECT_EQ(peers[0]->GetAddress().BeforeLast('/'), CHandOver::Folder());
    struct stat st;
    ASSERT_EQ(stat(peers[0]->GetAddress().utf8_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // No bit for group or others: no other user may connect to the socket.
    EXPECT_EQ(st.st_mode & 077, 0u);

    peers[2]->SetTitle(wxS("Pattara Zuro System - /w/c.tmk"));
    EXPECT_EQ(CHandOver::ListPeers()[2].title, wxS("Pattara Zuro System - /w/c.tmk"));
    // Gone when unregistered.
    const wxString address = peers[1]->GetAddress();
    peers[1]->Unregister();
    EXPECT_FALSE(std::filesystem::exists(std::string(address.utf8_str())));
    EXPECT_EQ(CHandOver::ListPeers().size(), 2u);
}

// The cases show the rule: among the titles that start with the prefix, letter case counting, the
// first that contains the text wins, else the last of them, else -1. With "/w/x.tmk" no title
// contains it, and index 3 starts with a small letter, so index 2 is the last with the prefix. An
// empty text is contained in every title, so the first with the prefix, index 1, wins.
TEST_F(HandOverTest, TheTitleRuleTakesTheFirstMatchElseTheLastWithThePrefix)
{
    const std::vector<wxString> titles = {wxS("Pattara Vurovi System - /w/a.zid"), wxS("Pattara Zuro System - /w/a.tmk"),
                                          wxS("Pattara Zuro System - /w/b.tmk"), wxS("pattara Zuro System - /w/c.tmk")};
    const struct
    {
        const char* prefix;
        const char* contains;
        int expected;
    } cases[] = {
        {"Pattara Zuro System", "/w/b.tmk", 2}, {"Pattara Zuro System", "/w/a.tmk", 1},
        {"Pattara Zuro System", "/w/x.tmk", 2}, {"Pattara Zuro System", "", 1},
        {"Pattara Zuro System", "/w/c.tmk", 2}, // case counts in the prefix
        {"Pattara Server", "", -1},             {"Pattara Vurovi System", "/w/a.tmk", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHandOver::PickByTitle(titles, c.prefix, c.contains), c.expected) << c.prefix << " " << c.contains;

    AddPeer(titles[1]);
    AddPeer(titles[2]);
    // FindWindowByTitle applies the same rule to the live peers and gives the winner's address, or
    // an empty string when no title has the prefix.
    EXPECT_EQ(CHandOver::FindWindowByTitle(wxS("Pattara Zuro System"), wxS("/w/x.tmk")), peers[1]->GetAddress());
    EXPECT_EQ(CHandOver::FindWindowByTitle(wxS("Pattara Zuro System"), wxS("/w/a.tmk")), peers[0]->GetAddress());
    EXPECT_TRUE(CHandOver::FindWindowByTitle(wxS("Pattara Vurovi System"), wxString()).empty());
}

TEST_F(HandOverTest, APathIsHandledAndAnsweredOnce)
{
    CHandOver& peer = AddPeer(wxS("Pattara Zuro System"));
    const wxString path = wxString::FromUTF8("/w/衬衫 1.tmk");
    // Send returns Handled only once the peer has answered, and an empty path is delivered as an
    // empty path, not dropped.
    EXPECT_EQ(CHandOver::Send(peer.GetAddress(), path), CHandOver::Handled);
    EXPECT_EQ(CHandOver::Send(peer.GetAddress(), wxString()), CHandOver::Handled);
    const auto got = Received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].second, path);
    EXPECT_EQ(got[1].second, wxString());
    // Its bytes: op 2, length + 1, the text and one NUL.
    const std::string utf8 = "/w/\xe8\xa1\xac\xe8\xa1\xab 1.tmk";
    // The length counts the closing NUL: the path is 15 UTF-8 bytes, so the length field holds 16.
    EXPECT_EQ(CHandOver::PathRequest(path), Int(2) + Int(uint32_t(utf8.size() + 1)) + utf8 + std::string(1, '\0'));
    // Nobody there.
    EXPECT_EQ(CHandOver::Send(dir.WxFile("none.sock"), path), CHandOver::NoAnswer);
}

// Every malformed request must get the answer 0 and never reach the callback; only the well-formed
// request at the end is delivered.
TEST_F(HandOverTest, MalformedRequestsAreRefusedAndHandleNothing)
{
    CHandOver& peer = AddPeer(wxS("Pattara Zuro System"));
    const std::string p = "/w/a.tmk";
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no NUL", Int(2) + Int(uint32_t(p.size())) + p},
        {"cut short", Int(2) + Int(uint32_t(p.size() + 1)) + p.substr(0, 4)},
        {"too long", Int(2) + Int(CHandOver::MaxRequest + 1) + std::string(CHandOver::MaxRequest + 1, 'a')},
        {"NUL inside", Int(2) + Int(4) + std::string("a\0b\0", 4)},
        {"not UTF-8", Int(2) + Int(3) + std::string("\xff\xfe\0", 3)},
        {"unknown op", Int(7) + Int(0)},
        {"title with bytes", Int(1) + Int(2) + "ab"},
        {"nothing", std::string()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Raw(peer.GetAddress(), c.bytes, true), 0) << c.what;
    EXPECT_TRUE(Received().empty());

    // The longest path there may be still goes.
    const std::string longest(CHandOver::MaxRequest - 1, 'x');
    // The write side stays open here, so the answer 1 must come from the length field alone; the
    // MaxRequest length is MaxRequest - 1 characters and the NUL.
    EXPECT_EQ(Raw(peer.GetAddress(), Int(2) + Int(CHandOver::MaxRequest) + longest + std::string(1, '\0'), false), 1);
    // A path one byte longer would make a request over MaxRequest, so PathRequest gives no bytes
    // at all and the sender never builds it.
    EXPECT_TRUE(CHandOver::PathRequest(wxString(longest + "x")).empty());
    EXPECT_EQ(Received().size(), 1u);
}

// A socket file with no listener must be dropped from the listing and deleted, while the live peer
// stays listed and other files in the folder stay.
TEST_F(HandOverTest, ASocketNobodyListensOnIsRemoved)
{
    AddPeer(wxS("Pattara Zuro System - /w/a.tmk"));
    // A window that went without unregistering leaves its socket.
    const std::string stale = std::string(CHandOver::Folder().utf8_str()) + "/0000000000000001-1.sock";
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    memcpy(a.sun_path, stale.data(), stale.size());
    // Binding makes the socket file; closing it without listen leaves a file on which any connect
    // is refused.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    close(fd);
    // Other files are no peers and stay.
    dir.Write("garmentcad/handover/notes.txt", "x");

    const std::vector<CHandOver::Peer> listed = CHandOver::ListPeers();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].address, peers[0]->GetAddress());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_EQ(dir.Read("garmentcad/handover/notes.txt"), "x");
}

// Each byte string is checked twice: as a title reply parsed by ParseTitle and as a path request
// parsed by ParseRequest. Both must give Bad for every invalid case and Complete for every valid
// one, and the valid ones must come back byte for byte. The valid edges are the last and first
// code points of each UTF-8 length and the code points just beside the surrogates.
TEST_F(HandOverTest, TitlesAndPathsThatAreNotUtf8AreBadAndTheValidEdgesAreTaken)
{
    const struct
    {
        const char* what;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"beyond U+10FFFF", "Uz\xf4\xac\xb6\xa8TU", false},
        {"just beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"lead byte F5", "\xf5\x80\x80\x80", false},
        {"high surrogate", "a\xed\xa0\x80", false},
        {"low surrogate", "\xed\xbf\xbf", false},
        {"overlong NUL", "\xc0\x80", false},
        {"overlong two bytes", "\xc1\xbf", false},
        {"overlong three bytes", "\xe0\x9f\xbf", false},
        {"overlong four bytes", "\xf0\x8f\xbf\xbf", false},
        {"cut short", "ab\xe2\x82", false},
        {"lone continuation", "\x80", false},
        {"byte FF", "\xff", false},
        {"ASCII", "Pattara Zuro System", true},
        {"U+07FF", "\xdf\xbf", true},
        {"U+0800", "\xe0\xa0\x80", true},
        {"U+D7FF", "\xed\x9f\xbf", true},
        {"U+E000", "\xee\x80\x80", true},
        {"U+10000", "\xf0\x90\x80\x80", true},
        {"U+10FFFF", "\xf4\x8f\xbf\xbf", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A title reply has no op and no NUL: only the length and the bytes.
        const std::string reply = Int(uint32_t(c.bytes.size())) + c.bytes;
        wxString title;
        EXPECT_EQ(CHandOver::ParseTitle(reply.data(), reply.size(), title),
                  c.valid ? CHandOver::Complete : CHandOver::Bad);
        // What is taken can be written out again as it came.
        if (c.valid)
        {
            EXPECT_EQ(std::string(title.utf8_str()), c.bytes);
        }

        // The request is built the way PathRequest builds one, so a valid path it yields must give
        // the same bytes again.
        const std::string request = Int(2) + Int(uint32_t(c.bytes.size() + 1)) + c.bytes + std::string(1, '\0');
        int op = 0;
        wxString path;
        size_t used = 0;
        EXPECT_EQ(CHandOver::ParseRequest(request.data(), request.size(), op, path, used),
                  c.valid ? CHandOver::Complete : CHandOver::Bad);
        if (c.valid)
        {
            EXPECT_EQ(CHandOver::PathRequest(path), request);
        }
    }
}
