// The cutting order of a marker, its area orderings and the TAC cut file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "garvel/marker/PieceDataArray.h"
#include "tests/garvel/marker/PlacedMark.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/TempDir.h"

using namespace PolylineHelpers;

namespace {
using Centres = std::vector<std::pair<float, float>>;

// Centre of each copy's bounding box in the array's order, so a cut order can be compared by
// position; a copy placed at NaN gives a NaN centre.
Centres CentresOf(const CPieceDataArray& copies)
{
    Centres out;
    for (size_t k = 0; k < copies.GetCount(); ++k)
    {
        float minX, minY, maxX, maxY;
        copies[k].GetBoundBox2(minX, minY, maxX, maxY);
        out.emplace_back((minX + maxX) / 2, (minY + maxY) / 2);
    }
    return out;
}

std::vector<std::string> NamesOf(const CPieceDataArray& copies)
{
    std::vector<std::string> out;
    for (size_t k = 0; k < copies.GetCount(); ++k)
        out.push_back(copies[k].GetName().ToStdString());
    return out;
}

// An inner line flagged to be cut; an inner line without the flag does not appear in the TAC file.
CPolylineFBase Cut(const Points& points)
{
    CPolylineFBase p = Poly(points);
    p.SetCut(true);
    return p;
}

std::string Tac(PlacedMark& m, bool holeForm = false)
{
    TempDir dir;
    // Measured first, since the header's ZX value is the marker length times 100 (a piece ending
    // at 250 gives ZX25000).
    m.mark.GetMarkLength();
    EXPECT_TRUE(m.mark.ExportTAC(dir.WxFile("cut.tac"), holeForm));
    return dir.Read("cut.tac");
}
} // namespace

TEST(OneMarkCutTest, CutOrderRunsInBandsBackAndForth)
{
    PlacedMark m;
    CPieceData& p = m.Piece("P", 4, 4);
    // Collected in this order; parked instances are never cut.
    for (auto [x, y] : Centres{{30, 40}, {50, 10}, {100, 40}, {70, 10}, {170, 40}, {175, 10}})
        m.Place(p, x, y);
    m.Place(p, 120, 20, true);
    CPieceDataArray out;
    // Bands are 60 wide along x from 0, so (30,40) and (50,10) share the first band and are
    // ordered by y within it.
    EXPECT_EQ(m.mark.GetSortMarkPieces(out), 6);
    // Up to 60 up, to 120 down, to 180 up.
    EXPECT_EQ(CentresOf(out), (Centres{{50, 10}, {30, 40}, {100, 40}, {70, 10}, {175, 10}, {170, 40}}));

    // The copies are the caller's: the marker's own instances stay.
    out[0].Offset(1000, 0);
    // A second call gives fresh copies of the unmoved instances, so shifting out[0] by 1000 leaves
    // the first centre at (50, 10).
    CPieceDataArray again;
    m.mark.GetSortMarkPieces(again);
    EXPECT_EQ(CentresOf(again)[0], (std::pair<float, float>(50, 10)));
}

TEST(OneMarkCutTest, EmptyBandsFlipNothingAndAnUnplaceableCopyGoesLast)
{
    PlacedMark m;
    CPieceData& p = m.Piece("P", 4, 4);
    for (auto [x, y] : Centres{{400, 10}, {30, 10}, {250, 10}, {260, 40}})
        m.Place(p, x, y);
    // The first copy's centre becomes no number.
    m.mark.GetMarkInfo(0)->methods[0].x = std::numeric_limits<float>::quiet_NaN();
    CPieceDataArray out;
    // The copy with a NaN centre falls in no band and comes out last, still counted among the
    // four.
    ASSERT_EQ(m.mark.GetSortMarkPieces(out), 4);
    const Centres got = CentresOf(out);
    // Bands to 120, 180 and 240 are empty: the one to 300 runs down.
    EXPECT_EQ(got[0], (std::pair<float, float>(30, 10)));
    EXPECT_EQ(got[1], (std::pair<float, float>(260, 40)));
    EXPECT_EQ(got[2], (std::pair<float, float>(250, 10)));
    EXPECT_TRUE(std::isnan(got[3].first));

    CPieceDataArray none;
    PlacedMark empty;
    // A marker with no placements writes nothing and returns 0.
    EXPECT_EQ(empty.mark.GetSortMarkPieces(none), 0);
}

