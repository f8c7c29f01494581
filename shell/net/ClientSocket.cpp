#include "shell/net/ClientSocket.h"

#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;

std::atomic<CClientSocket::WaitHook> g_waitHook{nullptr};

// Waits for the events on the socket until the deadline; the events that
// came (with POLLERR, POLLHUP), 0 when the time ran out.
short WaitFor(int fd, short events, Clock::time_point deadline)
{
    if (const CClientSocket::WaitHook hook = g_waitHook.load())
        hook();
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return 0;
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, int(left));
        if (n > 0)
            return p.revents;
        if (n < 0 && errno != EINTR)
            return POLLERR;
    }
}

Clock::time_point After(int seconds)
{
    return Clock::now() + std::chrono::seconds(seconds);
}
} // namespace

void CClientSocket::SetWaitHook(WaitHook hook)
{
    g_waitHook.store(hook);
}

CClientSocket::~CClientSocket()
{
    Close();
}

bool CClientSocket::Connect(const wxString& host, int port, int timeoutSeconds)
{
    Close();
    if (host.empty() || port <= 0 || port > 65535)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.utf8_string().c_str(), service.c_str(), &hints, &found) != 0 || !found)
        return false;
    const sockaddr_in address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    freeaddrinfo(found);

    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    if (connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        if (errno != EINPROGRESS || !(WaitFor(m_fd, POLLOUT, After(timeoutSeconds)) & POLLOUT))
        {
            Close();
            return false;
        }
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        {
            Close();
            return false;
        }
    }
    return true;
}

bool CClientSocket::Close()
{
    if (m_fd < 0)
        return false;
    close(m_fd);
    m_fd = -1;
    return true;
}

bool CClientSocket::IsConnected() const
{
    if (m_fd < 0)
        return false;
    pollfd p{m_fd, POLLIN | POLLRDHUP, 0};
    int n;
    do
        n = poll(&p, 1, 0);
    while (n < 0 && errno == EINTR);
    return n == 0;
}

bool CClientSocket::Write(const void* bytes, size_t size, int stallSeconds)
{
    const char* at = static_cast<const char*>(bytes);
    auto deadline = After(stallSeconds);
    while (m_fd >= 0 && size > 0)
    {
        const ssize_t n = send(m_fd, at, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
        {
            at += n;
            size -= size_t(n);
            deadline = After(stallSeconds);
        }
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            if (!(WaitFor(m_fd, POLLOUT, deadline) & (POLLOUT | POLLERR | POLLHUP)))
                return false;
        }
        else
            return false;
    }
    return m_fd >= 0;
}

size_t CClientSocket::Read(void* bytes, size_t size, int timeoutSeconds)
{
    char* at = static_cast<char*>(bytes);
    size_t done = 0;
    while (m_fd >= 0 && done < size)
    {
        const ssize_t n = recv(m_fd, at + done, size - done, MSG_DONTWAIT);
        if (n > 0)
            done += size_t(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            if (!(WaitFor(m_fd, POLLIN, After(timeoutSeconds)) & (POLLIN | POLLERR | POLLHUP)))
                break;
        }
        else
            break;
    }
    return done;
}
