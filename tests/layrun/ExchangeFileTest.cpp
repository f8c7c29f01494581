// The exchange files between the marker program and Layrun: the marker file
// and the work file as the marker program writes them, the session files
// read by the marker program's rules and written for it, and the status
// record with its lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "layrun/exchange/ExchangeText.h"
#include "layrun/exchange/MarkerFile.h"
#include "layrun/exchange/SessionFile.h"
#include "layrun/exchange/StatusFile.h"
#include "layrun/exchange/WorkFile.h"
#include "tests/layrun/WorkFolder.h"
#include "tests/support/TempDir.h"

namespace {
// With the front's 3 copies numbered first, the sleeve's 2 read back as instances 3 and 4.
CWorkFolder SampleFolder(const std::string& path)
{
    CWorkFolder folder(path);
    folder.pieces.push_back({"Front", "M", {{0, 0}, {40, 0}, {40, 30}, {0, 30}}, 3});
    folder.pieces.push_back({"Sleeve right", "L", {{0, 0}, {25, 5}, {25, 45}, {0, 50}}, 2});
    return folder;
}

// Replaces the first occurrence only, and fails the test when the text is absent, so a damaged
// case cannot silently stay good.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}
} // namespace

TEST(LayrunMarkerFile, ReadsWhatTheMarkerProgramWrites)
{
    CWorkFolder folder = SampleFolder("/tmp/w");
    // The quotes inside the name must come back unchanged.
    folder.cloth = "Denim 'blue'";
    folder.width = 147.5;
    // pieceSpace 0.6 is read as a gap of 0.3, half of it, while clothSpace 1.25 becomes each of
    // the three margins checked.
    folder.pieceSpace = 0.6;
    folder.clothSpace = 1.25;
    CMarkerFile marker;
    std::string error;
    ASSERT_TRUE(marker.Parse(folder.MarkerText(), error)) << error;
    EXPECT_EQ(marker.name, "Denim 'blue'");
    EXPECT_DOUBLE_EQ(marker.width, 147.5);
    EXPECT_DOUBLE_EQ(marker.gap, 0.3);
    EXPECT_DOUBLE_EQ(marker.topMargin, 1.25);
    EXPECT_DOUBLE_EQ(marker.bottomMargin, 1.25);
    EXPECT_DOUBLE_EQ(marker.leftMargin, 1.25);
    ASSERT_EQ(marker.pieces.size(), 2u);
    EXPECT_EQ(marker.pieces[1].index, 1);
    EXPECT_EQ(marker.pieces[1].name, "Sleeve right");
    EXPECT_EQ(marker.pieces[1].size, "L");
    ASSERT_EQ(marker.pieces[1].vertices.size(), 4u);
    EXPECT_DOUBLE_EQ(marker.pieces[1].vertices[2].y, 45);
    EXPECT_EQ(marker.pieces[1].instances, (std::vector<long long>{3, 4}));
    // With the default direction the front may lie at 0 or 180 degrees.
    EXPECT_EQ(marker.Angles(marker.pieces[0]), (std::vector<double>{0, 180}));

    // The direction rule: single direction allows no turn at all.
    folder.direction = 0;
    ASSERT_TRUE(marker.Parse(folder.MarkerText(), error)) << error;
    EXPECT_EQ(marker.Angles(marker.pieces[0]), (std::vector<double>{0}));
    folder.direction = 2;
    ASSERT_TRUE(marker.Parse(folder.MarkerText(), error)) << error;
    EXPECT_EQ(marker.Angles(marker.pieces[0]), (std::vector<double>{0, 180}));
    // Direction 2 allows the same two angles and sets horzFlip to 1.
    EXPECT_EQ(marker.horzFlip, 1);

    // A name is written as it is: one holding a line break goes on over the
    // next line, and a file with bare line feeds reads the same.
    folder.pieces[0].name = "Back\nyoke";
    std::string text = folder.MarkerText();
    ASSERT_TRUE(marker.Parse(text, error)) << error;
    EXPECT_EQ(marker.pieces[0].name, "Back\nyoke");
    std::string bare;
    // Dropping every carriage return turns each CRLF into a bare line feed, and both pieces must
    // still be found.
    for (char c : text)
    {
        if (c != '\r')
            bare += c;
    }
    ASSERT_TRUE(marker.Parse(bare, error)) << error;
    EXPECT_EQ(marker.pieces.size(), 2u);
}

