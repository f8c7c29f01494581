/*
 * Tests of the fill patterns a piece hatches itself with. The Fill fixture builds a square of side
 * 10 around the origin with a point at its centre, sets up CPieceFillGrid patterns anchored on
 * that point, and reads back the polylines CPieceFill::MakePolylines produces. The checks cover
 * where lines fall for each style and how they spread, and how they are clipped to concave
 * outlines and seams. They also cover tiny distances, list order and copying, unit changes, and
 * patterns following edits to the piece. The rest tests the byte layout of pattern records and
 * fill blocks, and the refusal of short, damaged or out-of-range input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "garvel/piece/PieceFill.h"
#include "garvel/piece/PieceFillGrid.h"
#include "output/PolylineFArray.h"
#include "tests/garvel/piece/SeamFixture.h"
#include "tests/support/PolylineHelpers.h"

namespace {
using Segment = std::pair<PolylineHelpers::Points::value_type, PolylineHelpers::Points::value_type>;

class Fill : public SeamTest
{
protected:
    // The square of side 10 around the origin, with a point at the origin
    // for the centre.
    CPiece* Square()
    {
        CPiece* piece = Polygon({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
        // Grid reads centre when it is called, so a pattern made before Square would carry the
        // fixture's initial -1.
        centre = Pt(0, 0)->GetID();
        return piece;
    }

    // A pattern of the style in one direction (angle) on the centre point.
    CPieceFillGrid Grid(int style, float angle, float dist, bool cross = false)
    {
        // The pattern belongs to no piece until AddFillGrid, which sets the owner (see GetPiece in
        // ListOrderAssignmentAndUnits).
        CPieceFillGrid grid(nullptr);
        grid.SetStyle(style);
        grid.SetAngle(angle);
        grid.SetDist(dist);
        grid.SetCross(cross);
        grid.SetPosition(centre);
        return grid;
    }

    static CPolylineFArray Lines(const CPieceFill& fill)
    {
        CPolylineFArray out;
        fill.MakePolylines(&out);
        return out;
    }
    static CPolylineFArray Lines(CPiece* piece) { return Lines(piece->GetFill()); }

    // The y of every horizontal line (first and last point on one y).
    static std::vector<float> HorizontalAt(const CPolylineFArray& lines)
    {
        std::vector<float> ys;
        for (unsigned i = 0; i < lines.GetCount(); ++i)
        {
            float x0, y0, x1, y1;
            // Only the first and last points are compared, so a zigzag whose ends share a y counts
            // as horizontal, while vertical cross-direction lines are left out.
            lines[i].GetPoint(0, x0, y0);
            lines[i].GetPoint(lines[i].GetCount() - 1, x1, y1);
            if (std::fabs(y0 - y1) < 1e-4f)
                ys.push_back(y0);
        }
        return ys;
    }

    // -1 stands for no position point, which WithoutItsPointThePatternCentresOnTheOutline relies
    // on.
    int centre = -1;
};

void ExpectValues(const std::vector<float>& got, const std::vector<float>& expected, const char* what)
{
    // Values are compared in order, so these checks also fix the order in which lines are
    // produced.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-4) << what << " " << i;
}
} // namespace

TEST_F(Fill, SingleLinesSpreadFromTheCentreUntilAStepMisses)
{
    CPiece* piece = Square();
    piece->AddFillGrid(Grid(1, 0, 2, true));
    const CPolylineFArray lines = Lines(piece);
    // Spacing 2 inside a half-width of 5 gives steps 0, ±2 and ±4; the next step, ±6, misses, so
    // there are five lines per direction.
    ASSERT_EQ(lines.GetCount(), 10u);
    // Positive side first; each line runs from its far crossing back.
    for (unsigned i = 0; i < 5; ++i)
    {
        const float y = std::vector<float>{0, 2, -2, 4, -4}[i];
        PolylineHelpers::ExpectPoints(lines[i], PolylineHelpers::Points{{5, y}, {-5, y}});
        // The cross direction turns a quarter: its offsets run along -x.
        const float x = -y;
        PolylineHelpers::ExpectPoints(lines[i + 5], PolylineHelpers::Points{{x, 5}, {x, -5}});
    }
}

TEST_F(Fill, GroupsOfTheStylesStandAtTheirOffsets)
{
    struct Case
    {
        int style;
        float space1, space2;
        // With distance 50 only step 0 lies inside the square, so each case shows just the group's
        // own offsets.
        std::vector<float> ys; // step 0 only: the distance is larger than the piece
        unsigned pieces;       // polylines: dashed lines come in pieces
    } cases[] = {
        {3, 1, 1, {-0.5f, 0.5f}, 2},
        {7, 1, 2, {-1, 0, 2}, 3},
        {14, 2, 1, {-2, 0, 1}, 0},
        {17, 1, 1, {}, 0},
        {0, 1, 1, {}, 0},
    };
    CPiece* piece = Square();
    for (const Case& c : cases)
    {
        CPieceFillGrid grid = Grid(c.style, 0, 50);
        grid.SetSpace1(c.space1);
        grid.SetSpace2(c.space2);
        piece->GetFill().Destroy();
        piece->AddFillGrid(grid);
        const CPolylineFArray lines = Lines(piece);
        std::vector<float> ys = HorizontalAt(lines);
        // unique drops adjacent repeats, so the many dashed pieces at y 0 count once.
        ys.erase(std::unique(ys.begin(), ys.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }),
                 ys.end());
        ExpectValues(ys, c.ys, ("style " + std::to_string(c.style)).c_str());
        // A count of 0 means the number of polylines is not checked.
        if (c.pieces)
        {
            EXPECT_EQ(lines.GetCount(), c.pieces) << c.style;
        }
    }
    // Style 14: solid, dashed, solid: the middle line is in pieces of at
    // most a centimetre.
    const CPolylineFArray lines = [&] {
        piece->GetFill().Destroy();
        CPieceFillGrid grid = Grid(14, 0, 50);
        piece->AddFillGrid(grid);
        return Lines(piece);
    }();
    unsigned middle = 0;
    for (unsigned i = 0; i < lines.GetCount(); ++i)
    {
        float x, y;
        lines[i].GetPoint(0, x, y);
        if (std::fabs(y) < 1e-4f)
        {
            ++middle;
            // Each dash may be at most 1 long, with a small tolerance for rounding.
            EXPECT_LE(lines[i].Length(), 1.0001f);
        }
    }
    EXPECT_GT(middle, 5u);
}

TEST_F(Fill, NegativeSideOfAGroupRunsFromUpperToLower)
{
    CPiece* piece = Square();
    CPieceFillGrid grid = Grid(3, 0, 3);
    piece->AddFillGrid(grid);
    // Step 0: -0.5, 0.5; step 1 positive: 2.5, 3.5; negative: -2.5, -3.5.
    ExpectValues(HorizontalAt(Lines(piece)), {-0.5f, 0.5f, 2.5f, 3.5f, -2.5f, -3.5f}, "pairs");
}

TEST_F(Fill, ACentreFromWhichNoLineMeetsTheOutlineHatchesNothingThatWay)
{
    CPiece* piece = Square();
    // The anchor (20, 0) lies right of the square, so vertical lines through it never cross the
    // outline.
    const int outside = Pt(20, 0)->GetID();
    CPieceFillGrid grid = Grid(1, 90, 2);
    grid.SetPosition(outside);
    piece->AddFillGrid(grid);
    EXPECT_EQ(Lines(piece).GetCount(), 0u);
    grid.SetCross(true);
    piece->GetFill().Destroy();
    piece->AddFillGrid(grid);
    // Only the crossing direction (horizontal through y = 0 and on) hatches.
    const CPolylineFArray lines = Lines(piece);
    // The horizontal direction still runs through y = 0 and spreads as in the first test: y 0, ±2,
    // ±4.
    EXPECT_EQ(lines.GetCount(), 5u);
    EXPECT_EQ(HorizontalAt(lines).size(), 5u);
}

TEST_F(Fill, AConcaveOutlineGivesThePiecesInside)
{
    // A U shape whose notch runs from x 3 to 7 down to y 3. The line y = 5 crosses the outline at
    // x 0, 3, 7 and 10, giving two pieces, the right one first.
    CPiece* piece = Polygon({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}});
    centre = Pt(5, 5)->GetID();
    piece->AddFillGrid(Grid(1, 0, 100));
    const CPolylineFArray lines = Lines(piece);
    ASSERT_EQ(lines.GetCount(), 2u);
    PolylineHelpers::ExpectPoints(lines[0], PolylineHelpers::Points{{10, 5}, {7, 5}});
    PolylineHelpers::ExpectPoints(lines[1], PolylineHelpers::Points{{3, 5}, {0, 5}});
}

TEST_F(Fill, LineTypesAndMarksInsteadOfLines)
{
    CPiece* piece = Square();
    CPieceFillGrid grid = Grid(1, 0, 100);
    // As marks, each crossing gets only a stub 0.5 long pointing inward instead of the full line.
    grid.SetShowAsFlag(true);
    piece->AddFillGrid(grid);
    CPolylineFArray lines = Lines(piece);
    ASSERT_EQ(lines.GetCount(), 2u);
    PolylineHelpers::ExpectPoints(lines[0], PolylineHelpers::Points{{5, 0}, {4.5f, 0}});
    PolylineHelpers::ExpectPoints(lines[1], PolylineHelpers::Points{{-5, 0}, {-4.5f, 0}});

    // Zigzag: corners 0.3 to each side, starting to the left of the run.
    piece->GetFill().Destroy();
    piece->AddFillGrid(Grid(15, 0, 100));
    lines = Lines(piece);
    ASSERT_EQ(lines.GetCount(), 1u);
    const PolylineHelpers::Points zig = PolylineHelpers::PointsOf(lines[0]);
    // Two ends and 22 corners 0.45 apart, starting 0.225 in: 0.225 + 21 × 0.45 = 9.675.
    ASSERT_EQ(zig.size(), 2u + 22u); // corners at 0.225, 0.675, ... 9.675
    EXPECT_NEAR(zig[1].first, 5 - 0.225f, 1e-4);
    EXPECT_NEAR(zig[1].second, -0.3f, 1e-4); // running towards -x, left is -y
    EXPECT_NEAR(zig[2].second, 0.3f, 1e-4);
    EXPECT_NEAR(zig.back().first, -5, 1e-4);

    // Wave: a smooth curve through the same corners, within their band.
    piece->GetFill().Destroy();
    piece->AddFillGrid(Grid(16, 0, 100));
    lines = Lines(piece);
    ASSERT_EQ(lines.GetCount(), 1u);
    // The wave is smoothed through the zigzag's corners, so it has more points than the 24 of the
    // zigzag.
    EXPECT_GT(lines[0].GetCount(), 25);
    float minX, minY, maxX, maxY;
    lines[0].GetBoundBox(minX, minY, maxX, maxY);
    EXPECT_NEAR(minX, -5, 1e-3);
    EXPECT_NEAR(maxX, 5, 1e-3);
    EXPECT_LT(maxY, 0.45f);
    EXPECT_GT(maxY, 0.2f);
}

TEST_F(Fill, ClippedToTheSeamOutlineWhenConnected)
{
    CPiece* piece = Square();
    // A seam of 1 outside the outline; with ConnectSew the line runs to the seam, ±6 instead of
    // ±5.
    piece->ResetSewEdge(1);
    CPieceFillGrid grid = Grid(1, 0, 100);
    grid.SetConnectSew(true);
    piece->AddFillGrid(grid);
    const CPolylineFArray lines = Lines(piece);
    ASSERT_EQ(lines.GetCount(), 1u);
    PolylineHelpers::ExpectPoints(lines[0], PolylineHelpers::Points{{6, 0}, {-6, 0}});
}

TEST_F(Fill, WithoutItsPointThePatternCentresOnTheOutline)
{
    CPiece* piece = Polygon({{10, 10}, {20, 10}, {20, 14}, {10, 14}});
    CPieceFillGrid grid = Grid(1, 0, 100);
    // With no point, the anchor is the centre of the circle around the outline. For the 10 × 4
    // rectangle from (10, 10) that is (15, 12), so one line at y = 12.
    grid.SetPosition(-1);
    piece->AddFillGrid(grid);
    ASSERT_EQ(Lines(piece).GetCount(), 1u);
    ExpectValues(HorizontalAt(Lines(piece)), {12}, "centre of the enclosing circle");
}

TEST_F(Fill, AnAbsurdlySmallDistanceIsBounded)
{
    CPiece* piece = Square();
    // 0.002 would need some 4000 steps to each side.
    piece->AddFillGrid(Grid(1, 0, 0.002f));
    const unsigned count = Lines(piece).GetCount();
    // MaxSteps bounds the steps on each side, plus the line at the centre.
    EXPECT_LE(count, 2u * CPieceFillGrid::MaxSteps + 1);
    EXPECT_GT(count, 1000u);
    // Still covering the piece from side to side.
    const std::vector<float> ys = HorizontalAt(Lines(piece));
    // Despite the bound, the lines still come within 0.02 of both edges.
    EXPECT_GT(*std::max_element(ys.begin(), ys.end()), 4.98f);
    EXPECT_LT(*std::min_element(ys.begin(), ys.end()), -4.98f);

    // Nearly zero is taken as 1.
    piece->GetFill().Destroy();
    CPieceFillGrid grid = Grid(1, 0, 0.0005f);
    grid.SetPosition(Pt(0, 0.5f)->GetID());
    piece->AddFillGrid(grid);
    // From y 0.5 at distance 1, the sides alternate while both still hit. After 4.5, the positive
    // side's 5.5 misses, and the negative side continues alone to -4.5.
    ExpectValues(HorizontalAt(Lines(piece)), {0.5f, 1.5f, -0.5f, 2.5f, -1.5f, 3.5f, -2.5f, 4.5f, -3.5f, -4.5f},
                 "distance 1");
}

TEST_F(Fill, ListOrderAssignmentAndUnits)
{
    CPiece* piece = Square();
    CPieceFill& fill = piece->GetFill();
    CPieceFillGrid a = Grid(1, 0, 100), b = Grid(3, 0, 100);
    fill.AddGrid(a);
    fill.AddGrid(b);
    ASSERT_EQ(fill.GetCount(), 2);
    // AddGrid puts the newest pattern first: after adding style 1 and then 3, index 0 is style 3.
    EXPECT_EQ(fill.GetGrid(0)->GetStyle(), 3);
    EXPECT_EQ(piece->GetFillGrid()->GetStyle(), 3);
    EXPECT_EQ(fill.GetGrid(0)->GetPiece(), piece);
    piece->BringFillGridToBack();
    EXPECT_EQ(fill.GetGrid(0)->GetStyle(), 1);
    EXPECT_EQ(fill.GetGrid(1)->GetStyle(), 3);
    // Indices outside the list, above or below, give nullptr rather than failing.
    EXPECT_EQ(fill.GetGrid(2), nullptr);
    EXPECT_EQ(fill.GetGrid(-1), nullptr);

    // Self-assignment keeps the patterns and their lines.
    const unsigned lines = Lines(fill).GetCount();
    const CPieceFill& same = fill;
    // Assigning a fill to itself must not empty it before the copy.
    fill = same;
    ASSERT_EQ(fill.GetCount(), 2);
    EXPECT_EQ(Lines(fill).GetCount(), lines);
    CPieceFillGrid& first = *fill.GetGrid(0);
    const CPieceFillGrid& itself = first;
    first = itself;
    EXPECT_EQ(first.GetStyle(), 1);
    EXPECT_EQ(first.GetPosition(), centre);

    // A copy of the fill has patterns of its own, lines copied as they are.
    CPieceFill copy;
    copy = fill;
    ASSERT_EQ(copy.GetCount(), 2);
    // Distinct pointers show the copy owns patterns of its own rather than sharing them.
    EXPECT_NE(copy.GetGrid(0), fill.GetGrid(0));
    EXPECT_EQ(Lines(copy).GetCount(), lines);
    CPieceFill constructed(fill);
    EXPECT_EQ(Lines(constructed).GetCount(), lines);

    first.SetSpace1(0.5f);
    first.SetSpace2(0.25f);
    // Going from cm to mm multiplies lengths by 10: 0.5 becomes 5, 0.25 becomes 2.5, and 100
    // becomes 1000. Angles stay as they were, and the stored line grows from ±5 to ±50.
    first.ChangeUnit(UNIT_CM, UNIT_MM);
    EXPECT_FLOAT_EQ(first.GetSpace1(), 5);
    EXPECT_FLOAT_EQ(first.GetSpace2(), 2.5f);
    EXPECT_FLOAT_EQ(first.GetDist(), 1000);
    EXPECT_FLOAT_EQ(first.GetAngle(), 0);
    EXPECT_FLOAT_EQ(first.GetCRAngle(), 90);
    PolylineHelpers::ExpectPoints(Lines(fill)[0], PolylineHelpers::Points{{50, 0}, {-50, 0}});

    EXPECT_TRUE(fill.DeleteGrid(0));
    // After the first deletion one pattern is left, at index 0, so index 1 no longer exists.
    EXPECT_FALSE(fill.DeleteGrid(1));
    piece->DeleteFillGrid();
    EXPECT_EQ(piece->GetFillGridCount(), 0);
}

TEST_F(Fill, PatternsFollowThePieceAndTheirPoint)
{
    CPiece* piece = Square();
    piece->AddFillGrid(Grid(1, 0, 100));
    // The right side moves out: the seam is made again, and the fills.
    CPointF* right = store.GetObject(piece->GetFrame()[1])->Point(0);
    right->x(9);
    store.GetObject(piece->GetFrame()[1])->Point(1)->x(9);
    piece->UpdateSewEdge();
    PolylineHelpers::ExpectPoints(Lines(piece)[0], PolylineHelpers::Points{{9, 0}, {-5, 0}});

    const int other = Pt(0, 3)->GetID();
    // ReplacePt also moves the pattern's anchor, and the line follows it to y 3. Offset(1, 1) then
    // shifts the lines to y 4.
    piece->ReplacePt(centre, other);
    EXPECT_EQ(piece->GetFillGrid()->GetPosition(), other);
    ExpectValues(HorizontalAt(Lines(piece)), {3}, "moved centre");
    piece->GetFill().Offset(1, 1);
    ExpectValues(HorizontalAt(Lines(piece)), {4}, "offset");
}

TEST_F(Fill, PatternRecordRoundTrips)
{
    CPiece* piece = Square();
    CPieceFillGrid grid = Grid(9, 30, 1.5f, true);
    grid.SetGenIndex(7);
    grid.SetSpace1(0.4f);
    grid.SetSpace2(0.6f);
    grid.SetCRAngle(60);
    grid.SetConnectSew(true);
    grid.SetShowAsFlag(true);
    CPieceFillGrid* made = piece->AddFillGrid(grid);
    CMemFile f;
    ASSERT_TRUE(made->Save(&f));
    const std::string bytes = Bytes(f);

    RecordBytes::Record r;
    // Record layout: generation index, style, cross byte, space1, space2, angle, cross angle,
    // distance, connect byte, mark byte, position. The stored lines follow, hence more than four
    // further bytes.
    r.I32(7).I32(9).U8(1).F32(0.4f).F32(0.6f).F32(30).F32(60).F32(1.5f).U8(1).U8(1).I32(centre);
    ASSERT_GT(bytes.size(), r.bytes.size() + 4);
    EXPECT_EQ(bytes.substr(0, r.bytes.size()), r.bytes);

    CPieceFillGrid back(piece);
    CMemFile in;
    RecordBytes::Attach(in, bytes);
    ASSERT_TRUE(back.Load(&in));
    CMemFile again;
    back.Save(&again);
    // Loading a record and saving it again must give back the same bytes.
    EXPECT_EQ(Bytes(again), bytes);

    // A record that ends before its position fails; one that ends before
    // its lines has none.
    CMemFile shorter;
    // Cutting the last byte leaves the position incomplete, so loading fails. The full prefix,
    // without any lines, loads with none.
    RecordBytes::Attach(shorter, r.bytes.substr(0, r.bytes.size() - 1));
    EXPECT_FALSE(back.Load(&shorter));
    CMemFile noLines;
    RecordBytes::Attach(noLines, r.bytes);
    EXPECT_TRUE(back.Load(&noLines));
    EXPECT_FALSE(back.Load(nullptr));
    EXPECT_FALSE(back.Save(nullptr));
}

TEST_F(Fill, BlockTagAndCounts)
{
    CPiece* piece = Square();
    CPieceFill fill(piece);
    struct Case
    {
        const char* what;
        std::string bytes;
        // The tag "$PFG_FLAG@" with its terminating zero is 11 bytes and the count 4 more. A bad
        // tag returns the stream to 0, while a bad count leaves it after those 15 bytes.
        int pos; // where the stream stands afterwards
    } cases[] = {
        {"other bytes", std::string("\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00", 12), 0},
        {"ends within the tag", std::string("$PFG_", 5), 0},
        {"a count beyond the bytes", std::string("$PFG_FLAG@\0\x10\x00\x00\x00", 15), 15},
        {"a negative count", std::string("$PFG_FLAG@\0\xFF\xFF\xFF\xFF", 15), 15},
    };
    for (const Case& c : cases)
    {
        CMemFile f;
        RecordBytes::Attach(f, c.bytes);
        EXPECT_FALSE(fill.Load(&f)) << c.what;
        EXPECT_EQ(f.GetPos(), c.pos) << c.what;
    }
    EXPECT_FALSE(fill.Load(nullptr));
    EXPECT_FALSE(fill.Save(nullptr));

    // Two patterns and a damaged third: the first two stay.
    CPieceFill full(piece);
    full.AddGrid(Grid(1, 0, 100));
    full.AddGrid(Grid(3, 90, 100));
    CMemFile f;
    ASSERT_TRUE(full.Save(&f));
    std::string bytes = Bytes(f);
    EXPECT_EQ(bytes.substr(0, 15), std::string("$PFG_FLAG@\0\x02\0\0\0", 15));
    CMemFile in;
    RecordBytes::Attach(in, bytes);
    ASSERT_TRUE(fill.Load(&in));
    EXPECT_EQ(fill.GetCount(), 2);
    EXPECT_EQ(Lines(fill).GetCount(), Lines(full).GetCount());

    // Byte 11 is the low byte of the count: raising it to 3 makes the loader read a third record
    // from the appended 0xFF bytes.
    bytes[11] = 3;
    CMemFile damaged;
    RecordBytes::Attach(damaged, bytes + std::string(40, '\xFF'));
    EXPECT_FALSE(fill.Load(&damaged));
    // After the failed load the fill still holds two patterns.
    EXPECT_EQ(fill.GetCount(), 2);
}

TEST_F(Fill, ASizeWithFillsSavesAndLoads)
{
    CPiece* piece = Square();
    piece->AddFillGrid(Grid(5, 45, 2, true));
    const std::string block = SaveBlock(store);
    CDataManage other(&garment);
    CMemFile f;
    RecordBytes::Attach(f, block);
    ASSERT_TRUE(other.Load(&f));
    CPiece* back = other.GetPiece("P");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetFillGridCount(), 1);
    // The loaded pattern must belong to the loaded piece, not to the one it was saved from.
    EXPECT_EQ(back->GetFillGrid()->GetPiece(), back);
    EXPECT_EQ(Lines(back).GetCount(), Lines(piece).GetCount());
    // Saving what was loaded must reproduce the block byte for byte.
    EXPECT_EQ(SaveBlock(other), block);
}

TEST_F(Fill, OlderPatternRecordKeepsItsSizesLinesAndIncrement)
{
    CPiece* piece = Square();
    CGrid increments;
    for (const char* size : {"S", "M", "L"})
        increments.AddColumn(size, 60);
    increments.AddRow("d", 20);
    // Row 0, column 1 is size M's increment, 0.5, which turns the distance 2 into the 2.5 expected
    // below.
    increments.SetAsFloat(0, 1, 0.5f);
    CMemFile table;
    ASSERT_TRUE(increments.Save(&table));

    auto line = [](RecordBytes::Record& r, float y) {
        r.I32(2).F32(0).F32(y).F32(1).F32(y);
    };
    RecordBytes::Record r;
    // Older layout: style, cross, space1, space2, angle, cross angle, distance, the increment
    // table, connect, mark.
    r.I32(3).U8(0).F32(1).F32(1).F32(45).F32(90).F32(2).Raw(Bytes(table)).U8(1).U8(0);
    // The position sits between the two markers, and the two ints after the second marker are read
    // and then passed over.
    r.I32(0x1234FEDC).I32(centre).I32(0x1234FEED).I32(5).I32(6);
    // Lines are grouped by size: S has one line, M has two, each made of a point count and
    // coordinates.
    r.I32(2).Str("S").I32(1);
    line(r, 1);
    r.Str("M").I32(2);
    line(r, 2);
    line(r, 3);
    CPieceFillGrid grid(piece);
    CMemFile f;
    RecordBytes::Attach(f, r.bytes);
    ASSERT_TRUE(grid.LoadCad1(&f));
    EXPECT_EQ(f.GetPos(), f.GetLength());
    // The older record has no generation index, so it reads as -1.
    EXPECT_EQ(grid.GetGenIndex(), -1);
    EXPECT_EQ(grid.GetStyle(), 3);
    EXPECT_FALSE(grid.GetCross());
    EXPECT_TRUE(grid.GetConnectSew());
    EXPECT_FLOAT_EQ(grid.GetDist(), 2.5f);
    EXPECT_EQ(grid.GetPosition(), centre);
    CMemFile saved;
    grid.Save(&saved);
    // The lines kept are those of size M.
    EXPECT_EQ(Bytes(saved).substr(35, 4), std::string("\x02\0\0\0", 4));

    // Without the optional parts the position stays -1.
    RecordBytes::Record plain;
    // After the flags there is only a zero int and no markers, yet the record is still read to its
    // end.
    plain.I32(1).U8(1).F32(1).F32(1).F32(0).F32(90).F32(2).Raw(Bytes(table)).U8(0).U8(0).I32(0);
    CMemFile g;
    RecordBytes::Attach(g, plain.bytes);
    ASSERT_TRUE(grid.LoadCad1(&g));
    EXPECT_EQ(grid.GetPosition(), -1);
    EXPECT_EQ(g.GetPos(), g.GetLength());
}

TEST_F(Fill, NumbersBeyondAnyGarmentRefuseThePattern)
{
    CPiece* piece = Square();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Space 1, space 2, angle, cross angle, distance; then no lines.
    auto current = [&](const std::array<float, 5>& v) {
        RecordBytes::Record r;
        // Current layout with generation -1, style 1, the five numbers under test, no connect or
        // mark, the centre as position, and 0 lines.
        r.I32(-1).I32(1).U8(1).F32(v[0]).F32(v[1]).F32(v[2]).F32(v[3]).F32(v[4]).U8(0).U8(0).I32(centre).I32(0);
        return r.bytes;
    };
    // The older record, with the size's increment to the distance.
    auto older = [&](const std::array<float, 5>& v, float increment) {
        CGrid increments;
        increments.AddColumn("M", 60);
        increments.AddRow("d", 20);
        // Row 0, column 0 is size M, the store's size, so this increment is added to the distance.
        increments.SetAsFloat(0, 0, increment);
        CMemFile table;
        increments.Save(&table);
        RecordBytes::Record r;
        r.I32(1).U8(1).F32(v[0]).F32(v[1]).F32(v[2]).F32(v[3]).F32(v[4]).Raw(Bytes(table)).U8(0).U8(0).I32(0);
        return r.bytes;
    };
    const std::array<float, 5> sound = {1, 1, 45, 90, 2};
    struct Case
    {
        const char* what;
        int field;
        float value;
    } cases[] = {
        {"space 1 not a number", 0, nan},     {"space 2 beyond the bound", 1, -1e7f},
        {"angle infinite", 2, inf},           {"cross angle beyond the bound", 3, 1e7f},
        {"distance not a number", 4, nan},    {"distance beyond the bound", 4, 1e7f},
    };
    CPieceFillGrid grid(piece);
    CMemFile f;
    RecordBytes::Attach(f, current(sound));
    EXPECT_TRUE(grid.Load(&f));
    CMemFile g;
    RecordBytes::Attach(g, older(sound, 0.5f));
    EXPECT_TRUE(grid.LoadCad1(&g));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::array<float, 5> v = sound;
        v[size_t(c.field)] = c.value;
        CMemFile a;
        RecordBytes::Attach(a, current(v));
        EXPECT_FALSE(grid.Load(&a));
        CMemFile b;
        RecordBytes::Attach(b, older(v, 0));
        EXPECT_FALSE(grid.LoadCad1(&b));
    }
    // An increment that takes the distance beyond the bound.
    CMemFile h;
    // The distance 2 is sound alone; the increment pushes it past the bound, so the check applies
    // to the sum.
    RecordBytes::Attach(h, older(sound, 1e7f));
    EXPECT_FALSE(grid.LoadCad1(&h));

    // In a fill block such a pattern refuses the block.
    CPieceFill fill(piece);
    CMemFile block;
    RecordBytes::Record r;
    // A block tag with count 1, followed by one pattern whose distance is out of bounds.
    r.Raw("$PFG_FLAG@", 11).I32(1).Raw(current({1, 1, 45, 90, 1e7f}));
    RecordBytes::Attach(block, r.bytes);
    EXPECT_FALSE(fill.Load(&block));
    // A refused block leaves the fill with no patterns.
    EXPECT_EQ(fill.GetCount(), 0);
}
