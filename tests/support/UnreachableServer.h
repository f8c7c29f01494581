#pragma once

// A print server nobody can reach, for the tests of whatever asks the
// server through the shared command-channel client: a port of the loopback
// address that refuses at once, and what the user is asked then.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/string.h>

#include "garvel/foundation/Setting.h"
#include "shell/net/DPClient.h"
#include "tests/support/MessageBoxRecorder.h"

namespace peers {
// A socket bound to a port of the loopback address; 0 lets the system
// choose. -1 when it cannot be had.
inline int BoundSocket(const char* address, int port, int receiveBuffer = 0)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (receiveBuffer > 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, address, &at.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

inline int PortOf(int fd)
{
    sockaddr_in at{};
    socklen_t length = sizeof at;
    return fd >= 0 && getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) == 0 ? ntohs(at.sin_port) : 0;
}
} // namespace peers

// A port of 127.0.0.1 that refuses every connection: it is bound, so no
// one else gets it, but nothing listens.
class RefusingPort
{
public:
    RefusingPort() : m_fd(peers::BoundSocket("127.0.0.1", 0)) {}
    ~RefusingPort() { close(m_fd); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return peers::PortOf(m_fd); }

private:
    int m_fd;
};

// The print server set at 127.0.0.1 on a port where nothing answers, for
// the shared client and the programs' output that asks through it: every
// connect is refused at once, so the user is asked whether to connect
// again. When it goes, the shared client is let go and the server's own
// port is set again.
class UnreachableServer
{
public:
    UnreachableServer()
    {
        SetServerCommandPort(m_port.Port());
        CSetting::SetServerAddress(Address());
    }
    ~UnreachableServer()
    {
        ReleaseServerClient();
        SetServerCommandPort(0);
    }
    UnreachableServer(const UnreachableServer&) = delete;
    UnreachableServer& operator=(const UnreachableServer&) = delete;
    static wxString Address() { return wxS("127.0.0.1"); }

private:
    RefusingPort m_port;
};

// The boxes shown were that many questions whether to connect again, each
// naming the address that could not be reached.
inline void ExpectReconnectQuestions(const MessageBoxRecorder& boxes, size_t count, const wxString& address)
{
    ASSERT_EQ(boxes.Shown().size(), count);
    for (const MessageBoxRecorder::Box& box : boxes.Shown())
    {
        EXPECT_EQ(box.text, "Cannot reach the server at " + address + ".\nWill you reconnect?");
        EXPECT_EQ(box.caption, "Information");
        EXPECT_EQ(box.style, wxYES_NO | wxICON_QUESTION);
    }
}
