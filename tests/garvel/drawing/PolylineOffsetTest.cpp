#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "garvel/drawing/PolylineOffset.h"
#include "output/PolylineFBase.h"
#include "output/PolylineI.h"
#include "tests/support/PolylineHelpers.h"

namespace {

// In double: the offsets' expected points are worked out in double.
using Points = PolylineHelpers::PointList<double>;

const double R2 = std::sqrt(2.0);

CPolylineFBase Poly(const Points& pts)
{
    return PolylineHelpers::Poly(pts);
}

Points PointsOf(const CPolylineFBase& p)
{
    return PolylineHelpers::PointsOf<double>(p);
}

void ExpectPoints(const CPolylineFBase& p, const Points& expected, double tol = 1e-4)
{
    PolylineHelpers::ExpectPoints(p, expected, tol);
}

// Shoelace area, positive counter-clockwise.
double SignedArea(const Points& pts)
{
    double sum = 0;
    for (size_t i = 0; i < pts.size(); ++i)
    {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % pts.size()];
        sum += a.first * b.second - b.first * a.second;
    }
    return sum / 2;
}

Points Reversed(Points pts)
{
    return Points(pts.rbegin(), pts.rend());
}

// ---------------------------------------------------------------------------
// Hand-worked offsets.

struct OffsetCase
{
    const char* name;
    Points in;
    bool right;
    float d;
    Points out;
};

class OffsetCases : public ::testing::TestWithParam<OffsetCase>
{
};

TEST_P(OffsetCases, GivesTheWorkedPoints)
{
    const OffsetCase& c = GetParam();
    CPolylineFBase p = Poly(c.in);
    OffsetPolylineF(&p, c.right, c.d);
    ExpectPoints(p, c.out);
}

const OffsetCase kOffsetCases[] = {
    // The offset sides meet 1 beyond each end, not more than d: a mitre.
    {"RightOfACorner", {{0, 0}, {10, 0}, {10, 10}}, true, 1, {{0, -1}, {11, -1}, {11, 10}}},
    {"LeftOfACornerIsInside", {{0, 0}, {10, 0}, {10, 10}}, false, 1, {{0, 1}, {9, 1}, {9, 10}}},
    {"NegativeDistanceTakesTheOtherSide", {{0, 0}, {10, 0}, {10, 10}}, true, -1, {{0, 1}, {9, 1}, {9, 10}}},
    // A turn of 135 degrees puts the meeting point 1 + sqrt 2 beyond both
    // ends: each end reaches d towards it and a bevel joins them.
    {"SharpOutsideCornerIsBevelled",
     {{0, 0}, {10, 0}, {0, 10}},
     true,
     1,
     {{0, -1}, {11, -1}, {10 + R2, 0}, {R2 / 2, 10 + R2 / 2}}},
    {"StraightRunKeepsItsPoints", {{0, 0}, {5, 0}, {10, 0}}, true, 1, {{0, -1}, {5, -1}, {10, -1}}},
    {"CollapsedStepsGiveNoSegment",
     {{0, 0}, {0, 0}, {10, 0}, {10, 0.000001}, {10, 10}},
     true,
     1,
     {{0, -1}, {11, -1}, {11, 10}}},
    // The short riser's offset would end before the step's: it is removed
    // and the step meets the slope instead.
    {"InsideCornerRemovesAShortSegment",
     {{0, 0}, {10, 0}, {10, 1}, {20, 11}},
     false,
     2,
     {{0, 2}, {11 - 2 * R2, 2}, {20 - R2, 11 + R2}}},
    // Removing the riser leaves two parallel segments: they meet halfway
    // between their nearest ends.
    {"ParallelNeighboursMeetHalfway", {{0, 0}, {10, 0}, {10, 1}, {20, 1}}, false, 2, {{0, 2}, {10, 2.5}, {20, 3}}},
    {"ClosedSquareGrows",
     {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
     true,
     1,
     {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}}},
    {"ClosedSquareShrinks",
     {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
     false,
     1,
     {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}},
    // The chamfer's offset misses the corner of the two sides' offsets, so
    // the shrunk outline is a plain square.
    {"ShrinkingDropsAShortChamfer",
     {{0, 0}, {10, 0}, {10, 9}, {9, 10}, {0, 10}, {0, 0}},
     false,
     2,
     {{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}},
    {"ShrinkingKeepsALongerChamfer",
     {{0, 0}, {10, 0}, {10, 9}, {9, 10}, {0, 10}, {0, 0}},
     false,
     0.5f,
     {{0.5, 0.5}, {9.5, 0.5}, {9.5, 9.5 - R2 / 2}, {9.5 - R2 / 2, 9.5}, {0.5, 9.5}, {0.5, 0.5}}},
    // Ends nearer than 0.001 make it closed, so the last join moves the
    // first point as well.
    {"NearlyClosedIsClosed",
     {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.0005}},
     false,
     1,
     {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}},
    // A closed there-and-back spike: its two sides are parallel and their
    // nearest ends tie; the first pair in order (start of the one, end of
    // the other) decides, and nothing is left of either.
    {"ClosedSpikeVanishes", {{0, 0}, {10, 0}, {0, 0}}, true, 1, {}},
    {"CoincidentPointsVanish", {{3, 4}, {3, 4}, {3, 4}}, true, 1, {}},
    {"TinyDistanceChangesNothing", {{0, 0}, {10, 0}, {10, 10}}, true, 0.000009f, {{0, 0}, {10, 0}, {10, 10}}},
    {"SinglePointStays", {{3, 4}}, true, 1, {{3, 4}}},
};

INSTANTIATE_TEST_SUITE_P(PolylineOffset, OffsetCases, ::testing::ValuesIn(kOffsetCases),
                         [](const ::testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });

TEST(PolylineOffset, DistanceThatIsNotANumberChangesNothing)
{
    CPolylineFBase p = Poly({{0, 0}, {10, 0}, {10, 10}});
    OffsetPolylineF(&p, true, std::numeric_limits<float>::quiet_NaN());
    ExpectPoints(p, {{0, 0}, {10, 0}, {10, 10}}, 0);
    OffsetPolylineF(&p, true, std::numeric_limits<float>::infinity());
    ExpectPoints(p, {{0, 0}, {10, 0}, {10, 10}}, 0);
    OffsetPolylineF(nullptr, true, 1);
}

TEST(PolylineOffset, StepsWithPointsThatAreNotFiniteAreLeftOut)
{
    const float inf = std::numeric_limits<float>::infinity();
    CPolylineFBase p = Poly({{0, 0}, {10, 0}});
    p.AddPoint(inf, 5);
    OffsetPolylineF(&p, true, 1);
    ExpectPoints(p, {{0, -1}, {10, -1}});
}

TEST(PolylineOffset, KeepsTheFlags)
{
    CPolylineFBase p = Poly({{0, 0}, {10, 0}});
    p.SetCut(true);
    p.SetOutline(true);
    OffsetPolylineF(&p, true, 1);
    EXPECT_TRUE(p.IsCut());
    EXPECT_TRUE(p.IsOutline());
}

// ---------------------------------------------------------------------------
// Closed outlines grown or shrunk whichever way they turn.

const Points kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

TEST(ShrinkOutPolylineF, GrowsOutwardsEitherWayRound)
{
    CPolylineFBase ccw = Poly(kSquare);
    ShrinkOutPolylineF(&ccw, 1);
    ExpectPoints(ccw, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}});

    CPolylineFBase cw = Poly(Reversed(kSquare));
    ShrinkOutPolylineF(&cw, 1);
    ExpectPoints(cw, {{-1, -1}, {-1, 11}, {11, 11}, {11, -1}, {-1, -1}});

    CPolylineFBase in = Poly(Reversed(kSquare));
    ShrinkOutPolylineF(&in, -1);
    ExpectPoints(in, {{1, 1}, {1, 9}, {9, 9}, {9, 1}, {1, 1}});
}

