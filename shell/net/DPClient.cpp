#include "shell/net/DPClient.h"

#include <atomic>
#include <climits>
#include <memory>
#include <mutex>

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/utils.h>
#include <wx/scopeguard.h>
#include <wx/textdlg.h>
#include <wx/thread.h>

#include "garvel/foundation/Setting.h"
#include "platform/MessageBox.h"
#include "shell/net/Base64.h"
#include "shell/net/ServerAction.h"
#include "shell/net/ServerReply.h"

namespace {
constexpr int CommandPort = 3516;
// Where the shared client connects; 0 for the server's port.
std::atomic<int> g_commandPort{0};

// Taken for each whole exchange on the channel.
std::mutex g_requestLock;

// The shared client; made, used and deleted under the lock. The thread
// holding it may take it again: the loop of a connect dialog may run code
// that asks the server too, which then gets no answer rather than a client
// pulled from under the connect.
std::recursive_mutex g_clientLock;
CDPClient* g_serverClient = nullptr;
bool g_connecting = false;

// The integer a reply starts with: an optional sign and decimal digits; 0
// when it starts otherwise or the number is beyond the int range.
int LeadingInt(const wxString& reply)
{
    size_t i = reply.StartsWith(wxS("-")) || reply.StartsWith(wxS("+")) ? 1 : 0;
    const bool negative = i == 1 && reply[0] == '-';
    long long value = 0;
    for (; i < reply.length() && reply[i] >= '0' && reply[i] <= '9'; ++i)
    {
        value = value * 10 + (reply[i].GetValue() - '0');
        if (value > (long long)INT_MAX + 1)
            return 0;
    }
    value = negative ? -value : value;
    return value > INT_MAX ? 0 : int(value);
}

bool ReconnectServerClient();

// What the free getters ask of the shared client. Within an action whose
// connect has failed, nothing is tried again.
template <class Result>
Result AskServer(Result (CDPClient::*getter)(), Result none)
{
    if (CServerAction::GivenUp())
        return none;
    // The user sees that the program waits for the server, also while a
    // plot thread's request holds the client.
    std::unique_ptr<wxBusyCursor> busy;
    if (wxThread::IsMain() && wxTheApp && wxTheApp->IsGUI())
        busy.reset(new wxBusyCursor);
    std::lock_guard<std::recursive_mutex> lock(g_clientLock);
    // Asked from the loop of a connect dialog: the connect under way
    // decides, not this.
    if (g_connecting)
        return none;
    if (!EnsureServerClient())
    {
        CServerAction::GiveUp();
        return none;
    }
    for (;;)
    {
        const Result result = (g_serverClient->*getter)();
        if (g_serverClient->Answered())
            return result;
        // Nothing answered in time: as unreachable as a refused connect.
        if (!ReconnectServerClient())
        {
            CServerAction::GiveUp();
            return none;
        }
    }
}
} // namespace

const wxString CDPClient::NoAnswer = wxS("?@#$()");

CDPClient::~CDPClient()
{
    Disconnect();
}

bool CDPClient::Connect(int port)
{
    if (IsConnected())
        return true;
    Disconnect();
    return ConnectTo(port, CSetting::GetServerAddress(), false);
}

bool CDPClient::Reconnect(int port)
{
    const wxString tried = m_address;
    Disconnect();
    return ConnectTo(port, tried, true);
}

bool CDPClient::ConnectTo(int port, wxString address, bool failed)
{
    for (;;)
    {
        if (failed || address.empty())
        {
            address = AskAddress(address, failed);
            if (address.empty())
                return false;
        }
        if (m_socket.Connect(address, port, m_timeout))
        {
            // Kept once a server answers here.
            m_address = address;
            m_confirmed = false;
            return true;
        }
        failed = true;
    }
}

wxString CDPClient::AskAddress(const wxString& address, bool failed)
{
    // Only the GUI thread may show a dialog; elsewhere the answer is No.
    if (!wxThread::IsMain())
        return wxString();
    // The user answers with the ordinary pointer.
    wxBusyCursorSuspender answering;
    if (failed && ShowMessageBox(wxString::Format(_("Cannot reach the server at %s.\nWill you reconnect?"), address),
                                 _("Information"), wxYES_NO | wxICON_QUESTION) != wxYES)
        return wxString();
    return wxGetTextFromUser(_("Input address in below"), _("Input server address"), address, nullptr);
}

bool CDPClient::Disconnect()
{
    return m_socket.Close();
}

bool CDPClient::IsConnected() const
{
    return m_socket.IsConnected();
}