TEST(OneMarkCutTest, AreaOrderingsRunSmallestFirst)
{
    PlacedMark m;
    CPieceData& a = m.Piece("A", 10, 4); // 40
    CPieceData& b = m.Piece("B", 6, 6);  // 36
    CPieceData& c = m.Piece("C", 5, 8);  // 40
    m.Place(a, 20, 10);
    m.Place(b, 40, 10);
    m.Place(c, 60, 10);
    m.Place(b, 30, 16, true);
    CPieceDataArray out;
    // An equal area goes before the one already listed.
    EXPECT_EQ(m.mark.GetSortMarkPieces_Area(out), 3);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"B", "C", "A"}));

    // Inside the rectangle grown by 0.1 (C's box starts at 57.5), equal
    // areas in placement order; the parked B inside it is left out.
    const struct
    {
        float x1, y1, x2, y2;
        std::vector<std::string> names;
    } rects[] = {
        {0, 0, 57.45f, 20, {"B", "A", "C"}},
        {57.45f, 20, 0, 0, {"B", "A", "C"}},
        {0, 0, 57.35f, 20, {"B", "A"}},
        {100, 0, 120, 20, {}},
    };
    // Each call replaces what out held and returns the number written; swapped corners give the
    // same result, and x2 57.45 grows to 57.55, past C's 57.5, while 57.35 grows only to 57.45.
    for (const auto& r : rects)
    {
        EXPECT_EQ(m.mark.GetSortMarkPieces_Area(out, r.x1, r.y1, r.x2, r.y2), int(r.names.size()));
        EXPECT_EQ(NamesOf(out), r.names) << r.x1 << " " << r.x2;
    }
}

TEST(OneMarkCutTest, TacOfTwoPiecesMatchesTheHandWrittenFile)
{
    PlacedMark m;
    CPieceData& a = m.Piece("A", 10, 4);
    a.GetHole()->Add(Poly({{2, 2}, {2.2f, 2}}));
    a.GetInner()->Add(Cut({{3, 1}, {3, 3}}));
    a.GetInner()->Add(Poly({{6, 1}, {6, 3}}));
    // One mark on the top edge, one on no edge.
    a.GetCutter()->Add(Poly({{5, 4}, {5, 3.5f}}));
    a.GetCutter()->Add(Poly({{8, 2}, {8.5f, 2}}));
    CPieceData& b = m.Piece("B", 6, 6);
    m.Place(b, 40, 30);
    m.Place(a, 20, 10);
    // A's box centre (5,2) placed at (20,10) moves it by (15,8), and coordinates are written times
    // 100: the hole as its first point with M43, the flagged inner as X1800Y900 to X1800Y1100, the
    // unflagged one not at all, the top-edge mark spliced into the outline at X2000Y1200 and the
    // other after it. B, above A in the same band, is N2.
    const std::string expected = "H1*G71*ZX4300*\r\n"
                                 "N1*M15*X1700Y1000M43*M15*X1800Y900*M14*X1800Y1100*"
                                 "M15*X1500Y1200*M14*X2000Y1200*M19*X2000Y1150*M15*X2000Y1200*M14*"
                                 "X2500Y1200*X2500Y800*X1500Y800*X1500Y1200*"
                                 "M15*X2300Y1000*M19*X2350Y1000*M15*\r\n"
                                 "N2*M15*X3700Y3300*M14*X4300Y3300*X4300Y2700*X3700Y2700*X3700Y3300*M15*\r\n"
                                 "M0*";
    EXPECT_EQ(Tac(m), expected);
}

