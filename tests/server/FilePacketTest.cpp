/*
 * Checks the file channel's packet byte by byte: a name ended by NUL in a 52-byte field, then the
 * bytes still to come and the chunk length as little-endian 32-bit ints at offsets 52 and 56, then
 * a 1024-byte data field, 1084 bytes in all. FromBytes reads the fields back, and IsValid judges
 * the header alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/net/FilePacket.h"
#include "tests/server/NetKit.h"

TEST(FilePacketTest, WireLayout)
{
    const std::string data = PatternBytes(1024, 7);
    const std::string bytes = PacketBytes("1b4e28ba-2fa1-11d2-883f-0016d3cca427.cpf", 0x01020304, -2, data);
    ASSERT_EQ(bytes.size(), 1084u);
    EXPECT_EQ(bytes.substr(0, 41), std::string("1b4e28ba-2fa1-11d2-883f-0016d3cca427.cpf") + '\0');
    EXPECT_EQ(bytes.substr(52, 4), std::string("\x04\x03\x02\x01", 4));
    // -2 goes out as its two's-complement bytes and FromBytes hands back -2, so a negative length
    // reaches IsValid unchanged.
    EXPECT_EQ(bytes.substr(56, 4), std::string("\xfe\xff\xff\xff", 4));
    EXPECT_EQ(bytes.substr(60), data);

    FILEPACKET packet;
    packet.FromBytes(bytes.data());
    EXPECT_EQ(packet.GetName(), "1b4e28ba-2fa1-11d2-883f-0016d3cca427.cpf");
    EXPECT_EQ(packet.remaining, 0x01020304);
    EXPECT_EQ(packet.length, -2);
    EXPECT_EQ(std::string(packet.data, 1024), data);
}

TEST(FilePacketTest, OnlyPlainNamesAndChunksUpToTheDataField)
{
    // Each header has no data and nothing remaining, so only the name and the chunk length decide;
    // lengths 0 to 1024 pass, and names of letters, digits, '_', '-' and dots pass, save '.' and
    // '..'.
    const struct
    {
        std::string name;
        int32_t length;
        bool valid;
    } cases[] = {
        {"1b4e28ba-2fa1-11d2-883f-0016d3cca427.ccf", 1024, true},
        {"A_b-9.cmf", 0, true},
        {".caf", 1, true},
        {"...", 1, true},
        {"x.cpf", 1025, false},
        {"x.cpf", -1, false},
        {"x.cpf", 2000, false},
        {"", 10, false},
        {".", 10, false},
        {"..", 10, false},
        {"../x.cpf", 10, false},
        {"a/b.ccf", 10, false},
        {"a\\b.ccf", 10, false},
        {"C:x.cpf", 10, false},
        {"a b.cpf", 10, false},
        {"\xc4\xa3.cpf", 10, false},
        {std::string(51, 'a'), 10, true},
        // The field holds no NUL: no name at all.
        {std::string(52, 'a'), 10, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name + " " + std::to_string(c.length));
        FILEPACKET packet;
        packet.FromBytes(PacketBytes(c.name, 0, c.length, "").data());
        EXPECT_EQ(packet.IsValid(), c.valid);
    }
}
