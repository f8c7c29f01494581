/*
 * Checks the editing operations of CBSpline on small generated curves: resampling, picking a
 * sub-range, splitting, extending, offsetting, the nearest distance between curves, moving points
 * to reach a target length, resetting the length, morphing the ends and building a Hermite curve.
 * Operations that return a new CBSpline* leave it to the caller to free, so the tests hold those
 * results in Owned. Failure cases check for a nullptr or false result and, where the operation
 * edits in place, that the points and length are unchanged. NaN serves as the bad argument
 * throughout.
 */
#include "bspline/BSpline.h"

#include <math.h>

#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/bspline/Curves.h"
#include "tests/bspline/NotANumber.h"

namespace {

using Owned = std::unique_ptr<CBSpline>;

// Checks the two coordinates separately, so a failure shows which one drifted; tol defaults to
// 1e-3.
void ExpectPoint(std::pair<float, float> p, float x, float y, float tol = 1e-3f)
{
    EXPECT_NEAR(p.first, x, tol);
    EXPECT_NEAR(p.second, y, tol);
}

// From (0, 0) to (100, 0): parameters are fractions of the length.
class StraightCurveEdits : public testing::Test
{
protected:
    // A straight line makes every expectation exact: parameter t sits at x = 100 * t, so t = 0.25
    // gives (25, 0), and any piece is as long as its x span.
    CBSpline line = Curve({{0, 0}, {100, 0}});
};

TEST_F(StraightCurveEdits, ResampledCurvesHaveTheAskedPointCount)
{
    // Fewer than two points asked for: 20.
    const Owned twenty(CBSpline::DoGetBestBSpline(line.GetHandle(), 1));
    ASSERT_TRUE(twenty);
    ASSERT_EQ(twenty->GetPointCount(), 20);
    for (int i = 0; i < 20; i++)
        ExpectPoint(PointOf(*twenty, i), 100.0f * float(i) / 19, 0);
    // The resampled curve comes back with the points-only flag cleared.
    EXPECT_FALSE(twenty->OnlyUsePts());

    const Owned five(CBSpline::DoGetBestBSpline(line.GetHandle(), 5));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->GetPointCount(), 5);
    // A null handle gives no curve, not an empty one.
    EXPECT_EQ(CBSpline::DoGetBestBSpline(nullptr, 5), nullptr);
}

// Each part runs from t1 to t2 after both are clamped to [0, 1]; its end points are at 100 * t and
// its length is the difference between them.
TEST_F(StraightCurveEdits, PickedParts)
{
    const struct
    {
        float t1, t2;
        float fromX, toX;
    } parts[] = {
        {0.2f, 0.6f, 20, 60},
        {0.6f, 0.2f, 60, 20}, // runs backwards
        {-1, 2, 0, 100},      // clamped: the whole curve
        {0.5f, 7, 50, 100},
    };
    for (const auto& p : parts)
    {
        SCOPED_TRACE(testing::Message() << p.t1 << " to " << p.t2);
        const Owned part(line.PickCurve(p.t1, p.t2, 5));
        ASSERT_TRUE(part);
        EXPECT_EQ(part->GetPointCount(), 5);
        ExpectPoint(PointOf(*part, 0), p.fromX, 0);
        ExpectPoint(LastPointOf(*part), p.toX, 0);
        EXPECT_NEAR(part->Length(), fabsf(p.toX - p.fromX), 1e-3);
    }
    // A range only 5e-7 wide gives no part.
    EXPECT_EQ(line.PickCurve(0.3f, 0.3000005f, 5), nullptr);
    EXPECT_EQ(line.PickCurve(1, 2, 5), nullptr); // nothing left after clamping
    // A NaN bound is refused rather than clamped.
    EXPECT_EQ(line.PickCurve(NaN, 0.5f, 5), nullptr);
}

