/*
 * Keeps one malloc'd buffer whose first m_length bytes are the data, with m_pos the next byte to
 * read or overwrite. Every write goes through WriteBytes, which asks Append and Realloc for room
 * from the position, copies native bytes and pushes the length out. Scalar reads copy sizeof bytes
 * from the position, or yield 0. Any failure goes through Fail, which drops the buffer and makes
 * later writes fail until Destroy or Attach clears the flag. Seeks clamp the position, and the tag
 * and marker readers use them to step back on a mismatch.
 */
#include "garvel/foundation/MemFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Gb18030.h"

// Values are copied in native form, so the file layout holds only on such a machine.
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE float and double expected");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "streams are little-endian");

CMemFile::~CMemFile()
{
    std::free(m_data);
}

void CMemFile::Destroy()
{
    std::free(m_data);
    m_data = nullptr;
    m_capacity = m_reserved = m_length = m_pos = 0;
    m_failed = false;
}

void CMemFile::Attach(char* data, int size)
{
    Destroy();
    // A null buffer leaves the stream empty and not failed.
    if (!data)
        return;
    if (size < 0)
    {
        // The stream owns the buffer now, but cannot know its size.
        std::free(data);
        Fail();
        return;
    }
    m_data = data;
    m_capacity = m_reserved = m_length = size;
    m_pos = 0;
}

char* CMemFile::Detach()
{
    // If realloc cannot shrink the buffer, the larger one is handed over.
    if (m_length > 0 && m_length < m_reserved)
    {
        if (char* shrunk = static_cast<char*>(std::realloc(m_data, size_t(m_length))))
            m_data = shrunk;
    }
    char* data = m_data;
    m_data = nullptr;
    m_capacity = m_reserved = m_length = m_pos = 0;
    return data;
}

void CMemFile::Fail()
{
    // The flag stays set, so every later Append refuses.
    std::free(m_data);
    m_data = nullptr;
    m_capacity = m_reserved = m_length = m_pos = 0;
    m_failed = true;
}

bool CMemFile::Realloc(int64_t needed)
{
    // m_capacity is the room granted in GrowStep steps; m_reserved, the real allocation, may be
    // larger.
    if (needed <= 0 || m_capacity >= needed)
        return true;
    // Example: capacity 102400 with 102401 needed gives one step, 204800.
    const int64_t steps = (needed - m_capacity + GrowStep - 1) / GrowStep;
    const int64_t capacity = m_capacity + steps * GrowStep;
    if (needed > INT_MAX)
    {
        Fail();
        return false;
    }
    // The last step may end beyond what an int can count; the data never will.
    const int64_t granted = capacity > INT_MAX ? INT_MAX : capacity;
    if (granted > m_reserved)
    {
        // The buffer takes at least twice what it had, so that a large
        // document written field by field is not moved again at every step;
        // the capacity still grows in steps.
        int64_t room = std::max<int64_t>(granted, std::min<int64_t>(2 * int64_t(m_reserved), INT_MAX));
        char* data = static_cast<char*>(m_data ? std::realloc(m_data, size_t(room)) : std::malloc(size_t(room)));
        // When the doubled size cannot be had, the exact step is tried before failing.
        if (!data && room > granted)
        {
            room = granted;
            data = static_cast<char*>(m_data ? std::realloc(m_data, size_t(room)) : std::malloc(size_t(room)));
        }
        if (!data)
        {
            Fail();
            return false;
        }
        m_data = data;
        m_reserved = int(room);
    }
    // With 409600 reserved after a doubling, capacity can go from 307200 to 409600 with no
    // realloc.
    m_capacity = int(granted);
    return true;
}

bool CMemFile::Append(int64_t extra)
{
    // Once failed, even a request for no room fails.
    if (m_failed || extra < 0)
    {
        Fail();
        return false;
    }
    if (int64_t(m_capacity) - m_length >= extra)
        return true;
    return Realloc(int64_t(m_length) + extra);
}

// Extends the length only past the old end: with length 10, position 4 and 8 bytes, 2 more bytes
// of room are asked and the length becomes 12.
bool CMemFile::WriteBytes(const void* src, int64_t n)
{
    // Room is needed from the position, which may lie before the end.
    if (!Append(n + m_pos - m_length > 0 ? n + m_pos - m_length : 0) || int64_t(m_pos) + n > INT_MAX)
    {
        if (!m_failed)
            Fail();
        return false;
    }
    if (n > 0)
        std::memcpy(m_data + m_pos, src, size_t(n));
    m_pos += int(n);
    if (m_pos > m_length)
        m_length = m_pos;
    return true;
}

template <typename T> bool CMemFile::WriteScalar(T v)
{
    return WriteBytes(&v, sizeof v);
}

template <typename T> bool CMemFile::ReadScalar(T& v)
{
    // Zeroed first, so a read past the end yields 0 and leaves the position unchanged.
    v = T();
    if (int64_t(m_length) - m_pos < int64_t(sizeof v))
        return false;
    std::memcpy(&v, m_data + m_pos, sizeof v);
    m_pos += int(sizeof v);
    return true;
}

