/*
 * Checks the contour geometry types against hand-worked numbers. It covers the centre of a
 * CContour as the mean of its vertices, and Optimize dropping nearly straight vertices within a
 * tolerance. It also covers circles colliding when they just touch, and _PointF arithmetic,
 * distance and rotation.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "garvel/marker/Contour.h"

namespace {
// Labels a table row by its index so that a failing SCOPED_TRACE names the case.
std::string Trace(int row)
{
    return "case " + std::to_string(row);
}
} // namespace

TEST(Contour, CenterIsTheMeanOfTheVertices)
{
    CContour c;
    // Starting at 9 shows that GetCenter writes 0 for a contour with no vertices rather than
    // leaving the outputs alone.
    float x = 9;
    float y = 9;
    c.GetCenter(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    // Worked: the x values sum to 15 and 15 / 5 = 3; the y values sum to 3 and 3 / 5 = 0.6.
    c.vertices = {{0, 0}, {0, 2}, {4, 2}, {4, 0}, {7, -1}};
    c.GetCenter(x, y);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 0.6f);
}

TEST(Contour, OptimizeDropsNearlyStraightVertices)
{
    struct Case
    {
        const char* what;
        float tolerance;
        std::vector<_PointF> before;
        std::vector<_PointF> after;
    };
    // Each row gives a tolerance, the vertices before and those Optimize must keep. For example,
    // at tolerance 0 only (1, 0) lies exactly on the run from (0, 0) to (2, 0), so only it goes;
    // the repeated (0, 2) also goes.
    const Case cases[] = {
        {"slight bends within the tolerance", 0.01f, {{0, 0}, {1, 0}, {2, 0.001f}, {3, 0}}, {{0, 0}, {3, 0}}},
        {"only the straight vertex at no tolerance", 0, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}, {{0, 0}, {2, 0}, {3, 1}}},
        {"corners stay", 0.1f, {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, {{0, 0}, {0, 2}, {2, 2}, {2, 0}}},
        {"a vertex beside an edge of no length", 0.1f, {{0, 0}, {0, 2}, {0, 2}, {2, 2}, {2, 0}}, {{0, 0}, {0, 2}, {2, 2}, {2, 0}}},
        {"first and last stay on a straight run", 0.1f, {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {2, 0}}},
        {"fewer than three vertices", 1, {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i) + ": " + c.what);
        CContour contour;
        contour.vertices = c.before;
        contour.Optimize(c.tolerance);
        EXPECT_EQ(contour.vertices, c.after);
    }
}

TEST(ContourCircle, CirclesMeetWhenTouchingButNeverThemselves)
{
    COutlineCircle a;
    EXPECT_EQ(a.center, _PointF(-1, -1));
    EXPECT_EQ(a.radius, 0);
    // The default circle sits at (-1, -1) with radius 0, and a circle never collides with itself.
    EXPECT_FALSE(a.Collide(a));

    a.center = _PointF(0, 0);
    a.radius = 1;
    COutlineCircle b;
    b.center = _PointF(3, 4);
    b.radius = 4;
    // The centres are 5 apart and the radii sum to 1 + 4 = 5, so touching counts as a collision;
    // with 1 + 3.99 < 5 they miss.
    EXPECT_TRUE(a.Collide(b));
    b.radius = 3.99f;
    EXPECT_FALSE(b.Collide(a));
}

TEST(ContourPoint, ArithmeticDistanceAndTurn)
{
    _PointF p(1, 2);
    p += _PointF(2, 2);
    EXPECT_EQ(p, _PointF(3, 4));
    p -= _PointF(3, 0);
    EXPECT_EQ(p - _PointF(0, 4), _PointF(0, 0));
    EXPECT_NE(p + _PointF(0, 1), p);
    // A 3-4-5 triangle.
    EXPECT_FLOAT_EQ(_PointF(3, 4).distance(_PointF(0, 0)), 5);

    // The angle is in degrees: 180 about the origin takes (1, 0) to (-1, 0).
    const _PointF half = _PointF(1, 0).rotate(_PointF(0, 0), 180);
    EXPECT_NEAR(half.x, -1, 1e-6);
    EXPECT_NEAR(half.y, 0, 1e-6);
    // Offset (1, 0) from the centre (2, 1) turns 90 degrees to (0, 1), giving (2, 2).
    const _PointF quarter = _PointF(3, 1).rotate(_PointF(2, 1), 90);
    EXPECT_NEAR(quarter.x, 2, 1e-6);
    EXPECT_NEAR(quarter.y, 2, 1e-6);
}
