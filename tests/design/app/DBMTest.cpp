/*
 * Tests CDBM, which keeps body-part, piece and material name lists and a background colour in a
 * compound file, DesignConfig.dat, in the test's temporary folder. Construction loads the file, or
 * takes the defaults when the file is missing or a stream is unusable; destruction saves. Each
 * list is stored as GB18030 bytes, one name per entry followed by ';'. WriteFile crafts files
 * stream by stream, and Load reads a file through a CDBM and then writes the file's bytes back, so
 * the destructor's save does not change what the next case sees.
 */
#include "design/app/DBM.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/DocFile.h"
#include "platform/Gb18030.h"
#include "tests/support/NoRoom.h"
#include "tests/support/TempDir.h"
#include "tests/support/Utf8.h"

namespace {
using Streams = std::vector<std::pair<std::string, std::string>>;

// Converted to UTF-8 std::string, so lists compare directly with the literals below.
std::vector<std::string> Names(const wxArrayString& list)
{
    std::vector<std::string> out;
    for (const wxString& s : list)
        out.push_back(std::string(s.utf8_str()));
    return out;
}

// The default lists a fresh CDBM starts with.
const std::vector<std::string> kBodyParts{"衣长", "胸围", "腰围", "臀围", "腰节长", "肩宽", "肩斜", "领围", "袖长",
                                          "袖窿", "袖山深", "袖壮", "上臂围", "腕围", "裤长", "裤腰围", "腰宽", "腰长"};
const std::vector<std::string> kPieceNames{"前衣片", "前左衣片", "前右衣片", "后衣片", "后左衣片", "后右衣片", "侧片",
                                           "前侧片", "后侧片", "门襟", "袖片", "大袖片", "小袖片", "口袋",
                                           "裙前片", "裙后片", "裤前片", "裤后片", "裤腰", "裤袋"};
const std::vector<std::string> kMaterials{"面布", "里布", "衬布"};

class DBMTest : public TempFolderTest
{
protected:
    std::string Path() const { return dir.File("DesignConfig.dat"); }

    // A compound file with exactly these streams, in this order.
    void WriteFile(const Streams& streams)
    {
        CDocFile file;
        ASSERT_TRUE(file.Create(Path().c_str()));
        for (const auto& s : streams)
        {
            CDocStream* stream = file.CreateStream(s.first.c_str());
            ASSERT_NE(stream, nullptr) << s.first;
            // WriteStream takes the size in and reports the number written through it, which must
            // be the whole string.
            uint32_t size = uint32_t(s.second.size());
            EXPECT_TRUE(file.WriteStream(stream, s.second.data(), &size));
            EXPECT_EQ(size, s.second.size());
            EXPECT_TRUE(file.CloseStream(stream));
        }
        ASSERT_TRUE(file.Close());
    }

    // Loads without saving at the end.
    struct Loaded
    {
        std::vector<std::string> body, pieces, materials;
        int colour;
    };
    Loaded Load()
    {
        // On the heap and deleted by hand, so the file can be read between loading and the
        // destructor's save.
        CDBM* db = new CDBM;
        Loaded l{Names(db->BodyParts), Names(db->PieceNames), Names(db->MatNames), db->BackColor};
        // Deleting saves; keep the file as the case made it.
        const std::string bytes = dir.Read("DesignConfig.dat");
        delete db;
        // Writing the bytes back undoes that save.
        dir.Write("DesignConfig.dat", bytes);
        return l;
    }
};
} // namespace