// The asked count of 99 does not decide the size here: a points-only part consists of its two cut
// ends on the curve plus the list points strictly between them, 1 + 3 + 1 = 5.
TEST(CurveEditing, PickedPartOfAPointsOnlyCurveKeepsTheInnerListPoints)
{
    const CBSpline zigzag = Curve({{0, 0}, {10, 6}, {20, 0}, {30, 6}, {40, 0}}, true);
    const float from = zigzag.FindKnot(1) - 0.05f;
    const float to = zigzag.FindKnot(3) + 0.05f;
    const Owned part(zigzag.PickCurve(from, to, 99));
    ASSERT_TRUE(part);
    EXPECT_TRUE(part->OnlyUsePts());
    ASSERT_EQ(part->GetPointCount(), 5);
    // The cut ends are the curve evaluated at from and to, so they match only to 1e-5, while the
    // inner list points are copied exactly.
    ExpectPoint(PointOf(*part, 0), CurvePointAt(zigzag, from).first, CurvePointAt(zigzag, from).second, 1e-5f);
    EXPECT_EQ(PointOf(*part, 1), (std::pair<float, float>{10, 6}));
    EXPECT_EQ(PointOf(*part, 2), (std::pair<float, float>{20, 0}));
    EXPECT_EQ(PointOf(*part, 3), (std::pair<float, float>{30, 6}));
    ExpectPoint(LastPointOf(*part), CurvePointAt(zigzag, to).first, CurvePointAt(zigzag, to).second, 1e-5f);

    // Backwards, the inner points come in the order the part runs.
    const Owned back(zigzag.PickCurve(to, from, 99));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetPointCount(), 5);
    EXPECT_EQ(PointOf(*back, 1), (std::pair<float, float>{30, 6}));
    EXPECT_EQ(PointOf(*back, 3), (std::pair<float, float>{10, 6}));
}

// The last two arguments are the point counts of the two halves; the caller owns both results.
TEST_F(StraightCurveEdits, Splits)
{
    CBSpline* first = nullptr;
    CBSpline* second = nullptr;
    ASSERT_TRUE(line.Split(0.25f, &first, &second, 4, 6));
    const Owned a(first), b(second);
    EXPECT_EQ(a->GetPointCount(), 4);
    EXPECT_EQ(b->GetPointCount(), 6);
    ExpectPoint(PointOf(*a, 0), 0, 0);
    ExpectPoint(LastPointOf(*a), 25, 0);
    ExpectPoint(PointOf(*b, 0), 25, 0);
    ExpectPoint(LastPointOf(*b), 100, 0);

    // Only strictly inside the range.
    for (const float t : {0.0f, 1.0f, -0.5f, NaN})
    {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        // With a float parameter, a refused split sets both outputs to nullptr, even when they
        // held a pointer before.
        CBSpline* sentinel = &line;
        first = second = sentinel;
        EXPECT_FALSE(line.Split(t, &first, &second, 0, 0));
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(second, nullptr);
    }
}

// The int overload splits at list point i; counts of 0 give halves of 20 points.
TEST(CurveEditing, SplitAtAListPoint)
{
    const CBSpline line = Curve({{0, 0}, {30, 0}, {100, 0}});
    CBSpline* first = nullptr;
    CBSpline* second = nullptr;
    ASSERT_TRUE(line.Split(1, &first, &second, 0, 0));
    const Owned a(first), b(second);
    EXPECT_EQ(a->GetPointCount(), 20);
    ExpectPoint(LastPointOf(*a), 30, 0);
    ExpectPoint(PointOf(*b, 0), 30, 0);

    // The end points are no place to split; the results are not touched.
    for (const int i : {0, 2, -1, 3})
    {
        SCOPED_TRACE(testing::Message() << "point " << i);
        // The const_cast only provides a recognisable non-null pointer; it is compared, never
        // dereferenced.
        CBSpline* sentinel = const_cast<CBSpline*>(&line);
        first = second = sentinel;
        EXPECT_FALSE(line.Split(i, &first, &second, 0, 0));
        // Unlike the float overload, a refused split at a list index leaves both outputs as they
        // were.
        EXPECT_EQ(first, sentinel);
        EXPECT_EQ(second, sentinel);
    }
}

