/*
 * Encodes a page of polylines into the job-file bytes and decodes them, checking every count
 * against the bytes left. The file functions only move those bytes, through CSafeFile::Replace or
 * a whole-file read.
 */
#include "output/LaserJobFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "output/ByteReader.h"
#include "output/PolylineFArray.h"
#include "output/PolylineFBase.h"
#include "platform/SafeFile.h"

namespace {
const char JobFileTag[4] = {'P', 'L', 'F', 'A'};
const uint32_t JobFileVersion = 1;
// Job files are a page of lines; anything larger is not one.
const std::streamoff MaxJobSize = std::streamoff(1) << 30;
} // namespace

std::string WritePolylineFArray(const CPolylineFArray& lines)
{
    std::string out(JobFileTag, sizeof JobFileTag);
    PutU32(out, JobFileVersion);
    PutU32(out, lines.GetCount());
    for (unsigned i = 0; i < lines.GetCount(); ++i)
    {
        const CPolylineFBase& p = lines[i];
        // The whole flag byte is stored, so it comes back unchanged through ReadPolylineFArray.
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
    CByteReader in(data, size);
    uint32_t version = 0;
    uint32_t count = 0;
    // Each polyline takes at least its flag and its point count.
    if (!in.Bytes(JobFileTag, sizeof JobFileTag) || !in.U32(version) || version != JobFileVersion || !in.U32(count) ||
        count > in.Left() / 5)
        return false;
    CPolylineFArray read;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t flag = 0;
        uint32_t n = 0;
        // Any flag value is accepted. n is bounded by the 8 bytes each point needs, so the float
        // reads below cannot run short.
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
    // Trailing bytes make the whole file invalid, and lines stays empty.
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
    // tellg is negative when the size cannot be found, and files over 1 GiB are refused before the
    // buffer is allocated.
    if (size < 0 || size > MaxJobSize)
        return false;
    in.seekg(0, std::ios::beg);
    std::string bytes(size_t(size), '\0');
    // An empty file skips the read and goes to the decoder as zero bytes.
    if (size > 0 && !in.read(&bytes[0], size))
        return false;
    return ReadPolylineFArray(bytes.data(), bytes.size(), lines);
}
