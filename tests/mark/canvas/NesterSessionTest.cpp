// Sessions read back into the marker: turns and mirrors as Zuro writes
// them, what the reader makes of sessions of any shape, the efficiency, and
// the line reader.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "tests/mark/canvas/NesterFixture.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/PolylineHelpers.h"

namespace {
// One placed instance as read back from the marker: its record's name, its method's flags and
// angle, and its box corner.
struct PLACED
{
    std::string name;
    int flags;
    float angle;
    // The lower-left corner of the placed instance's box.
    float x;
    float y;
};

// Walks every record and each method of it in order, so tests can compare the placements by index
// with their expected list.
std::vector<PLACED> Placements(COneMark& mark)
{
    std::vector<PLACED> out;
    for (int r = 0; r < mark.GetMarkInfoCount(); ++r)
    {
        const PIECEMARKINFO& info = *mark.GetMarkInfo(r);
        for (size_t i = 0; i < info.methods.GetCount(); ++i)
        {
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            mark.GetPieceData(r, int(i), true)->GetBoundBox(x0, y0, x1, y1);
            out.push_back({std::string(info.name.utf8_str()), info.methods[i].flags, info.methods[i].angle, x0, y0});
        }
    }
    return out;
}

// The value after the key in the first line that starts with it.
std::string ValueOf(const std::string& text, const std::string& key)
{
    // Searching for a CRLF before the key means a match must start a line. Because the key carries
    // its padding, the value must also start in the written column.
    const size_t at = text.find("\r\n" + key);
    if (at == std::string::npos)
        return "(none)";
    // Skips the two line-end bytes and the key. For "\r\n    ANGLE     180000\r\n" this gives
    // "180000".
    const size_t from = at + 2 + key.size();
    // When no line end follows, find gives npos, and the length runs to the end of the text.
    return text.substr(from, text.find("\r\n", from) - from);
}

// The outline of instance (0, 0), with edge deltas.
PolylineHelpers::Points OutlineOf(COneMark& mark)
{
    return PolylineHelpers::PointsOf(COneMark::GetPiecePoly(mark.GetPieceData(0, 0, true), true));
}

// Whether the two outlines have the same corners, whichever comes first.
bool SameCorners(const PolylineHelpers::Points& a, const PolylineHelpers::Points& b)
{
    // Order is not compared, so an outline that starts at another corner still matches. The 2e-3
    // tolerance covers values that pass through written text.
    if (a.size() != b.size())
        return false;
    for (const auto& p : a)
    {
        bool found = false;
        for (const auto& q : b)
            found = found || (std::fabs(p.first - q.first) < 2e-3f && std::fabs(p.second - q.second) < 2e-3f);
        if (!found)
            return false;
    }
    return true;
}

// A piece that no mirror or half turn leaves as it was.
CPieceData& Asymmetric(NesterFixture& f)
{
    // Made as a 1 by 1 target, then its frame is emptied and rebuilt as the five corners below,
    // with a count of 1.
    CPieceData& p = f.Target("Yoke", 1, 1, 1);
    p.GetFrame()->DoEmpty();
    // The slant from (40,10) to (10,30) is what leaves the shape different under either mirror and
    // under a half turn.
    const PolylineHelpers::Points c = {{0, 0}, {40, 0}, {40, 10}, {10, 30}, {0, 30}};
    for (size_t k = 0; k < c.size(); ++k)
        p.GetFrame()->Add(PolylineHelpers::Poly<float>({c[k], c[(k + 1) % c.size()]}));
    *p.GetDir() = PolylineHelpers::Poly<float>({{5, 15}, {35, 15}});
    return p;
}
} // namespace

