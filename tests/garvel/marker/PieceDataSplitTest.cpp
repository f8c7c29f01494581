// Cutting a marker-side piece in two along a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "garvel/marker/PieceData.h"
#include "tests/garvel/marker/MarkPieces.h"
#include "tests/support/PolylineHelpers.h"

using namespace PolylineHelpers;

namespace {
// The minimum corner, then the maximum corner, as filled in by CPieceData's static GetBoundBox for
// one polyline array.
struct Box
{
    float minX, minY, maxX, maxY;
};

// Bounds of the frame lines alone; SewBox below does the same for the seam lines alone.
Box FrameBox(const CPieceData& d)
{
    Box b{};
    CPieceData::GetBoundBox(*d.GetFrame(), b.minX, b.minY, b.maxX, b.maxY);
    return b;
}

Box SewBox(const CPieceData& d)
{
    Box b{};
    CPieceData::GetBoundBox(*d.GetSew(), b.minX, b.minY, b.maxX, b.maxY);
    return b;
}

// The 1e-4 tolerance absorbs rounding in the computed crossing points.
void ExpectBox(Box got, Box want, const std::string& what)
{
    EXPECT_NEAR(got.minX, want.minX, 1e-4) << what;
    EXPECT_NEAR(got.minY, want.minY, 1e-4) << what;
    EXPECT_NEAR(got.maxX, want.maxX, 1e-4) << what;
    EXPECT_NEAR(got.maxY, want.maxY, 1e-4) << what;
}

// Owns the two halves that Split hands back, so each test frees them.
struct Halves
{
    std::unique_ptr<CPieceData> first, second;
    bool ok = false;
};

Halves Split(const CPieceData& d, float x1, float y1, float x2, float y2, float seam = 0)
{
    // Both out-pointers start as a non-null value, so the tests can see that a failed Split writes
    // null into them; on success the unique_ptrs take ownership of the new halves.
    CPieceData* a = reinterpret_cast<CPieceData*>(1);
    CPieceData* b = reinterpret_cast<CPieceData*>(1);
    Halves h;
    h.ok = d.Split(x1, y1, x2, y2, seam, &a, &b);
    h.first.reset(a);
    h.second.reset(b);
    return h;
}

CPieceData Rect10x4()
{
    CPieceData d;
    MarkPieces::Rectangle(d, "g", "M", "F", 10, 4);
    return d;
}
} // namespace

TEST(PieceDataSplitTest, RectangleCutAcrossGivesTwoHalves)
{
    const CPieceData d = Rect10x4();
    // Either way round the line, the half at greater x comes first.
    for (bool down : {false, true})
    {
        // A vertical line at x = 5 running from y = -2 to 6, past both long edges, in either
        // direction.
        const Halves h = down ? Split(d, 5, 6, 5, -2) : Split(d, 5, -2, 5, 6);
        ASSERT_TRUE(h.ok) << down;
        // The first half spans x 5 to 10: its grain is two thirds of 5, about 3.333 long, centred
        // at 7.5, so it runs from 5.833 to 9.167 at y = 2.
        ExpectBox(FrameBox(*h.first), {5, 0, 10, 4}, "first");
        ExpectBox(FrameBox(*h.second), {0, 0, 5, 4}, "second");
        // The cut edge closes each half's frame.
        const CPolylineFArray& f = *h.first->GetFrame();
        // Each half's frame is the remaining outline plus one two-point closing edge along the
        // cut, and the second half's edge runs the opposite way.
        ASSERT_EQ(f.GetCount(), 2u);
        Points edge = PointsOf(f[1]);
        ASSERT_EQ(edge.size(), 2u);
        EXPECT_EQ(edge[0].first, 5);
        EXPECT_EQ(edge[1].first, 5);
        EXPECT_EQ(PointsOf((*h.second->GetFrame())[1]), Points({edge[1], edge[0]}));
        // The grain line is centred in its half, two thirds of its chord.
        ExpectPointsNear(PointsOf(*h.first->GetDir()), Points({{5.8333333f, 2}, {9.1666667f, 2}}), 1e-4,
                         "grain");
    }
    // A line through two vertices cuts there without new points.
    const Halves diag = Split(d, -1, -0.4f, 11, 4.4f);
    // The slope is 4.8 / 12 = 0.4, so the line meets y = 0 at x = 0 and y = 4 at x = 10, exactly
    // at opposite corners: every point of both triangles is an original corner.
    ASSERT_TRUE(diag.ok);
    const Points corners = {{0, 0}, {10, 0}, {10, 4}, {0, 4}};
    for (const CPieceData* half : {diag.first.get(), diag.second.get()})
        for (const auto& p : PointsOf((*half->GetFrame())[0]))
            EXPECT_NE(std::find(corners.begin(), corners.end(), p), corners.end()) << p.first << "," << p.second;
    ExpectBox(FrameBox(*diag.first), {0, 0, 10, 4}, "diagonal");
}

TEST(PieceDataSplitTest, TouchesAndShortSegmentsFail)
{
    const CPieceData d = Rect10x4();
    const struct
    {
        float x1, y1, x2, y2;
        const char* what;
    } cases[] = {
        {10, 6, 12, 2, "touch at a corner"},
        {-2, 2, 2, -2, "touch at the first corner"},
        {5, -2, 5, 2, "ends inside"},
        {5, 5, 5, 8, "misses"},
    };
    for (const auto& c : cases)
    {
        // Every case must fail and leave both out-pointers null.
        const Halves h = Split(d, c.x1, c.y1, c.x2, c.y2);
        EXPECT_FALSE(h.ok) << c.what;
        EXPECT_EQ(h.first, nullptr) << c.what;
        EXPECT_EQ(h.second, nullptr) << c.what;
    }
    // The source never changes.
    ExpectBox(FrameBox(d), {0, 0, 10, 4}, "source");
}