bool CMemFile::Read(bool& v)
{
    unsigned char b = 0;
    const bool ok = ReadScalar(b);
    // Any nonzero byte reads as true; Write stores only 1 or 0.
    v = b != 0;
    return ok;
}
bool CMemFile::Read(char& v) { return ReadScalar(v); }
bool CMemFile::Read(unsigned char& v) { return ReadScalar(v); }
bool CMemFile::Read(int16_t& v) { return ReadScalar(v); }
bool CMemFile::Read(uint16_t& v) { return ReadScalar(v); }
bool CMemFile::Read(int32_t& v) { return ReadScalar(v); }
bool CMemFile::Read(uint32_t& v) { return ReadScalar(v); }
bool CMemFile::Read(float& v) { return ReadScalar(v); }
bool CMemFile::Read(double& v) { return ReadScalar(v); }

bool CMemFile::Read(wxString& v)
{
    v.clear();
    int32_t n = 0;
    if (!Read(n))
        return false;
    // A zero or negative count is an empty text and a success.
    if (n <= 0)
        return true;
    const int available = m_length - m_pos;
    // A count beyond the data decodes what remains, consumes it and reports false.
    const int take = n < available ? n : available;
    v = CGb18030::Decode(m_data + m_pos, size_t(take));
    m_pos += take;
    return take == n;
}

bool CMemFile::Read(void* dst, int& n)
{
    // At the end this fails even for zero bytes; elsewhere a short read succeeds with n reduced.
    if (m_pos >= m_length || n < 0)
        return false;
    if (n > m_length - m_pos)
        n = m_length - m_pos;
    if (n > 0)
        std::memcpy(dst, m_data + m_pos, size_t(n));
    m_pos += n;
    return true;
}

bool CMemFile::Write(bool v) { return WriteScalar<unsigned char>(v ? 1 : 0); }
bool CMemFile::Write(char v) { return WriteScalar(v); }
bool CMemFile::Write(unsigned char v) { return WriteScalar(v); }
bool CMemFile::Write(int16_t v) { return WriteScalar(v); }
bool CMemFile::Write(uint16_t v) { return WriteScalar(v); }
bool CMemFile::Write(int32_t v) { return WriteScalar(v); }
bool CMemFile::Write(uint32_t v) { return WriteScalar(v); }
bool CMemFile::Write(float v) { return WriteScalar(v); }
bool CMemFile::Write(double v) { return WriteScalar(v); }

bool CMemFile::Write(const wxString& v)
{
    // Every byte, zeros included: the reader takes the counted bytes as they
    // are, so a text read from a record is written back the same.
    const std::string bytes = CGb18030::Encode(v);
    if (bytes.size() > size_t(INT_MAX) - 4)
    {
        Fail();
        return false;
    }
    const int32_t n = int32_t(bytes.size());
    // Count and bytes go out in one WriteBytes call, so a failure writes neither.
    std::string record(reinterpret_cast<const char*>(&n), 4);
    record += bytes;
    return WriteBytes(record.data(), int64_t(record.size()));
}

bool CMemFile::Write(const void* src, int n)
{
    if (n < 0 || (n > 0 && !src))
    {
        Fail();
        return false;
    }
    return WriteBytes(src, n);
}

void CMemFile::SeekTo(int64_t pos)
{
    // Clamping keeps the position within the data, so every seek succeeds.
    if (pos < 0)
        pos = 0;
    if (pos > m_length)
        pos = m_length;
    m_pos = int(pos);
}

bool CMemFile::SeekFromBegin(int offset)
{
    SeekTo(offset);
    return true;
}

bool CMemFile::SeekFromEnd(int offset)
{
    SeekTo(int64_t(m_length) - offset);
    return true;
}

bool CMemFile::SeekFromCurrent(int offset)
{
    SeekTo(int64_t(m_pos) + offset);
    return true;
}

bool CMemFile::ReadOptionalMarker()
{
    int32_t marker = 0;
    if (!Read(marker))
        return false;
    // A short read left the position unchanged, so only a marker of another value needs stepping
    // back.
    if (marker == OPTIONAL_FIELD_MARKER)
        return true;
    SeekFromCurrent(-4);
    return false;
}

bool CMemFile::ReadTag(const char* tag)
{
    const int size = int(std::strlen(tag)) + 1;
    std::string got(size_t(size), '\0');
    int n = size;
    if (!Read(&got[0], n))
        return false;
    if (n < size)
    {
        // A tag cut off by the end steps back only by the bytes actually read.
        SeekFromCurrent(-n);
        return false;
    }
    if (std::memcmp(got.data(), tag, size_t(size)) != 0)
    {
        SeekFromCurrent(-size);
        return false;
    }
    return true;
}

bool CMemFile::WriteTag(const char* tag)
{
    return Write(tag, int(std::strlen(tag)) + 1);
}
