#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// What this program reports in the status record.
struct NESTREPORT
{
    // 0 to 100.
    int percent = 0;
    bool finished = false;
    // The best session so far; empty when there is none.
    std::string bestSession;
    // Changes with every new best session.
    int32_t counter = 0;
};

// The status record NESTSTATUS (1752 bytes, little-endian) that the marker
// program creates and polls: the finished flag at 4, the percent at 12, the
// best session's path at 536 (256 bytes, NUL-terminated) and its counter at
// 792. The rest belongs to this program and is left as it is.
//
// The record is written only under a lock of its 1752 bytes (a POSIX record
// lock, which the reader asks for without waiting), held for the few writes
// and released at once.
class CStatusFile
{
public:
    static constexpr size_t Size = 1752;
    static constexpr size_t PathSize = 256;

    CStatusFile() = default;
    CStatusFile(const CStatusFile&) = delete;
    CStatusFile& operator=(const CStatusFile&) = delete;
    ~CStatusFile();

    // Opens the record for reading and writing; a missing one is created,
    // a short one filled up with zeros.
    bool Open(const std::string& path, std::string& error);
    void Close();
    // The counter the record holds now.
    bool ReadCounter(int32_t& counter);
    // Writes the report; false when the lock stayed refused for the given
    // milliseconds, or until giveUp was raised, or the write failed
    // (nothing then was written).
    bool Write(const NESTREPORT& report, int patienceMs, const std::atomic<bool>* giveUp = nullptr);

private:
    bool Lock(int patienceMs, const std::atomic<bool>* giveUp);
    void Unlock();

    int m_fd = -1;
};
