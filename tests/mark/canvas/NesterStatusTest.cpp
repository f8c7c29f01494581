// The status record: created as Layrun expects it, read under Layrun's lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "tests/mark/canvas/NesterFixture.h"

namespace {
// Writes the value as four bytes, least significant first.
void PutInt32(std::string& bytes, size_t at, int32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + size_t(k)] = char(uint32_t(value) >> (8 * k));
}

// A record as Layrun leaves it.
std::string StatusRecord(int32_t finished, int percent, const std::string& path, int32_t counter)
{
    // A 1752-byte record. The created flag is at 20, finished at 4, the percent byte at 12, the
    // best session path in the 256 bytes from 536, and the counter at 792, where the path's bytes
    // end.
    std::string bytes(1752, '\0');
    PutInt32(bytes, 20, 1);
    PutInt32(bytes, 4, finished);
    bytes[12] = char(percent);
    // A path of 256 bytes or more fills the field with no NUL after it.
    std::memcpy(&bytes[536], path.data(), std::min<size_t>(path.size(), 256));
    PutInt32(bytes, 792, counter);
    return bytes;
}

bool IsZero(const NESTSTATUS& record)
{
    // Compared byte for byte with a default-made record, which these tests take to be all zeros.
    const NESTSTATUS zero;
    return std::memcmp(&record, &zero, sizeof(zero)) == 0;
}

// Another process that holds a write lock of the record's bytes, as Layrun
// does while it writes, until Release.
class LockHolder
{
public:
    // fcntl locks belong to a process, so the lock is taken by a forked child. The child takes a
    // blocking write lock over the record's 1752 bytes and reports through one pipe. It then waits
    // on the other pipe until Release. The parent blocks until the report comes, so the lock is
    // held before the constructor returns.
    explicit LockHolder(const std::string& path)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(m_release), 0);
        m_child = ::fork();
        if (m_child == 0)
        {
            const int fd = ::open(path.c_str(), O_RDWR);
            struct flock lock;
            std::memset(&lock, 0, sizeof(lock));
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_len = 1752;
            const char ok = fd >= 0 && ::fcntl(fd, F_SETLKW, &lock) == 0 ? 1 : 0;
            (void)!::write(ready[1], &ok, 1);
            char c;
            (void)!::read(m_release[0], &c, 1);
            ::_exit(0);
        }
        char ok = 0;
        EXPECT_EQ(::read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolder() { Release(); }

    void Release()
    {
        // Release runs at most once: after it, m_child is -1, so the destructor's call does
        // nothing.
        if (m_child <= 0)
            return;
        (void)!::write(m_release[1], "x", 1);
        ::waitpid(m_child, nullptr, 0);
        ::close(m_release[0]);
        ::close(m_release[1]);
        m_child = -1;
    }

private:
    int m_release[2] = {-1, -1};
    pid_t m_child = -1;
};
} // namespace

TEST(NesterStatus, CreatedAsZerosWithOneAt20)
{
    TempDir dir;
    CNester nester;
    EXPECT_EQ(nester.CreateStatusFile(dir.WxFile("Garment.tmp")), dir.WxFile("Garment.tmp"));
    std::string expected(1752, '\0');
    expected[20] = 1;
    EXPECT_EQ(dir.Read("Garment.tmp"), expected);

    // A record left from before is written over.
    dir.Write("Garment.tmp", StatusRecord(1, 100, "/old/best.ses", 9));
    EXPECT_EQ(nester.CreateStatusFile(dir.WxFile("Garment.tmp")), dir.WxFile("Garment.tmp"));
    EXPECT_EQ(dir.Read("Garment.tmp"), expected);

    // It cannot be written whole: no record is left.
    dir.Write("Full.tmp", "old");
    // The failed create returns an empty name.
    EXPECT_FALSE(WithFileLimit(100, [&]() { return !nester.CreateStatusFile(dir.WxFile("Full.tmp")).empty(); }));
    // The failed create also leaves no old "Full.tmp" behind to be read.
    EXPECT_FALSE(Exists(dir.File("Full.tmp")));
    // A file in a folder that does not exist gives an empty name.
    EXPECT_TRUE(nester.CreateStatusFile(dir.WxFile("missing/Garment.tmp")).empty());
}

TEST(NesterStatus, ReadsWhatLayrunReports)
{
    TempDir dir;
    CNester nester;
    const std::string best = dir.Path() + "/Garment best.ses";
    dir.Write("Garment.tmp", StatusRecord(1, 57, best, 3));
    NESTSTATUS record;
    ASSERT_TRUE(nester.ReadStatus(dir.WxFile("Garment.tmp"), record));
    EXPECT_EQ(record.finished, 1);
    EXPECT_EQ(record.percent, 57);
    EXPECT_EQ(record.counter, 3);
    // The created flag read from byte 20.
    EXPECT_EQ(record.created, 1);
    EXPECT_STREQ(record.bestSession, best.c_str());
    EXPECT_EQ(record.BestSessionPath(), wxString::FromUTF8(best));

    // A path that fills its 256 bytes without an end is no path.
    dir.Write("Garment.tmp", StatusRecord(0, 20, std::string(256, 'x'), 4));
    ASSERT_TRUE(nester.ReadStatus(dir.WxFile("Garment.tmp"), record));
    EXPECT_EQ(record.counter, 4);
    EXPECT_STREQ(record.bestSession, "");
    EXPECT_TRUE(record.BestSessionPath().empty());
}

TEST(NesterStatus, RefusedAtOnceWhileLayrunHoldsTheLock)
{
    TempDir dir;
    CNester nester;
    dir.Write("Garment.tmp", StatusRecord(0, 42, "/x/best.ses", 2));
    NESTSTATUS record;
    {
        LockHolder layrun(dir.File("Garment.tmp"));
        // Set first, to show that a refused read zeroes the whole record and does not leave what
        // was there.
        record.counter = 77;
        // Were the lock waited for, this would never return.
        EXPECT_FALSE(nester.ReadStatus(dir.WxFile("Garment.tmp"), record));
        EXPECT_TRUE(IsZero(record));
    }
    // Once the lock is released, the same file reads.
    ASSERT_TRUE(nester.ReadStatus(dir.WxFile("Garment.tmp"), record));
    EXPECT_EQ(record.percent, 42);
}

TEST(NesterStatus, ARecordThatIsNotThereOrTooShort)
{
    TempDir dir;
    CNester nester;
    NESTSTATUS record;
    record.counter = 5;
    EXPECT_FALSE(nester.ReadStatus(dir.WxFile("missing.tmp"), record));
    EXPECT_TRUE(IsZero(record));
    // Cut to 1000 of the 1752 bytes.
    dir.Write("short.tmp", StatusRecord(1, 57, "/x", 3).substr(0, 1000));
    record.counter = 5;
    EXPECT_FALSE(nester.ReadStatus(dir.WxFile("short.tmp"), record));
    EXPECT_TRUE(IsZero(record));
}
