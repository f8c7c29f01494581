#include "output/LaserJobFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "output/PolylineFArray.h"
#include "output/PolylineFBase.h"
#include "platform/SafeFile.h"

namespace {
const char Tag[4] = {'P', 'L', 'F', 'A'};
const uint32_t Version = 1;
// Job files are a page of lines; anything larger is not one.
const std::streamoff MaxJobSize = std::streamoff(1) << 30;

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

void PutFloat(std::string& out, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}

class In
{
public:
    In(const void* data, size_t size) : m_p(static_cast<const unsigned char*>(data)), m_left(size) {}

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

    bool Float(float& f)
    {
        uint32_t v;
        if (!U32(v))
            return false;
        std::memcpy(&f, &v, 4);
        return true;
    }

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
} // namespace

std::string WritePolylineFArray(const CPolylineFArray& lines)
{
    std::string out(Tag, sizeof Tag);
    PutU32(out, Version);
    PutU32(out, lines.GetCount());
    for (unsigned i = 0; i < lines.GetCount(); ++i)
    {
        const CPolylineFBase& p = lines[i];
        out += char(p.GetFlag());
        PutU32(out, uint32_t(p.GetCount()));
        for (int k = 0; k < p.GetCount(); ++k)
        {
            float x = 0, y = 0;
            p.GetPoint(k, x, y);
            PutFloat(out, x);
            PutFloat(out, y);
        }
    }
    return out;
}

bool ReadPolylineFArray(const void* data, size_t size, CPolylineFArray& lines)
{
    lines.DoEmpty();
    if (!data && size > 0)
        return false;
    In in(data, size);
    uint32_t version = 0;
    uint32_t count = 0;
    // Each polyline takes at least its flag and its point count.
    if (!in.Bytes(Tag, sizeof Tag) || !in.U32(version) || version != Version || !in.U32(count) ||
        count > in.Left() / 5)
        return false;
    CPolylineFArray read;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t flag = 0;
        uint32_t n = 0;
        if (!in.U8(flag) || !in.U32(n) || n > in.Left() / 8)
            return false;
        CPolylineFBase p;
        p.SetFlag(flag);
        for (uint32_t k = 0; k < n; ++k)
        {
            float x = 0, y = 0;
            in.Float(x);
            in.Float(y);
            p.AddPoint(x, y);
        }
        read.Add(p);
    }
    if (in.Left() != 0)
        return false;
    lines = std::move(read);
    return true;
}

bool SavePolylineFArray(const wxString& path, const CPolylineFArray& lines)
{
    const std::string bytes = WritePolylineFArray(lines);
    return CSafeFile::Replace(path, bytes.data(), bytes.size());
}

bool LoadPolylineFArray(const wxString& path, CPolylineFArray& lines)
{
    lines.DoEmpty();
    std::ifstream in(std::string(path.utf8_str()), std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > MaxJobSize)
        return false;
    in.seekg(0, std::ios::beg);
    std::string bytes(size_t(size), '\0');
    if (size > 0 && !in.read(&bytes[0], size))
        return false;
    return ReadPolylineFArray(bytes.data(), bytes.size(), lines);
}
