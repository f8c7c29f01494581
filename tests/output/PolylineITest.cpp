/*
 * Tests CPolylineI, a polyline of int points with a pen number and a selection mark. The tests
 * cover editing points by index, where out-of-range indices are clamped or ignored; the bounding
 * rectangle and length, including an empty line and extreme coordinates; and copies, which keep
 * pen and selection. They also check that deleting through a base pointer runs a derived
 * destructor.
 */
#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "output/PolylineI.h"
#include "tests/support/PolylineHelpers.h"

namespace {
using Points = PolylineHelpers::IntPoints;
using PolylineHelpers::PointsOf;

// As the plot import derives its outlines.
class Outline : public CPolylineI
{
public:
    // Outline raises the caller's flag when destroyed, so the test can see which destructor ran.
    explicit Outline(bool* gone) : m_gone(gone) {}
    ~Outline() override { *m_gone = true; }

private:
    bool* m_gone;
};
} // namespace

TEST(PolylineI, PointsAreAddedInsertedRemovedAndReadBackByIndex)
{
    CPolylineI p;
    p.AddPoint(10, 0);
    p.AddPoint(10, 10);
    // After the two adds, inserting at 0 puts (0,0) first, index 99 past the end appends (0,10),
    // and -5 below range puts (-1,-1) at the front.
    p.InsertPoint(0, 0, 0);
    p.InsertPoint(99, 0, 10);
    p.InsertPoint(-5, -1, -1);
    EXPECT_EQ(PointsOf(p), (Points{{-1, -1}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    // RemovePoint(7) and SetPoint(-1, ...) are out of range and leave the points as they were, as
    // the expected list shows.
    p.RemovePoint(0);
    p.RemovePoint(7);
    p.SetPoint(3, 0, 20);
    p.SetPoint(-1, 5, 5);
    EXPECT_EQ(PointsOf(p), (Points{{0, 0}, {10, 0}, {10, 10}, {0, 20}}));
    int x = 42;
    int y = 43;
    // An out-of-range read returns false and leaves x and y at 42 and 43.
    EXPECT_FALSE(p.GetPoint(4, x, y));
    EXPECT_FALSE(p.GetPoint(-1, x, y));
    EXPECT_EQ(x, 42);
    EXPECT_EQ(y, 43);
    p.Invert();
    EXPECT_EQ(PointsOf(p), (Points{{0, 20}, {10, 10}, {10, 0}, {0, 0}}));
}

TEST(PolylineI, BoundRectAndLength)
{
    CPolylineI p;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // An empty line returns false and leaves the rectangle inverted, with x1 at INT_MAX and x2 at
    // INT_MIN.
    EXPECT_FALSE(p.GetBoundRect(x1, y1, x2, y2));
    EXPECT_EQ(x1, INT_MAX);
    EXPECT_EQ(x2, INT_MIN);
    EXPECT_EQ(p.Length(), 0);
    p.AddPoint(0, 0);
    p.AddPoint(3, 4);
    p.AddPoint(3, -6);
    ASSERT_TRUE(p.GetBoundRect(x1, y1, x2, y2));
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, -6);
    EXPECT_EQ(x2, 3);
    EXPECT_EQ(y2, 4);
    // Sides of 5, from (0,0) to (3,4), and 10, from (3,4) to (3,-6), give 15.
    EXPECT_FLOAT_EQ(p.Length(), 15);
    // Far-apart device coordinates do not overflow.
    CPolylineI wide;
    wide.AddPoint(INT_MIN, 0);
    wide.AddPoint(INT_MAX, 0);
    // INT_MAX - INT_MIN is 4294967295, which int cannot hold, so the length is computed in a wider
    // type.
    EXPECT_FLOAT_EQ(wide.Length(), 4294967295.0f);
}

TEST(PolylineI, PenSelectionAndCopies)
{
    CPolylineI p;
    EXPECT_EQ(p.GetPenNo(), 1);
    EXPECT_FALSE(p.IsSelected());
    p.SetPenNo(3);
    p.Select();
    p.AddPoint(1, 2);
    // The copy is taken before Destroy, which empties the points but keeps the pen.
    const CPolylineI copy = p;
    p.Destroy();
    p.Select(false);
    EXPECT_EQ(p.GetCount(), 0);
    EXPECT_EQ(p.GetPenNo(), 3);
    EXPECT_EQ(copy.GetPenNo(), 3);
    EXPECT_TRUE(copy.IsSelected());
    EXPECT_EQ(PointsOf(copy), (Points{{1, 2}}));

    bool gone = false;
    // Deleting through the base pointer reaches ~Outline, so CPolylineI's destructor is virtual.
    std::unique_ptr<CPolylineI> derived = std::make_unique<Outline>(&gone);
    derived.reset();
    EXPECT_TRUE(gone);
}
