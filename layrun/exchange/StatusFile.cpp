/*
 * Keeps one descriptor on the status record and updates a few of its fields in place. Write
 * encodes every field first, then takes a non-blocking POSIX write lock on the record's bytes,
 * retrying every 2 ms until the patience runs out or giveUp is raised. It then writes the fields
 * at their fixed offsets with pwrite and releases the lock. Open must succeed before Write or
 * ReadCounter do anything.
 */
#include "layrun/exchange/StatusFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
void PutInt32(unsigned char* at, int32_t value)
{
    // The bytes are little-endian whatever the host, so 258 is stored as 02 01 00 00.
    const uint32_t v = uint32_t(value);
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
    at[2] = uint8_t(v >> 16);
    at[3] = uint8_t(v >> 24);
}

bool WriteAt(int fd, const unsigned char* bytes, size_t size, off_t offset)
{
    while (size > 0)
    {
        // pwrite may write less than asked; the loop carries on from where it stopped and retries
        // on EINTR.
        const ssize_t n = ::pwrite(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}
} // namespace

CStatusFile::~CStatusFile()
{
    Close();
}

bool CStatusFile::Open(const std::string& path, std::string& error)
{
    // Reopening first closes any earlier descriptor.
    Close();
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0)
    {
        error = "cannot open the status file \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    struct stat info;
    // Only a record shorter than Size is extended; a longer one keeps its length and contents.
    if (::fstat(m_fd, &info) != 0 || (info.st_size < off_t(Size) && ::ftruncate(m_fd, off_t(Size)) != 0))
    {
        error = "cannot prepare the status file \"" + path + "\": " + std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

void CStatusFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool CStatusFile::Lock(int patienceMs, const std::atomic<bool>* giveUp)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    for (;;)
    {
        struct flock lock;
        std::memset(&lock, 0, sizeof(lock));
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = off_t(Size);
        if (::fcntl(m_fd, F_SETLK, &lock) == 0)
            return true;
        // EACCES and EAGAIN mean another process holds a lock on these bytes, and any other error
        // fails at once. The deadline is checked only after a refused try, so a patience of 0
        // still tries once.
        if ((errno != EACCES && errno != EAGAIN && errno != EINTR) || std::chrono::steady_clock::now() >= until ||
            (giveUp && giveUp->load()))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void CStatusFile::Unlock()
{
    struct flock lock;
    std::memset(&lock, 0, sizeof(lock));
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = off_t(Size);
    ::fcntl(m_fd, F_SETLK, &lock);
}

bool CStatusFile::ReadCounter(int32_t& counter)
{
    if (m_fd < 0)
        return false;
    unsigned char bytes[4];
    // The counter is read at offset 792 without taking the lock.
    if (::pread(m_fd, bytes, 4, 792) != 4)
        return false;
    counter = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                      uint32_t(bytes[3]) << 24);
    return true;
}

bool CStatusFile::Write(const NESTREPORT& report, int patienceMs, const std::atomic<bool>* giveUp)
{
    if (m_fd < 0 || report.bestSession.size() >= PathSize)
        return false;
    unsigned char finished[4];
    PutInt32(finished, report.finished ? 1 : 0);
    // Out-of-range percents are clamped: 150 becomes 100 and -5 becomes 0.
    const unsigned char percent = static_cast<unsigned char>(std::clamp(report.percent, 0, 100));
    unsigned char path[PathSize];
    std::memset(path, 0, sizeof(path));
    std::memcpy(path, report.bestSession.data(), report.bestSession.size());
    unsigned char counter[4];
    PutInt32(counter, report.counter);
    if (!Lock(patienceMs, giveUp))
        return false;
    // The writes stop at the first one that fails, and the lock is released either way.
    const bool written = WriteAt(m_fd, path, sizeof(path), 536) && WriteAt(m_fd, counter, 4, 792) &&
                         WriteAt(m_fd, &percent, 1, 12) && WriteAt(m_fd, finished, 4, 4);
    Unlock();
    return written;
}
