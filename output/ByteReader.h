#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Little-endian words of the job files: written by appending to a string,
// read by a cursor that refuses to run past the end of the bytes.
inline void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

inline void PutFloat(std::string& out, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}

class CByteReader
{
public:
    CByteReader(const void* data, size_t size) : m_p(static_cast<const unsigned char*>(data)), m_left(size) {}

    size_t Left() const { return m_left; }

    bool U8(uint8_t& v)
    {
        if (m_left < 1)
            return false;
        v = *m_p++;
        --m_left;
        return true;
    }

    bool U32(uint32_t& v)
    {
        if (m_left < 4)
            return false;
        v = uint32_t(m_p[0]) | uint32_t(m_p[1]) << 8 | uint32_t(m_p[2]) << 16 | uint32_t(m_p[3]) << 24;
        m_p += 4;
        m_left -= 4;
        return true;
    }

    bool I32(int32_t& v)
    {
        uint32_t u;
        if (!U32(u))
            return false;
        std::memcpy(&v, &u, 4);
        return true;
    }

    bool Float(float& f)
    {
        uint32_t v;
        if (!U32(v))
            return false;
        std::memcpy(&f, &v, 4);
        return true;
    }

    // Takes the n bytes only when they are the expected ones.
    bool Bytes(const char* expected, size_t n)
    {
        if (m_left < n || std::memcmp(m_p, expected, n) != 0)
            return false;
        m_p += n;
        m_left -= n;
        return true;
    }

private:
    const unsigned char* m_p;
    size_t m_left;
};