wxString CDPClient::Request(const wxString& command)
{
    std::lock_guard<std::mutex> lock(g_requestLock);
    m_answered = false;
    if (!IsConnected())
        return wxString();
    try
    {
        const wxScopedCharBuffer request = Base64Encode(command).ToAscii();
        // The first read is the reply's count: once it has come, the peer
        // has answered as a server does.
        size_t reads = 0;
        const auto read = [this, &reads](void* bytes, size_t size) {
            const size_t got = m_socket.Read(bytes, size, m_timeout);
            if (reads++ == 0 && got == size)
                m_answered = true;
            return got;
        };
        wxString text;
        if (!m_socket.Write(request.data(), request.length(), m_timeout) || !ReadServerReply(read, text))
            m_socket.Close();
        if (m_answered && !m_confirmed)
        {
            m_confirmed = true;
            CSetting::SetServerAddress(m_address);
        }
        return text;
    }
    catch (...)
    {
        m_socket.Close();
        return wxString();
    }
}

wxString CDPClient::GetText(const wxString& command)
{
    const wxString reply = Request(command);
    return reply.empty() ? NoAnswer : reply;
}

wxString CDPClient::GetHPGLBegin()
{
    return GetText(wxS("GetHPGLBegin"));
}

wxString CDPClient::GetHPGLEnd()
{
    return GetText(wxS("GetHPGLEnd"));
}

wxString CDPClient::GetHPGLMoveTo()
{
    return GetText(wxS("GetHPGLMoveTo"));
}

wxString CDPClient::GetHPGLLineTo()
{
    return GetText(wxS("GetHPGLLineTo"));
}

wxString CDPClient::GetDMPLBegin()
{
    return GetText(wxS("GetDMPLBegin"));
}

wxString CDPClient::GetDMPLEnd()
{
    return GetText(wxS("GetDMPLEnd"));
}

wxString CDPClient::GetDMPLMoveTo()
{
    return GetText(wxS("GetDMPLMoveTo"));
}

wxString CDPClient::GetDMPLLineTo()
{
    return GetText(wxS("GetDMPLLineTo"));
}

int CDPClient::GetDigitalBufSize()
{
    return LeadingInt(Request(wxS("GetDigitalBufSize")));
}

namespace {
// Connects the shared client (under the lock) the way given; a client that
// cannot be connected is deleted, so the next call starts afresh.
bool ConnectServerClient(bool (CDPClient::*connect)(int port))
{
    bool connected;
    {
        g_connecting = true;
        wxON_BLOCK_EXIT_SET(g_connecting, false);
        const int port = g_commandPort.load();
        connected = (g_serverClient->*connect)(port > 0 ? port : CommandPort);
    }
    if (connected)
        return true;
    delete g_serverClient;
    g_serverClient = nullptr;
    return false;
}

// After a request the shared client's server left unanswered: asks the
// user (on the GUI thread) and connects anew.
bool ReconnectServerClient()
{
    std::lock_guard<std::recursive_mutex> lock(g_clientLock);
    if (g_connecting || !g_serverClient)
        return false;
    return ConnectServerClient(&CDPClient::Reconnect);
}
} // namespace

bool EnsureServerClient()
{
    std::lock_guard<std::recursive_mutex> lock(g_clientLock);
    if (g_connecting)
        return false;
    if (!g_serverClient)
        g_serverClient = new CDPClient;
    return ConnectServerClient(&CDPClient::Connect);
}

void SetServerCommandPort(int port)
{
    g_commandPort.store(port > 0 ? port : 0);
}

void ReleaseServerClient()
{
    std::lock_guard<std::recursive_mutex> lock(g_clientLock);
    if (g_connecting)
        return;
    delete g_serverClient;
    g_serverClient = nullptr;
}

wxString GetHPGLBegin()
{
    return AskServer(&CDPClient::GetHPGLBegin, wxString());
}

wxString GetHPGLEnd()
{
    return AskServer(&CDPClient::GetHPGLEnd, wxString());
}

wxString GetHPGLMoveTo()
{
    return AskServer(&CDPClient::GetHPGLMoveTo, wxString());
}

wxString GetHPGLLineTo()
{
    return AskServer(&CDPClient::GetHPGLLineTo, wxString());
}

wxString GetDMPLBegin()
{
    return AskServer(&CDPClient::GetDMPLBegin, wxString());
}

wxString GetDMPLEnd()
{
    return AskServer(&CDPClient::GetDMPLEnd, wxString());
}

wxString GetDMPLMoveTo()
{
    return AskServer(&CDPClient::GetDMPLMoveTo, wxString());
}

wxString GetDMPLLineTo()
{
    return AskServer(&CDPClient::GetDMPLLineTo, wxString());
}

int GetDigitalBufSize()
{
    return AskServer(&CDPClient::GetDigitalBufSize, 0);
}
