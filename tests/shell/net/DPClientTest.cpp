// The command channel's client against servers on ports the system chose:
// a server of the test's own for the replies (the real one is tested on its
// own port, in ClientFixedPortTest), and the connect with its dialogs.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <future>
#include <string>
#include <vector>

#include <wx/base64.h>
#include <wx/utils.h>

#include "garvel/foundation/Setting.h"
#include "output/Plotter.h"
#include "shell/net/ClientSocket.h"
#include "shell/net/DPClient.h"
#include "shell/net/PlotCommands.h"
#include "shell/net/ServerAction.h"
#include "tests/shell/net/ChannelKit.h"
#include "tests/support/NoServerAddress.h"
#include "tests/support/SeamReset.h"

namespace {
// A reply as it travels: the int32 count as given, then the bytes.
std::string Raw(int32_t count, const std::string& body)
{
    const uint32_t n = uint32_t(count);
    return std::string{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)} + body;
}

// The server's reply of a value.
std::string Reply(const std::string& value)
{
    const std::string text = wxBase64Encode(value.data(), value.size()).ToStdString();
    return Raw(int32_t(text.size()), text);
}

std::string Base64Of(const char* text)
{
    return wxBase64Encode(text, strlen(text)).ToStdString();
}

class DPClientTest : public ServerClientTest
{
protected:
    void TearDown() override
    {
        ReleaseServerClient();
        SetServerCommandPort(0);
        ServerClientTest::TearDown();
    }
};

// The eight free text getters, in the order of a plot file's commands.
wxString (*const FreeGetters[])() = {GetHPGLBegin, GetHPGLEnd, GetHPGLMoveTo, GetHPGLLineTo,
                                     GetDMPLBegin, GetDMPLEnd, GetDMPLMoveTo, GetDMPLLineTo};

using TextGetter = wxString (CDPClient::*)();
} // namespace

TEST_F(DPClientTest, EachGetterSendsItsNameBareAndReadsItsText)
{
    const struct
    {
        TextGetter getter;
        const char* command;
        const char* value;
    } cases[] = {
        {&CDPClient::GetHPGLBegin, "GetHPGLBegin", "IN;SP1;"},  {&CDPClient::GetHPGLEnd, "GetHPGLEnd", "PU;SP0;PG;"},
        {&CDPClient::GetHPGLMoveTo, "GetHPGLMoveTo", "PU"},     {&CDPClient::GetHPGLLineTo, "GetHPGLLineTo", "PD"},
        {&CDPClient::GetDMPLBegin, "GetDMPLBegin", ";: EC5 "}, {&CDPClient::GetDMPLEnd, "GetDMPLEnd", "@"},
        {&CDPClient::GetDMPLMoveTo, "GetDMPLMoveTo", "U"},      {&CDPClient::GetDMPLLineTo, "GetDMPLLineTo", "D"},
    };
    std::vector<std::string> replies;
    std::vector<std::string> requests;
    for (const auto& c : cases)
    {
        replies.push_back(Reply(c.value));
        requests.push_back(Base64Of(c.command));
    }
    FakeServer server(replies);
    SetAddress("127.0.0.1");
    MessageBoxRecorder boxes;
    CDPClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    for (const auto& c : cases)
        EXPECT_EQ((client.*c.getter)(), c.value) << c.command;

    // One connection; each request the base64 text of the name and nothing
    // more (no length, no end mark).
    EXPECT_EQ(server.Requests(), requests);
    EXPECT_EQ(server.Requests()[0], "R2V0SFBHTEJlZ2lu");
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_TRUE(client.IsConnected());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DPClientTest, TheBufferSizeIsTheReplysLeadingInteger)
{
    const struct
    {
        std::string reply;
        int size;
    } cases[] = {
        {Reply("4096"), 4096},
        {Reply("1024"), 1024},
        {Reply("+7"), 7},
        {Reply("-3"), -3},
        {Reply("12ab"), 12},
        {Reply("x1"), 0},
        {Reply(" 5"), 0},
        {Reply("2147483647"), INT_MAX},
        {Reply("-2147483648"), INT_MIN},
        {Reply("2147483648"), 0},
        {Reply("99999999999"), 0},
        {Reply("-99999999999"), 0},
        {Reply("999999999999999999999999"), 0},
        // A body that is not base64 carries no text.
        {Raw(4, "@@@@"), 0},
    };
    std::vector<std::string> replies;
    for (const auto& c : cases)
        replies.push_back(c.reply);
    FakeServer server(replies);
    SetAddress("127.0.0.1");
    CDPClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    for (const auto& c : cases)
        EXPECT_EQ(client.GetDigitalBufSize(), c.size) << c.reply.substr(4);
    EXPECT_EQ(server.Requests(), std::vector<std::string>(std::size(cases), "R2V0RGlnaXRhbEJ1ZlNpemU="));
    EXPECT_EQ(server.Connections(), 1);
}