TEST(ShrinkOutPolylineF, LeavesAnythingButAClosedOutlineAlone)
{
    const Points open = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Points three = {{0, 0}, {10, 0}, {0, 0}};
    for (const Points& pts : {open, three})
    {
        CPolylineFBase p = Poly(pts);
        ShrinkOutPolylineF(&p, 1);
        ExpectPoints(p, pts, 0);
    }
    CPolylineFBase p = Poly(kSquare);
    ShrinkOutPolylineF(&p, 0.000009f);
    ExpectPoints(p, kSquare, 0);
    ShrinkOutPolylineF(nullptr, 1);
}

CPolylineI PolyI(const std::vector<std::pair<int, int>>& pts)
{
    CPolylineI p;
    for (const auto& q : pts)
        p.AddPoint(q.first, q.second);
    return p;
}

TEST(ShrinkOutPolylineI, RoundsHalfAwayFromZero)
{
    // The diamond's corners move out by 2 sqrt 2 = 2.83 along the axes:
    // 12.83 rounds to 13 on both sides of zero (truncation would give 12).
    CPolylineI p = PolyI({{0, -10}, {10, 0}, {0, 10}, {-10, 0}, {0, -10}});
    ShrinkOutPolylineI(&p, 2);
    const std::vector<std::pair<int, int>> expected = {{0, -13}, {13, 0}, {0, 13}, {-13, 0}, {0, -13}};
    EXPECT_EQ(PolylineHelpers::PointsOf(p), expected);

    CPolylineI q = PolyI({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    ShrinkOutPolylineI(&q, -3);
    const std::vector<std::pair<int, int>> inner = {{3, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}};
    EXPECT_EQ(PolylineHelpers::PointsOf(q), inner);
}

TEST(ShrinkOutPolylineI, LeavesAnythingButAnExactlyClosedOutlineAlone)
{
    const std::vector<std::pair<int, int>> open = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}};
    const std::vector<std::pair<int, int>> three = {{0, 0}, {10, 0}, {0, 0}};
    const std::vector<std::pair<int, int>> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    struct
    {
        const std::vector<std::pair<int, int>>* pts;
        int d;
    } cases[] = {{&open, 1}, {&three, 1}, {&square, 0}};
    for (const auto& c : cases)
    {
        CPolylineI p = PolyI(*c.pts);
        p.SetPenNo(3);
        ShrinkOutPolylineI(&p, c.d);
        EXPECT_EQ(PolylineHelpers::PointsOf(p), *c.pts);
        EXPECT_EQ(p.GetPenNo(), 3);
    }
    ShrinkOutPolylineI(nullptr, 1);
}