TEST(NesterSession, TurnsAndMirrorsComeBackAsTheyWent)
{
    const uint8_t Turn = PIECEMARKMETHOD::TurnFlag, Horz = PIECEMARKMETHOD::HorzMirrorFlag,
                  Vert = PIECEMARKMETHOD::VertMirrorFlag;
    // Each case gives the flags and angle placed, the ANGLE text and FLIP_FLAG expected in the
    // session, and the flags and angle expected back. In the Vert|Turn -30 row, a vertical mirror
    // is a horizontal mirror plus a half turn, so -30 + 180 = 150. In the same way, both mirrors
    // together are a half turn.
    const struct
    {
        uint8_t flags;
        float angle;
        const char* written;
        const char* flip;
        uint8_t flagsBack;
        float angleBack;
    } cases[] = {
        {Horz, 0, "180000", "1", Horz, 0},
        {Vert, 0, "0", "1", Vert, 0},
        {Horz | Turn, 30, "-210000", "1", Horz | Turn, 30},
        {Turn, 44.9f, "44900", "0", Turn, 44.9f},
        {Turn, 180, "180000", "0", Turn, 180},
        // The same lie of the piece, named the other way.
        {Vert | Turn, -30, "-330000", "1", Horz | Turn, 150},
        {Horz | Vert, 0, "180000", "0", Turn, 180},
        {Horz | Vert | Turn, 10, "190000", "0", Turn, 190},
        // An angle without its turn bit does not turn the piece.
        {0, 30, "0", "0", 0, 0},
    };
    // A fresh fixture for each case, so no earlier record is left in the marker.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "flags " << int(c.flags) << " angle " << c.angle);
        NesterFixture f;
        CPieceData& yoke = Asymmetric(f);
        f.Place(yoke, 60, 40, false, c.flags, c.angle);
        // The outline before writing is kept, so the one read back must cover the same corners
        // even when the flags come back named another way.
        const PolylineHelpers::Points before = OutlineOf(f.mark);
        ASSERT_TRUE(f.Write());
        const std::string ses = f.dir.Read("Garment.ses");
        // Keys are matched with their padding, so the values are checked as written in the
        // session's columns.
        EXPECT_EQ(ValueOf(ses, "    ANGLE     "), c.written);
        EXPECT_EQ(ValueOf(ses, "    FLIP_FLAG "), c.flip);

        ASSERT_TRUE(f.nester.LoadSession(&f.mark, f.File("Garment.ses")));
        // Reading the session back leaves exactly one record, the one piece.
        ASSERT_EQ(f.mark.GetMarkInfoCount(), 1);
        const PIECEMARKMETHOD& back = f.mark.GetMarkInfo(0)->methods[0];
        EXPECT_EQ(back.flags, c.flagsBack);
        EXPECT_NEAR(back.angle, c.angleBack, 1e-3);
        EXPECT_TRUE(SameCorners(OutlineOf(f.mark), before));
    }
}

// A session writes a turn as an int of thousandths of a degree. A turn read
// beyond that is none: written back as a run starts, it would have come
// back as another turn, and the piece elsewhere. Within it, what is written
// back places the piece alike.
TEST(NesterSession, ATurnBeyondWhatASessionWritesIsNoTurn)
{
    // Each case gives the ANGLE text read, the flags and turn expected, and the ANGLE text
    // expected when written back. For "2147483647", 2147483.647 degrees is held by a float as
    // 2147483.75, since floats are 0.25 apart at that size. 2147483.75 thousandths would pass the
    // int's largest, yet the expected text is the largest int itself.
    const uint8_t Turn = PIECEMARKMETHOD::TurnFlag;
    const struct
    {
        const char* angle;
        uint8_t flags;
        float turn;
        const char* written;
    } cases[] = {
        {"888888888888888", 0, 0, "0"},
        {"2147483647", Turn, 2147483.75f, "2147483647"},
        {"-2147483648", Turn, -2147483.75f, "-2147483648"},
        // The next number a float holds beyond the int's least.
        {"-2147483904", 0, 0, "0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.angle);
        NesterFixture f;
        Asymmetric(f);
        // One piece, index 0, at (5,-2), with a further field after the angle on the ANGLE line.
        f.dir.Write("in.ses", CrLf({"// NESTING-SESSION-DATA-FILE", "BEGIN_MARKER", "  BEGIN_PIECE 0", "    PIECE_ID  0",
                                    std::string("    ANGLE  ") + c.angle + "   0",
                                    "    NLOC      (5.000000,-2.000000)", "  END_PIECE", "END_MARKER"}));
        ASSERT_TRUE(f.nester.LoadSession(&f.mark, f.File("in.ses")));
        const std::vector<PLACED> read = Placements(f.mark);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].flags, c.flags);
        // An exact compare: the expected turn is the very float that the text rounds to.
        EXPECT_EQ(read[0].angle, c.turn);
        // The box corner equals NLOC, so NLOC gives the placed box's lower-left corner.
        EXPECT_NEAR(read[0].x, 5, 1e-3);
        EXPECT_NEAR(read[0].y, -2, 1e-3);
        const PolylineHelpers::Points outline = OutlineOf(f.mark);

        // Written and read once more, the flags and angle must equal what was first read, and the
        // piece must cover the same corners.
        ASSERT_TRUE(f.Write());
        EXPECT_EQ(ValueOf(f.dir.Read("Garment.ses"), "    ANGLE     "), c.written);
        ASSERT_TRUE(f.nester.LoadSession(&f.mark, f.File("Garment.ses")));
        const std::vector<PLACED> back = Placements(f.mark);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].flags, read[0].flags);
        EXPECT_EQ(back[0].angle, read[0].angle);
        EXPECT_TRUE(SameCorners(OutlineOf(f.mark), outline));
    }
}

