/*
 * Answers each client's request, a base64-encoded command name in GB18030, with the base64 of the
 * matching CSetting value, led by its length in four bytes, least significant first. Admit records
 * each client's peer address and Input serves its requests. Lost, or a reply not written whole,
 * drops the client through Lose, while Closing only drops its address. m_addressOf and
 * m_addresses, both under m_lock, let GetClientCount count hosts.
 */
#include "server/DPServer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <wx/socket.h>

#include "garvel/foundation/Setting.h"
#include "platform/Gb18030.h"
#include "shell/net/Base64.h"

namespace {
enum
{
    ServerSocketId = 1,
    ClientSocketId = 2,
};

// The clients send their requests whole and never longer.
constexpr size_t MaxRequest = 1023;

struct TextCommand
{
    const char* name;
    wxString (*value)();
};

const TextCommand TextCommands[] = {
    {"GetHPGLBegin", CSetting::GetServerHPGLBegin},   {"GetHPGLEnd", CSetting::GetServerHPGLEnd},
    {"GetHPGLMoveTo", CSetting::GetServerHPGLMoveTo}, {"GetHPGLLineTo", CSetting::GetServerHPGLLineTo},
    {"GetDMPLBegin", CSetting::GetServerDMPLBegin},   {"GetDMPLEnd", CSetting::GetServerDMPLEnd},
    {"GetDMPLMoveTo", CSetting::GetServerDMPLMoveTo}, {"GetDMPLLineTo", CSetting::GetServerDMPLLineTo},
};

const char DigitalBufSizeCommand[] = "GetDigitalBufSize";

// Equal but for the letter case of ASCII letters.
bool IsCommand(const wxString& text, const char* command)
{
    const size_t n = std::strlen(command);
    if (text.length() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        wxUniChar::value_type a = text[i].GetValue();
        wxUniChar::value_type b = (unsigned char)command[i];
        // Only A to Z are folded, so "gethpglbegin" matches "GetHPGLBegin", while all other
        // characters must match exactly.
        if (a >= 'A' && a <= 'Z')
            a += 'a' - 'A';
        if (b >= 'A' && b <= 'Z')
            b += 'a' - 'A';
        if (a != b)
            return false;
    }
    return true;
}
} // namespace

CDPServer::CDPServer()
    : CServerSocket(ServerSocketId, ClientSocketId), m_connectCallback(nullptr), m_disconnectCallback(nullptr),
      m_connectUserData(nullptr), m_disconnectUserData(nullptr)
{
}

CDPServer::~CDPServer()
{
    Stop();
}

int CDPServer::GetClientCount() const
{
    // Two connections from one host count once; the count is 0 while the server is not running.
    return IsRunning() ? int(m_addresses.GetCount()) : 0;
}

void CDPServer::SetConnectCallback(Callback callback, void* userData)
{
    m_connectCallback = callback;
    m_connectUserData = userData;
}

void CDPServer::SetDisconnectCallback(Callback callback, void* userData)
{
    m_disconnectCallback = callback;
    m_disconnectUserData = userData;
}

wxString CDPServer::HandleRequest(const wxString& request)
{
    const wxString name = Base64Decode(request);
    for (const TextCommand& command : TextCommands)
        if (IsCommand(name, command.name))
            return Base64Encode(command.value());
    // A name matching no command gives an empty text, which Serve sends as the length 0 alone.
    if (IsCommand(name, DigitalBufSizeCommand))
        return Base64Encode(wxString::Format(wxS("%d"), CSetting::GetServerDigitalBufSize()));
    return wxString();
}

bool CDPServer::Admit(wxSocketBase* socket)
{
    wxIPV4address peer;
    if (!socket->GetPeer(peer))
        return false;
    const wxString address = peer.IPAddress();
    wxCriticalSectionLocker lock(m_lock);
    if (m_addresses.Index(address, true) == wxNOT_FOUND)
        m_addresses.Add(address);
    // The map lets ForgetAddress find this socket's address later without asking the peer again.
    m_addressOf[socket] = address;
    return true;
}

void CDPServer::Connected(wxSocketBase* socket)
{
    if (m_connectCallback)
        m_connectCallback(socket, m_connectUserData);
}

void CDPServer::Input(wxSocketBase* socket)
{
    Serve(socket);
}

void CDPServer::Lost(wxSocketBase* socket)
{
    Lose(socket);
}

void CDPServer::Closing(wxSocketBase* socket)
{
    ForgetAddress(socket);
}

void CDPServer::Serve(wxSocketBase* socket)
{
    char buffer[MaxRequest + 1];
    // One read of at most 1023 bytes; the buffer keeps one more byte for the terminator.
    socket->Read(buffer, MaxRequest);
    const size_t count = socket->LastCount();
    if (count == 0)
        return;
    buffer[count] = '\0';
    // strlen ends the request at its first zero byte, and any bytes after it are dropped.
    const wxString request = CGb18030::Decode(buffer, std::strlen(buffer));
    const std::string text = CGb18030::Encode(HandleRequest(request));

    std::string reply(4, '\0');
    const uint32_t n = uint32_t(text.size());
    // The length goes low byte first: 300 bytes of text give 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        reply[size_t(i)] = char((n >> (8 * i)) & 0xFF);
    reply += text;
    socket->Write(reply.data(), wxUint32(reply.size()));
    // A client that does not take its replies gets no more: the server does
    // not wait for it, and half a reply would garble the next one.
    if (socket->LastCount() != reply.size())
        Lose(socket);
}

void CDPServer::Lose(wxSocketBase* socket)
{
    // When Forget returns false, nothing more is done. Otherwise the address is dropped and the
    // callback runs before Destroy is called.
    if (!Forget(socket))
        return;
    ForgetAddress(socket);
    if (m_disconnectCallback)
        m_disconnectCallback(socket, m_disconnectUserData);
    socket->Destroy();
}

void CDPServer::ForgetAddress(wxSocketBase* socket)
{
    wxCriticalSectionLocker lock(m_lock);
    const auto found = m_addressOf.find(socket);
    if (found == m_addressOf.end())
        return;
    const wxString address = found->second;
    m_addressOf.erase(found);
    // The address leaves m_addresses only when no other socket holds it: with two clients from one
    // host, losing the first keeps the count at 1.
    const bool shared = std::any_of(m_addressOf.begin(), m_addressOf.end(),
                                    [&](const std::pair<wxSocketBase* const, wxString>& c) { return c.second == address; });
    if (!shared)
        m_addresses.Remove(address);
}
