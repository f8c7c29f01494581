// The files Zuro writes for Layrun: the marker, session and work files
// byte for byte, the merge of the placements into the piece list, and the
// writers' failures.
#include <gtest/gtest.h>

#include "tests/mark/canvas/NesterFixture.h"
#include "tests/support/CommaLocale.h"

namespace {
// The marker file of the fixture marker with targets A (40 x 30) x 3 and
// B (20 x 50) x 1, as the tables give it.
std::string FixtureMarkerFile()
{
    // The expected head of the marker file: the fixture's width of 1.5 appears as 150.00 in CM,
    // its piece space of 0.6 as a GLOBAL_GAP of 0.300000, and its cloth space of 1.0 as each
    // salvage. Four style pieces follow, covering each pairing of nap and flip flags, then garment
    // 0 opens with its single bundle.
    std::vector<std::string> lines = {
        "NESTER-VER-1",
        "",
        "BEGIN_MARKER 'Red'",
        "",
        "  UNITS           CM",
        "  FABRIC_HEIGHT   150.00",
        "  NAP_CONSTRAINT  0",
        "  FLIP_CONSTRAINT 0",
        "",
        "  GLOBAL_RIGHT_TILT_LIMIT  0",
        "  GLOBAL_LEFT_TILT_LIMIT   0",
        "  GLOBAL_GAP               0.300000",
        "  TOP_SALVAGE              1.000000",
        "  BOTTOM_SALVAGE           1.000000",
        "  LEFT_SALVAGE             1.000000",
        "  CNTRL_MAN_ROTATION_UNIT  180",
        "  CNTRL_AUTO_ROTATION_UNIT 180",
        "  CNTRL_HORZ_FLIP          0",
        "  CNTRL_VERT_FLIP          0",
        "",
        "  BEGIN_STYLE 1",
        "    STYLE_NAME 'TEMPLATE_STYLE'",
        "",
        "    NUMBER_OF_GARMENTS_IN_STYLE 1",
        "    NUMBER_OF_PIECES_IN_STYLE   2",
        "",
        "    BEGIN_STYLE_PIECE           1",
        "      IS_IN_NAP_GROUP           0",
        "      IS_IN_FLIP_GROUP          0",
        "    END_STYLE_PIECE",
        "    BEGIN_STYLE_PIECE           2",
        "      IS_IN_NAP_GROUP           1",
        "      IS_IN_FLIP_GROUP          0",
        "    END_STYLE_PIECE",
        "    BEGIN_STYLE_PIECE           3",
        "      IS_IN_NAP_GROUP           0",
        "      IS_IN_FLIP_GROUP          1",
        "    END_STYLE_PIECE",
        "    BEGIN_STYLE_PIECE           4",
        "      IS_IN_NAP_GROUP           1",
        "      IS_IN_FLIP_GROUP          1",
        "    END_STYLE_PIECE",
        "",
        "    BEGIN_GARMENT           0",
        "      GARMENT_NAME          '1'",
        "      NUMBER_OF_REPLICATION 1",
        "",
        "      BEGIN_BUNDLE          1",
        "      END_BUNDLE",
        "",
    };
    // Appends one piece block to lines, which it captures by reference. The block holds the index,
    // the outline rows as given, fixed rotation and flip fields of -1, the name, size M, and one
    // instance record in bundle 1 for each number in instances.
    const auto block = [&lines](int index, const std::vector<std::string>& vertices, const char* name,
                                std::vector<int> instances) {
        lines.push_back("      BEGIN_PIECE    " + std::to_string(index));
        lines.insert(lines.end(), {"        STYLE_PIECE_ID 1", "", "        BEGIN_VERTICES"});
        lines.insert(lines.end(), vertices.begin(), vertices.end());
        lines.insert(lines.end(), {"        END_VERTICES",
                                   "",
                                   "        MAN_ROTATION_UNIT  -1.000000",
                                   "        AUTO_ROTATION_UNIT -1.000000",
                                   "        HORZ_FLIP          -1",
                                   "        VERT_FLIP          -1",
                                   "        FLIP_STATUS        0",
                                   "        ANGLE              0",
                                   "",
                                   std::string("        PIECE_NAME         ") + name,
                                   "        PIECE_SIZE         M",
                                   "        PIECE_NAP_ARROW    0",
                                   "        TWIN_PIECE         -1000000",
                                   ""});
        // Instance numbers run on from one target to the next, so the caller passes A's 0, 1, 2
        // and then B's 3.
        for (int n : instances)
            lines.insert(lines.end(), {"        BEGIN_PIECE_INSTANCE  " + std::to_string(n), "          BUNDLE_ID  1",
                                       "        END_PIECE_INSTANCE"});
        lines.insert(lines.end(), {"      END_PIECE", ""});
    };
    // The outlines run clockwise, each corner once.
    block(0,
          {"          0.000000      30.000000", "          40.000000      30.000000",
           "          40.000000      0.000000", "          0.000000      0.000000"},
          "A", {0, 1, 2});
    // B's block, index 1, with the single instance that continues after A's three.
    block(1,
          {"          0.000000      50.000000", "          20.000000      50.000000",
           "          20.000000      0.000000", "          0.000000      0.000000"},
          "B", {3});
    // Closes the garment, the style and the marker.
    lines.insert(lines.end(), {"    END_GARMENT", "  END_STYLE", "END_MARKER"});
    // The writer ends every line with CR LF, so the expected text is joined the same way.
    return CrLf(lines);
}

// The session expected after one A is placed at (25, 16). Placements are centres, so the 40 x 30
// piece's corner is NLOC (5, 1) and its right edge gives the length 25 + 20 = 45. The efficiency
// is 1200 / (150 * 45) = 0.177778.
std::string FixtureSessionFile(const std::string& markerFile)
{
    return CrLf({
        "// NESTING-SESSION-DATA-FILE",
        "",
        "BEGIN_MARKER",
        "  MARKER_NAME      'Red'",
        "  MARKER_FILE_NAME " + markerFile,
        "  NUM_OF_COPIES    1",
        "",
        "  MARKER_WIDTH      150.000000",
        "  NWIDTH            150.000000",
        "  MARKER_LENGTH     45.000000",
        "  MARKER_EFFICIENCY 0.177778",
        "  NESTING_METHOD Interactive Nesting",
        "    SESSION_MAN_ROTATION_UNIT  180",
        "    SESSION_AUTO_ROTATION_UNIT 180",
        "    SESSION_HORZ_FLIP          0",
        "    SESSION_VERT_FLIP          0",
        "",
        "  NAP_CONST               0",
        "  FLIP_CONST              0",
        "  CNTRL_CHECK_CONSTRAINTS 0",
        "",
        "  BEGIN_PIECE 0",
        "    PIECE_ID  0",
        "    BUNDLE_ID 1",
        "    ANGLE     0",
        "    FLIP_FLAG 0",
        "    NLOC      (5.000000,1.000000)",
        "  END_PIECE",
        "",
        "END_MARKER",
    });
}
} // namespace