// A crossing that rounding puts a hair off the line is not crossed again:
// far along a marker, slanted cuts each insert two points and no more.
TEST(PieceDataSplitTest, SlantedCutThroughFloatNoiseEnds)
{
    // Forty offsets and slopes far from the origin, where float spacing is coarse; each line
    // passes 2 above the piece's origin corner and runs well past both sides.
    for (int k = 0; k < 40; ++k)
    {
        CPieceData d;
        MarkPieces::Rectangle(d, "g", "M", "F", 10.1f, 4.3f);
        const float ox = 1234.567f + 97.31f * k, oy = 77.7f + 0.13f * k;
        d.Offset(ox, oy);
        const float slope = 0.37f + 0.051f * k;
        const Halves h = Split(d, ox - 500, oy + 2 - 500 * slope, ox + 520, oy + 2 + 520 * slope);
        // Cuts that fail are skipped; only successful ones are checked for stray extra crossings.
        if (!h.ok)
            continue;
        const size_t points =
            PointsOf((*h.first->GetFrame())[0]).size() + PointsOf((*h.second->GetFrame())[0]).size();
        EXPECT_LE(points, 14u) << k;
    }
}

TEST(PieceDataSplitTest, SeamClosesOneCentimetreBeyondTheCut)
{
    CPieceData d = Rect10x4();
    // The seam line 1 around the frame.
    const Points s = {{-1, -1}, {11, -1}, {11, 5}, {-1, 5}};
    for (size_t k = 0; k < 4; ++k)
        d.GetSew()->Add(Poly<float>({s[k], s[(k + 1) % 4]}));
    // A cut at x = 5 with seam 1: each half's seam closes 1 beyond the cut, at x = 4 for the
    // greater-x half and at x = 6 for the other.
    const Halves h = Split(d, 5, -3, 5, 7, 1);
    ASSERT_TRUE(h.ok);
    ExpectBox(SewBox(*h.first), {4, -1, 11, 5}, "first seam");
    ExpectBox(SewBox(*h.second), {-1, -1, 6, 5}, "second seam");
    // The seam allowance across the cut is a straight line at x = 4 (6).
    const CPolylineFArray& a = *h.first->GetSew();
    ASSERT_EQ(a.GetCount(), 2u);
    ExpectPointsNear(PointsOf(a[1]), Points({{4, 5}, {4, -1}}), 1e-4, "first allowance");
    const CPolylineFArray& b = *h.second->GetSew();
    ASSERT_EQ(b.GetCount(), 2u);
    const Points bEdge = PointsOf(b[1]);
    ASSERT_EQ(bEdge.size(), 2u);
    EXPECT_NEAR(bEdge[0].first, 6, 1e-4);
    EXPECT_NEAR(bEdge[1].first, 6, 1e-4);
}

TEST(PieceDataSplitTest, InnerLinesSplitAndHolesGoWhole)
{
    CPieceData d = Rect10x4();
    // The first inner line crosses x = 5 and is cut into both halves; the second lies at x 7 to 9,
    // so only the greater-x half gets it, giving 2 against 1.
    d.GetInner()->Add(Poly<float>({{1, 1}, {9, 1}}));
    d.GetInner()->Add(Poly<float>({{7, 3}, {9, 3}}));
    d.GetHole()->Add(Poly<float>({{2, 2}, {8, 2}}));
    const Halves h = Split(d, 5, -1, 5, 5);
    ASSERT_TRUE(h.ok);
    ASSERT_EQ(h.first->GetInner()->GetCount(), 2u);
    ASSERT_EQ(h.second->GetInner()->GetCount(), 1u);
    ExpectPointsNear(PointsOf((*h.second->GetInner())[0]), Points({{1, 1}, {5, 1}}), 1e-5, "left");
    ExpectPointsNear(PointsOf((*h.first->GetInner())[0]), Points({{5, 1}, {9, 1}}), 1e-5, "right");
    // The hole's first point is on the left: the hole goes there, as a point.
    EXPECT_TRUE(h.first->GetHole()->IsEmpty());
    ASSERT_EQ(h.second->GetHole()->GetCount(), 1u);
    EXPECT_EQ(PointsOf((*h.second->GetHole())[0]), Points({{2, 2}}));
}

TEST(PieceDataSplitTest, CanSplitNeedsTwoCrossingsNearTheFrame)
{
    const CPieceData d = Rect10x4();
    // The line must cross the frame twice: (5,-1) to (5,2) crosses only the bottom, x = 20 misses,
    // and (5,5) to (5,9) is above; the horizontal and slanted lines cross two edges each.
    const struct
    {
        float x1, y1, x2, y2;
        bool can;
    } cases[] = {
        {5, -1, 5, 5, true},    {5, -1, 5, 2, false},  {20, -1, 20, 5, false},
        {-1, 2, 11, 2, true},   {5, 5, 5, 9, false},   {-1, -1, 11, 5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.CanSplit(c.x1, c.y1, c.x2, c.y2), c.can) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    // An empty piece has no frame to cross.
    CPieceData empty;
    EXPECT_FALSE(empty.CanSplit(0, 0, 1, 1));
}
