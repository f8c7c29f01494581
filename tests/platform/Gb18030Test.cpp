#include <gtest/gtest.h>

#include <string>

#include "platform/Gb18030.h"

namespace {
std::string Hex(const std::string& s)
{
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s)
    {
        if (!out.empty())
            out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}
} // namespace

TEST(Gb18030, ChineseTextIsGbkBytes)
{
    const wxString text = wxString::FromUTF8("模板");
    EXPECT_EQ(Hex(CGb18030::Encode(text)), "C4 A3 B0 E5");
    EXPECT_EQ(CGb18030::Decode(std::string("\xC4\xA3\xB0\xE5")), text);
}

TEST(Gb18030, MixedAndFourByteTextRoundTrips)
{
    // ASCII, two-byte Chinese, and a character only GB18030's four-byte form
    // can hold (outside GBK).
    const wxString text = wxString::FromUTF8("A-裁片 €😀");
    const std::string bytes = CGb18030::Encode(text);
    EXPECT_EQ(bytes.substr(0, 2), "A-");
    EXPECT_EQ(CGb18030::Decode(bytes), text);
}

TEST(Gb18030, UndecodableBytesSurviveALoadAndSave)
{
    const std::string cases[] = {
        std::string("\x80", 1),                // single byte GBK never used
        std::string("\xFF", 1),                // never valid
        std::string("\xC4", 1),                // lead byte cut off at the end
        std::string("\xC4\x20", 2),            // lead byte before an invalid trail byte
        std::string("\x81\x30\x81", 3),        // four-byte form cut short
        std::string("ok\xFF\xC4\xA3x\x80", 7), // good text around bad bytes
    };
    for (const std::string& bytes : cases)
    {
        const wxString text = CGb18030::Decode(bytes);
        EXPECT_EQ(Hex(CGb18030::Encode(text)), Hex(bytes));
    }
    // The bad bytes do not swallow the good text after them.
    EXPECT_TRUE(CGb18030::Decode(cases[5]).Contains(wxString::FromUTF8("模")));
}

TEST(Gb18030, EveryTwoByteSequenceRoundTrips)
{
    std::string all;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0x30; trail <= 0xFF; ++trail)
        {
            all += char(lead);
            all += char(trail);
        }
    EXPECT_EQ(CGb18030::Encode(CGb18030::Decode(all)), all);
}
