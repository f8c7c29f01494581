// Writing compound files: what is written is read back by a reader that
// knows nothing of ours, and the old file stays until the new one is whole.
#include "platform/DocFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/NoRoom.h"
#include "tests/support/RunPython.h"
#include "tests/support/TempDir.h"

namespace {
// Every stream of the file: its name, size and a digest of its bytes.
const char* const kDump = R"(
import sys, hashlib, olefile
ole = olefile.OleFileIO(sys.argv[1])
for entry in sorted(ole.listdir(streams=True, storages=True)):
    data = ole.openstream(entry).read()
    print('/'.join(entry), len(data), hashlib.sha1(data).hexdigest()[:12])
)";

std::string Digest(const TempDir& dir, const std::string& bytes)
{
    dir.Write("bytes", bytes);
    return RunPython(dir, "import sys, hashlib\nprint(hashlib.sha1(open(sys.argv[1], 'rb').read()).hexdigest()[:12])",
                     dir.File("bytes"))
        .output;
}

bool Put(CDocFile& file, const char* name, const std::string& bytes)
{
    CDocStream* s = file.CreateStream(name);
    if (!s)
        return false;
    uint32_t size = uint32_t(bytes.size());
    const bool ok = file.WriteStream(s, bytes.data(), &size) && size == bytes.size();
    return file.CloseStream(s) && ok;
}
} // namespace

TEST(DocFileWriteTest, WhatIsWrittenReadsBackElsewhereAndHere)
{
    TempDir dir;
    const std::string path = dir.File("new.dat");
    std::string big(70000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 251);
    const std::string small = "a;b;";

    CDocFile file;
    ASSERT_TRUE(file.Create(path.c_str()));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(Put(file, "Small", small));
    EXPECT_TRUE(Put(file, "Empty", ""));
    // A big stream written in two pieces.
    CDocStream* s = file.CreateStream("Big");
    ASSERT_NE(s, nullptr);
    uint32_t first = 5000;
    uint32_t rest = uint32_t(big.size()) - first;
    EXPECT_TRUE(file.WriteStream(s, big.data(), &first));
    EXPECT_TRUE(file.WriteStream(s, big.data() + 5000, &rest));
    EXPECT_EQ(file.GetStreamSize(s), big.size());
    EXPECT_TRUE(file.CloseStream(s));
    ASSERT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());

    const std::string expected = "Big 70000 " + Digest(dir, big) + "Empty 0 " + Digest(dir, "") + "Small 4 " +
                                 Digest(dir, small);
    EXPECT_EQ(RunPython(dir, kDump, path).Text(), expected);

    CDocFile again;
    ASSERT_TRUE(again.Open(path.c_str()));
    CDocStream* in = again.OpenStream("Big");
    ASSERT_NE(in, nullptr);
    std::string read(big.size(), '\0');
    uint32_t size = uint32_t(read.size());
    EXPECT_TRUE(again.ReadStream(in, &read[0], &size));
    EXPECT_EQ(read, big);
    again.CloseStream(in);
    // A file opened for reading takes no new streams.
    EXPECT_EQ(again.CreateStream("More"), nullptr);
    EXPECT_TRUE(again.Close());
}

TEST(DocFileWriteTest, RefusesWhatCannotBeWritten)
{
    TempDir dir;
    CDocFile file;
    EXPECT_FALSE(file.Create(nullptr));
    EXPECT_FALSE(file.Create(""));
    EXPECT_FALSE(file.Create(dir.File("no/such/folder.dat").c_str()));
    EXPECT_EQ(file.CreateStream("A"), nullptr);
    uint32_t size = 1;
    EXPECT_FALSE(file.WriteStream(nullptr, "x", &size));
    EXPECT_FALSE(file.Close());

    ASSERT_TRUE(file.Create(dir.File("a.dat").c_str()));
    EXPECT_FALSE(file.Create(dir.File("b.dat").c_str()));
    EXPECT_FALSE(file.Open(dir.File("a.dat").c_str()));
    EXPECT_EQ(file.CreateStream(nullptr), nullptr);
    EXPECT_EQ(file.CreateStream(""), nullptr);
    CDocStream* s = file.CreateStream("Names");
    ASSERT_NE(s, nullptr);
    // One stream of a name, whatever the case of its letters.
    EXPECT_EQ(file.CreateStream("NAMES"), nullptr);
    EXPECT_FALSE(file.WriteStream(s, nullptr, &size));
    EXPECT_FALSE(file.WriteStream(s, "x", nullptr));
    // A stream still open when the file closes is finished with it.
    size = 3;
    EXPECT_TRUE(file.WriteStream(s, "x;y", &size));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(file.CloseStream(s));
    EXPECT_EQ(RunPython(dir, kDump, dir.File("a.dat")).Text(), "Names 3 " + Digest(dir, "x;y"));
}

TEST(DocFileWriteTest, TheOldFileStaysUntilTheNewOneIsWhole)
{
    TempDir dir;
    const std::string path = dir.File("kept.dat");
    dir.Write("kept.dat", "the old file");

    CDocFile file;
    ASSERT_TRUE(file.Create(path.c_str()));
    EXPECT_TRUE(Put(file, "Big", std::string(20000, 'z')));
    // Until it is closed, the old file is there as it was.
    EXPECT_EQ(dir.Read("kept.dat"), "the old file");
    bool closed = true;
    {
        // The disk is full: no file may grow past 1 KB.
        NoRoom full(1024);
        ASSERT_TRUE(full.IsSet());
        closed = file.Close();
    }
    EXPECT_FALSE(closed);
    EXPECT_EQ(dir.Read("kept.dat"), "the old file");
    EXPECT_FALSE(file.IsOpen());
}
