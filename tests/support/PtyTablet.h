#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "output/SerialPort.h"

// A digitising tablet for tests: the controlling side of a pseudo-terminal
// whose other side is the machine's only serial port, COM1 (as a USB modem
// would be), while the object lives. Header-only, for benchmarks too.
class PtyTablet
{
public:
    PtyTablet()
    {
        char pattern[] = "/tmp/pty-tablet-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        m_roots = pattern;
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        for (const char* d : {"/sys", "/sys/ttyACM0", "/dev"})
            mkdir((m_roots + d).c_str(), 0700);
        if (symlink(ptsname(m_master), (m_roots + "/dev/ttyACM0").c_str()) != 0)
            return;
        CSerialPort::SetRoots(m_roots + "/sys", m_roots + "/dev");
        m_ready = true;
    }
    ~PtyTablet()
    {
        CSerialPort::SetRoots("", "");
        HangUp();
        if (!m_roots.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_roots, ignored);
        }
    }
    PtyTablet(const PtyTablet&) = delete;
    PtyTablet& operator=(const PtyTablet&) = delete;

    bool Ready() const { return m_ready; }
    // The bytes as they stand.
    bool Write(const std::string& bytes)
    {
        return m_master >= 0 && write(m_master, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    }
    // One report line as the tablet ends it.
    bool Send(const std::string& line) { return Write(line + "\r\n"); }
    // The tablet goes away: its line hangs up.
    void HangUp()
    {
        if (m_master >= 0)
            close(m_master);
        m_master = -1;
    }

private:
    std::string m_roots;
    int m_master = -1;
    bool m_ready = false;
};
