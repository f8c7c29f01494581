/*
 * Opens, writes, reads and closes one device or file through a plain POSIX descriptor. Open picks
 * the target from the port text: a COMn name is resolved by CSerialPort to a device path, a
 * character device or named pipe is opened non-blocking and, if it is a terminal, given the
 * record's line settings, and anything else is opened as a regular file. Write loops over partial
 * writes and polls while the device pushes back, Read waits once with poll, and Close first lets a
 * terminal's output queue drain or syncs a file. Fail sets m_failed and m_error together; Write
 * refuses after a failure and Close reports it.
 */
#include "output/DeviceLink.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <wx/intl.h>
#include <wx/log.h>

#include "output/SerialPort.h"

namespace {
using Clock = std::chrono::steady_clock;

bool Cancelled(const std::atomic<bool>* cancel)
{
    // A null flag means the caller offers no cancel.
    return cancel && cancel->load();
}

// Bytes the terminal still has to send.
bool OutputPending(int fd, int& pending)
{
    // TIOCOUTQ gives the count of bytes still queued for output; a failing ioctl ends the drain
    // loop in Close.
    return ioctl(fd, TIOCOUTQ, &pending) == 0;
}

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

wxString Utf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}
} // namespace

CDeviceLink::~CDeviceLink()
{
    Close();
}

bool CDeviceLink::Fail(const wxString& what)
{
    // Returns false so callers can write `return Fail(...)`; the message is kept as UTF-8 for
    // Error().
    m_failed = true;
    m_error = std::string(what.utf8_str());
    return false;
}

bool CDeviceLink::Open(const wxString& path, bool truncate)
{
    if (!DEVICEPORT::Fits(path))
    {
        // Closing first keeps a refused path from leaving an earlier descriptor open.
        Close();
        return Fail(wxString::Format(_("The path %s is longer than 255 bytes."), path));
    }
    DEVICEPORT port;
    // Init sets the default line settings and SetPort then replaces only the port text.
    port.Init();
    port.SetPort(path);
    return Open(port, truncate);
}

bool CDeviceLink::Open(const DEVICEPORT& port, bool truncate, const std::atomic<bool>* cancel, bool read)
{
    // An earlier descriptor is closed and the failure state cleared, so a link that failed can be
    // opened again.
    Close();
    m_failed = false;
    m_error.clear();
    const wxString text = port.GetPort();
    std::string path;
    int com = 0;
    // A COMn name becomes a system path through ResolveCom; com stays 0 for any other text, which
    // later tells the two cases apart.
    if (CSerialPort::IsComName(text, &com))
    {
        path = CSerialPort::ResolveCom(com);
        if (path.empty())
            return Fail(wxString::Format(_("There is no serial port %s."), text));
    }
    else
        path = std::string(text.utf8_str());
    if (path.empty())
        return Fail(_("No port is set for the device."));

    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    // Devices and pipes take the non-blocking way; a missing path or a regular file falls through
    // to the file branch.
    if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)))
    {
        // O_NONBLOCK makes write return EAGAIN instead of blocking, so Write can watch the cancel
        // flag; O_NOCTTY keeps a terminal from becoming the controlling terminal.
        const int flags = (read ? O_RDWR : O_WRONLY) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
        const Clock::time_point start = Clock::now();
        for (;;)
        {
            m_fd = open(path.c_str(), flags);
            // Only ENXIO on a FIFO is retried, since a non-blocking write-only open of a FIFO
            // fails that way while no reader has it open; every other outcome ends the loop.
            if (m_fd >= 0 || errno != ENXIO || !S_ISFIFO(st.st_mode))
                break;
            // A named pipe nobody reads yet.
            if (Cancelled(cancel) || MsSince(start) > 5000)
                break;
            // Retries every 20 ms, about 250 tries in the five seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (m_fd < 0)
        {
            // errno is saved before the formatting calls, which may change it.
            const int error = errno;
            return Fail(wxString::Format(_("Cannot open %s: %s."), Utf8(path), wxSysErrorMsgStr(error)));
        }
        m_device = true;
        // Line settings apply to terminals only; other character devices and pipes are used as
        // they are.
        if (isatty(m_fd) &&
            !CSerialPort::Configure(m_fd, port.m_nBaud, port.m_nDataBits, port.m_nParity, port.m_nStopBits,
                                    port.m_nFlow))
        {
            const int error = errno;
            const wxString why = wxSysErrorMsgStr(error);
            close(m_fd);
            m_fd = -1;
            return Fail(wxString::Format(_("Cannot set the line of %s: %s."), Utf8(path), why));
        }
        return true;
    }
    // A COMn name whose path is not a character device is refused rather than written as a file.
    if (com)
        return Fail(wxString::Format(_("%s is not a serial port."), Utf8(path)));
    // Directories, sockets and the like are refused; a missing path is created below.
    if (exists && !S_ISREG(st.st_mode))
        return Fail(wxString::Format(_("%s is neither a device nor a file."), Utf8(path)));
    // Mode 0666 is narrowed by the umask; `truncate` chooses between starting the file anew and
    // appending the job.
    m_fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND), 0666);
    if (m_fd < 0)
    {
        const int error = errno;
        return Fail(wxString::Format(_("Cannot open %s: %s."), Utf8(path), wxSysErrorMsgStr(error)));
    }
    m_device = false;
    return true;
}

