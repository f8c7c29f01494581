#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The one unit of the file channel: a chunk of a file with the file's name
// and how much of the file follows. A file travels as its chunks in order,
// every one 1024 bytes but the last; the last packet says 0 bytes remain.
// An empty file travels as no packet at all.
//
// On the wire, 1084 bytes, integers little-endian: at 0 the name (8-bit text
// ending with a NUL inside its 52 bytes; what follows the NUL means nothing),
// at 52 the int32 bytes remaining after this chunk, at 56 the int32 chunk
// length, at 60 the 1024 data bytes, of which the first chunk-length count.
struct FILEPACKET
{
    static constexpr size_t NameSize = 52;
    static constexpr size_t DataSize = 1024;
    static constexpr size_t WireSize = 1084;

    char name[NameSize];
    int32_t remaining;
    int32_t length;
    char data[DataSize];

    // From the wire bytes (WireSize of them), and back.
    void FromBytes(const void* bytes);
    void ToBytes(void* bytes) const;

    // The name up to its NUL; empty when the field holds no NUL.
    std::string GetName() const;
    // A packet the server takes: its name is a plain file name (below), it
    // has a NUL in its field and its chunk length is 0 to 1024.
    bool IsValid() const;
    // A name that stays a file name in the folder it is put into: letters,
    // digits, ".", "_" and "-" only, and neither "." nor "..".
    static bool IsPlainFileName(const std::string& name);
};

static_assert(sizeof(FILEPACKET) == FILEPACKET::WireSize, "a packet is its wire bytes");
