/*
 * Tests CGifCheck::IsSound, which takes a byte pointer and a length and returns a verdict. The
 * first test builds a one-pixel GIF by hand and checks the verdict on it and on copies with blocks
 * added, cut or altered. The second test reads a GIF shipped beside the executable. The whole file
 * must pass, but none of its prefixes may.
 */
#include "animpane/GifCheck.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Join(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        for (unsigned char byte : part)
            all.push_back(byte);
    return all;
}

// One black pixel: a two-colour table, then the codes clear, 0, end in
// three bits each.
Bytes OnePixel(const Bytes& data = {0x02, 0x44, 0x01, 0x00}, unsigned char minSize = 2,
               unsigned char width = 1)
{
    // GIF89a, a 1x1 screen whose packed byte 0x80 asks for a global table of 2^(0+1) = 2 colours
    // (black, white), then an image descriptor at (0, 0) sized width by 1 with the given LZW
    // minimum code size.
    return Join({{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0},
                 {0, 0, 0, 255, 255, 255},
                 {0x2C, 0, 0, 0, 0, width, 0, 1, 0, 0, minSize},
                 data,
                 {0x3B}});
}

bool Sound(const Bytes& gif)
{
    return CGifCheck::IsSound(gif.data(), gif.size());
}

TEST(GifCheck, TellsWellFormedFromDamaged)
{
    const Bytes whole = OnePixel();
    EXPECT_TRUE(Sound(whole));

    // Header and colours, the image, the trailer.
    const Bytes head(whole.begin(), whole.begin() + 19);
    const Bytes image(whole.begin() + 19, whole.end() - 1);
    const Bytes otherBlock = Join({head, image, {0x21, 0xFE, 0x02, 'h', 'i', 0x00}, {0x3B}});
    // A graphic control extension must declare a block size of 4; badControl declares 3 and
    // carries only three bytes.
    const Bytes goodControl = Join({head, {0x21, 0xF9, 0x04, 0, 10, 0, 0, 0x00}, image, {0x3B}});
    const Bytes badControl = Join({head, {0x21, 0xF9, 0x03, 0, 0, 0, 0x00}, image, {0x3B}});
    const Bytes noTrailer(whole.begin(), whole.end() - 1);
    Bytes version = whole;
    // Changes "89a" to "88a".
    version[4] = '8';

    struct Case
    {
        const char* what;
        Bytes gif;
        bool sound;
    } cases[] = {
        {"a comment block", otherBlock, true},
        {"a frame delay", goodControl, true},
        {"no trailer", noTrailer, false},
        {"a short graphic control block", badControl, false},
        {"an unknown version", version, false},
        {"code size 1", OnePixel({0x02, 0x44, 0x01, 0x00}, 1), false},
        {"code size 9", OnePixel({0x02, 0x44, 0x01, 0x00}, 9), false},
        {"an image wider than the picture", OnePixel({0x02, 0x44, 0x01, 0x00}, 2, 2), false},
        {"no end code", OnePixel({0x01, 0x04, 0x00}), false},
        {"a code not yet known", OnePixel({0x02, 0xC4, 0x01, 0x00}), false},
        {"a first code that is no colour", OnePixel({0x02, 0x3C, 0x01, 0x00}), false},
        {"no sub-block terminator", OnePixel({0x02, 0x44, 0x01}), false},
        {"a sub-block longer than the file", OnePixel({0x09, 0x44, 0x01}), false},
        // The decoder would read the 0x2C after the pixels as a new image.
        {"a block introducer after the pixels", OnePixel({0x03, 0x44, 0x01, 0x2C, 0x00}), false},
        {"nothing but the header", Bytes(whole.begin(), whole.begin() + 13), false},
        {"no bytes", Bytes(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sound(c.gif), c.sound) << c.what;
    // A null buffer must fail even when a length is given.
    EXPECT_FALSE(CGifCheck::IsSound(nullptr, 100));
}

TEST(GifCheck, ShippedMovieIsSoundAndNoPartOfItIs)
{
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    std::ifstream in((exe.GetPath() + "/XPM/About.gif").utf8_string(), std::ios::binary);
    const Bytes gif((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stops here if the file was missing or empty, since an empty read would make the loop below
    // check nothing.
    ASSERT_GT(gif.size(), 100u);
    EXPECT_TRUE(Sound(gif));
    // Cuts start at 0 and step by 7, always short of the full size, so every tested length is a
    // strict prefix.
    for (size_t cut = 0; cut < gif.size(); cut += 7)
        EXPECT_FALSE(CGifCheck::IsSound(gif.data(), cut)) << "cut at " << cut;
}

} // namespace