TEST_F(DBMTest, FirstStartHasTheDefaultsAndKeepsThemForTheNext)
{
    {
        CDBM db;
        EXPECT_EQ(Names(db.BodyParts), kBodyParts);
        EXPECT_EQ(Names(db.PieceNames), kPieceNames);
        EXPECT_EQ(Names(db.MatNames), kMaterials);
        EXPECT_EQ(db.BackColor, 0);
        // GetFileName points into the temporary folder, the file every case here reads and writes.
        EXPECT_EQ(CDBM::GetFileName(), dir.WxFile("DesignConfig.dat"));
    }
    CDocFile file;
    ASSERT_TRUE(file.Open(Path().c_str()));
    CDocStream* body = file.OpenStream("BodyParts");
    ASSERT_NE(body, nullptr);
    std::string bytes(file.GetStreamSize(body), '\0');
    uint32_t size = uint32_t(bytes.size());
    EXPECT_TRUE(file.ReadStream(body, &bytes[0], &size));
    file.CloseStream(body);
    file.Close();
    // The first two default names, each two characters of two bytes, plus two ';': 10 bytes.
    EXPECT_EQ(bytes.substr(0, 10), CGb18030::Encode(U("衣长;胸围;")));
    // Every name, the last included, is followed by ';'.
    EXPECT_EQ(bytes.back(), ';');

    const Loaded again = Load();
    EXPECT_EQ(again.body, kBodyParts);
    EXPECT_EQ(again.pieces, kPieceNames);
    EXPECT_EQ(again.materials, kMaterials);
    EXPECT_EQ(again.colour, 0);
}

