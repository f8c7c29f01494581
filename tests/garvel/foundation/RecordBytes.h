#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "garvel/foundation/MemFile.h"

// Record bytes for the tests of the model's streams: what a stream holds as
// a string, a stream that reads given bytes, and records written by hand.
// Header-only, as the streams are the model's and the test support library
// does not link it.
namespace RecordBytes
{
// What the stream holds, from its start to its length.
inline std::string Of(const CMemFile& f)
{
    return f.GetData() ? std::string(f.GetData(), size_t(f.GetLength())) : std::string();
}

// Makes f a stream that reads the bytes from their start; the stream frees
// its own copy. The copy is exactly as long as the bytes, so that a read
// past them shows under AddressSanitizer.
inline void Attach(CMemFile& f, const std::string& bytes)
{
    char* data = static_cast<char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (data && !bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    f.Attach(data, int(bytes.size()));
}

// A record written by hand, field by field, without CMemFile, so that it
// checks what CMemFile writes: fixed-width little-endian values as this
// machine and the files hold them. Self is the class that derives from it,
// so that a test can add the fields it writes often and still chain calls.
template <class Self> class Builder
{
public:
    std::string bytes;

    Self& Raw(const void* data, size_t n)
    {
        bytes.append(static_cast<const char*>(data), n);
        return static_cast<Self&>(*this);
    }
    // Bytes as they stand: a nested record, a fixed-size field.
    Self& Raw(const std::string& more) { return Raw(more.data(), more.size()); }
    Self& I32(int32_t v) { return Raw(&v, sizeof v); }
    Self& U32(uint32_t v) { return Raw(&v, sizeof v); }
    Self& U16(uint16_t v) { return Raw(&v, sizeof v); }
    Self& U8(uint8_t v) { return Raw(&v, sizeof v); }
    Self& F32(float v) { return Raw(&v, sizeof v); }
    // A text as CMemFile writes one: its byte count as int32, then the bytes
    // (already GB18030 where it matters).
    Self& Str(const std::string& s)
    {
        I32(int32_t(s.size()));
        return Raw(s);
    }
    // A text tag with its terminating zero, as CMemFile::WriteTag writes it.
    Self& Tag(const char* tag) { return Raw(tag, std::strlen(tag) + 1); }
};

class Record : public Builder<Record>
{
};
} // namespace RecordBytes