TEST(NesterSession, EdgeDeltasCountInTheCornerButNotInThePlacement)
{
    NesterFixture f;
    CPieceData& a = f.Target("A", 40, 30, 2);
    // The left edge (3 of the rectangle's four) grows by 2 cm.
    f.mark.SetPieceEdgeDelta(a.GetFile(), a.GetName(), 3, 2);
    f.Place(a, 60, 40);
    ASSERT_TRUE(f.Write());
    // x 38 is 60, less half the 40 cm width, less the 2 cm grown to the left. y 25 is 40 less half
    // of 30.
    EXPECT_EQ(ValueOf(f.dir.Read("Garment.ses"), "    NLOC      "), "(38.000000,25.000000)");
    // The marker file holds the grown corner (-2,30).
    EXPECT_NE(f.dir.Read("Garment.dat").find("          -2.000000      30.000000\r\n"), std::string::npos);
    ASSERT_TRUE(f.nester.LoadSession(&f.mark, f.File("Garment.ses")));
    // Read back, the placement is 60,40 again: the delta moved only the written corner.
    EXPECT_NEAR(f.mark.GetMarkInfo(0)->methods[0].x, 60, 1e-4);
    EXPECT_NEAR(f.mark.GetMarkInfo(0)->methods[0].y, 40, 1e-4);
}

