#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

// While it lives, no file of this process grows beyond `room` bytes: a
// write past it fails as on a full disk (EFBIG, the signal that would end
// the process ignored), whoever runs the test. The limit and the signal are
// given back when it goes, whatever the test did in between.
class NoRoom
{
public:
    explicit NoRoom(size_t room = 64)
    {
        m_set = getrlimit(RLIMIT_FSIZE, &m_before) == 0;
        m_signal = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_before;
        small.rlim_cur = rlim_t(room);
        m_set = m_set && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~NoRoom()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_before);
        signal(SIGXFSZ, m_signal);
    }
    NoRoom(const NoRoom&) = delete;
    NoRoom& operator=(const NoRoom&) = delete;
    // Whether the limit holds (a test asserts it before it counts on it).
    bool IsSet() const { return m_set; }

private:
    struct rlimit m_before
    {
    };
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};