// Writes the fixture marker's two files and compares them byte for byte with the tables, once
// under the C locale and once under a locale that uses a decimal comma.
TEST(NesterFiles, MarkerAndSessionFilesOfAMarker)
{
    // Whatever the locale, numbers go with a decimal point.
    for (bool comma : {false, true})
    {
        // Names the pass in any failure message, so a mismatch can be traced to its locale.
        SCOPED_TRACE(comma ? "German locale" : "C locale");
        std::unique_ptr<CommaLocale> german;
        // The comma locale lives only for the second pass. Asserting that it is active keeps that
        // pass from silently repeating the C locale.
        if (comma)
        {
            german = std::make_unique<CommaLocale>();
            ASSERT_TRUE(german->Active());
        }
        // A fresh fixture for each pass, so the second pass writes into its own folder.
        NesterFixture f;
        CPieceData& a = f.Target("A", 40, 30, 3);
        CPieceData& b = f.Target("B", 20, 50, 1);
        // Only one of A's three instances is laid.
        f.Place(a, 25, 16);
        // The panel's figures measure the marker before a run.
        f.mark.GetMarkLength();
        // The list asks for 2 of A and 1 of B. After the write A holds 3, that is the 2 asked for
        // plus the 1 placed, and B holds 1 with nothing placed.
        CPieceNumArray list;
        PIECENUM entry;
        static_cast<ONEPIECE&>(entry) = a.GetPiece();
        entry.count = 2;
        list.Add(entry);
        static_cast<ONEPIECE&>(entry) = b.GetPiece();
        entry.count = 1;
        list.Add(entry);

        wxString folder = wxString::FromUTF8(f.dir.Path());
        wxString base = wxS("Garment");
        ASSERT_TRUE(f.nester.WriteMarkerFile(&f.mark, list, folder, base));
        // The writer appends the path separator to the folder it was given.
        EXPECT_EQ(folder, wxString::FromUTF8(f.dir.Path() + "/"));
        ASSERT_EQ(list.GetCount(), 2u);
        EXPECT_EQ(list[0].count, 3);
        EXPECT_EQ(list[1].count, 1);
        EXPECT_EQ(f.dir.Read("Garment.dat"), FixtureMarkerFile());
        // The session names the marker file by its full path inside the folder.
        EXPECT_EQ(f.dir.Read("Garment.ses"), FixtureSessionFile(f.dir.File("Garment.dat")));
    }
}