// Layrun nests the piece with its edge deltas: one closed outline. A moved
// edge no longer meets its neighbours; the outline joins them with a straight
// line, so no corner of the grown piece is left out.
TEST(NesterSession, EdgeDeltasHandLayrunTheGrownOutline)
{
    // The rectangle's edges run bottom 0, right 1, top 2, left 3. Each case lists the deltas set
    // and the vertices expected in the marker file, in order. When the left edge grows by 2, the
    // outline runs up x = -2, then joins along y = 30 to (0,30).
    const struct
    {
        const char* what;
        std::vector<std::pair<int, float>> deltas;
        PolylineHelpers::Points vertices;
    } cases[] = {
        {"left edge grown", {{3, 2}}, {{-2, 0}, {-2, 30}, {0, 30}, {40, 30}, {40, 0}, {0, 0}}},
        {"left edge shrunk", {{3, -2}}, {{2, 0}, {2, 30}, {0, 30}, {40, 30}, {40, 0}, {0, 0}}},
        {"bottom edge grown", {{0, 2}}, {{0, 0}, {0, 30}, {40, 30}, {40, 0}, {40, -2}, {0, -2}}},
        {"bottom and right edges grown", {{0, 2}, {1, 1}},
         {{0, 0}, {0, 30}, {40, 30}, {41, 30}, {41, 0}, {40, -2}, {0, -2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        NesterFixture f;
        CPieceData& a = f.Target("A", 40, 30, 1);
        for (const auto& d : c.deltas)
            f.mark.SetPieceEdgeDelta(a.GetFile(), a.GetName(), d.first, d.second);
        f.Place(a, 60, 40);
        ASSERT_TRUE(f.Write());
        const std::string text = f.dir.Read("Garment.dat");
        // The vertices lie between the BEGIN_VERTICES line and the END_VERTICES line; 16 is the
        // length of "BEGIN_VERTICES\r\n".
        const size_t from = text.find("BEGIN_VERTICES\r\n");
        const size_t to = text.find("        END_VERTICES", from);
        ASSERT_NE(from, std::string::npos) << text;
        ASSERT_NE(to, std::string::npos);
        PolylineHelpers::Points got;
        std::istringstream lines(text.substr(from + 16, to - from - 16));
        float x = 0, y = 0;
        // Reads x,y pairs until the text runs out.
        while (lines >> x >> y)
            got.emplace_back(x, y);
        // Compared in order, so the vertex order counts as well as the points.
        PolylineHelpers::ExpectPointsNear(got, c.vertices, 1e-5, "vertex");
    }
}

// A is index 0 and B is index 1, as PIECE_ID picks them. A record with no END_PIECE does not end
// at the next BEGIN_PIECE, so that ANGLE and NLOC go to A. On one line, PIECE_ID is taken and the
// ANGLE after it is not. A value that fails to scan keeps the last good one, here PIECE_ID 1, x 7,
// y 3.5 and ANGLE 90000. In the long line, the key past the first 1024 characters is still found.
// ANGLE 180000 with FLIP_FLAG 1 comes back as a horizontal mirror with no turn.
TEST(NesterSession, ReadsSessionsOfAnyShape)
{
    const std::string longLine(1024, 'x');
    const struct
    {
        const char* what;
        std::string text;
        std::vector<PLACED> placed;
    } cases[] = {
        {"keys in any case", "begin_piece 0\nPiece_Id 1\nnloc (3,4)\nend_piece\nEND_MARKER\n", {{"B", 0, 0, 3, 4}}},
        {"a record without END_PIECE runs into the next",
         "BEGIN_PIECE 0\r\nPIECE_ID 0\r\nNLOC (1,1)\r\nBEGIN_PIECE 1\r\nANGLE 180000\r\nNLOC (5,6)\r\nEND_PIECE\r\n",
         {{"A", PIECEMARKMETHOD::TurnFlag, 180, 5, 6}}},
        {"unknown and missing indexes are dropped",
         "BEGIN_PIECE\nPIECE_ID 7\nEND_PIECE\nBEGIN_PIECE\nPIECE_ID -1\nEND_PIECE\n"
         "BEGIN_PIECE\nPIECE_ID 1\nNLOC (2,3)\nEND_PIECE\nBEGIN_PIECE\nNLOC (9,9)\nEND_PIECE\n",
         {{"B", 0, 0, 2, 3}}},
        {"PIECE_ID goes before ANGLE", "BEGIN_PIECE\nPIECE_ID 1 ANGLE 90000\nEND_PIECE\n", {{"B", 0, 0, 0, 0}}},
        {"what does not scan keeps its value",
         "BEGIN_PIECE\nPIECE_ID 1\nPIECE_ID one\nPIECE_ID 99999999999\nNLOC (2.5,3.5)\nNLOC (nan,4)\nNLOC (7,inf)\n"
         "ANGLE 90000\nANGLE inf\nANGLE nan\nANGLE 1e50\nANGLE\nFLIP_FLAG\nFLIP_FLAG x\nEND_PIECE\n",
         {{"B", PIECEMARKMETHOD::TurnFlag, 90, 7, 3.5f}}},
        {"the data end inside a piece", "BEGIN_PIECE\nPIECE_ID 0\nNLOC (+7,8e0)", {{"A", 0, 0, 7, 8}}},
        {"END_MARKER ends the reading",
         "BEGIN_PIECE\nPIECE_ID 0\nEND_PIECE\nEND_MARKER\nBEGIN_PIECE\nPIECE_ID 1\nEND_PIECE\n",
         {{"A", 0, 0, 0, 0}}},
        {"a NUL ends the data",
         std::string("BEGIN_PIECE\nPIECE_ID 0\nEND_PIECE\n") + '\0' + "BEGIN_PIECE\nPIECE_ID 1\nEND_PIECE\n",
         {{"A", 0, 0, 0, 0}}},
        {"a long line is read in pieces", "BEGIN_PIECE\n" + longLine + "PIECE_ID 1\nEND_PIECE\n", {{"B", 0, 0, 0, 0}}},
        {"a flipped piece", "BEGIN_PIECE\nPIECE_ID 0\nANGLE 180000\nFLIP_FLAG 1\nNLOC (10,20)\nEND_PIECE\n",
         {{"A", PIECEMARKMETHOD::HorzMirrorFlag, 0, 10, 20}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        NesterFixture f;
        // The order of the targets gives A index 0 and B index 1.
        f.Target("A", 40, 30, 5);
        f.Target("B", 20, 50, 5);
        f.dir.Write("in.ses", c.text);
        ASSERT_TRUE(f.nester.LoadSession(&f.mark, f.File("in.ses")));
        const std::vector<PLACED> got = Placements(f.mark);
        // ASSERT rather than EXPECT, so the loop below never indexes past either list.
        ASSERT_EQ(got.size(), c.placed.size());
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].name, c.placed[i].name);
            EXPECT_EQ(got[i].flags, c.placed[i].flags);
            EXPECT_NEAR(got[i].angle, c.placed[i].angle, 1e-4);
            EXPECT_NEAR(got[i].x, c.placed[i].x, 1e-4);
            EXPECT_NEAR(got[i].y, c.placed[i].y, 1e-4);
        }
    }
}

// Each text here places nothing: an empty file, a header only, an unknown index, a record with no
// index, and an unusable place. Each is refused, and the marker keeps its one record with its one
// method.
TEST(NesterSession, ASessionWithNothingToPlaceLeavesTheMarker)
{
    NesterFixture f;
    CPieceData& a = f.Target("A", 40, 30, 5);
    f.Place(a, 25, 16);
    for (const char* text : {"", "// NESTING-SESSION-DATA-FILE\r\nBEGIN_MARKER\r\nEND_MARKER\r\n",
                             "BEGIN_PIECE 0\r\n  PIECE_ID  3\r\nEND_PIECE\r\n", "BEGIN_PIECE 0\r\nEND_PIECE\r\n",
                             // A place beyond the floats' range.
                             "BEGIN_PIECE 0\r\nPIECE_ID 0\r\nNLOC (3e38,3e38)\r\nEND_PIECE\r\n"})
    {
        SCOPED_TRACE(text);
        f.dir.Write("in.ses", text);
        EXPECT_FALSE(f.nester.LoadSession(&f.mark, f.File("in.ses")));
        ASSERT_EQ(f.mark.GetMarkInfoCount(), 1);
        EXPECT_EQ(f.mark.GetMarkInfo(0)->methods.GetCount(), 1u);
    }
    // A file that is not there, and a null marker, are both refused.
    EXPECT_FALSE(f.nester.LoadSession(&f.mark, f.File("missing.ses")));
    EXPECT_FALSE(f.nester.LoadSession(nullptr, f.File("in.ses")));
    EXPECT_EQ(f.mark.GetMarkInfoCount(), 1);
    // Only one target exists, so index 1 and index -1 are both refused.
    EXPECT_FALSE(f.nester.PlacePiece(&f.mark, 1, 0, 0, 0, 0));
    EXPECT_FALSE(f.nester.PlacePiece(&f.mark, -1, 0, 0, 0, 0));
}

TEST(NesterSession, NumbersReadInAnyLocale)
{
    // Under a locale whose decimal mark is a comma, the session's points must still read 1.5, 2.25
    // and 0.8125.
    CommaLocale german;
    ASSERT_TRUE(german.Active());
    NesterFixture f;
    f.Target("A", 40, 30, 5);
    f.dir.Write("in.ses", "  MARKER_EFFICIENCY 0.812500\r\nBEGIN_PIECE 0\r\nPIECE_ID 0\r\nNLOC (1.5,2.25)\r\nEND_PIECE\r\n");
    ASSERT_TRUE(f.nester.LoadSession(&f.mark, f.File("in.ses")));
    const std::vector<PLACED> got = Placements(f.mark);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].x, 1.5, 1e-5);
    EXPECT_NEAR(got[0].y, 2.25, 1e-5);
    float efficiency = 0;
    ASSERT_TRUE(f.nester.ReadEfficiency(f.File("in.ses"), efficiency));
    EXPECT_FLOAT_EQ(efficiency, 0.8125f);
}