TEST(OneMarkCutTest, TacNumbersHolesAndMarks)
{
    // Placed at its own box centre, a piece keeps its coordinates.
    const struct
    {
        float x, y;
        bool holeForm;
        const char* written;
    } holes[] = {
        {1, 2, false, "N1*M15*X100Y200M43*M15*"},
        {1, 2, true, "N1*M15*M43*X100Y200*M15*"},
        {12.345f, -0.004f, false, "N1*M15*X1235Y0M43*M15*"},
        {-1.25f, 0.5f, false, "N1*M15*X-125Y50M43*M15*"},
    };
    // Without hole form the point comes before M43 with no star between; with it M43 comes first.
    // 12.345 rounds to 1235, -0.004 to 0, and negatives keep their sign.
    for (const auto& h : holes)
    {
        PlacedMark m;
        CPieceData& p = m.Piece("P", 10, 4);
        p.GetFrame()->Empty();
        p.GetHole()->Add(Poly({{h.x, h.y}}));
        m.Place(p, 0, 0);
        const std::string tac = Tac(m, h.holeForm);
        EXPECT_NE(tac.find(std::string("\r\n") + h.written + "\r\n"), std::string::npos) << tac;
    }

    // Two marks on one segment, listed against its direction, come out in
    // order along it; the outline runs (0, 4), (10, 4), (10, 0), (0, 0).
    PlacedMark m;
    CPieceData& p = m.Piece("P", 10, 4);
    p.GetCutter()->Add(Poly({{7, 4}, {7, 3.5f}}));
    p.GetCutter()->Add(Poly({{2, 4.005f}, {2, 3.5f}}));
    m.Place(p, 5, 2);
    // The mark at x 2 is met first along the segment and is written before the one at 7; its start
    // 0.005 above the top edge still counts as on it and is written as Y401.
    EXPECT_NE(Tac(m).find("N1*M15*X0Y400*M14*"
                          "X200Y401*M19*X200Y350*M15*X200Y401*M14*"
                          "X700Y400*M19*X700Y350*M15*X700Y400*M14*"
                          "X1000Y400*X1000Y0*X0Y0*X0Y400*M15*\r\n"),
              std::string::npos);
}

TEST(OneMarkCutTest, TacHeaderAndEmptyMarker)
{
    PlacedMark empty;
    // An empty marker has length 0 and no numbered piece lines, only the header and the end.
    EXPECT_EQ(Tac(empty), "H1*G71*ZX0*\r\nM0*");

    PlacedMark m;
    CPieceData& p = m.Piece("P", 10, 4);
    m.Place(p, 245, 2);
    // A starts-with check: the 10 wide piece centred at 245 ends at 250, giving ZX25000.
    EXPECT_EQ(Tac(m).rfind("H1*G71*ZX25000*\r\nN1*", 0), 0u);
}

TEST(OneMarkCutTest, UnwritableFolderFailsAndKeepsTheOldFiles)
{
    PlacedMark m;
    CPieceData& p = m.Piece("P", 10, 4);
    m.Place(p, 20, 10);
    m.mark.GetMarkLength();
    TempDir dir;
    dir.Write("cut.tac", "old tac");
    dir.Write("cut.nc", "old nc");
    // The folder becomes read-only; the exports run inside AsOrdinaryUser, since a superuser would
    // pass the mode check.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    const std::string seen = AsOrdinaryUser([&] {
        std::string result = m.mark.ExportTAC(dir.WxFile("cut.tac"), false) ? "tac written" : "tac refused";
        result += m.mark.ExportNC(dir.WxFile("cut.nc"), 5, 1, 0) ? ", nc written" : ", nc refused";
        return result;
    });
    // Write access comes back before the checks, so the files can be read and the folder removed.
    chmod(dir.Path().c_str(), 0700);
    // Both exports report failure and neither changes the earlier file contents.
    EXPECT_EQ(seen, "tac refused, nc refused");
    EXPECT_EQ(dir.Read("cut.tac"), "old tac");
    EXPECT_EQ(dir.Read("cut.nc"), "old nc");
}