// Placements are added to the counts of the matching list entries, and entries are appended for
// pieces the list lacks, laid and parked instances alike.
TEST(NesterFiles, PlacementsMergeIntoThePieceList)
{
    NesterFixture f;
    CPieceData& a = f.Target("A", 40, 30, 4);
    CPieceData& b = f.Target("B", 20, 50, 2);
    f.Place(a, 25, 16);
    f.Place(a, 100, 16);
    // A parked instance counts, but has no session record and no number.
    f.Place(a, 400, 16, true);
    f.Place(b, 70, 40);

    // The list holds the mirrored twin of A: kept apart from A's placements,
    // and without a target of its own, counted but given no block.
    CPieceNumArray list;
    // The only entry given beforehand is a mirrored A with a count of 1.
    PIECENUM twin;
    static_cast<ONEPIECE&>(twin) = a.GetPiece();
    twin.mirrored = true;
    twin.count = 1;
    list.Add(twin);
    ASSERT_TRUE(f.Write(list));

    // The mirrored entry keeps its place and its count. A is appended with its three placements,
    // the parked one included, and B with its one.
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_TRUE(list[0].mirrored);
    EXPECT_EQ(list[0].count, 1);
    EXPECT_EQ(list[1].name, "A");
    EXPECT_FALSE(list[1].mirrored);
    EXPECT_EQ(list[1].count, 3);
    EXPECT_EQ(list[1].piece, &a);
    EXPECT_EQ(list[2].name, "B");
    EXPECT_EQ(list[2].count, 1);

    const std::string dat = f.dir.Read("Garment.dat");
    // One style piece for each of the three list entries, the mirrored twin included.
    EXPECT_NE(dat.find("    NUMBER_OF_PIECES_IN_STYLE   3\r\n"), std::string::npos);
    // find and rfind agree only if block 0 appears at most once, which shows that the twin adds no
    // second block 0.
    EXPECT_EQ(dat.find("      BEGIN_PIECE    0\r\n"), dat.rfind("      BEGIN_PIECE    0\r\n"));
    // B's instances start after A's target count of 4.
    EXPECT_NE(dat.find("      BEGIN_PIECE    1\r\n"), std::string::npos);
    // B's merged count of 1 gives only instance 4, even though its target asks for 2.
    EXPECT_NE(dat.find("        BEGIN_PIECE_INSTANCE  4\r\n"), std::string::npos);
    EXPECT_EQ(dat.find("        BEGIN_PIECE_INSTANCE  5\r\n"), std::string::npos);

    const std::string ses = f.dir.Read("Garment.ses");
    // A's two laid instances are numbered 0 and 1 with piece id 0, and B's is numbered 4 with
    // piece id 1.
    for (const char* line : {"  BEGIN_PIECE 0\r\n    PIECE_ID  0\r\n", "  BEGIN_PIECE 1\r\n    PIECE_ID  0\r\n",
                             "  BEGIN_PIECE 4\r\n    PIECE_ID  1\r\n"})
        EXPECT_NE(ses.find(line), std::string::npos) << line;
    // The parked A would take number 2, but it writes no session record.
    EXPECT_EQ(ses.find("  BEGIN_PIECE 2\r\n"), std::string::npos);
    // B's centre (70, 40) less its half size of 10 x 25 gives the corner (60, 15).
    EXPECT_NE(ses.find("    NLOC      (60.000000,15.000000)\r\n"), std::string::npos);
}

// Line breaks in the cloth, piece and size names become spaces, and the names are written as GBK
// bytes.
TEST(NesterFiles, NamesAreGbkOnOneLine)
{
    NesterFixture f;
    // Each CR and LF turns into its own space, so the cloth's CR LF leaves two spaces between the
    // characters.
    f.mark.SetCloth(wxString::FromUTF8("红\r\n布"));
    CPieceData& p = f.Target("x", 10, 10, 1);
    p.SetName(wxString::FromUTF8("前片\n2"));
    p.SetSize(wxS("M\rL"));
    // The marker's target record is given the same name and size, so the record and the piece
    // agree.
    f.mark.GetTargetPieces()[0].name = p.GetName();
    f.mark.GetTargetPieces()[0].size = p.GetSize();
    f.Place(p, 5, 5);
    ASSERT_TRUE(f.Write());
    const std::string dat = f.dir.Read("Garment.dat");
    EXPECT_NE(dat.find("BEGIN_MARKER '\xBA\xEC  \xB2\xBC'\r\n"), std::string::npos);
    EXPECT_NE(dat.find("        PIECE_NAME         \xC7\xB0\xC6\xAC 2\r\n"), std::string::npos);
    EXPECT_NE(dat.find("        PIECE_SIZE         M L\r\n"), std::string::npos);
    EXPECT_NE(f.dir.Read("Garment.ses").find("  MARKER_NAME      '\xBA\xEC  \xB2\xBC'\r\n"), std::string::npos);
}