TEST_F(StraightCurveEdits, ExtendedAlongTheEndTangents)
{
    // Each end moves 10 further along its tangent, and new points appear 1 outside the old ends,
    // at -1 and 101, so the length is 100 + 2 * 10 = 120.
    const Owned longer(line.Extend(10));
    ASSERT_TRUE(longer);
    ASSERT_EQ(longer->GetPointCount(), 6);
    ExpectPoint(PointOf(*longer, 0), -10, 0, 1e-4f);
    ExpectPoint(PointOf(*longer, 1), -1, 0, 1e-4f);
    ExpectPoint(PointOf(*longer, 4), 101, 0, 1e-4f);
    ExpectPoint(PointOf(*longer, 5), 110, 0, 1e-4f);
    EXPECT_NEAR(longer->Length(), 120, 1e-3);

    // The flag goes along.
    const CBSpline zigzag = Curve({{0, 0}, {10, 6}, {20, 0}}, true);
    const Owned extended(zigzag.Extend(5));
    ASSERT_TRUE(extended);
    EXPECT_TRUE(extended->OnlyUsePts());

    // A negative length would fold the ends back over the curve.
    EXPECT_EQ(line.Extend(-2), nullptr);
    // A NaN length is refused like a negative one.
    EXPECT_EQ(line.Extend(NaN), nullptr);
}

TEST_F(StraightCurveEdits, ParallelCurves)
{
    for (const float dist : {5.0f, -5.0f})
    {
        SCOPED_TRACE(testing::Message() << "at " << dist);
        // A positive distance offsets to y = +5, the left side of a curve running in +x, and a
        // negative one to y = -5; the 11 points are spaced 10 apart along x.
        const Owned offset(line.Parallel(dist, 11));
        ASSERT_TRUE(offset);
        ASSERT_EQ(offset->GetPointCount(), 11);
        for (int i = 0; i < 11; i++)
            ExpectPoint(PointOf(*offset, i), 10.0f * float(i), dist, 0.01f);
    }
    // A default-constructed curve has nothing to offset.
    EXPECT_EQ(CBSpline().Parallel(5, 11), nullptr);
    EXPECT_EQ(line.Parallel(NaN, 11), nullptr);
}