// ReadEfficiency succeeds for any file it can read. When no good value lies in the first 512
// bytes, it leaves the efficiency as it was, -1 here.
TEST(NesterSession, EfficiencyIsLookedForInTheFirst512Bytes)
{
    TempDir dir;
    CNester nester;
    // Fifty lines of padding, reaching far past byte 512.
    const std::string padding = CrLf(std::vector<std::string>(50, "  NAP_CONST               0"));
    const struct
    {
        const char* what;
        std::string text;
        float expected;
    } cases[] = {
        {"near the start", "BEGIN_MARKER\r\n  MARKER_EFFICIENCY 0.750000\r\n", 0.75f},
        {"in lower case", "  marker_efficiency 0.5\r\n", 0.5f},
        {"the first of two", "MARKER_EFFICIENCY 0.25\r\nMARKER_EFFICIENCY 0.5\r\n", 0.25f},
        {"beyond byte 512", padding + "  MARKER_EFFICIENCY 0.750000\r\n", -1},
        {"cut at byte 512", padding.substr(0, 500) + "\r\nMARKER_EFFICIENCY 0.750000\r\n", -1},
        {"a value that does not scan", "MARKER_EFFICIENCY nan\r\nMARKER_EFFICIENCY 0.5\r\n", -1},
        {"no key", "", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        dir.Write("in.ses", c.text);
        float efficiency = -1;
        EXPECT_TRUE(nester.ReadEfficiency(dir.WxFile("in.ses"), efficiency));
        EXPECT_FLOAT_EQ(efficiency, c.expected);
    }
    float efficiency = -1;
    // A missing file is refused, and the efficiency is left untouched.
    EXPECT_FALSE(nester.ReadEfficiency(dir.WxFile("missing.ses"), efficiency));
    EXPECT_EQ(efficiency, -1);
}

TEST(NesterSession, LineReaderAndKeys)
{
    CNester nester;
    // The buffer is filled with '?' so that an unended line would show. ReadLine moves data past
    // each line it returns. After the last call, the buffer must hold an empty string.
    const auto lines = [&nester](const char* data, int maximum) {
        std::vector<std::string> out;
        std::vector<char> line(size_t(maximum) + 1, '?');
        while (nester.ReadLine(data, line.data(), maximum))
            out.push_back(line.data());
        EXPECT_STREQ(line.data(), "");
        return out;
    };
    // Empty lines between lines are dropped, and a lone CR ends a line just as CRLF does.
    EXPECT_EQ(lines("ab\r\n\r\n\ncd\rx", 1024), (std::vector<std::string>{"ab", "cd", "x"}));
    // With a maximum of 3, a longer line comes out in 3-character pieces.
    EXPECT_EQ(lines("abcdefg\r\nhi", 3), (std::vector<std::string>{"abc", "def", "g", "hi"}));
    // Line endings at the very start give one empty line.
    EXPECT_EQ(lines("\r\n\r\nab", 1024), (std::vector<std::string>{"", "ab"}));
    EXPECT_EQ(lines("", 1024), std::vector<std::string>{});

    // The key is found in any case and anywhere in the line. A line shorter than the key, or
    // holding another key, does not match.
    EXPECT_TRUE(nester.LineHasKey("    piece_id  3", "PIECE_ID"));
    EXPECT_TRUE(nester.LineHasKey("xEND_PIECEx", "END_PIECE"));
    EXPECT_FALSE(nester.LineHasKey("  BEGIN_PIECE 4", "END_PIECE"));
    EXPECT_FALSE(nester.LineHasKey("PIECE", "PIECE_ID"));
    EXPECT_FALSE(nester.LineHasKey("", "NLOC"));
}
