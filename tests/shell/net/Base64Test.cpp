#include <gtest/gtest.h>

#include "shell/net/Base64.h"
#include "tests/support/Utf8.h"

TEST(Base64Test, AgreesWithTheStandardAndDecodesBack)
{
    // RFC 4648's own vectors (every remainder modulo 3), the command names
    // as they travel, and text beyond ASCII (its GB18030 bytes).
    const struct
    {
        const char* text;
        const char* base64;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"GetHPGLBegin", "R2V0SFBHTEJlZ2lu"},
        {"gethpglbegin", "Z2V0aHBnbGJlZ2lu"},
        {"GetHPGLBegin\n", "R2V0SFBHTEJlZ2luCg=="},
        {"GetDigitalBufSize", "R2V0RGlnaXRhbEJ1ZlNpemU="},
        {"1024", "MTAyNA=="},
        {"\xe6\xa8\xa1\xe6\x9d\xbf", "xKOw5Q=="},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64Encode(U(c.text)), c.base64);
        EXPECT_EQ(Base64Decode(c.base64), U(c.text));
    }
}

TEST(Base64Test, DecodingGivesNothingForWhatIsNotBase64)
{
    for (const char* text : {"", "Zg=", "Zm9vY", "Zm9vYmFy\n", "Zm9v YmFy", "Zm9vYm!y", "Z===", "====", "Zg=a",
                             "Zm=v", "Zm9vYg==Zm9v"})
        EXPECT_EQ(Base64Decode(text), "") << text;
    EXPECT_EQ(Base64Decode(U("Zm9v\xc3\xa9Zm9")), "");
    // The bytes are text: they end at a zero byte.
    EXPECT_EQ(Base64Decode("YQBi"), "a");
}
