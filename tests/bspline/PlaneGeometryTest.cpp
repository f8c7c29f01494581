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

// Thinning asks only whether a bend is at most half a degree, and answers
// without the arc cosine where the cosine is clearly on one side: the answer
// must be the angle's own, above all at the edge itself.
TEST(PlaneGeometry, HalfDegreeBendAgreesWithTheSignedAngle)
{
    const double bends[] = {0, 0.3, 0.4999, 0.49999, 0.499999, 0.4999999, 0.5, 0.5000001, 0.500001, 0.50001,
                            0.5001, 0.7, 90, 179.9, 180, -0.4999999, -0.5, -0.5000001, -0.7};
    const double headings[] = {0, 30, 45, 90, 180, 270, 333.3};
    const double lengths[] = {0.001, 1, 1000};
    const double origins[] = {0, 12345.678};
    int within = 0;
    int beyond = 0;
    for (const double bend : bends)
        for (const double heading : headings)
            for (const double length : lengths)
                for (const double origin : origins)
                {
                    // Segment 2 from (x3, y3) along the heading, segment 1
                    // ending at (x3, y3) and coming in turned by the bend.
                    const double h = heading / GeoDegreesPerRadian;
                    const double b = (heading - bend) / GeoDegreesPerRadian;
                    const float x3 = float(origin + 3), y3 = float(origin - 2);
                    const float x4 = float(x3 + length * cos(h)), y4 = float(y3 + length * sin(h));
                    const float x1 = float(x3 - length * cos(b)), y1 = float(y3 - length * sin(b));
                    SCOPED_TRACE(testing::Message() << "bend " << bend << ", heading " << heading << ", length "
                                                    << length << ", origin " << origin);
                    const bool want = fabsf(GeoSegSegAngle(x1, y1, x3, y3, x3, y3, x4, y4, true)) <= 0.5f;
                    EXPECT_EQ(GeoBendsAtMostHalfDegree(x1, y1, x3, y3, x3, y3, x4, y4), want);
                    (want ? within : beyond)++;
                }
    EXPECT_GT(within, 0);
    EXPECT_GT(beyond, 0);

    // No length, and runs straight up, down, left and right.
    const float special[][8] = {
        {1, 1, 1, 1, 1, 1, 5, 5},   {0, 0, 2, 2, 2, 2, 2, 2},  {0, 0, 0, 1, 0, 1, 0, 2},
        {0, 2, 0, 1, 0, 1, 0, 3},   {0, 0, 1, 0, 1, 0, 2, 0},  {2, 0, 1, 0, 1, 0, 3, 0},
        {0, 0, 1, 0.001f, 1, 0.001f, 2, 0},
    };
    for (const auto& s : special)
    {
        SCOPED_TRACE(testing::Message() << s[0] << ", " << s[1] << " -> " << s[6] << ", " << s[7]);
        EXPECT_EQ(GeoBendsAtMostHalfDegree(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]),
                  fabsf(GeoSegSegAngle(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], true)) <= 0.5f);
    }
}