TEST_F(DBMTest, EachStreamIsReadByItself)
{
    const std::string gbk = CGb18030::Encode(U("衣长;领围;"));
    // big is one byte over MaxListStream; limit is exactly MaxListStream bytes ending in "a;".
    const std::string big(CDBM::MaxListStream + 1, ';');
    const std::string limit = std::string(CDBM::MaxListStream - 2, 'x') + "a;";
    struct Case
    {
        const char* what;
        Streams streams;
        std::vector<std::string> body, pieces, materials;
        int colour;
    };
    // A stream that cannot be used falls back to its own defaults without affecting the other
    // streams, as "a list over the limit" shows with MatNames still read. BackColor is read
    // little-endian from four or fewer bytes, as the two-byte case shows with 0x2211; with eight
    // bytes it stays 0. Text after the last ';' is dropped, and a stream with no ';' at all gives
    // the defaults.
    const std::vector<Case> cases{
        {"eight colour bytes", {{"BackColor", std::string("\x11\x22\x33\x44\x55\x66\x77\x08", 8)}},
         kBodyParts, kPieceNames, kMaterials, 0},
        {"four colour bytes", {{"BackColor", std::string("\x11\x22\x33\x00", 4)}},
         kBodyParts, kPieceNames, kMaterials, 0x332211},
        {"two colour bytes", {{"BackColor", std::string("\x11\x22", 2)}}, kBodyParts, kPieceNames, kMaterials, 0x2211},
        {"empty material list", {{"MatNames", ""}}, kBodyParts, kPieceNames, kMaterials, 0},
        {"a last name without ;", {{"PieceNames", "a;b"}}, kBodyParts, {"a"}, kMaterials, 0},
        {"one empty name", {{"PieceNames", ";"}}, kBodyParts, {""}, kMaterials, 0},
        {"no ; at all", {{"PieceNames", "abc"}}, kBodyParts, kPieceNames, kMaterials, 0},
        {"GBK names", {{"BodyParts", gbk}}, {"衣长", "领围"}, kPieceNames, kMaterials, 0},
        {"empty names between", {{"MatNames", ";x;;"}}, kBodyParts, kPieceNames, {"", "x", ""}, 0},
        {"a list over the limit", {{"BodyParts", big}, {"MatNames", "m;"}}, kBodyParts, kPieceNames, {"m"}, 0},
        {"a list at the limit", {{"BodyParts", limit}}, {std::string(CDBM::MaxListStream - 2, 'x') + "a"},
         kPieceNames, kMaterials, 0},
        {"storage names differ in case", {{"matnames", "q;"}}, kBodyParts, kPieceNames, {"q"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case writes a whole new file, so no stream carries over from an earlier case.
        WriteFile(c.streams);
        const Loaded l = Load();
        EXPECT_EQ(l.body, c.body);
        EXPECT_EQ(l.pieces, c.pieces);
        EXPECT_EQ(l.materials, c.materials);
        EXPECT_EQ(l.colour, c.colour);
    }
}

TEST_F(DBMTest, NamesComeBackAsTheyWereWritten)
{
    // A byte that was no GBK at the end of a name stays that byte.
    const wxString odd = U("号") + wxString(CGb18030::EscapeOf(0x81));
    {
        CDBM db;
        db.BodyParts = wxArrayString();
        db.BodyParts.Add(U("前;后"));
        db.BodyParts.Add(wxString());
        // The scope ends here, and the destructor saves these values.
        db.BodyParts.Add(odd);
        db.PieceNames.Clear();
        db.MatNames.Clear();
        db.MatNames.Add(U("面布"));
        db.BackColor = int(0x00FF8040);
    }
    const std::string written = dir.Read("DesignConfig.dat");
    CDBM db;
    // A ";" in a name splits it, as it always did.
    EXPECT_EQ(Names(db.BodyParts), (std::vector<std::string>{"前", "后", "", std::string(odd.utf8_str())}));
    // An empty list comes back with its defaults.
    EXPECT_EQ(Names(db.PieceNames), kPieceNames);
    EXPECT_EQ(Names(db.MatNames), (std::vector<std::string>{"面布"}));
    EXPECT_EQ(db.BackColor, 0x00FF8040);
    // ListBytes shows the stored form: each name followed by ';', an empty name as an empty entry,
    // and the lone byte written back unchanged.
    EXPECT_EQ(CDBM::ListBytes(db.BodyParts), "\xc7\xb0;\xba\xf3;;\xba\xc5\x81;");
    EXPECT_FALSE(written.empty());
}

// A text file, and the real file cut every 64 bytes from empty onwards, all load as the defaults;
// none of the saved values comes back.
TEST_F(DBMTest, DamagedFilesGiveTheDefaults)
{
    {
        CDBM db;
        db.MatNames.Clear();
        db.MatNames.Add(wxS("cloth"));
        db.BackColor = 0x123456;
    }
    const std::string whole = dir.Read("DesignConfig.dat");
    // Over 1 KB, so the cuts run through the header and into the streams.
    ASSERT_GT(whole.size(), 1024u);

    dir.Write("DesignConfig.dat", "[Global]\nnot a compound file\n");
    Loaded l = Load();
    EXPECT_EQ(l.materials, kMaterials);
    EXPECT_EQ(l.colour, 0);

    for (size_t cut = 0; cut < whole.size(); cut += 64)
    {
        SCOPED_TRACE(cut);
        dir.Write("DesignConfig.dat", whole.substr(0, cut));
        l = Load();
        EXPECT_EQ(l.body, kBodyParts);
        EXPECT_EQ(l.pieces, kPieceNames);
        EXPECT_EQ(l.materials, kMaterials);
        EXPECT_EQ(l.colour, 0);
    }
}

TEST_F(DBMTest, FailedSaveKeepsTheOldFile)
{
    {
        CDBM db;
        db.MatNames.Clear();
        db.MatNames.Add(wxS("old"));
    }
    const std::string old = dir.Read("DesignConfig.dat");
    ASSERT_GT(old.size(), 1024u);
    {
        CDBM db;
        db.MatNames.Clear();
        db.MatNames.Add(wxS("new"));
        {
            // The disk is full: no file may grow past 1 KB.
            NoRoom full(1024);
            ASSERT_TRUE(full.IsSet());
            db.Save();
        }
        // The failed save did not truncate or replace the file written before.
        EXPECT_EQ(dir.Read("DesignConfig.dat"), old);
        // Its own end saves again, now with room.
    }
    // The destructor's save, with room again, replaces the file.
    EXPECT_NE(dir.Read("DesignConfig.dat"), old);
    EXPECT_EQ(Load().materials, std::vector<std::string>{"new"});
}