// A reply that breaks the format gives no answer and drops the connection,
// so that the next exchange, on a new one, reads its own reply and nothing
// left of the broken one.
TEST_F(DPClientTest, ABrokenReplyDropsTheConnection)
{
    const struct
    {
        const char* what;
        std::string reply;
        const char* text;
    } cases[] = {
        {"count 0", Raw(0, ""), "?@#$()"},
        {"count 1024", Raw(1024, std::string(1024, 'A')), "?@#$()"},
        {"count -4", Raw(-4, "SU47"), "?@#$()"},
        // The rest of the body never comes: the wait ends after 5 seconds.
        {"body short of its count", Raw(8, "SU47"), "?@#$()"},
        // A whole reply, and bytes nobody asked for after it.
        {"bytes after the reply", Reply("IN;") + "SU47", "IN;"},
    };
    SetAddress("127.0.0.1");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FakeServer server({c.reply, Reply("PU;SP0;")});
        CDPClient client;
        ASSERT_TRUE(client.Connect(server.Port()));
        EXPECT_EQ(client.GetHPGLBegin(), c.text);
        EXPECT_FALSE(client.IsConnected());
        EXPECT_EQ(client.GetHPGLEnd(), CDPClient::NoAnswer);

        ASSERT_TRUE(client.Connect(server.Port()));
        EXPECT_EQ(client.GetHPGLEnd(), "PU;SP0;");
        EXPECT_EQ(server.Connections(), 2);
        EXPECT_EQ(server.Requests().size(), 2u);
    }

    FakeServer server({Raw(0, "")});
    CDPClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    EXPECT_EQ(client.GetDigitalBufSize(), 0);
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(DPClientTest, UnconnectedItSendsNothing)
{
    CDPClient client;
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.Request("GetHPGLBegin"), "");
    EXPECT_EQ(client.GetHPGLBegin(), "?@#$()");
    EXPECT_EQ(client.GetDigitalBufSize(), 0);
    EXPECT_FALSE(client.Disconnect());

    // Nor once the server has closed the connection.
    SetAddress("127.0.0.1");
    FakeServer server({Reply("IN;")});
    ASSERT_TRUE(client.Connect(server.Port()));
    EXPECT_TRUE(client.Disconnect());
    ASSERT_TRUE(server.WaitClosed(1));
    EXPECT_EQ(client.GetHPGLBegin(), "?@#$()");
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(DPClientTest, AFailedConnectAsksWhetherToTryAnotherAddress)
{
    // Nothing answers on 127.0.0.2 at the server's port.
    FakeServer server({Reply("IN;")});
    SetAddress("127.0.0.2");
    MessageBoxRecorder boxes;
    boxes.Answer(wxYES);
    AddressPrompt seen;
    ModalDialogDriver user(AnswerPrompt(seen, "127.0.0.1"));
    CDPClient client;
    EXPECT_TRUE(client.Connect(server.Port()));
    ExpectReconnectQuestions(boxes, 1, "127.0.0.2");
    EXPECT_EQ(seen.title, "Input server address");
    EXPECT_TRUE(seen.labels.Contains("Input address in below")) << seen.labels;
    EXPECT_EQ(seen.offered, "127.0.0.2");
    EXPECT_TRUE(client.IsConnected());
    // The address that worked is kept once the server has answered there.
    EXPECT_EQ(CSetting::GetServerAddress(), "127.0.0.2");
    EXPECT_EQ(client.GetHPGLBegin(), "IN;");
    EXPECT_EQ(CSetting::GetServerAddress(), "127.0.0.1");
}

