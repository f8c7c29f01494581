#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Held by the tests that listen on the server's fixed ports, so that two
// test runs side by side on one machine take their turns there (CTest's
// resource lock only orders the tests of one run), whoever runs them: the
// file is opened for reading only, which is all a lock needs, so that one
// another user's run made is taken too. Waits while another holds it;
// gives it back when it goes.
class MachinePortLock
{
public:
    MachinePortLock()
        : m_fd(open("/tmp/garmentcad-test-server-ports.lock", O_RDONLY | O_CREAT | O_CLOEXEC, 0666))
    {
        if (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0)
        {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~MachinePortLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    MachinePortLock(const MachinePortLock&) = delete;
    MachinePortLock& operator=(const MachinePortLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd;
};
