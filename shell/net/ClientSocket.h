#pragma once

#include <cstddef>

#include <wx/string.h>

// The client end of a TCP connection to the print server, as the command
// and file channel clients use it: every wait is bounded, so a thread that
// asks (the GUI thread or a plot thread) never hangs on a silent server, and
// a write never raises SIGPIPE.
//
// One thread at a time uses an object; the clients hold their own locks.
class CClientSocket
{
public:
    CClientSocket() = default;
    ~CClientSocket();
    CClientSocket(const CClientSocket&) = delete;
    CClientSocket& operator=(const CClientSocket&) = delete;

    // Closes what was open, then connects to port of host (an IPv4 host name
    // or dotted address), waiting at most the seconds given for the
    // connection to be made. False, and closed, when it is not.
    bool Connect(const wxString& host, int port, int timeoutSeconds);
    // Closes the connection; false when none was open.
    bool Close();
    bool IsOpen() const { return m_fd >= 0; }
    // Open, and the peer has neither closed nor broken the connection nor
    // sent anything that was not asked for: bytes waiting before a request
    // mean the exchange is out of step.
    bool IsConnected() const;

    // Writes all the bytes; false when the connection fails or takes no byte
    // for stallSeconds.
    bool Write(const void* bytes, size_t size, int stallSeconds);
    // Reads size bytes; fewer when the connection ends or fails, or no byte
    // arrives for timeoutSeconds. The count read.
    size_t Read(void* bytes, size_t size, int timeoutSeconds);

    // For tests: called on the waiting thread each time a socket starts to
    // wait for its peer (connecting, reading or writing); null for none.
    using WaitHook = void (*)();
    static void SetWaitHook(WaitHook hook);

private:
    int m_fd = -1;
};