TEST_F(DPClientTest, NoToTheQuestionEndsTheConnect)
{
    RefusingPort nothing;
    SetAddress("127.0.0.1");
    MessageBoxRecorder boxes(wxNO);
    CDPClient client;
    EXPECT_FALSE(client.Connect(nothing.Port()));
    ExpectReconnectQuestions(boxes, 1, "127.0.0.1");
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(DPClientTest, WithoutAnAddressOneIsAskedForAtOnce)
{
    FakeServer server({Reply("IN;")});
    MessageBoxRecorder boxes;
    AddressPrompt seen;
    {
        ModalDialogDriver user(AnswerPrompt(seen, ""));
        CDPClient client;
        EXPECT_FALSE(client.Connect(server.Port()));
    }
    EXPECT_EQ(seen.offered, "");
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_EQ(CSetting::GetServerAddress(), "");

    ModalDialogDriver user(AnswerPrompt(seen, "127.0.0.1"));
    CDPClient client;
    EXPECT_TRUE(client.Connect(server.Port()));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(client.GetHPGLBegin(), "IN;");
    EXPECT_EQ(CSetting::GetServerAddress(), "127.0.0.1");
}

// Off the GUI thread nobody is asked: a connect without an address, refused
// or unanswered ends as a No would.
TEST_F(DPClientTest, AnotherThreadIsNeverAsked)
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
        auto connected = std::async(std::launch::async, [&] {
            CDPClient client;
            return client.Connect(c.port);
        });
        // A hang guard only: the connect waits 5 seconds at most.
        ASSERT_EQ(connected.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        EXPECT_FALSE(connected.get());
        EXPECT_EQ(CSetting::GetServerAddress(), c.address);
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// A server that cannot be reached costs an action one question (or, with
// no address set, one address prompt): after No, or a prompt cancelled, the
// rest of the action asks nobody and gets the empty texts, so the device's
// own commands serve. The next action asks again.
TEST_F(DPClientTest, AnActionAsksOnceWhenTheServerCannotBeReached)
{
    RefusingPort nothing;
    SetServerCommandPort(nothing.Port());
    const struct
    {
        const char* what;
        const char* address;
        int answer;
        size_t questions;
        int prompts;
    } cases[] = {
        {"No", "127.0.0.1", wxNO, 1, 0},
        {"Yes, then the prompt cancelled", "127.0.0.1", wxYES, 1, 1},
        {"no address, the prompt cancelled", "", wxYES, 0, 1},
    };
    const wxString own = CPlotter::MakeCommand(wxString(), wxString(), wxString(), wxString(), wxS("SP"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetAddress(c.address);
        MessageBoxRecorder boxes(c.answer);
        NoServerAddress prompts;
        for (int action = 1; action <= 2; ++action)
        {
            wxString hpgl, dmpl;
            MakePlotCommands(hpgl, dmpl);
            EXPECT_EQ(hpgl, own);
            EXPECT_EQ(dmpl, own);
            ExpectReconnectQuestions(boxes, c.questions * action, c.address);
            EXPECT_EQ(prompts.asked, c.prompts * action);
        }
        EXPECT_EQ(CSetting::GetServerAddress(), c.address);
    }

    // So does any action of the getters themselves.
    SetAddress("127.0.0.1");
    MessageBoxRecorder boxes(wxNO);
    {
        CServerAction action;
        for (const auto getter : FreeGetters)
            EXPECT_EQ(getter(), "");
        EXPECT_EQ(GetDigitalBufSize(), 0);
    }
    ExpectReconnectQuestions(boxes, 1, "127.0.0.1");
}

// Yes, and an address that answers: the action's texts are the server's,
// over one connection.
TEST_F(DPClientTest, YesAndAnAddressThatAnswersServeTheWholeAction)
{
    std::vector<std::string> replies;
    for (int i = 0; i < 8; ++i)
        replies.push_back(Reply("T" + std::to_string(i)));
    FakeServer server(replies);
    SetServerCommandPort(server.Port());
    // Nothing answers on 127.0.0.2 at that port.
    SetAddress("127.0.0.2");
    MessageBoxRecorder boxes(wxYES);
    AddressPrompt seen;
    ModalDialogDriver user(AnswerPrompt(seen, "127.0.0.1"));
    {
        CServerAction action;
        for (size_t i = 0; i < std::size(FreeGetters); ++i)
            EXPECT_EQ(FreeGetters[i](), "T" + std::to_string(i));
    }
    ExpectReconnectQuestions(boxes, 1, "127.0.0.2");
    EXPECT_EQ(seen.offered, "127.0.0.2");
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(CSetting::GetServerAddress(), "127.0.0.1");
}

// Off the GUI thread nobody is asked, and a connect that failed there ends
// the server's part in the action of that thread alone.
TEST_F(DPClientTest, AnActionOnAnotherThreadGivesUpAlone)
{
    RefusingPort nothing;
    SetServerCommandPort(nothing.Port());
    SetAddress("127.0.0.1");
    MessageBoxRecorder boxes(wxNO);
    auto texts = std::async(std::launch::async, [] {
        CServerAction action;
        std::vector<wxString> got;
        for (const auto getter : FreeGetters)
            got.push_back(getter());
        return std::make_pair(got, CServerAction::GivenUp());
    });
    // A hang guard only: a refused connect ends at once.
    ASSERT_EQ(texts.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const auto got = texts.get();
    EXPECT_EQ(got.first, std::vector<wxString>(8, wxString()));
    EXPECT_TRUE(got.second);
    EXPECT_TRUE(boxes.Shown().empty());
    // This thread has given nothing up.
    EXPECT_FALSE(CServerAction::GivenUp());
    CServerAction action;
    EXPECT_EQ(GetHPGLBegin(), "");
    ExpectReconnectQuestions(boxes, 1, "127.0.0.1");
}

// A host that takes the connection but never answers as a print server
// does (a wrong host, a server that hangs) is as unreachable as one that
// refuses: its address is not kept, the user is asked whether to try again
// (Yes asks for the address anew), and the rest of the action waits no
// more. Every wait of the GUI thread for it shows the busy cursor.
namespace {
std::atomic<int> g_guiWaits{0};
std::atomic<int> g_idleWaits{0};

void CountGuiWait()
{
    if (!wxThread::IsMain())
        return;
    ++g_guiWaits;
    if (!wxIsBusy())
        ++g_idleWaits;
}

// Takes connections on that address and port (they wait in its queue) and
// never reads or answers.
class SilentListener
{
public:
    SilentListener(const char* address, int port) : m_fd(peers::BoundSocket(address, port)) { listen(m_fd, 8); }
    ~SilentListener() { close(m_fd); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int Port() const { return peers::PortOf(m_fd); }

private:
    int m_fd;
};
} // namespace

TEST_F(DPClientTest, AHostThatNeverAnswersIsNotKeptAndIsAskedAbout)
{
    std::vector<std::string> replies;
    for (int i = 0; i < 8; ++i)
        replies.push_back(Reply("T" + std::to_string(i)));
    FakeServer server(replies);
    SetServerCommandPort(server.Port());
    // The silent host is 127.0.0.2, at the port the server answers on at
    // 127.0.0.1.
    SilentListener silent("127.0.0.2", server.Port());
    ASSERT_EQ(silent.Port(), server.Port());
    const wxString own = CPlotter::MakeCommand(wxString(), wxString(), wxString(), wxString(), wxS("SP"));
    const wxString served = CPlotter::MakeCommand(wxS("T0"), wxS("T1"), wxS("T2"), wxS("T3"), wxS("SP"));
    const struct
    {
        const char* what;
        const char* kept;     // the address in the settings before
        const char* typed;    // what the user types into the address prompt
        int answer;           // to the question
        std::vector<wxString> offered; // by each prompt
        wxString hpgl;
        const char* keptAfter;
    } cases[] = {
        {"an address typed in, then No", "", "127.0.0.2", wxNO, {""}, own, ""},
        {"a kept address, then Yes and one that answers", "127.0.0.2", "127.0.0.1", wxYES, {"127.0.0.2"}, served,
         "127.0.0.1"},
    };
    CClientSocket::SetWaitHook(CountGuiWait);
    const SeamReset unhook([] { CClientSocket::SetWaitHook(nullptr); });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ReleaseServerClient();
        SetAddress(c.kept);
        g_guiWaits = 0;
        g_idleWaits = 0;
        MessageBoxRecorder boxes(c.answer);
        std::vector<wxString> offered;
        ModalDialogDriver user([&](wxDialog* dialog) {
            auto* prompt = dynamic_cast<wxTextEntryDialog*>(dialog);
            ASSERT_NE(prompt, nullptr);
            offered.push_back(prompt->GetValue());
            prompt->SetValue(c.typed);
            PressButton(prompt, wxID_OK);
        });
        wxString hpgl, dmpl;
        MakePlotCommands(hpgl, dmpl);
        EXPECT_EQ(hpgl, c.hpgl);
        ExpectReconnectQuestions(boxes, 1, "127.0.0.2");
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(CSetting::GetServerAddress(), c.keptAfter);
        EXPECT_GT(g_guiWaits.load(), 0);
        EXPECT_EQ(g_idleWaits.load(), 0);
        EXPECT_FALSE(wxIsBusy());
    }
    // Only the host that answered was asked.
    EXPECT_EQ(server.Requests().size(), 8u);
}
