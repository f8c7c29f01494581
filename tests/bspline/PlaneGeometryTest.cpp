// The curve library keeps its plane geometry to itself (nothing of it is
// exported), so this test compiles that source into the test program.
#include "bspline/PlaneGeometry.cpp"

#include <math.h>

#include <gtest/gtest.h>

namespace {
constexpr float PiF = 3.14159265f;

TEST(PlaneGeometry, DistanceAndDirection)
{
    EXPECT_FLOAT_EQ(GeoDist(1, 1, 4, 5), 5.0f);

    struct Case
    {
        float dx, dy, radians;
    };
    const Case cases[] = {
        {0, 0, 0},        {1, 0, 0},          {1, 1, PiF / 4},     {0, 2, PiF / 2},
        {-1, 0, PiF},      {-1, -1, 5 * PiF / 4}, {0, -3, 3 * PiF / 2}, {1, -1, 7 * PiF / 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "direction " << c.dx << ", " << c.dy);
        EXPECT_NEAR(GeoAngle(10, 10, 10 + c.dx, 10 + c.dy, false), c.radians, 1e-6);
        EXPECT_NEAR(GeoAngle(10, 10, 10 + c.dx, 10 + c.dy, true), c.radians * 180 / PiF, 1e-4);
    }
}

TEST(PlaneGeometry, SignedAngleBetweenSegments)
{
    // Segment 1 is measured from the direction of segment 2: positive when
    // it points counterclockwise of it.
    struct Case
    {
        float s1[4];
        float s2[4];
        float degrees;
        bool acute;
    };
    const Case cases[] = {
        {{0, 0, 0, 1}, {0, 0, 0, -1}, 180, false},   // opposed verticals
        {{0, 0, 0, 1}, {5, 5, 5, 9}, 0, true},       // parallel verticals
        {{3, 0, 1, 0}, {0, 0, 2, 0}, 180, false},    // opposed horizontals
        {{0, 0, 0, 1}, {0, 0, 1, 0}, 90, true},      // up against right
        {{0, 0, 1, 0}, {0, 0, 0, 1}, -90, true},     // right against up
        {{0, 0, 1, 1}, {0, 0, 1, 0}, 45, true},
        {{0, 0, -1, 1}, {2, 2, 3, 2}, 135, false},
        {{0, 0, -1, -1}, {0, 0, 1, 0}, -135, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "expected " << c.degrees);
        bool acute = !c.acute;
        EXPECT_NEAR(GeoSegSegAngle(c.s1[0], c.s1[1], c.s1[2], c.s1[3], c.s2[0], c.s2[1], c.s2[2], c.s2[3],
                                   true, &acute),
                    c.degrees, 1e-3);
        EXPECT_EQ(acute, c.acute);
        EXPECT_NEAR(GeoSegSegAngle(c.s1[0], c.s1[1], c.s1[2], c.s1[3], c.s2[0], c.s2[1], c.s2[2], c.s2[3], false),
                    c.degrees * PiF / 180, 1e-5);
    }

    // A segment of no length has no direction: 0, and acute is left alone.
    bool untouched = false;
    EXPECT_EQ(GeoSegSegAngle(1, 1, 1, 1, 0, 0, 1, 0, true, &untouched), 0.0f);
    EXPECT_FALSE(untouched);
}

TEST(PlaneGeometry, RotateScaleAndMirror)
{
    float x = 2, y = 1;
    GeoRotate(x, y, PiF / 2, 1, 1);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 2, 1e-6);

    x = 2, y = 2;
    GeoScaleTrans(x, y, 3, 1, 1);
    EXPECT_FLOAT_EQ(x, 4);
    EXPECT_FLOAT_EQ(y, 4);

    struct Case
    {
        float line[4];
        float x, y, mx, my;
    };
    const Case cases[] = {
        {{0, 1, 5, 1}, 3, 5, 3, -3},        // horizontal
        {{2, 0, 2, 7}, 5, 1, -1, 1},        // vertical
        {{0, 0, 1, 1}, 3, 1, 1, 3},         // the diagonal
        {{0, 1, 1, 3}, 0, 0, -0.8f, 0.4f},  // y = 2x + 1
    };
    for (const Case& c : cases)
    {
        x = c.x, y = c.y;
        GeoSymmetryPt(x, y, c.line[0], c.line[1], c.line[2], c.line[3]);
        EXPECT_NEAR(x, c.mx, 1e-5);
        EXPECT_NEAR(y, c.my, 1e-5);
    }
}

TEST(PlaneGeometry, FootOfPerpendicular)
{
    float fx, fy, t;
    GeoPtToLineApeak(5, 5, 0, 0, 10, 0, fx, fy, &t);
    EXPECT_FLOAT_EQ(fx, 5);
    EXPECT_FLOAT_EQ(fy, 0);
    EXPECT_FLOAT_EQ(t, 0.5f);

    GeoPtToLineApeak(15, -3, 0, 0, 10, 0, fx, fy, &t);
    EXPECT_FLOAT_EQ(fx, 15);
    EXPECT_FLOAT_EQ(t, 1.5f);

    // A line of no length: the midpoint of its two points, t = 0.
    t = 9;
    GeoPtToLineApeak(5, 5, 2, 2, 2, 2, fx, fy, &t);
    EXPECT_FLOAT_EQ(fx, 2);
    EXPECT_FLOAT_EQ(fy, 2);
    EXPECT_FLOAT_EQ(t, 0);
}

TEST(PlaneGeometry, SideOfLine)
{
    struct Case
    {
        float x, y;
        float line[4];
        bool directed;
        int side;
    };
    const Case cases[] = {
        {5, 5, {0, 0, 10, 0}, true, -1},   // left of a line running right
        {5, -5, {0, 0, 10, 0}, true, 1},
        {5, 5, {10, 0, 0, 0}, true, 1},    // right of a line running left
        {5, 0, {0, 0, 10, 0}, true, 0},    // on it
        {5, 5, {3, 3, 3, 3}, true, 0},     // no line
        {5, 5, {0, 0, 10, 0}, false, 1},   // undirected: above is 1
        {5, 5, {10, 0, 0, 0}, false, 1},
        {5, -5, {10, 0, 0, 0}, false, -1},
        {5, 5, {0, 10, 0, 0}, false, 1},   // undirected vertical: greater x is 1
        {-5, 5, {0, 0, 0, 10}, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.directed ? " directed" : " undirected"));
        EXPECT_EQ(GeoPtToLineDirect(c.x, c.y, c.line[0], c.line[1], c.line[2], c.line[3], c.directed), c.side);
    }
}
} // namespace
