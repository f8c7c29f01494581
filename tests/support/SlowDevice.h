#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

// A named pipe that a device reader drains at a pace the test sets: a slow
// plotter. It holds the pipe open for writing too, so that a plotter never
// waits for a reader and sees no end between jobs.
class SlowDevice
{
public:
    explicit SlowDevice(const std::string& path) : m_path(path)
    {
        m_ok = mkfifo(path.c_str(), 0600) == 0;
        m_fd = m_ok ? open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC) : -1;
        if (m_fd >= 0)
            m_reader = std::thread([this] { Read(); });
    }
    ~SlowDevice()
    {
        m_stop = true;
        if (m_reader.joinable())
            m_reader.join();
        if (m_fd >= 0)
            close(m_fd);
    }
    SlowDevice(const SlowDevice&) = delete;
    SlowDevice& operator=(const SlowDevice&) = delete;

    bool Ok() const { return m_fd >= 0; }
    // Whether everything written to the pipe has been taken.
    bool Drained() const
    {
        int waiting = 0;
        return m_fd >= 0 && ioctl(m_fd, FIONREAD, &waiting) == 0 && waiting == 0;
    }
    // Bytes taken every 20 ms (0: none).
    void SetPace(size_t bytes) { m_pace = bytes; }
    std::string Received()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_received;
    }

private:
    void Read()
    {
        std::string buffer;
        while (!m_stop)
        {
            const size_t pace = m_pace;
            pollfd p{m_fd, POLLIN, 0};
            if (pace == 0 || poll(&p, 1, 20) <= 0)
            {
                usleep(20000);
                continue;
            }
            buffer.resize(pace);
            const ssize_t n = read(m_fd, &buffer[0], pace);
            if (n > 0)
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_received.append(buffer.data(), size_t(n));
            }
            usleep(20000);
        }
    }

    std::string m_path;
    bool m_ok = false;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_pace{1024};
    std::mutex m_lock;
    std::string m_received;
    std::thread m_reader;
};
