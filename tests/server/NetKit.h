#pragma once

// Real TCP clients of the server's channels, and the event loop the servers
// run in, for the tests and the benchmarks.

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

#include "shell/net/FilePacket.h"

// Runs the thread's event loop (one of its own when none is running) until
// done() holds; false when it still does not after the time given.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoopBase> own;
    std::unique_ptr<wxEventLoopActivator> activate;
    if (!loop)
    {
        own.reset(app->GetTraits()->CreateEventLoop());
        activate.reset(new wxEventLoopActivator(own.get()));
        loop = own.get();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        app->ProcessPendingEvents();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        loop->DispatchTimeout(5);
        app->ProcessPendingEvents();
        // Frees the sockets the servers destroyed.
        app->ProcessIdle();
    }
}

// Lets the loop run for a while, whatever happens.
inline void PumpFor(int milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}

// A blocking TCP client on the loopback.
class TcpClient
{
public:
    TcpClient() = default;
    ~TcpClient() { Close(); }
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // From the local address given (any 127.x.y.z), so that one machine can
    // stand for several.
    bool Connect(int port, const char* from = "127.0.0.1")
    {
        Close();
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return false;
        const int one = 1;
        setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            return false;
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(uint16_t(port));
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        return connect(m_fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }

    bool Send(const std::string& bytes) const
    {
        size_t done = 0;
        while (done < bytes.size())
        {
            const ssize_t n = send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += size_t(n);
        }
        return true;
    }

    // Bytes that have arrived and wait to be read.
    size_t Available() const
    {
        int n = 0;
        return m_fd >= 0 && ioctl(m_fd, FIONREAD, &n) == 0 ? size_t(n) : 0;
    }

    // What has arrived, without waiting.
    std::string ReadAvailable() const
    {
        std::string bytes(Available(), '\0');
        if (!bytes.empty())
        {
            const ssize_t n = recv(m_fd, &bytes[0], bytes.size(), MSG_DONTWAIT);
            bytes.resize(n > 0 ? size_t(n) : 0);
        }
        return bytes;
    }

    // Whether the server has closed the connection: it reads as ended (or
    // reset) once what it sent has been read.
    bool IsClosedByPeer() const
    {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0)
            return false;
        char c;
        const ssize_t n = recv(m_fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Sends a request of the command channel and waits for its reply: the length
// and the text it announces, and whatever else arrives soon after.
inline std::string ExchangeRequest(TcpClient& client, const std::string& request)
{
    if (!client.Send(request))
        return "<not sent>";
    std::string reply;
    const bool whole = PumpUntil([&] {
        reply += client.ReadAvailable();
        if (reply.size() < 4)
            return false;
        const uint32_t n = uint32_t((unsigned char)reply[0]) | uint32_t((unsigned char)reply[1]) << 8 |
                           uint32_t((unsigned char)reply[2]) << 16 | uint32_t((unsigned char)reply[3]) << 24;
        return reply.size() >= 4 + size_t(n);
    });
    PumpFor(20);
    reply += client.ReadAvailable();
    return whole ? reply : "<short> " + reply;
}

// A packet as it goes on the wire.
inline std::string PacketBytes(const std::string& name, int32_t remaining, int32_t length, const std::string& data)
{
    FILEPACKET packet;
    std::memset(&packet, 0, sizeof packet);
    std::memcpy(packet.name, name.data(), std::min(name.size(), FILEPACKET::NameSize));
    packet.remaining = remaining;
    packet.length = length;
    std::memcpy(packet.data, data.data(), std::min(data.size(), FILEPACKET::DataSize));
    std::string bytes(FILEPACKET::WireSize, '\0');
    packet.ToBytes(&bytes[0]);
    return bytes;
}

// A file as the clients send it: its chunks of 1024 bytes (the last one
// shorter), each with the bytes that remain after it; nothing for an empty
// file.
inline std::string FileBytes(const std::string& name, const std::string& file)
{
    std::string wire;
    for (size_t at = 0; at < file.size(); at += FILEPACKET::DataSize)
    {
        const size_t chunk = std::min(FILEPACKET::DataSize, file.size() - at);
        wire += PacketBytes(name, int32_t(file.size() - at - chunk), int32_t(chunk), file.substr(at, chunk));
    }
    return wire;
}

// Bytes that tell where each came from.
inline std::string PatternBytes(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : bytes)
    {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    return bytes;
}