TEST(LayrunMarkerFile, RefusesDamagedFilesWithTheLine)
{
    const std::string good = SampleFolder("/tmp/w").MarkerText();
    struct Case
    {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"another file", "NESTING-WORK-FILE\r\n", "NESTER-VER-1"},
        {"cut short", good.substr(0, good.size() / 2), "ends before END_MARKER"},
        {"no width", Replace(good, "  FABRIC_HEIGHT   150.00\r\n", ""), "FABRIC_HEIGHT"},
        {"width not a number", Replace(good, "FABRIC_HEIGHT   150.00", "FABRIC_HEIGHT   1,50"), "line 6:"},
        {"zero width", Replace(good, "FABRIC_HEIGHT   150.00", "FABRIC_HEIGHT   0"), "above 0"},
        {"bad vertex", Replace(good, "          40.000000      0.000000", "          40.000000      x"),
         "two numbers"},
        {"too few vertices",
         Replace(good, "          40.000000      30.000000\r\n          0.000000      30.000000\r\n", ""),
         "fewer than three"},
        {"piece twice", Replace(good, "BEGIN_PIECE    1", "BEGIN_PIECE    0"), "given twice"},
        {"unknown line", Replace(good, "  NAP_CONSTRAINT  0", "  GARBAGE 12"), "unexpected"},
        {"other unit", Replace(good, "UNITS           CM", "UNITS           INCH"), "CM"},
        {"text after the end", good + "BEGIN_MARKER 'x'\r\n", "after END_MARKER"},
        {"binary", std::string("NESTER-VER-1\r\n\0\xff\x01", 17), "unexpected"},
    };
    for (const Case& c : cases)
    {
        CMarkerFile marker;
        std::string error;
        EXPECT_FALSE(marker.Parse(c.text, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(LayrunWorkFile, ReadsTheThreeActions)
{
    CWorkFolder folder("/tmp/AutoMark-123");
    CWorkFile work;
    std::string error;
    // Action set 1 gives a fix then a quick nest, set 2 a single pack with the time in minutes,
    // set 3 two actions ending in a complete nest.
    ASSERT_TRUE(work.Parse(folder.WorkText(1, "60"), error)) << error;
    // All three folders come back as the given folder with a slash appended.
    EXPECT_EQ(work.folder, "/tmp/AutoMark-123/");
    EXPECT_EQ(work.markerFolder, "/tmp/AutoMark-123/");
    EXPECT_EQ(work.sessionFolder, "/tmp/AutoMark-123/");
    EXPECT_EQ(work.markerFile, "Garment.dat");
    EXPECT_EQ(work.initialSession, "Garment.ses");
    ASSERT_EQ(work.actions.size(), 2u);
    EXPECT_EQ(work.actions[0].kind, CWorkFile::ACTION::FixNest);
    EXPECT_EQ(work.actions[1].kind, CWorkFile::ACTION::NestQuick);

    ASSERT_TRUE(work.Parse(folder.WorkText(2, "15"), error)) << error;
    ASSERT_EQ(work.actions.size(), 1u);
    EXPECT_EQ(work.actions[0].kind, CWorkFile::ACTION::Pack);
    EXPECT_DOUBLE_EQ(work.actions[0].minutes, 15);

    ASSERT_TRUE(work.Parse(folder.WorkText(3, "30"), error)) << error;
    ASSERT_EQ(work.actions.size(), 2u);
    EXPECT_EQ(work.actions[1].kind, CWorkFile::ACTION::NestComplete);
    EXPECT_DOUBLE_EQ(work.actions[1].minutes, 30);

    // Blanks and backslashes in a folder stand as they are.
    CWorkFolder windows("C:\\Documents and Settings\\cad\\AutoMark-9");
    ASSERT_TRUE(work.Parse(windows.WorkText(2, "1"), error)) << error;
    // A forward slash is appended even after backslashes.
    EXPECT_EQ(work.folder, "C:\\Documents and Settings\\cad\\AutoMark-9/");
}

TEST(LayrunWorkFile, RefusesDamagedFiles)
{
    const std::string good = CWorkFolder("/tmp/w").WorkText(3, "30");
    // The cut-short case stops right before END_TASK, so the reader hits the end without
    // END_WORK_FILE; the no-actions case removes both action lines of set 3.
    const struct
    {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "empty"},
        {"marker file instead", "NESTER-VER-1\r\n", "NESTING-WORK-FILE"},
        {"cut short", good.substr(0, good.find("END_TASK")), "ends before END_WORK_FILE"},
        {"no time", Replace(good, "TIME=30 ", ""), "TIME"},
        {"time not a number", Replace(good, "TIME=30", "TIME=half"), "TIME"},
        {"negative time", Replace(good, "TIME=30", "TIME=-5"), "minutes from 0"},
        {"unknown action", Replace(good, "        FIX_NEST", "        SHUFFLE"), "unknown action"},
        {"no actions", Replace(Replace(good, "        FIX_NEST\r\n", ""),
                               "        NEST_COMPLETE MIN_EFF=1 MAX_EFF=100 TIME=30 NUM_SAVE=1 OPTIONALS=0\r\n", ""),
         "no action"},
        {"no marker file", Replace(good, "        \"Garment.dat\"\r\n", ""), "no marker file"},
        {"unquoted folder", Replace(good, "    CHDIR \"/tmp/w/\"", "    CHDIR /tmp/w/"), "double quotes"},
    };
    for (const auto& c : cases)
    {
        CWorkFile work;
        std::string error;
        EXPECT_FALSE(work.Parse(c.text, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(LayrunSessionFile, ReadsByTheMarkerProgramsRules)
{
    // The marker program's own session reads back to its numbers.
    CWorkFolder folder = SampleFolder("/tmp/w");
    // Fields are instance, piece, angle, flip, x and y; the angles read back unscaled.
    folder.session.push_back({0, 0, 180000, 0, 1.5, 2.25});
    folder.session.push_back({4, 1, -210000, 1, 100, 0});
    std::vector<SESSIONPIECE> pieces = CSessionFile::Parse(folder.SessionText());
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].piece, 0);
    EXPECT_DOUBLE_EQ(pieces[0].angle, 180000);
    EXPECT_EQ(pieces[0].flip, 0);
    EXPECT_DOUBLE_EQ(pieces[0].x, 1.5);
    EXPECT_DOUBLE_EQ(pieces[0].y, 2.25);
    EXPECT_EQ(pieces[1].instance, 4);
    EXPECT_DOUBLE_EQ(pieces[1].angle, -210000);
    EXPECT_EQ(pieces[1].flip, 1);

    // Keys in any case and anywhere in a line, the first that matches
    // deciding; a record without END_PIECE goes on into the next one; what
    // does not scan keeps its value; the end of the data places the piece.
    const std::string text = "BEGIN_MARKER\r\n"
                             "begin_piece 7\r\n"
                             "  piece_id 3\r\n"
                             "  NLOC (4.5,6.5)\r\n"
                             "  PIECE_ID 2 ANGLE 90000\r\n"
                             "BEGIN_PIECE 8\r\n"
                             "  ANGLE 44900\r\n"
                             "  FLIP_FLAG x\r\n"
                             "  NLOC (x,9)\r\n"
                             "  END_PIECE\r\n"
                             "BEGIN_PIECE 9\n"
                             "  PIECE_ID  1\n"
                             "  NLOC      (10.000000,11.000000)\n";
    // The record opened as 7 has no END_PIECE, so BEGIN_PIECE 8 continues it with instance 7 kept:
    // PIECE_ID 2 on a later line replaces piece_id 3, ANGLE 44900 is the last angle, FLIP_FLAG x
    // leaves flip 0 and NLOC (x,9) leaves (4.5,6.5). Record 9 is closed by the end of the text,
    // giving 2 pieces.
    pieces = CSessionFile::Parse(text);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].instance, 7);
    EXPECT_EQ(pieces[0].piece, 2);
    EXPECT_DOUBLE_EQ(pieces[0].angle, 44900);
    EXPECT_EQ(pieces[0].flip, 0);
    EXPECT_DOUBLE_EQ(pieces[0].x, 4.5);
    EXPECT_DOUBLE_EQ(pieces[0].y, 6.5);
    EXPECT_EQ(pieces[1].piece, 1);
    EXPECT_DOUBLE_EQ(pieces[1].x, 10);

    // END_MARKER outside a piece ends the reading.
    EXPECT_TRUE(CSessionFile::Parse("END_MARKER\r\nBEGIN_PIECE 1\r\nPIECE_ID 0\r\nEND_PIECE\r\n").empty());
}

TEST(LayrunSessionFile, WritesTheFormatWithTheEfficiencyUpFront)
{
    SESSIONHEADER header;
    header.markerName = "Cotton";
    header.markerFile = "/tmp/w/Garment.dat";
    header.width = 150;
    header.length = 183.5;
    header.efficiency = 0.8864021;
    header.manualRotation = 180;
    header.autoRotation = 180;
    std::vector<SESSIONPIECE> pieces{{12, 3, 180000, 0, 1, 2.5}, {13, 3, -30000, 1, 10.25, 0}};
    const std::string text = CSessionFile::Format(header, pieces);
    // The first 48 bytes: the header comment, a blank line and BEGIN_MARKER, each ended by CRLF,
    // then the two spaces before the first field.
    EXPECT_EQ(text.substr(0, 48), "// NESTING-SESSION-DATA-FILE\r\n\r\nBEGIN_MARKER\r\n  ");
    EXPECT_NE(text.find("  MARKER_NAME      'Cotton'\r\n  MARKER_FILE_NAME /tmp/w/Garment.dat\r\n"), std::string::npos);
    // The efficiency is written with six decimals, 0.8864021 as 0.886402.
    EXPECT_NE(text.find("  MARKER_LENGTH     183.500000\r\n  MARKER_EFFICIENCY 0.886402\r\n"), std::string::npos);
    EXPECT_NE(text.find("    SESSION_AUTO_ROTATION_UNIT 180\r\n"), std::string::npos);
    EXPECT_NE(text.find("  BEGIN_PIECE 13\r\n    PIECE_ID  3\r\n    BUNDLE_ID 1\r\n    ANGLE     -30000\r\n"
                        "    FLIP_FLAG 1\r\n    NLOC      (10.250000,0.000000)\r\n  END_PIECE\r\n\r\n"),
              std::string::npos);
    // The last 12 bytes are END_MARKER and its CRLF.
    EXPECT_EQ(text.substr(text.size() - 12), "END_MARKER\r\n");
    const std::vector<SESSIONPIECE> back = CSessionFile::Parse(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].piece, 3);
    EXPECT_DOUBLE_EQ(back[1].angle, -30000);
    EXPECT_DOUBLE_EQ(back[1].x, 10.25);

    // The marker program reads the efficiency from the first 512 bytes only:
    // long names must not push it out.
    header.markerName = std::string(300, 'N');
    // A 300-character name and a 251-character path would push later fields past byte 512 if
    // written before the efficiency; at + 28, the end of its 28-byte line, must stay below 512.
    header.markerFile = "/" + std::string(250, 'f');
    const std::string long_ = CSessionFile::Format(header, pieces);
    const size_t at = long_.find("MARKER_EFFICIENCY 0.886402\r\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(at + 28, 512u);
    EXPECT_NE(long_.find("  MARKER_NAME      '" + header.markerName + "'"), std::string::npos);
}

TEST(LayrunSessionFile, ReplacesTheFileWhole)
{
    TempDir dir;
    const std::string path = dir.File("best.ses");
    std::string error;
    ASSERT_TRUE(CSessionFile::Write(path, "first\r\n", error)) << error;
    ASSERT_TRUE(CSessionFile::Write(path, "second\r\n", error)) << error;
    EXPECT_EQ(dir.Read("best.ses"), "second\r\n");
    // After both writes best.ses.part must read back empty, so no partial copy is left beside the
    // file.
    EXPECT_EQ(dir.Read("best.ses.part"), "");
    // A missing folder fails the write, and the error names the path.
    EXPECT_FALSE(CSessionFile::Write(dir.File("missing/best.ses"), "x", error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST(LayrunStatusFile, WritesItsFieldsUnderTheLock)
{
    TempDir dir;
    const std::string path = dir.File("Garment.tmp");
    // A record of 1752 zero bytes with two marked bytes, at 20 and 100, that the status writer
    // must leave alone.
    std::string created(1752, '\0');
    created[20] = 1;
    created[100] = 'z';
    dir.Write("Garment.tmp", created);

    CStatusFile status;
    std::string error;
    ASSERT_TRUE(status.Open(path, error)) << error;
    int32_t counter = -1;
    ASSERT_TRUE(status.ReadCounter(counter));
    EXPECT_EQ(counter, 0);
    NESTREPORT report;
    report.percent = 42;
    report.bestSession = "/tmp/a b/Garment-best.ses";
    // The counter 0x01020304 is expected at bytes 792 to 795 as 04 03 02 01, lowest byte first.
    report.counter = 0x01020304;
    ASSERT_TRUE(status.Write(report, 50));
    std::string bytes = dir.Read("Garment.tmp");
    ASSERT_EQ(bytes.size(), 1752u);
    // Percent lands at byte 12; bytes 4 to 7 read 0 after this write and 1 after the next one that
    // succeeds.
    EXPECT_EQ(bytes[12], 42);
    EXPECT_EQ(bytes.substr(4, 4), std::string("\0\0\0\0", 4));
    EXPECT_EQ(bytes.substr(536, report.bestSession.size() + 1), report.bestSession + '\0');
    EXPECT_EQ(bytes.substr(792, 4), "\x04\x03\x02\x01");
    // What belongs to the marker program stays.
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(bytes[100], 'z');

    // While the reader holds the record, nothing is written; afterwards the
    // write goes through.
    const int reader = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(reader, 0);
    struct flock lock;
    std::memset(&lock, 0, sizeof(lock));
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = 1752;
    // F_OFD_SETLK ties the lock to this open descriptor rather than to the process, so it can
    // stand against the writer in the same process.
    ASSERT_EQ(::fcntl(reader, F_OFD_SETLK, &lock), 0);
    report.finished = true;
    report.percent = 100;
    // With a wait of 20 the write gives up while the read lock is held, and byte 12 still shows
    // 42.
    EXPECT_FALSE(status.Write(report, 20));
    EXPECT_EQ(dir.Read("Garment.tmp")[12], 42);
    {
        // A long wait gives up once the run is being ended: the reader lets
        // go only well after the write would otherwise have got through.
        std::atomic<bool> ending{true};
        std::atomic<bool> returned{false};
        // The holder keeps the lock for up to 500 sleeps of 10 ms, about 5 seconds, or until Write
        // returns; with ending already true, Write must give up before that instead of using its
        // wait of 60000.
        std::thread holder([&]() {
            for (int i = 0; i < 500 && !returned.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            struct flock release = lock;
            release.l_type = F_UNLCK;
            ::fcntl(reader, F_OFD_SETLK, &release);
        });
        EXPECT_FALSE(status.Write(report, 60000, &ending));
        returned = true;
        holder.join();
        EXPECT_EQ(dir.Read("Garment.tmp")[12], 42);
        // The holder has released the lock, so it is taken again for the release below.
        ASSERT_EQ(::fcntl(reader, F_OFD_SETLK, &lock), 0);
    }
    lock.l_type = F_UNLCK;
    ASSERT_EQ(::fcntl(reader, F_OFD_SETLK, &lock), 0);
    EXPECT_TRUE(status.Write(report, 20));
    bytes = dir.Read("Garment.tmp");
    EXPECT_EQ(bytes[12], 100);
    EXPECT_EQ(bytes.substr(4, 4), std::string("\1\0\0\0", 4));
    // And the writer holds no lock once it is done.
    lock.l_type = F_WRLCK;
    // A write lock is granted only while no other description holds a lock on the range, so this
    // shows the writer let go of its own.
    EXPECT_EQ(::fcntl(reader, F_OFD_SETLK, &lock), 0);
    ::close(reader);

    // A path that does not fit the record is not written; a missing record
    // is created at its full size.
    report.bestSession = std::string(256, 'p');
    // From byte 536 up to the counter at 792 there are 256 bytes; 256 characters plus the ending
    // zero need 257, so the write is refused.
    EXPECT_FALSE(status.Write(report, 20));
    CStatusFile fresh;
    // Opening a path with no file creates the record at its full 1752 bytes.
    ASSERT_TRUE(fresh.Open(dir.File("new.tmp"), error)) << error;
    EXPECT_EQ(dir.Read("new.tmp").size(), 1752u);
}