bool CDeviceLink::Write(const void* data, size_t size, const std::atomic<bool>* cancel, int timeoutMs)
{
    if (m_fd < 0)
        return Fail(_("The device is not open."));
    // A link that already failed writes nothing more and keeps its first error in m_error.
    if (m_failed)
        return false;
    const char* p = static_cast<const char*>(data);
    Clock::time_point idleSince = Clock::now();
    while (size > 0)
    {
        const ssize_t n = write(m_fd, p, size);
        if (n > 0)
        {
            p += n;
            size -= size_t(n);
            // The timeout counts from the last byte that got through, so a slow device that keeps
            // taking data does not time out.
            idleSince = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            // The device holds the line: wait for it, seeing a cancel.
            // A cancel leaves the link usable, for a last command.
            if (Cancelled(cancel))
            {
                // Sets the message but not m_failed, so Write and Close still work afterwards.
                m_error = std::string(_("The output was cancelled.").utf8_str());
                return false;
            }
            if (timeoutMs >= 0 && MsSince(idleSince) > timeoutMs)
                return Fail(_("The device takes no data."));
            pollfd pfd{m_fd, POLLOUT, 0};
            // Waits at most 100 ms, so the cancel and the timeout are checked about ten times a
            // second; an interrupted poll just loops.
            if (poll(&pfd, 1, 100) < 0 && errno != EINTR)
            {
                const int error = errno;
                return Fail(wxString::Format(_("Cannot wait for the device: %s."), wxSysErrorMsgStr(error)));
            }
            continue;
        }
        // A zero return with bytes left, or any other error, ends the write as a failure.
        const int error = errno;
        return Fail(n < 0 ? wxString::Format(_("Cannot write to the device: %s."), wxSysErrorMsgStr(error))
                          : _("The device took nothing."));
    }
    return true;
}

long CDeviceLink::Read(void* data, size_t size, int timeoutMs)
{
    if (m_fd < 0)
        return -1;
    pollfd pfd{m_fd, POLLIN, 0};
    // A single wait: a timeout of 0 only looks, and a negative one waits without limit.
    const int ready = poll(&pfd, 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    if (ready == 0)
        return 0;
    const ssize_t n = read(m_fd, data, size);
    if (n < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
    // No bytes together with a hang-up means the other side closed; a plain zero read is reported
    // as no data.
    if (n == 0 && (pfd.revents & POLLHUP))
        return -1;
    return long(n);
}

void CDeviceLink::DiscardInput()
{
    if (m_fd < 0)
        return;
    // tcflush drops what the terminal driver holds; the loop then reads away whatever else is
    // ready, e.g. data waiting in a pipe, until a zero-timeout read returns nothing.
    if (isatty(m_fd))
        tcflush(m_fd, TCIFLUSH);
    char buf[4096];
    while (Read(buf, sizeof buf, 0) > 0)
    {
    }
}

bool CDeviceLink::Close()
{
    if (m_fd < 0)
        return !m_failed;
    // A failed Write makes Close false even when the close itself succeeds.
    bool ok = !m_failed;
    if (m_device && isatty(m_fd))
    {
        // Let the line drain while the device takes data; one that holds it
        // for five seconds does not hold the program: the rest is dropped,
        // and the output is not whole.
        Clock::time_point moved = Clock::now();
        int pending = 0;
        int last = -1;
        // Example: 300 bytes pending, and still exactly 300 after more than 5000 ms, flushes the
        // queue; any change in the count restarts the five seconds. The count is checked every 10
        // ms.
        while (OutputPending(m_fd, pending) && pending > 0)
        {
            if (pending != last)
            {
                last = pending;
                moved = Clock::now();
            }
            else if (MsSince(moved) > 5000)
            {
                tcflush(m_fd, TCOFLUSH);
                ok = Fail(_("The device did not take all the data."));
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    else if (!m_device && fsync(m_fd) != 0 && errno != EINVAL)
    {
        const int error = errno;
        ok = Fail(wxString::Format(_("Cannot write to the device: %s."), wxSysErrorMsgStr(error)));
    }
    // EINTR from close is not counted as a failure; the descriptor is given up either way.
    if (close(m_fd) != 0 && errno != EINTR)
    {
        const int error = errno;
        ok = Fail(wxString::Format(_("Cannot close the device: %s."), wxSysErrorMsgStr(error)));
    }
    m_fd = -1;
    return ok;
}
