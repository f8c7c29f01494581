// Reading compound files.
#include <string>

#include <gtest/gtest.h>

#include "platform/DocFile.h"
#include "tests/support/CompoundFileWriter.h"
#include "tests/support/TempDir.h"

namespace {
using CompoundFileWriter::Storage;
using CompoundFileWriter::Stream;

// Each byte depends on its position, so a read that shifts, drops or repeats bytes no longer
// matches.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char(i * 7 + i / 251);
    return s;
}

// SetUp writes a compound file whose root holds a flag stream, a large stream, an empty stream and
// a storage "Sub" with a stream "Inner" inside it.
class DocFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.File("doc.dat");
        ASSERT_TRUE(CompoundFileWriter::Write(
            path, {Stream("GarmentFileFlag", "GarmentDataFile"), Stream("Big", Pattern(10000)), Stream("Empty", ""),
                   Storage("Sub", {Stream("Inner", "inside")})}));
    }

    // The whole stream through the two-call protocol: size, then bytes.
    static bool ReadWhole(CDocFile& doc, CDocStream* stream, std::string& out)
    {
        uint32_t size = 0;
        // A null buffer asks only for the size.
        if (!doc.ReadStream(stream, nullptr, &size))
            return false;
        out.assign(size, '\0');
        uint32_t got = size;
        // The second call needs a buffer that is not null, even for an empty stream, because a
        // null buffer would again be taken as a request for the size.
        char none = 0;
        if (!doc.ReadStream(stream, out.empty() ? &none : &out[0], &got))
            return false;
        // Trims the string if fewer bytes arrived than were announced.
        out.resize(got);
        return true;
    }

    TempDir dir;
    std::string path;
};

TEST_F(DocFileTest, ReadsTheStreamsOfTheRoot)
{
    CDocFile doc;
    EXPECT_FALSE(doc.IsOpen());
    ASSERT_TRUE(doc.Open(path.c_str()));
    EXPECT_TRUE(doc.IsOpen());
    EXPECT_EQ(doc.GetPath(), path);
    EXPECT_FALSE(doc.Open(path.c_str())) << "already open";

    const struct
    {
        const char* name;
        std::string bytes;
    } streams[] = {{"GarmentFileFlag", "GarmentDataFile"},
                   {"garmentfileflag", "GarmentDataFile"},
                   {"Big", Pattern(10000)},
                   {"Empty", ""}};
    for (const auto& s : streams)
    {
        CDocStream* stream = doc.OpenStream(s.name);
        ASSERT_NE(stream, nullptr) << s.name;
        EXPECT_EQ(doc.GetStreamSize(stream), s.bytes.size()) << s.name;
        std::string bytes;
        EXPECT_TRUE(ReadWhole(doc, stream, bytes)) << s.name;
        EXPECT_EQ(bytes, s.bytes) << s.name;
        // The stream was read to its end: what is left is nothing.
        std::string rest(s.bytes.size() + 1, '\0');
        uint32_t size = uint32_t(rest.size());
        EXPECT_TRUE(doc.ReadStream(stream, &rest[0], &size));
        EXPECT_EQ(size, 0u);
        EXPECT_TRUE(doc.CloseStream(stream));
    }

    CDocStream* big = doc.OpenStream("Big");
    std::string small(9999, '\0');
    uint32_t size = 9999;
    // The buffer is one byte short of the stream's 10000 bytes, and that read must fail rather
    // than fill it partway.
    EXPECT_FALSE(doc.ReadStream(big, &small[0], &size)) << "a buffer smaller than the stream";
    EXPECT_FALSE(doc.ReadStream(big, nullptr, nullptr));
    doc.CloseStream(big);

    // "Sub" is a storage, and "Inner" lies inside it rather than at the root, so neither opens as
    // a root stream.
    for (const char* name : {"Missing", "", "Sub", "Inner"})
        EXPECT_EQ(doc.OpenStream(name), nullptr) << name;
    EXPECT_EQ(doc.OpenStream(nullptr), nullptr);
    EXPECT_FALSE(doc.CloseStream(nullptr));
    EXPECT_EQ(doc.GetStreamSize(nullptr), 0u);
    uint32_t none = 0;
    EXPECT_FALSE(doc.ReadStream(nullptr, nullptr, &none));

    EXPECT_TRUE(doc.Close());
    EXPECT_FALSE(doc.IsOpen());
    // The path stays readable after closing.
    EXPECT_EQ(doc.GetPath(), path);
    EXPECT_FALSE(doc.Close());
    EXPECT_EQ(doc.OpenStream("Big"), nullptr);
    // Open again, after closing.
    EXPECT_TRUE(doc.Open(path.c_str()));
    EXPECT_TRUE(doc.Close());
}

TEST_F(DocFileTest, OnlyCompoundFilesOpen)
{
    dir.Write("plain.txt", "GarmentDataFile and more text, but no compound file at all");
    dir.Write("empty.dat", "");
    CDocFile doc;
    // A directory and an empty path are refused like a plain file, even one that contains the flag
    // text.
    for (const std::string& p : {dir.File("plain.txt"), dir.File("empty.dat"), dir.File("missing.dat"), dir.Path(),
                                 std::string()})
    {
        EXPECT_FALSE(doc.Open(p.c_str())) << p;
        EXPECT_FALSE(doc.IsOpen());
    }
    EXPECT_FALSE(doc.Open(nullptr));
}

TEST_F(DocFileTest, ACutOffFileIsRefusedOrReadWithoutHarm)
{
    const std::string whole = dir.Read("doc.dat");
    ASSERT_GT(whole.size(), 512u);
    // Cuts the file at 0, 97, 194 bytes and so on; the only thing asked of each cut is that
    // opening either fails or reads without crashing.
    for (size_t n = 0; n < whole.size(); n += 97)
    {
        dir.Write("cut.dat", whole.substr(0, n));
        CDocFile doc;
        if (!doc.Open(dir.File("cut.dat").c_str()))
            continue;
        for (const char* name : {"GarmentFileFlag", "Big", "Empty"})
        {
            CDocStream* stream = doc.OpenStream(name);
            std::string bytes;
            if (stream)
                ReadWhole(doc, stream, bytes);
            doc.CloseStream(stream);
        }
        doc.Close();
    }
}
} // namespace
