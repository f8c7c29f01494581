#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

// While it lives, no file of this process grows beyond `room` bytes: a
// write past it fails as on a full disk (EFBIG), whoever runs the test.
class NoRoom
{
public:
    explicit NoRoom(size_t room = 64)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        struct rlimit small = m_before;
        small.rlim_cur = rlim_t(room);
        m_signal = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~NoRoom()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        signal(SIGXFSZ, m_signal);
    }
    NoRoom(const NoRoom&) = delete;
    NoRoom& operator=(const NoRoom&) = delete;

private:
    struct rlimit m_before;
    void (*m_signal)(int);
};