// GetNearDist returns -1 where there is no distance. For "beyond the end", the nearest pair is
// (100, 0) and (110, 5): sqrt(10² + 5²) = sqrt(125) ≈ 11.18.
TEST_F(StraightCurveEdits, NearestDistances)
{
    const struct
    {
        const char* name;
        CBSpline other;
        float distance;
    } cases[] = {
        {"arch above, lowest at 3", Curve({{0, 5}, {50, 3}, {100, 5}}), 3},
        {"crossing", Curve({{50, -5}, {50, 5}}), 0},
        {"beyond the end", Curve({{110, 5}, {130, 8}}), sqrtf(125)},
        {"standing on it", Curve({{40, 1}, {40, 9}}), 1},
        // Every point of a parallel segment is nearest: SISL gives no single
        // point, and no distance is made up.
        {"parallel", Curve({{0, 5}, {100, 5}}), -1},
        {"not generated", CBSpline(), -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(line.GetNearDist(&c.other), c.distance, 1e-3);
    }
    // A null other curve also gives -1.
    EXPECT_EQ(line.GetNearDist(nullptr), -1.0f);
}

// An arch from (0, 0) over (50, 20) to (100, 0), about 109 long.
class ArchCurve : public testing::Test
{
protected:
    // The chord from (0, 0) to (100, 0) is 100 long, the shortest length any of the length edits
    // below can reach.
    CBSpline arch = Curve({{0, 0}, {50, 20}, {100, 0}});
};

TEST_F(ArchCurve, MovingAPointOntoTheChord)
{
    // A length the straight chord already gives: the point stays on it.
    ASSERT_TRUE(arch.MovePoint(1, 99, 99, nullptr, 0, 80));
    EXPECT_EQ(PointOf(arch, 1), (std::pair<float, float>{50, 0}));
    EXPECT_NEAR(arch.Length(), 100, 1e-3);
}

TEST_F(ArchCurve, MovingAPointToReachALength)
{
    // With no offset, the target 120 is above the arch's roughly 109, so the middle point is
    // pushed further from the chord until the length matches.
    ASSERT_TRUE(arch.MovePoint(1, 0, 0, nullptr, 0, 120));
    EXPECT_NEAR(arch.Length(), 120, 1e-3);
    // It moved along its perpendicular to the chord.
    EXPECT_NEAR(PointOf(arch, 1).first, 50, 1e-4);
    EXPECT_GT(PointOf(arch, 1).second, 20);
}

TEST(CurveEditing, MovingAPointAndRestoringTheLengthWithOthers)
{
    CBSpline curve = Curve({{0, 0}, {25, 10}, {50, 10}, {75, 10}, {100, 0}});
    int listed[] = {1, 3};
    // Point 2 first takes its offset exactly, to (50, 15); then the listed points 1 and 3 move
    // away from the chord to make up the rest of the 130.
    ASSERT_TRUE(curve.MovePoint(2, 0, 5, listed, 2, 130));
    EXPECT_EQ(PointOf(curve, 2), (std::pair<float, float>{50, 15}));
    EXPECT_NEAR(curve.Length(), 130, 1e-3);
    // The listed points moved straight away from the chord.
    EXPECT_NEAR(PointOf(curve, 1).first, 25, 1e-4);
    EXPECT_GT(PointOf(curve, 1).second, 10);

    // A length the three-point reference curve already reaches: the point
    // moves and nothing else.
    CBSpline again = Curve({{0, 0}, {25, 10}, {50, 10}, {75, 10}, {100, 0}});
    // Here the target of 50 is already reached, so the listed points stay where they were.
    ASSERT_TRUE(again.MovePoint(2, 0, 5, listed, 2, 50));
    EXPECT_EQ(PointOf(again, 1), (std::pair<float, float>{25, 10}));
    EXPECT_EQ(PointOf(again, 2), (std::pair<float, float>{50, 15}));
}

// Each case starts from a fresh two-point curve of length 10, so after a refused move both points
// and the length must still be the originals.
TEST(CurveEditing, MovingFailsWithoutChangeWhenTheCurveCollapses)
{
    const struct
    {
        const char* name;
        int index;
        float dx;
        std::vector<int> listed;
        float len;
    } cases[] = {
        // The end point moved onto the start leaves no length to scale by.
        {"collapsed", 1, -10, {1}, 5},
        {"index out of range", 2, 0, {1}, 5},
        {"listed point out of range", 1, 0, {7}, 15},
        {"NaN length", 1, 0, {1}, NaN},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBSpline two = Curve({{0, 0}, {10, 0}});
        // Copied so that data() gives the non-const int* that MovePoint takes.
        std::vector<int> listed = c.listed;
        EXPECT_FALSE(two.MovePoint(c.index, c.dx, 0, listed.data(), int(listed.size()), c.len));
        EXPECT_EQ(PointOf(two, 0), (std::pair<float, float>{0, 0}));
        EXPECT_EQ(PointOf(two, 1), (std::pair<float, float>{10, 0}));
        EXPECT_NEAR(two.Length(), 10, 1e-4);
    }
}

TEST_F(ArchCurve, ResettingTheLength)
{
    // Not longer than the chord: straightened, the curve left to the caller.
    CBSpline straight = arch;
    const float before = straight.Length();
    ASSERT_TRUE(straight.ResetLength(100));
    EXPECT_EQ(PointOf(straight, 1), (std::pair<float, float>{50, 0}));
    // Straightening moves the point but does not regenerate: Length() still reports the arch's old
    // length until Generate() runs.
    EXPECT_EQ(straight.Length(), before);
    ASSERT_TRUE(straight.Generate());
    EXPECT_NEAR(straight.Length(), 100, 1e-3);

    // Lengthening to 130 raises the middle point along the chord's perpendicular, so its x stays
    // at 50.
    ASSERT_TRUE(arch.ResetLength(130));
    EXPECT_NEAR(arch.Length(), 130, 1e-3);
    EXPECT_NEAR(PointOf(arch, 1).first, 50, 1e-4);
}

TEST(CurveEditing, ResettingACurveTooShortToScaleChangesNothing)
{
    // About 4e-45 long: scaling it to 10 would need an infinite factor.
    CBSpline dust = Curve({{0, 0}, {1.4e-45f, 1.4e-45f}, {2.8e-45f, 0}});
    ASSERT_NE(dust.GetHandle(), nullptr);
    EXPECT_FALSE(dust.ResetLength(10));
    EXPECT_EQ(PointOf(dust, 1), (std::pair<float, float>{1.4e-45f, 1.4e-45f}));
    // The refusal leaves the length finite and unscaled.
    EXPECT_TRUE(isfinite(dust.Length()));
    // MovePoint to the same target of 10 is refused for the same reason, again without moving the
    // point.
    EXPECT_FALSE(dust.MovePoint(1, 0, 0, nullptr, 0, 10));
    EXPECT_EQ(PointOf(dust, 1), (std::pair<float, float>{1.4e-45f, 1.4e-45f}));
}

// Morph maps the old ends onto the new ones by moving, turning and scaling, and optionally mirrors
// across the chord; the inner point (50, 20) follows. For example, a quarter turn about (0, 0)
// takes it to (-20, 50), and doubling the chord to 200 takes it to (100, 40).
TEST_F(ArchCurve, MorphingTheEnds)
{
    const struct
    {
        const char* name;
        float x1, y1, x2, y2;
        bool mirror;
        float innerX, innerY;
    } cases[] = {
        {"moved", 10, 5, 110, 5, false, 60, 25},
        {"mirrored", 0, 0, 100, 0, true, 50, -20},
        {"turned a quarter", 0, 0, 0, 100, false, -20, 50},
        {"stretched", 0, 0, 200, 0, false, 100, 40},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBSpline curve = arch;
        curve.Morph(c.x1, c.y1, c.x2, c.y2, c.mirror);
        EXPECT_EQ(PointOf(curve, 0), (std::pair<float, float>{c.x1, c.y1}));
        EXPECT_EQ(LastPointOf(curve), (std::pair<float, float>{c.x2, c.y2}));
        ExpectPoint(PointOf(curve, 1), c.innerX, c.innerY, 1e-4f);
        // The morphed curve is still generated.
        EXPECT_NE(curve.GetHandle(), nullptr);
    }
}

TEST(CurveEditing, HermiteCurves)
{
    CBSpline curve = Curve({{5, 5}, {6, 6}}, true);
    // Start (0, 0), end (10, 0), start derivative (10, 10), end derivative (10, -10). The
    // points-only two-point curve is replaced by 20 resampled points, and the flag is cleared.
    ASSERT_TRUE(curve.FromTanget(0, 0, 10, 0, 10, 10, 10, -10));
    EXPECT_EQ(curve.GetPointCount(), 20);
    EXPECT_FALSE(curve.OnlyUsePts());
    ExpectPoint(PointOf(curve, 0), 0, 0, 1e-5f);
    ExpectPoint(LastPointOf(curve), 10, 0, 1e-5f);
    // Over a chord of 10 the cubic rises by 10 / 8 * (10 - -10) at its middle.
    ExpectPoint(CurvePointAt(curve, 0.5f), 5, 25, 1e-3f);
    // It leaves the start at about 45 degrees (the resampled curve only
    // approximately keeps the given derivative).
    float dx, dy;
    // The tangent at parameter 0.
    ASSERT_TRUE(curve.GetTangent(0, dx, dy));
    EXPECT_NEAR(atan2f(dy, dx), 0.7854f, 0.03f);

    // Two equal points have no chord to parametrise.
    EXPECT_FALSE(curve.FromTanget(3, 3, 3, 3, 1, 0, 1, 0));
    EXPECT_FALSE(curve.FromTanget(0, 0, NaN, 0, 1, 0, 1, 0));
    // Both refused calls leave the 20 points from the successful one.
    EXPECT_EQ(curve.GetPointCount(), 20);
}

TEST(CurveEditing, NothingToEditWithoutACurve)
{
    // Points are added but Generate is never called, so every edit below has no curve to work on.
    CBSpline none;
    none.AddPoint(0, 0);
    none.AddPoint(10, 0);
    CBSpline* first = nullptr;
    CBSpline* second = nullptr;
    int listed[] = {1};
    EXPECT_EQ(none.PickCurve(0, 1, 5), nullptr);
    EXPECT_FALSE(none.Split(0.5f, &first, &second, 0, 0));
    EXPECT_EQ(none.Extend(5), nullptr);
    EXPECT_EQ(none.Parallel(5, 5), nullptr);
    EXPECT_EQ(none.GetNearDist(&none), -1.0f);
    EXPECT_FALSE(none.MovePoint(1, 1, 1, listed, 1, 20));
    EXPECT_FALSE(none.ResetLength(20));
    EXPECT_EQ(PointOf(none, 1), (std::pair<float, float>{10, 0}));

    // One point: Morph has no chord to work with.
    CBSpline one;
    one.AddPoint(1, 1);
    one.Morph(5, 5, 9, 9, false);
    EXPECT_EQ(PointOf(one, 0), (std::pair<float, float>{1, 1}));
}
} // namespace
