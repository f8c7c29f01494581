// Zuro's settings database "MarkConfig.dat": what is read from files made by
// another writer, and exactly what is written.
#include "mark/app/DBM.h"

#include <map>
#include <string>
#include <vector>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>
#include <gtest/gtest.h>

#include "platform/Gb18030.h"
#include "tests/support/CompoundFileWriter.h"
#include "tests/support/NoRoom.h"
#include "tests/support/TempDir.h"

namespace {
using Streams = std::map<std::string, std::string>;

// The streams of the root of a compound file's bytes, read with libgsf.
Streams ReadStreams(const std::string& bytes, std::vector<std::string>* order = nullptr)
{
    // The memory input borrows the bytes and is told not to free them (FALSE). Every read finishes
    // before this function returns, while bytes is still alive.
    gsf_init();
    Streams streams;
    GsfInput* input = gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()), gsf_off_t(bytes.size()),
                                           FALSE);
    GsfInfile* root = gsf_infile_msole_new(input, nullptr);
    g_object_unref(input);
    // Bytes that libgsf cannot open give an empty map rather than a failure, so a comparison with
    // the expected map shows the difference.
    if (!root)
        return streams;
    for (int i = 0; i < gsf_infile_num_children(root); ++i)
    {
        GsfInput* child = gsf_infile_child_by_index(root, i);
        const std::string name = gsf_infile_name_by_index(root, i);
        const gsf_off_t size = gsf_input_size(child);
        // Each stream is read whole into a string of its size; a stream of size 0 skips the read
        // and stays empty.
        std::string data(size_t(size), '\0');
        if (size > 0)
            gsf_input_read(child, size_t(size), reinterpret_cast<guint8*>(&data[0]));
        // The map is sorted by name, while order keeps the sequence in which libgsf lists the
        // children.
        streams[name] = data;
        if (order)
            order->push_back(name);
        g_object_unref(child);
    }
    g_object_unref(root);
    return streams;
}

// Each test gets its own folder. Path is where CDBM::GetFileName must point.
class MarkDBMTest : public TempFolderTest
{
protected:
    std::string Path() const { return dir.File("MarkConfig.dat"); }

    // The entries are stored with a separate writer, so the reading cases do not depend on CDBM's
    // own writing.
    void WriteFile(const std::vector<CompoundFileWriter::Entry>& entries)
    {
        ASSERT_TRUE(CompoundFileWriter::Write(Path(), entries));
    }
};
} // namespace

TEST_F(MarkDBMTest, FirstStartHasTheDefaultsAndTheEndWritesExactlyTheSixStreams)
{
    {
        // The inner block ends the CDBM so its destruction writes the file before the file is
        // read.
        CDBM db;
        EXPECT_EQ(db.BackColor, 0u);
        EXPECT_TRUE(db.PlotMarkBox);
        EXPECT_TRUE(db.PlotMarkInfo);
        EXPECT_FALSE(db.PlotMarkBlock);
        EXPECT_TRUE(db.PlotMarkComment);
        EXPECT_TRUE(db.MarkComment.empty());
        EXPECT_EQ(CDBM::GetFileName(), wxString::FromUTF8(Path()));
    }
    const std::string bytes = dir.Read("MarkConfig.dat");
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    std::vector<std::string> order;
    const Streams streams = ReadStreams(bytes, &order);
    // A four-byte colour, one byte per flag (1 on, 0 off), and the empty comment as a single NUL.
    const Streams expected{{"BackColor", std::string(4, '\0')}, {"PlotMarkBox", "\x01"},
                           {"PlotMarkInfo", "\x01"},            {"PlotMarkBlock", std::string(1, '\0')},
                           {"PlotMarkComment", "\x01"},         {"MarkComment", std::string(1, '\0')}};
    EXPECT_EQ(streams, expected);
}

TEST_F(MarkDBMTest, ValuesGoRoundAndTheCommentIsGbkWithOneNul)
{
    {
        CDBM db;
        db.BackColor = 0xFF0000; // blue
        db.PlotMarkBox = false;
        db.PlotMarkBlock = true;
        db.MarkComment = wxS("abcde");
    }
    Streams streams = ReadStreams(dir.Read("MarkConfig.dat"));
    // 0xFF0000 is stored least significant byte first: 00 00 FF 00.
    EXPECT_EQ(streams["BackColor"], std::string("\x00\x00\xFF\x00", 4));
    EXPECT_EQ(streams["PlotMarkBox"], std::string(1, '\0'));
    EXPECT_EQ(streams["PlotMarkBlock"], "\x01");
    // The comment is its bytes plus one NUL: five letters give six bytes.
    EXPECT_EQ(streams["MarkComment"], std::string("abcde\0", 6));
    {
        CDBM db;
        EXPECT_EQ(db.BackColor, 0xFF0000u);
        EXPECT_FALSE(db.PlotMarkBox);
        EXPECT_TRUE(db.PlotMarkBlock);
        EXPECT_EQ(db.MarkComment, wxS("abcde"));
        db.MarkComment = wxString::FromUTF8("排版说明");
    }
    streams = ReadStreams(dir.Read("MarkConfig.dat"));
    // A non-ASCII comment is stored as GB18030 bytes plus one NUL, and a later CDBM reads it back
    // as the same text.
    EXPECT_EQ(streams["MarkComment"], CGb18030::Encode(wxString::FromUTF8("排版说明")) + std::string(1, '\0'));
    CDBM again;
    EXPECT_EQ(again.MarkComment, wxString::FromUTF8("排版说明"));
}

