/*
 * Converts FILEPACKET to and from its 1084-byte little-endian wire form field by field, so the
 * layout depends on neither the host's byte order nor struct padding, and checks a received
 * packet's name and length before it is used.
 */
#include "shell/net/FilePacket.h"

#include <cstring>

namespace {
int32_t ReadInt32(const unsigned char* p)
{
    // The bytes are combined as unsigned values before the cast, so no signed shift can overflow.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void WriteInt32(unsigned char* p, int32_t value)
{
    const uint32_t v = uint32_t(value);
    p[0] = (unsigned char)(v);
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

// The offsets follow from the field sizes: 52 bytes of name, then two 4-byte counts, then the data
// from 60 up to 1084.
constexpr size_t RemainingAt = 52;
constexpr size_t LengthAt = 56;
constexpr size_t DataAt = 60;
} // namespace

void FILEPACKET::FromBytes(const void* bytes)
{
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    std::memcpy(name, p, NameSize);
    remaining = ReadInt32(p + RemainingAt);
    length = ReadInt32(p + LengthAt);
    std::memcpy(data, p + DataAt, DataSize);
}

void FILEPACKET::ToBytes(void* bytes) const
{
    unsigned char* p = static_cast<unsigned char*>(bytes);
    std::memcpy(p, name, NameSize);
    WriteInt32(p + RemainingAt, remaining);
    WriteInt32(p + LengthAt, length);
    std::memcpy(p + DataAt, data, DataSize);
}

std::string FILEPACKET::GetName() const
{
    const void* nul = std::memchr(name, '\0', NameSize);
    // Without a NUL the field holds no name, and the empty result makes IsValid reject the packet.
    return nul ? std::string(name, static_cast<const char*>(nul)) : std::string();
}

bool FILEPACKET::IsValid() const
{
    return length >= 0 && size_t(length) <= DataSize && IsPlainFileName(GetName());
}

bool FILEPACKET::IsPlainFileName(const std::string& name)
{
    // The allowed characters below admit both "." and "..", which would name the folder itself or
    // its parent, so they are refused here.
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name)
    {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}