// ---------------------------------------------------------------------------
// Areas against an independent polygon library. Its mitres reach as far as
// the limit allows, ours at most d beyond the offset ends, so shapes whose
// corners all turn by at most 90 degrees (where the two agree) are compared
// directly; sharper corners lose the triangle that the bevel cuts off.

constexpr double kScale = 10000;

double ReferenceArea(const Points& outline, double d)
{
    ClipperLib::Path path;
    for (size_t i = 0; i + 1 < outline.size(); ++i)
        path.push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::llround(outline[i].first * kScale)),
                                            ClipperLib::cInt(std::llround(outline[i].second * kScale))));
    ClipperLib::ClipperOffset offset(1000.0);
    offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    offset.Execute(solution, d * kScale);
    double area = 0;
    for (const ClipperLib::Path& p : solution)
        area += ClipperLib::Area(p);
    return std::fabs(area) / (kScale * kScale);
}

Points Closed(Points pts)
{
    pts.push_back(pts.front());
    return pts;
}

Points RegularPolygon(int n, double r, double cx, double cy, double turn)
{
    Points pts;
    for (int i = 0; i < n; ++i)
    {
        const double a = turn + 2 * M_PI * i / n;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return Closed(pts);
}

struct AreaCase
{
    const char* name;
    Points outline; // counter-clockwise, closed
};

class OffsetArea : public ::testing::TestWithParam<AreaCase>
{
};

TEST_P(OffsetArea, AgreesWithThePolygonLibrary)
{
    const AreaCase& c = GetParam();
    for (double d : {2.0, 0.5, -0.5, -1.0})
    {
        for (bool ccw : {true, false})
        {
            CPolylineFBase p = Poly(ccw ? c.outline : Reversed(c.outline));
            ShrinkOutPolylineF(&p, float(d));
            ASSERT_TRUE(p.IsClosed()) << "d " << d;
            const double ours = std::fabs(SignedArea(PointsOf(p)));
            const double reference = ReferenceArea(c.outline, d);
            EXPECT_NEAR(ours, reference, 1e-4 * reference) << "d " << d << (ccw ? " ccw" : " cw");
        }
    }
}

const AreaCase kAreaCases[] = {
    {"Rectangle", Closed({{0, 0}, {10, 0}, {10, 4}, {0, 4}})},
    {"TurnedRectangle", RegularPolygon(4, 5, 1, 2, 0.3)},
    {"Hexagon", RegularPolygon(6, 5, 3, 2, 0.1)},
    {"Octagon", RegularPolygon(8, 7, -4, 9, 0.2)},
    {"ManySided", RegularPolygon(36, 6, 0, 0, 0)},
    {"ChamferedSquare", Closed({{0, 0}, {10, 0}, {10, 9}, {9, 10}, {0, 10}})},
    {"Irregular", Closed({{0, 0}, {8, -1}, {12, 3}, {10, 9}, {3, 10}, {-2, 5}})},
};

INSTANTIATE_TEST_SUITE_P(PolylineOffset, OffsetArea, ::testing::ValuesIn(kAreaCases),
                         [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

TEST(PolylineOffsetArea, SharpCornersLoseTheBevelledTips)
{
    // A triangle turns by 120 degrees at each corner: the full mitre would
    // reach e = d tan 60 beyond the offset ends; the bevel after d cuts off
    // a triangle with two sides e - d meeting at 60 degrees.
    const Points triangle = RegularPolygon(3, 6, 2, 1, 0.4);
    const double d = 1;
    const double e = d * std::tan(M_PI / 3);
    const double tip = 0.5 * (e - d) * (e - d) * std::sin(M_PI / 3);

    CPolylineFBase p = Poly(triangle);
    ShrinkOutPolylineF(&p, float(d));
    EXPECT_EQ(p.GetCount(), 7);
    const double ours = std::fabs(SignedArea(PointsOf(p)));
    const double reference = ReferenceArea(triangle, d) - 3 * tip;
    EXPECT_NEAR(ours, reference, 1e-4 * reference);
}

} // namespace