TEST_F(MarkDBMTest, OddStreamsKeepTheirDefaults)
{
    using CompoundFileWriter::Stream;
    struct Case
    {
        const char* what;
        std::vector<CompoundFileWriter::Entry> entries;
        uint32_t colour;
        bool box;
        bool block;
        std::string comment;
    };
    // Each file holds only the listed streams; any stream left out, or of a size that is not
    // accepted, keeps its default. For example, bytes 10 20 give 0x2010, and 1 MB plus one byte is
    // refused while exactly 1 MB is read.
    const std::vector<Case> cases{
        {"an 8-byte colour is not read", {Stream("BackColor", std::string("\xFF\xFF\xFF\x00\x00\x00\x00\x00", 8))},
         0, true, false, ""},
        {"a 2-byte colour fills the low bytes", {Stream("BackColor", "\x10\x20")}, 0x2010, true, false, ""},
        {"a 2-byte flag is not read", {Stream("PlotMarkBox", std::string(2, '\0'))}, 0, true, false, ""},
        {"any byte but 0 is on", {Stream("PlotMarkBlock", "\x07")}, 0, true, true, ""},
        {"stream names whatever their case", {Stream("plotmarkbox", std::string(1, '\0'))}, 0, false, false, ""},
        {"a comment ends at its first NUL", {Stream("MarkComment", std::string("ab\0cd", 5))}, 0, true, false,
         "ab"},
        {"a comment without NUL is whole", {Stream("MarkComment", "abc")}, 0, true, false, "abc"},
        {"an empty comment stream", {Stream("MarkComment", "")}, 0, true, false, ""},
        {"a comment over 1 MB is not read", {Stream("MarkComment", std::string(1024 * 1024 + 1, 'x'))}, 0, true,
         false, ""},
        {"a comment of 1 MB is", {Stream("MarkComment", std::string(1024 * 1024, 'x'))}, 0, true, false,
         std::string(1024 * 1024, 'x')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteFile(c.entries);
        CDBM db;
        EXPECT_EQ(db.BackColor, c.colour);
        EXPECT_EQ(db.PlotMarkBox, c.box);
        EXPECT_TRUE(db.PlotMarkInfo);
        EXPECT_EQ(db.PlotMarkBlock, c.block);
        EXPECT_TRUE(db.PlotMarkComment);
        EXPECT_EQ(std::string(db.MarkComment.utf8_str()), c.comment);
        db.SetDefaults(); // what its end writes must not matter to the next case
    }
}

TEST_F(MarkDBMTest, ADamagedFileLoadsTheDefaults)
{
    // Text that is no compound file, the eight-byte header followed by junk, and an empty file
    // must each give the defaults without failing.
    for (const std::string& bytes :
         {std::string("not a compound file"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, 'z'),
          std::string()})
    {
        dir.Write("MarkConfig.dat", bytes);
        CDBM db;
        EXPECT_EQ(db.BackColor, 0u);
        EXPECT_TRUE(db.PlotMarkBox);
        EXPECT_TRUE(db.MarkComment.empty());
    }
}

TEST_F(MarkDBMTest, AFailedSaveKeepsTheOldFile)
{
    {
        CDBM db;
        db.MarkComment = wxS("old");
    }
    const std::string old = dir.Read("MarkConfig.dat");
    ASSERT_FALSE(old.empty());
    {
        CDBM db;
        // 4000 characters make the file larger than the 1024-byte limit set below, so this save
        // has to fail.
        db.MarkComment = wxString(wxS('n'), 4000);
        {
            // The disk is full: no file may grow past 1 KB.
            NoRoom full(1024);
            ASSERT_TRUE(full.IsSet());
            EXPECT_FALSE(db.Save());
        }
        // After the failed Save the file holds exactly the bytes of the earlier save, so a failed
        // write does not damage the existing file.
        EXPECT_EQ(dir.Read("MarkConfig.dat"), old);
    } // its own end saves again, now with room
    // The destruction after the limit is lifted saves the 4000-character comment, and a fresh CDBM
    // reads it back.
    CDBM again;
    EXPECT_EQ(again.MarkComment.length(), 4000u);
}
