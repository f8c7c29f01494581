/*
 * Unit tests pin down CMemFile, a growable in-memory byte stream with one read/write position: the
 * exact bytes its typed Write overloads produce, round trips through the matching Read overloads,
 * and how reads, seeks, tags and optional markers behave at the edges of the data. Each test
 * builds its own stream, writes, rewinds with a seek and reads back, so most assertions check the
 * position that Read, Write and the seeks share. Later tests cover capacity growth, lending a
 * malloc'd buffer through Attach and Detach, and the sticky failure state left by a bad or
 * unsatisfiable write, including one in a child process with a capped address space.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "garvel/foundation/MemFile.h"

namespace {
// Copies only up to GetLength, not up to capacity, so the comparisons see written data alone.
std::vector<unsigned char> Bytes(const CMemFile& f)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(f.GetData());
    return std::vector<unsigned char>(p, p + f.GetLength());
}

// Returns a malloc'd copy because the buffer is handed to Attach and later released with free
// after Detach; allocation failure is not checked.
char* MallocCopy(const void* src, int n)
{
    char* p = static_cast<char*>(std::malloc(n));
    std::memcpy(p, src, n);
    return p;
}
} // namespace

TEST(MemFile, ScalarsAndStringsHaveTheFileLayout)
{
    CMemFile f;
    f.Write(int32_t(1));
    f.Write(1.5f);
    f.Write(true);
    f.Write(wxString("AB"));
    // Integers and floats take four bytes each, little-endian as the int shows, the bool takes one
    // byte, and the string is a four-byte count followed by its bytes with no terminator, 15 bytes
    // in all.
    const std::vector<unsigned char> expected = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x3F,
                                                 0x01, 0x02, 0x00, 0x00, 0x00, 0x41, 0x42};
    EXPECT_EQ(Bytes(f), expected);

    f.SeekToBegin();
    int32_t i = 0;
    float x = 0;
    bool b = false;
    wxString s;
    // Reads must follow the write order; && stops at the first failed read, so later variables
    // would keep their initial values.
    EXPECT_TRUE(f.Read(i) && f.Read(x) && f.Read(b) && f.Read(s));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(x, 1.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "AB");
    EXPECT_TRUE(f.IsEOF());
}

TEST(MemFile, EveryWidthRoundTrips)
{
    CMemFile f;
    f.Write(char(-3));
    f.Write((unsigned char)250);
    f.Write(int16_t(-2));
    f.Write(uint16_t(65000));
    f.Write(uint32_t(0xDEADBEEF));
    f.Write(-2.25);
    f.Write(wxString::FromUTF8("模板"));
    // Each value takes its natural width, and the two-character string takes a four-byte count
    // plus four bytes of encoded text, 26 bytes in total.
    EXPECT_EQ(f.GetLength(), 1 + 1 + 2 + 2 + 4 + 8 + 4 + 4);
    f.SeekToBegin();
    char c;
    unsigned char uc;
    int16_t s16;
    uint16_t u16;
    uint32_t u32;
    double d;
    wxString s;
    ASSERT_TRUE(f.Read(c) && f.Read(uc) && f.Read(s16) && f.Read(u16) && f.Read(u32) && f.Read(d) && f.Read(s));
    EXPECT_EQ(c, -3);
    EXPECT_EQ(uc, 250);
    EXPECT_EQ(s16, -2);
    EXPECT_EQ(u16, 65000);
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_EQ(d, -2.25);
    EXPECT_EQ(s, wxString::FromUTF8("模板"));
}

TEST(MemFile, ChineseStringIsCountedInGbkBytes)
{
    CMemFile f;
    f.Write(wxString::FromUTF8("模板"));
    // The count is of encoded bytes, four here, not of the two characters.
    const std::vector<unsigned char> expected = {0x04, 0, 0, 0, 0xC4, 0xA3, 0xB0, 0xE5};
    EXPECT_EQ(Bytes(f), expected);
}

TEST(MemFile, StringKeepsItsZeros)
{
    // Written and read alike, so "" and "\0" stay two texts.
    CMemFile f;
    f.Write(wxString());
    f.Write(wxString(L"ab\0cd", 5));
    f.Write(wxString(L"\0", 1));
    // The empty string is a bare zero count, while embedded zero characters are written as data
    // bytes and counted, so count 1 plus one zero byte differs from the first record.
    const std::vector<unsigned char> expected = {0, 0, 0, 0, 5, 0, 0, 0, 'a', 'b', 0, 'c', 'd', 1, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(f), expected);
    f.SeekToBegin();
    // Starts non-empty so the first read shows that a zero count clears the target.
    wxString s = "x";
    EXPECT_TRUE(f.Read(s));
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(f.Read(s));
    EXPECT_EQ(s, wxString(L"ab\0cd", 5));
    EXPECT_TRUE(f.Read(s));
    EXPECT_EQ(s, wxString(L"\0", 1));
}

TEST(MemFile, ReadPastTheEndFailsWithoutMoving)
{
    CMemFile f;
    f.Write(int16_t(7));
    f.Write(char(9));
    f.SeekToBegin();
    int32_t i = 55;
    EXPECT_FALSE(f.Read(i)); // 3 bytes left
    // A failed scalar read zeroes the target and leaves the position where it was.
    EXPECT_EQ(i, 0);
    EXPECT_EQ(f.GetPos(), 0);
    char c;
    EXPECT_TRUE(f.Read(c));
    // The first byte of the little-endian int16 7 is 7.
    EXPECT_EQ(c, 7);

    f.SeekToEnd();
    double d = 1;
    float x = 1;
    bool b = true;
    EXPECT_FALSE(f.Read(d));
    EXPECT_FALSE(f.Read(x));
    EXPECT_FALSE(f.Read(b));
    EXPECT_EQ(d, 0);
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(b);
    // The failed reads at the end leave the position at 3, the two int16 bytes plus the char.
    EXPECT_EQ(f.GetPos(), 3);
}

TEST(MemFile, StringCountBeyondTheDataKeepsWhatWasThere)
{
    CMemFile f;
    // The count claims 10 bytes but only 4 follow.
    f.Write(int32_t(10));
    f.Write("wxyz", 4);
    f.SeekToBegin();
    wxString s;
    EXPECT_FALSE(f.Read(s));
    // Unlike the scalar reads above, the failed string read keeps the four bytes it found and
    // moves past them to the end.
    EXPECT_EQ(s, "wxyz");
    EXPECT_EQ(f.GetPos(), 8);
    EXPECT_TRUE(f.IsEOF());
}

TEST(MemFile, RawReadCopiesWhatRemains)
{
    CMemFile f;
    f.Write("abcdef", 6);
    f.SeekFromBegin(4);
    char buf[8] = {};
    int n = 8;
    // n is in-out: it asks for 8 and comes back as the 2 bytes actually copied from position 4 of
    // 6.
    EXPECT_TRUE(f.Read(buf, n));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(std::string(buf, 2), "ef");
    n = 8;
    // With nothing left the read fails and n keeps the requested size.
    EXPECT_FALSE(f.Read(buf, n));
    EXPECT_EQ(n, 8);
}

TEST(MemFile, GrowsInWholeStepsFromTheCurrentCapacity)
{
    CMemFile f;
    f.Write(char(1));
    // The first write allocates a whole GrowStep even for one byte.
    EXPECT_EQ(f.GetCapacity(), CMemFile::GrowStep);
    std::vector<char> fill(CMemFile::GrowStep, 'x');
    f.Write(fill.data(), int(fill.size()));
    // 1 + GrowStep bytes exceed the capacity by one, and growth adds a full GrowStep rather than
    // only what is needed.
    EXPECT_EQ(f.GetCapacity(), 2 * CMemFile::GrowStep);

    CMemFile g;
    // The attached size becomes the length, and the position starts at 0.
    g.Attach(MallocCopy("0123456789", 10), 10);
    EXPECT_EQ(g.GetPos(), 0);
    g.SeekToEnd();
    g.Write(int32_t(-1));
    // Growth starts from the attached size, giving 10 + GrowStep rather than a multiple of
    // GrowStep.
    EXPECT_EQ(g.GetCapacity(), 10 + CMemFile::GrowStep);
    const int length = g.GetLength();
    // Detach hands the buffer to the caller, who must free it, and leaves the stream empty.
    char* data = g.Detach();
    // 14 is the 10 attached bytes plus the 4-byte int written at the end.
    EXPECT_EQ(length, 14);
    EXPECT_EQ(std::string(data, 10), "0123456789");
    EXPECT_EQ(g.GetLength(), 0);
    EXPECT_EQ(g.GetData(), nullptr);
    std::free(data);
}

TEST(MemFile, LentBufferComesBackUnchanged)
{
    char* buffer = MallocCopy("\x05\x00\x00\x00", 4);
    CMemFile f;
    f.Attach(buffer, 4);
    int32_t v = 0;
    EXPECT_TRUE(f.Read(v));
    EXPECT_EQ(v, 5);
    // Reading left the buffer in place, so Detach returns the very pointer that was attached.
    EXPECT_EQ(f.Detach(), buffer);
    std::free(buffer);
}

TEST(MemFile, SeeksClampToTheData)
{
    CMemFile f;
    std::vector<char> fifty(50, 'a');
    f.Write(fifty.data(), 50);
    struct Case
    {
        const char* what;
        int start;
        int expected;
        bool (CMemFile::*seek)(int);
        int offset;
    } cases[] = {
        {"back before the start", 2, 0, &CMemFile::SeekFromCurrent, -4},
        {"beyond the end", 0, 50, &CMemFile::SeekFromBegin, 1000},
        {"from the end", 0, 46, &CMemFile::SeekFromEnd, 4},
        {"from the end beyond the start", 0, 0, &CMemFile::SeekFromEnd, 60},
        {"negative from the start", 10, 0, &CMemFile::SeekFromBegin, -1},
        {"forward past the end", 48, 50, &CMemFile::SeekFromCurrent, 5},
    };
    // Each case seeks to its start, applies the seek through a member pointer and expects the
    // clamped position; every seek reports success even when it clamps.
    for (const Case& c : cases)
    {
        f.SeekFromBegin(c.start);
        EXPECT_TRUE((f.*c.seek)(c.offset)) << c.what;
        EXPECT_EQ(f.GetPos(), c.expected) << c.what;
    }
}

TEST(MemFile, WriteInTheMiddleOverwrites)
{
    CMemFile f;
    std::vector<char> fifty(50, 'a');
    f.Write(fifty.data(), 50);
    f.SeekToBegin();
    f.Write(int32_t(0x01020304));
    EXPECT_EQ(f.GetLength(), 50);
    EXPECT_EQ(f.GetPos(), 4);
    // The little-endian write puts 0x04 first and touches only bytes 0 to 3.
    EXPECT_EQ(f.GetData()[0], 4);
    EXPECT_EQ(f.GetData()[4], 'a');
    // A write across the end extends the length by what runs over.
    f.SeekFromBegin(48);
    f.Write(int32_t(0));
    // Writing 4 bytes at 48 runs 2 past the old length of 50, giving 52.
    EXPECT_EQ(f.GetLength(), 52);
}

TEST(MemFile, OptionalFieldMarker)
{
    {
        CMemFile f;
        // With the marker present, ReadOptionalMarker consumes it and the optional field follows.
        f.Write(OPTIONAL_FIELD_MARKER);
        f.Write(3.5f);
        f.SeekToBegin();
        EXPECT_TRUE(f.ReadOptionalMarker());
        float v = 0;
        EXPECT_TRUE(f.Read(v));
        EXPECT_EQ(v, 3.5f);
    }
    {
        // An older record: the next field is handed back.
        CMemFile f;
        f.Write(int32_t(7));
        f.SeekToBegin();
        EXPECT_FALSE(f.ReadOptionalMarker());
        // Without the marker, the bytes read are given back and the position returns to 0.
        EXPECT_EQ(f.GetPos(), 0);
        int32_t next = 0;
        EXPECT_TRUE(f.Read(next));
        EXPECT_EQ(next, 7);
    }
    {
        // At the end of the data nothing is handed back.
        CMemFile f;
        f.Write(int16_t(1));
        f.SeekFromBegin(2);
        EXPECT_FALSE(f.ReadOptionalMarker());
        EXPECT_EQ(f.GetPos(), 2);
        f.SeekToBegin();
        EXPECT_FALSE(f.ReadOptionalMarker()); // two bytes only
        EXPECT_EQ(f.GetPos(), 0);
    }
}

TEST(MemFile, TextTags)
{
    const char* tag = "$PFG_FLAG@";
    {
        CMemFile f;
        // WriteTag writes the tag's ten characters plus a terminating zero, hence 11.
        EXPECT_TRUE(f.WriteTag(tag));
        EXPECT_EQ(f.GetLength(), 11);
        f.Write(int32_t(9));
        f.SeekToBegin();
        EXPECT_TRUE(f.ReadTag(tag));
        EXPECT_EQ(f.GetPos(), 11);
    }
    {
        // Other bytes: step back by the tag's size.
        CMemFile f;
        // Same length as the tag but one byte differs, with enough data to read a full tag.
        f.Write("$PFG_FLAGX\0rest", 15);
        f.SeekToBegin();
        EXPECT_FALSE(f.ReadTag(tag));
        EXPECT_EQ(f.GetPos(), 0);
    }
    {
        // Fewer bytes than the tag: step back by what was read.
        CMemFile f;
        f.Write("$PFG", 4);
        f.SeekToBegin();
        EXPECT_FALSE(f.ReadTag(tag));
        EXPECT_EQ(f.GetPos(), 0);
    }
}

TEST(MemFile, FailedWriteIsNeverReportedAsDone)
{
    // A negative size.
    CMemFile a;
    a.Write(int32_t(1));
    // A negative size is refused and marks the stream failed.
    EXPECT_FALSE(a.Write("x", -1));
    EXPECT_TRUE(a.Failed());
    // The failure sticks: later writes are refused too.
    EXPECT_FALSE(a.Write(int32_t(2)));
    EXPECT_TRUE(a.Failed());
    // Destroy clears the failure, so the stream accepts writes again.
    a.Destroy();
    EXPECT_FALSE(a.Failed());
    EXPECT_TRUE(a.Write(int32_t(2)));

    // A size that would run past what a stream can count.
    CMemFile b;
    // The claimed length sits near INT_MAX, so a four-byte write at the end would run past it; the
    // failure also leaves the length at 0.
    b.Attach(MallocCopy("abcd", 4), INT_MAX - 2);
    b.SeekToEnd();
    EXPECT_FALSE(b.Write(int32_t(1)));
    EXPECT_TRUE(b.Failed());
    EXPECT_EQ(b.GetLength(), 0);
}

namespace {
// AddressSanitizer reserves terabytes of address space for its shadow memory
// at start, so no process of a program built with it runs under a limit on
// its address space.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// Fills a stream in a process with little address space, so that it cannot
// grow; exits 0 when the failure was reported and sticks.
[[noreturn]] void FillUntilOutOfMemory()
{
    // Caps this process at 512 MiB while the loop tries to write 1024 one-MiB chunks, so growth
    // must fail before the loop ends.
    rlimit limit = {512u << 20, 512u << 20};
    setrlimit(RLIMIT_AS, &limit);
    CMemFile f;
    std::vector<char> chunk(1 << 20, 'x');
    bool ok = true;
    for (int i = 0; i < 1024 && ok; ++i)
        ok = f.Write(chunk.data(), int(chunk.size()));
    const bool refused = !f.Write(int32_t(1));
    // Exits 0 only if a write failed, Failed reports it, a later write is refused and the data
    // were dropped to length 0.
    std::exit(!ok && f.Failed() && refused && f.GetLength() == 0 ? 0 : 1);
}
} // namespace

TEST(MemFile, OutOfMemoryFailsTheStream)
{
    if (UnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit in a limited address space";
    // A fork of a program that has run other tests carries their threads'
    // stacks and heap within the limit; the child starts afresh instead.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Any other exit code or a crash in the child fails the test.
    EXPECT_EXIT(FillUntilOutOfMemory(), ::testing::ExitedWithCode(0), "");
    // Restores the previous style so later death tests run as configured.
    GTEST_FLAG_SET(death_test_style, style);
}