TEST(NesterFiles, WorkFileOfEachMode)
{
    TempDir dir;
    CNester nester;
    const std::string folder = dir.Path() + "/";
    // Builds the whole expected work file around the given action lines, with the folder quoted in
    // CHDIR and in both directory entries.
    const auto expected = [&folder](const std::vector<std::string>& actions) {
        std::vector<std::string> lines = {
            "NESTING-WORK-FILE",
            "",
            "    CHDIR \"" + folder + "\"",
            "BEGIN_TASK",
            "    MARKER_FILE_DIRECTORY \"" + folder + "\"",
            "    SESSION_FILE_DIRECTORY \"" + folder + "\"",
            "",
            "    BEGIN_MARKER_FILE",
            "        \"Garment.dat\"",
            "    END_MARKER_FILE",
            "",
            "    BEGIN_INITIAL_SESSION_FILE",
            "        \"Garment.ses\"",
            "    END_INITIAL_SESSION_FILE",
            "",
            "    BEGIN_AUTOMATIC_ACTIONS",
        };
        lines.insert(lines.end(), actions.begin(), actions.end());
        lines.insert(lines.end(), {"    END_AUTOMATIC_ACTIONS", "END_TASK", "", "END_WORK_FILE"});
        return CrLf(lines);
    };
    // Mode 1 writes a quick nest and leaves its 60 minutes unused. Modes 2 and 3 pass the minutes
    // on as TIME.
    const struct
    {
        int mode;
        int minutes;
        std::vector<std::string> actions;
    } cases[] = {
        {1, 60, {"        FIX_NEST", "        NEST_COMPLETE_QUICK OPTIONALS=0"}},
        {2, 5, {"        PACK TIME=5"}},
        {3, 30, {"        FIX_NEST", "        NEST_COMPLETE MIN_EFF=1 MAX_EFF=100 TIME=30 NUM_SAVE=1 OPTIONALS=0"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        wxString given = wxString::FromUTF8(dir.Path());
        ASSERT_TRUE(nester.WriteWorkFile(c.mode, dir.WxFile("Garment.wrk"), given, wxS("Garment"), c.minutes));
        // As with the marker file, the separator is appended to the folder.
        EXPECT_EQ(given, wxString::FromUTF8(folder));
        EXPECT_EQ(dir.Read("Garment.wrk"), expected(c.actions));
    }
    // A folder that ends in its separator keeps it as it is; a mode that
    // names no action writes nothing.
    wxString given = wxString::FromUTF8(folder);
    // Mode 4 makes the call fail without creating the file.
    EXPECT_FALSE(nester.WriteWorkFile(4, dir.WxFile("Other.wrk"), given, wxS("Garment"), 5));
    EXPECT_EQ(given, wxString::FromUTF8(folder));
    EXPECT_FALSE(Exists(dir.File("Other.wrk")));
}

// Every writer that fails removes its file, old or partly written, instead of leaving it behind.
TEST(NesterFiles, AFailedWriteLeavesNoFileBehind)
{
    NesterFixture f;
    CPieceData& a = f.Target("A", 10, 8, 40);
    // Enough placements for the session to be longer than the marker file.
    for (int i = 0; i < 40; ++i)
        f.Place(a, 10 + 12 * float(i), 10);
    ASSERT_TRUE(f.Write());
    const std::string dat = f.dir.Read("Garment.dat");
    const std::string ses = f.dir.Read("Garment.ses");
    // The limit below relies on this order: at dat.size() bytes the marker file just fits and the
    // session cannot.
    ASSERT_LT(dat.size(), ses.size());

    // The session does not fit: the marker file stays, the old session goes.
    EXPECT_FALSE(WithFileLimit(dat.size(), [&f]() { return f.Write(); }));
    EXPECT_EQ(f.dir.Read("Garment.dat"), dat);
    EXPECT_FALSE(Exists(f.dir.File("Garment.ses")));

    // Neither fits: the old marker file goes too.
    EXPECT_FALSE(WithFileLimit(100, [&f]() { return f.Write(); }));
    EXPECT_FALSE(Exists(f.dir.File("Garment.dat")));

    // Seeds an old work file to show that the failed write deletes it and does not leave the old
    // contents in place.
    f.dir.Write("Garment.wrk", "old");
    EXPECT_FALSE(WithFileLimit(100, [&f]() {
        wxString folder = wxString::FromUTF8(f.dir.Path());
        return f.nester.WriteWorkFile(3, f.File("Garment.wrk"), folder, wxS("Garment"), 30);
    }));
    EXPECT_FALSE(Exists(f.dir.File("Garment.wrk")));

    // No folder to write in.
    wxString missing = wxString::FromUTF8(f.dir.File("missing"));
    wxString base = wxS("Garment");
    CPieceNumArray list;
    EXPECT_FALSE(f.nester.WriteMarkerFile(&f.mark, list, missing, base));
}
