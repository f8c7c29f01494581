// The working steps on the lines of a cut: joining, nearest-first order,
// clipping to a page.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mark/output/CutMarkDlg.h"
#include "mark/output/CutPolylines.h"
#include "output/PolylineFArray.h"
#include "tests/support/PolylineHelpers.h"

using namespace PolylineHelpers;

namespace {
CPolylineFBase Line(const Points& points, bool cut = false)
{
    CPolylineFBase p = Poly(points);
    p.SetCut(cut);
    return p;
}

CPolylineFArray Lines(const std::vector<CPolylineFBase>& lines)
{
    CPolylineFArray out;
    for (const CPolylineFBase& p : lines)
        out.Add(p);
    return out;
}

std::vector<Points> PointsOfAll(const CPolylineFArray& lines)
{
    std::vector<Points> out;
    for (unsigned i = 0; i < lines.GetCount(); ++i)
        out.push_back(PointsOf(lines[i]));
    return out;
}
} // namespace

TEST(CutPolylinesTest, JoinTakesOneScanALineAndASecondCallTheRest)
{
    // A-B, C-D, B-C: B-C joins A-B, but C-D was passed before A-B-C ended
    // at C.
    CPolylineFArray lines = Lines({Line({{0, 0}, {1, 0}}), Line({{2, 0}, {3, 0}}), Line({{1, 0}, {2, 0}})});
    JoinPolylines(lines);
    EXPECT_EQ(PointsOfAll(lines), (std::vector<Points>{{{0, 0}, {1, 0}, {2, 0}}, {{2, 0}, {3, 0}}}));
    JoinPolylines(lines);
    EXPECT_EQ(PointsOfAll(lines), (std::vector<Points>{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}));
}

TEST(CutPolylinesTest, JoinTurnsTheLinesByTheEndsThatMeet)
{
    struct Case
    {
        const char* ends;
        Points b;
        Points joined;
    };
    const Case cases[] = {
        {"start, start", {{0, 0}, {0, 1}}, {{1, 0}, {0, 0}, {0, 1}}},
        {"start, end", {{0, 1}, {0, 0}}, {{1, 0}, {0, 0}, {0, 1}}},
        {"end, start", {{1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
        {"end, end", {{1, 1}, {1, 0}}, {{0, 0}, {1, 0}, {1, 1}}},
        // Ends closer than 0.001 are one point; the first line's stays.
        {"end, near start", {{1.0009f, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases)
    {
        CPolylineFArray lines = Lines({Line({{0, 0}, {1, 0}}, true), Line(c.b, true)});
        JoinPolylines(lines);
        ASSERT_EQ(lines.GetCount(), 1u) << c.ends;
        EXPECT_EQ(PointsOf(lines[0]), c.joined) << c.ends;
        EXPECT_TRUE(lines[0].IsCut()) << c.ends;
    }

    // Apart by 0.001, or of another cut flag, they stay apart.
    for (const CPolylineFBase& b : {Line({{1.0011f, 0}, {2, 0}}), Line({{1, 0}, {2, 0}}, true)})
    {
        CPolylineFArray lines = Lines({Line({{0, 0}, {1, 0}}), b});
        JoinPolylines(lines);
        EXPECT_EQ(lines.GetCount(), 2u);
    }
}

TEST(CutPolylinesTest, NearestFirstPrefersPointsNearTheOriginAndNeverTurnsALine)
{
    // From far away the vertex nearest the origin wins: the first line
    // (2, 2) ... Then, from (2, 2), (7, 2) and (5, 6) are both 5 away;
    // (7.1)(2.1) is less than (5.1)(6.1): the line ending at (7, 2) comes
    // next, as it is.
    const Points first = {{3, 2.5f}, {2, 2}};
    const Points endsNear = {{20, 20}, {7, 2}};
    const Points startsFar = {{5, 6}, {9, 9}};
    CPolylineFArray lines = Lines({Line({{-50, 40}}), Line(startsFar), Line(endsNear), Line(first)});
    CCutMarkDlg::OrderByNearest(lines, 1, 3);
    EXPECT_EQ(PointsOfAll(lines), (std::vector<Points>{{{-50, 40}}, first, endsNear, startsFar}));

    // Lines without points stay where the order stops.
    CPolylineFArray empty = Lines({CPolylineFBase(), Line(startsFar), CPolylineFBase()});
    CCutMarkDlg::OrderByNearest(empty, 0, 3);
    EXPECT_EQ(PointsOfAll(empty), (std::vector<Points>{startsFar, {}, {}}));
}

TEST(CutPolylinesTest, ClipKeepsTheRunsInsideThePageWithTheirCutFlag)
{
    struct Case
    {
        const char* what;
        Points line;
        std::vector<Points> runs;
    };
    const Case cases[] = {
        {"out and back in", {{2, 5}, {15, 5}, {15, 8}, {5, 8}}, {{{2, 5}, {10, 5}}, {{10, 8}, {5, 8}}}},
        {"inside", {{1, 1}, {9, 1}, {9, 9}}, {{{1, 1}, {9, 1}, {9, 9}}}},
        {"on the edge", {{10, 3}, {10, 7}}, {{{10, 3}, {10, 7}}}},
        {"across", {{-5, 5}, {15, 5}}, {{{0, 5}, {10, 5}}}},
        {"outside", {{11, 0}, {20, 20}}, {}},
        {"one point", {{5, 5}}, {}},
    };
    for (const Case& c : cases)
    {
        CPolylineFArray in = Lines({Line(c.line, true)});
        CPolylineFArray out = Lines({Line({{99, 99}, {98, 98}})});
        ClipPolylines(in, 0, 0, 10, 10, out);
        EXPECT_EQ(PointsOfAll(out), c.runs) << c.what;
        for (unsigned i = 0; i < out.GetCount(); ++i)
            EXPECT_TRUE(out[i].IsCut()) << c.what;
    }
}

TEST(CutPolylinesTest, ShiftMovesEveryPointAndDeviceUnitsRoundHalfAwayFromZero)
{
    CPolylineFArray lines = Lines({Line({{1, 2}, {3, 4}}), Line({{-1, 0}})});
    ShiftPolylines(lines, 10, -2);
    EXPECT_EQ(PointsOfAll(lines), (std::vector<Points>{{{11, 0}, {13, 2}}, {{9, -2}}}));

    // 1016 units an inch: 2.5 cm is 1000.0000 units, 1.25 cm 500.
    EXPECT_EQ(CmToDeviceUnits(2.5f, 1016), 1000);
    EXPECT_EQ(CmToDeviceUnits(-1.25f, 1016), -500);
    // 1000 units an inch: 0.0013 cm is 0.51 units.
    EXPECT_EQ(CmToDeviceUnits(0.0013f, 1000), 1);
    EXPECT_EQ(CmToDeviceUnits(-0.0013f, 1000), -1);
}
