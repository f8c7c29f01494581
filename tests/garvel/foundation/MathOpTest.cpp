#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "garvel/foundation/MathOp.h"

namespace {
constexpr float PiF = 3.14159265f;
constexpr double PiD = 3.141592653589793;
constexpr float DegreesNear = 1e-4f;

// Opens the solver to the tests; it is internal to the class.
class MathOpProbe : public CMathOp
{
public:
    using CMathOp::Agaus;
};

std::string Trace(int row)
{
    return "case " + std::to_string(row);
}

std::vector<float> Front(const float* pts, int n)
{
    return std::vector<float>(pts, pts + 2 * n);
}

void ExpectPoints(const std::vector<float>& actual, const std::vector<float>& expected,
                  float tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "coordinate " << i;
}
} // namespace

TEST(MathOp, AngleCoversEveryQuadrantAndTheAxes)
{
    struct Case
    {
        float x1, y1, x2, y2;
        float degrees;
    };
    const Case cases[] = {
        {0, 0, 0, 5, 90},
        {0, 0, 0, -5, 270},
        {0, 0, -1, -1, 225},
        {0, 0, 1, -1, 315},
        {0, 0, -1, 1, 135},
        {0, 0, -3, 0, 180},
        {0, 0, 3, 0, 0},
        {2, 3, 2, 3, 0},
        // Closer than the tolerance counts as the same point.
        {1, 1, 1.000001f, 1.000002f, 0},
        {5, 5, 6, 6, 45},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        EXPECT_NEAR(CMathOp::Angle(c.x1, c.y1, c.x2, c.y2, true), c.degrees, DegreesNear);
        EXPECT_NEAR(CMathOp::Angle(c.x1, c.y1, c.x2, c.y2, false), c.degrees / 180 * PiF, 1e-6);
    }
}

TEST(MathOp, DistAndUnitVector)
{
    EXPECT_FLOAT_EQ(CMathOp::Dist(1.0f, 1.0f, 4.0f, 5.0f), 5.0f);
    EXPECT_DOUBLE_EQ(CMathOp::Dist(1.0, 1.0, 4.0, 5.0), 5.0);

    float vx = 9;
    float vy = 9;
    CMathOp::GetVector(1.0f, 1.0f, 4.0f, 5.0f, vx, vy);
    EXPECT_FLOAT_EQ(vx, 0.6f);
    EXPECT_FLOAT_EQ(vy, 0.8f);
    CMathOp::GetVector(2.0f, 2.0f, 2.000001f, 2.0f, vx, vy);
    EXPECT_EQ(vx, 0.0f);
    EXPECT_EQ(vy, 0.0f);

    double dx = 9;
    double dy = 9;
    CMathOp::GetVector(0.0, 0.0, -3.0, 4.0, dx, dy);
    EXPECT_DOUBLE_EQ(dx, -0.6);
    EXPECT_DOUBLE_EQ(dy, 0.8);
    CMathOp::GetVector(2.0, 2.0, 2.0, 2.0, dx, dy);
    EXPECT_EQ(dx, 0.0);
    EXPECT_EQ(dy, 0.0);
}

TEST(MathOp, TriangleAngleHandlesDegenerateTriangles)
{
    struct Case
    {
        float a, b, c;
        float degrees;
    };
    const Case cases[] = {
        {1, 1, 2, 180},        // flat, c as long as a and b together
        {1, 1, 2.5f, 180},     // a and b cannot reach round c
        {1, 1, 0.000001f, 0},  // c vanishes
        {1, 5, 3, 0},          // a and c too short for b
        {5, 1, 3, 0},          // b and c too short for a
        {3, 4, 5, 90},
        {1, 1, 1, 60},
        {1, 1, std::sqrt(2.0f), 90}, // a chord of a unit circle
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        EXPECT_NEAR(CMathOp::TriangleAngle(c.a, c.b, c.c, true), c.degrees, DegreesNear);
        EXPECT_NEAR(CMathOp::TriangleAngle(c.a, c.b, c.c, false), c.degrees / 180 * PiF, 1e-6);
    }
    EXPECT_EQ(CMathOp::TriangleAngle(1, 1, 2, false), 3.1415927f);
}

TEST(MathOp, SegSegAngleIsSignedFromSegmentTwoToSegmentOne)
{
    struct Case
    {
        float x1, y1, x2, y2, x3, y3, x4, y4;
        float degrees;
        bool acute;
    };
    const Case cases[] = {
        {2, 3, 2, 5, 7, 1, 7, -4, 180, false},   // vertical, opposite ways
        {0, 0, 0, 1, 5, 5, 5, 9, 0, true},       // vertical, same way
        {0, 0, 3, 0, 1, 1, -2, 1, 180, false},   // horizontal, opposite ways
        {0, 0, 3, 0, 1, 1, 4, 1, 0, true},       // horizontal, same way
        {0, 0, 1, 0, 0, 0, 0, 1, -90, true},     // segment 1 lies clockwise
        {0, 0, 0, 1, 0, 0, 1, 0, 90, true},
        {0, 0, 1, 1, 5, 5, 6, 5, 45, true},
        {0, 0, -1, 1, 0, 0, 1, 0, 135, false},
        {0, 0, 1, -1, 0, 0, -1, 0, 135, false},  // across the 0/360 seam
        {0, 0, 1, -1, 0, 0, 1, 1, -90, true},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        bool acute = !c.acute;
        EXPECT_NEAR(CMathOp::SegSegAngle(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4,
                                         true, &acute),
                    c.degrees, 1e-3);
        EXPECT_EQ(acute, c.acute);
        EXPECT_NEAR(CMathOp::SegSegAngle(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4,
                                         false, nullptr),
                    c.degrees / 180 * PiF, 1e-5);
    }
}

TEST(MathOp, SegSegAngleOfAPointSegmentIsZeroAndLeavesTheFlag)
{
    // Had the flag been worked out, the directions 0 and 180 would clear it.
    bool acute = true;
    EXPECT_EQ(CMathOp::SegSegAngle(1, 1, 1, 1, 0, 0, -1, 0, true, &acute), 0.0f);
    EXPECT_TRUE(acute);
    EXPECT_EQ(CMathOp::SegSegAngle(0, 0, -1, 0, 3, 3, 3, 3, true, &acute), 0.0f);
    EXPECT_TRUE(acute);
}

TEST(MathOp, SegSegApeakAcceptsBothPerpendicularDifferences)
{
    const float c89 = std::cos(89 * PiF / 180);
    const float s89 = std::sin(89 * PiF / 180);
    struct Case
    {
        float x1, y1, x2, y2, x3, y3, x4, y4, tol;
        bool apeak;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0, 0, 0, 1, 0.1f, true},    // 0 and 90
        {0, 0, 1, 0, 5, 5, 5, 0, 0.1f, true},    // 0 and 270
        {1, 1, 2, 2, 0, 0, -1, 1, 0.1f, true},   // 45 and 135
        {1, 1, 2, 2, 0, 0, 1, -1, 0.1f, true},   // 45 and 315
        {0, 0, 1, 0, 0, 0, -1, 0, 0.1f, false},
        {0, 0, 1, 0, 0, 0, 1, 1, 0.1f, false},
        {0, 0, 1, 0, 0, 0, c89, s89, 1.5f, true},
        {0, 0, 1, 0, 0, 0, c89, s89, 0.5f, false},
        {0, 0, 1, 0, 0, 0, c89, s89, -1.5f, true}, // the size of tol counts
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        EXPECT_EQ(CMathOp::SegSegApeak(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, c.tol),
                  c.apeak);
    }
}

TEST(MathOp, RotateAndScaleAboutACentre)
{
    float x = 2;
    float y = 1;
    CMathOp::Rotate(x, y, PiF / 2, 1, 1);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 2, 1e-6);

    double dx = 3;
    double dy = 1;
    CMathOp::Rotate(dx, dy, PiD, 1.0, 1.0);
    EXPECT_NEAR(dx, -1, 1e-12);
    EXPECT_NEAR(dy, 1, 1e-12);
    CMathOp::Rotate(dx, dy, -PiD / 2, 1.0, 1.0);
    EXPECT_NEAR(dx, 1, 1e-12);
    EXPECT_NEAR(dy, 3, 1e-12);

    x = 3;
    y = 4;
    CMathOp::ScaleTrans(x, y, 2, 1, 1);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 7);
    CMathOp::ScaleTrans(x, y, 0, 1, 1);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 1);

    x = 3;
    y = 4;
    CMathOp::ScaleTrans2(x, y, 2, 0.5f, 1, 1);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 2.5f);
}

TEST(MathOp, PtToSegmentMeasuresToTheWholeLine)
{
    EXPECT_FLOAT_EQ(CMathOp::PtToSegment(5, 1, 0, 0, 1, 0), 1);
    EXPECT_NEAR(CMathOp::PtToSegment(0, 2, 0, 0, 1, 1), std::sqrt(2.0f), 1e-6);
    // Without a line the first point stands in for it.
    EXPECT_FLOAT_EQ(CMathOp::PtToSegment(3, 4, 0, 0, 0, 0), 5);
}

TEST(MathOp, PtToLineApeakGivesTheFootAndItsParameter)
{
    float fx = 0;
    float fy = 0;
    float t = 0;
    CMathOp::PtToLineApeak(5, 1, 0, 0, 1, 0, fx, fy, &t);
    EXPECT_FLOAT_EQ(fx, 5);
    EXPECT_FLOAT_EQ(fy, 0);
    EXPECT_FLOAT_EQ(t, 5);

    CMathOp::PtToLineApeak(0, 4, 2, 0, 0, 2, fx, fy);
    EXPECT_FLOAT_EQ(fx, -1);
    EXPECT_FLOAT_EQ(fy, 3);

    // Two points closer than the tolerance: the midpoint, at parameter 0.
    t = 9;
    CMathOp::PtToLineApeak(7, 7, 2, 2, 2, 2.000004f, fx, fy, &t);
    EXPECT_NEAR(fx, 2, 1e-6);
    EXPECT_NEAR(fy, 2.000002f, 1e-6);
    EXPECT_EQ(t, 0);

    double dfx = 0;
    double dfy = 0;
    double dt = 9;
    CMathOp::PtToLineApeak(0.0, 2.0, 0.0, 0.0, 2.0, 2.0, dfx, dfy, &dt);
    EXPECT_DOUBLE_EQ(dfx, 1);
    EXPECT_DOUBLE_EQ(dfy, 1);
    EXPECT_DOUBLE_EQ(dt, 0.5);
}

TEST(MathOp, PtOnSegmentBoundsTheParameterUnlessAskedForTheLine)
{
    struct Case
    {
        float x, y, x1, y1, x2, y2, tol;
        bool line;
        bool on;
    };
    const Case cases[] = {
        {5, 0.5f, 0, 0, 10, 0, 1, false, true},
        {5, 1.5f, 0, 0, 10, 0, 1, false, false},
        {12, 0, 0, 0, 10, 0, 1, false, false},   // on the line, past the end
        {12, 0, 0, 0, 10, 0, 1, true, true},
        {-0.5f, 0, 0, 0, 10, 0, 1, false, false}, // near the start, but before it
        {10.00005f, 0, 0, 0, 10, 0, 0.001f, false, true}, // a hair past the end is the end
        {3, 3.5f, 3, 3, 3, 3, 1, false, true},   // a point segment
        {3, 5, 3, 3, 3, 3, 1, false, false},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        EXPECT_EQ(CMathOp::PtOnSegment(c.x, c.y, c.x1, c.y1, c.x2, c.y2, c.tol, c.line), c.on);
    }
}

TEST(MathOp, PtInPolygon)
{
    const float squareX[] = {0, 10, 10, 0};
    const float squareY[] = {0, 0, 10, 10};
    // A U open at the top: the notch between the arms is outside.
    const float uX[] = {0, 9, 9, 6, 6, 3, 3, 0};
    const float uY[] = {0, 0, 9, 9, 3, 3, 9, 9};
    // The ray to the right runs through vertices of the diamond.
    const float diamondX[] = {0, 1, 0, -1};
    const float diamondY[] = {-1, 0, 1, 0};
    const float segX[] = {0, 10};
    const float segY[] = {0, 0};
    const float oneX[] = {3};
    const float oneY[] = {4};
    struct Case
    {
        const float* xs;
        const float* ys;
        int n;
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {squareX, squareY, 4, 5, 5, true},
        {squareX, squareY, 4, 15, 5, false},
        {squareX, squareY, 4, -1, 5, false},
        {squareX, squareY, 4, 5, 11, false},
        {uX, uY, 8, 4.5f, 6, false},
        {uX, uY, 8, 1.5f, 6, true},
        {uX, uY, 8, 7.5f, 6, true},
        {uX, uY, 8, 4.5f, 1.5f, true},
        {diamondX, diamondY, 4, 0, 0, true},
        {diamondX, diamondY, 4, 0.5f, 0, true},
        {diamondX, diamondY, 4, -2, 0, false},
        {segX, segY, 2, 5, 0.9f, true},   // a segment accepts up to 1.0 away
        {segX, segY, 2, 5, -1.0f, true},
        {segX, segY, 2, 5, 1.1f, false},
        {segX, segY, 2, 10.5f, 0, false}, // past its end
        {oneX, oneY, 1, 3, 4, true},
        {oneX, oneY, 1, 3, 4.1f, false},
        {squareX, squareY, 0, 5, 5, false},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        EXPECT_EQ(CMathOp::PtInPolygon(c.x, c.y, c.xs, c.ys, c.n), c.inside);
    }
}

TEST(MathOp, SymmetryPtMirrorsAcrossTheLine)
{
    struct Case
    {
        float x1, y1, x2, y2;
        float x, y;
        float mx, my;
    };
    const Case cases[] = {
        {0, 2, 5, 2, 3, 5, 3, -1},      // horizontal
        {1, 0, 1, 7, 3, 5, -1, 5},      // vertical
        {0, 0, 1, 1, 3, 1, 1, 3},       // y = x
        {1, 0, 2, 1, 0, 0, 1, -1},      // y = x - 1
        {0, 1, 1, 3, 0, 0, -0.8f, 0.4f}, // y = 2x + 1
        {1, 3, 0, 1, 2, 5, 2, 5},       // a point on the line stays
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        float x = c.x;
        float y = c.y;
        CMathOp::SymmetryPt(x, y, c.x1, c.y1, c.x2, c.y2);
        EXPECT_NEAR(x, c.mx, 1e-5);
        EXPECT_NEAR(y, c.my, 1e-5);
    }
}

TEST(MathOp, PtToLineDirectTellsTheSide)
{
    struct Case
    {
        float x, y, x1, y1, x2, y2;
        bool directed;
        int side;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 1, 0, true, -1},  // left of a line heading right
        {0, 1, 0, 0, 1, 0, false, 1},  // above it
        {0, 1, 1, 0, 0, 0, false, 1},  // above, whatever the order
        {0, 1, 1, 0, 0, 0, true, 1},   // right of a line heading left
        {0, -1, 0, 0, 1, 0, false, -1},
        {0, -1, 1, 0, 0, 0, false, -1},
        {1, 0, 0, 0, 0, 1, false, 1},  // vertical: greater x counts as above
        {1, 0, 0, 1, 0, 0, false, 1},
        {-1, 0, 0, 1, 0, 0, false, -1},
        {1, 0, 0, 0, 0, 1, true, 1},
        {-1, 0, 0, 1, 0, 0, true, 1},
        {0, 1, 0, 0, 2, 1, false, 1},
        {0, 1, 2, 1, 0, 0, false, 1},
        {0, 1, 2, 1, 0, 0, true, 1},
        {5, 0, 0, 0, 1, 0, true, 0},   // on the line
        {5, 0, 0, 0, 1, 0, false, 0},
        {5, 5, 2, 2, 2, 2, true, 0},   // no line
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        EXPECT_EQ(CMathOp::PtToLineDirect(c.x, c.y, c.x1, c.y1, c.x2, c.y2, c.directed), c.side);
    }

    EXPECT_EQ(CMathOp::PtToLineDirect_New(0, 1, 0, 0, 1, 0), -1);
    EXPECT_EQ(CMathOp::PtToLineDirect_New(0, -1, 0, 0, 1, 0), 1);
    EXPECT_EQ(CMathOp::PtToLineDirect_New(3, 0, 0, 0, 1, 0), 0);
    EXPECT_EQ(CMathOp::PtToLineDirect_New(0, 0.000001f, 0, 0, 1, 0), 0);
}

TEST(MathOp, CalcuPtWithSegmentApeakGoesUpForPositiveLengths)
{
    const float r2 = std::sqrt(2.0f);
    struct Case
    {
        float x1, y1, x2, y2, x3, y3, len;
        float ox, oy;
    };
    const Case cases[] = {
        {0, 0, 10, 0, 5, 0, 2, 5, 2},
        {0, 0, 10, 0, 5, 0, -2, 5, -2},
        {10, 0, 0, 0, 5, 0, 2, 5, 2},
        {0, 0, 0, 10, 0, 5, 2, 2, 5},   // vertical: to the right
        {0, 0, 4, 4, 2, 2, r2, 1, 3},
        {0, 0, 4, 4, 2, 2, -r2, 3, 1},
        {4, 4, 0, 0, 2, 2, r2, 1, 3},
        {0, 4, 4, 0, 2, 2, r2, 3, 3},
        {0, 4, 4, 0, 2, 2, -r2, 1, 1},
        {0, 0, 4, 4, 7, 1, 0, 7, 1},    // no length: the point itself
        {3, 3, 3, 3, 1, 1, 2, 3, 1},    // a point segment counts as vertical
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        float ox = 0;
        float oy = 0;
        CMathOp::CalcuPtWithSegmentApeak(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.len, ox, oy);
        EXPECT_NEAR(ox, c.ox, 1e-5);
        EXPECT_NEAR(oy, c.oy, 1e-5);
    }
}

TEST(MathOp, SegSegCrossLimitsOnlyTheFirstSegment)
{
    struct Case
    {
        float x1, y1, x2, y2, x3, y3, x4, y4;
        bool line;
        bool crossed;
        float x, y;
    };
    const Case cases[] = {
        // Past the end of the second segment, inside its bounding box.
        {0, 0, 10, 10, 0, 2, 1, 2.5f, false, true, 4, 4},
        {0, 0, 2, 2, 0, 2, 2, 0, false, true, 1, 1},
        // Past the end of the first segment.
        {0, 0, 1, 1, 0, 3, 3, 0, false, false, 0, 0},
        {0, 0, 1, 1, 0, 3, 3, 0, true, true, 1.5f, 1.5f},
        // Bounding boxes apart.
        {0, 0, 1, 1, 5, 0, 6, -3, false, false, 0, 0},
        {0, 0, 1, 1, 5, 0, 6, -3, true, true, 3.75f, 3.75f},
        // A shared end is taken as it is.
        {0, 0, 2, 2, 2, 2, 5, 0, false, true, 2, 2},
        {3, 1, 0, 0, 3, 1, 5, 7, false, true, 3, 1},
        // Parallel.
        {0, 0, 1, 0, 0, 1, 1, 1, true, false, 0, 0},
        {0, 0, 2, 0, 1, 0, 3, 0, false, false, 0, 0},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        float x = -99;
        float y = -99;
        EXPECT_EQ(CMathOp::SegSegCross(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, &x, &y,
                                       c.line),
                  c.crossed);
        if (c.crossed)
        {
            EXPECT_NEAR(x, c.x, 1e-5);
            EXPECT_NEAR(y, c.y, 1e-5);
        }
    }
}

TEST(MathOp, SegSegCrossGivesBothParameters)
{
    struct Case
    {
        double x1, y1, x2, y2, x3, y3, x4, y4;
        double x, y, t, s;
    };
    const Case cases[] = {
        {0, 0, 4, 0, 1, -1, 1, 3, 1, 0, 0.25, 0.25},
        {0, 0, 1, 0, 3, 1, 3, 2, 3, 0, 3, -1}, // neither parameter is limited
        // A t a hair past 1 is 1, and the crossing is the end itself; s is
        // left as it comes.
        {0, 0, 1, 0, 1.000005, -1, 1.000005, 1, 1, 0, 1, 0.5},
        {0, 0, 1, 0, 1.000005, -1, 1.000005, 3, 1, 0, 1, 0.25},
        // Shared ends.
        {0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0},
        {0, 0, 2, 0, 0, 3, 0, 0, 0, 0, 0, 1},
        {0, 0, 2, 0, 2, 0, 2, 3, 2, 0, 1, 0},
        {0, 0, 2, 0, 2, 3, 2, 0, 2, 0, 1, 1},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        double x = -99;
        double y = -99;
        double t = -99;
        double s = -99;
        ASSERT_TRUE(CMathOp::SegSegCross(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4,
                                         &x, &y, &t, &s));
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
        EXPECT_NEAR(t, c.t, 1e-12);
        EXPECT_NEAR(s, c.s, 1e-9);
    }

    double x = 0;
    double y = 0;
    EXPECT_TRUE(CMathOp::SegSegCross(0.0, 0.0, 4.0, 0.0, 1.0, -1.0, 1.0, 3.0, &x, &y,
                                     nullptr, nullptr));
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_FALSE(CMathOp::SegSegCross(0.0, 0.0, 1.0, 1.0, 0.0, 1.0, 1.0, 2.0, &x, &y,
                                      nullptr, nullptr));

    float fx = 0;
    float fy = 0;
    float ft = 0;
    float fs = 0;
    EXPECT_TRUE(CMathOp::SegSegCross(0.0f, 0.0f, 1.0f, 0.0f, 3.0f, 1.0f, 3.0f, 2.0f,
                                     &fx, &fy, &ft, &fs));
    EXPECT_FLOAT_EQ(fx, 3);
    EXPECT_NEAR(fy, 0, 1e-6);
    EXPECT_FLOAT_EQ(ft, 3);
    EXPECT_FLOAT_EQ(fs, -1);
}

TEST(MathOp, IsSegCrossedNeedsBothSegments)
{
    struct Case
    {
        float x1, y1, x2, y2, x3, y3, x4, y4;
        bool crossed;
    };
    const Case cases[] = {
        {0, 0, 2, 2, 0, 2, 2, 0, true},
        {0, 0, 2, 0, 1, 0, 1, 5, true},    // touching at the second's start
        {0, 0, 1, 1, 1, 1, 2, 0, true},    // end to end
        {0, 0, 1, 1, 0, 3, 3, 0, false},   // beyond the first
        {0, 0, 10, 10, 0, 2, 1, 2.5f, false}, // beyond the second
        {0, 0, 2, 0, 1, 0, 3, 0, false},   // overlapping, but parallel
        {0, 0, 1, 1, 5, 0, 6, -3, false},  // boxes apart
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        EXPECT_EQ(CMathOp::IsSegCrossed(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4),
                  c.crossed);
    }
}

TEST(MathOp, ClipLineByRect)
{
    struct Case
    {
        float x1, y1, x2, y2;
        float xmin, xmax, ymin, ymax;
        bool inside;
        float ox1, oy1, ox2, oy2;
    };
    const Case cases[] = {
        {-5, 5, 15, 5, 0, 10, 0, 10, true, 0, 5, 10, 5},
        {-5, 1, -1, 9, 0, 10, 0, 10, false, 0, 0, 0, 0},
        {2, 3, 4, 5, 0, 10, 0, 10, true, 2, 3, 4, 5},
        {-5, -5, 15, 15, 0, 10, 0, 10, true, 0, 0, 10, 10},
        {5, 5, 5, 20, 0, 10, 0, 10, true, 5, 5, 5, 10},
        {5, 15, 5, -5, 0, 10, 0, 10, true, 5, 10, 5, 0},
        // Passes the corner outside: the two codes share a bit only after
        // the first end has been moved.
        {-1, 9, 1, 12, 0, 10, 0, 10, false, 0, 0, 0, 0},
        // A wide, low rectangle off the origin shows the order xmin, xmax,
        // ymin, ymax.
        {-5, 2, 25, 2, 2, 20, -1, 5, true, 2, 2, 20, 2},
        {10, -4, 10, 9, 2, 20, -1, 5, true, 10, -1, 10, 5},
        {-2, -3, 22, 9, 2, 20, -1, 5, true, 2, -1, 14, 5},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        float ox1 = -99;
        float oy1 = -99;
        float ox2 = -99;
        float oy2 = -99;
        EXPECT_EQ(CMathOp::ClipLineByRect(c.x1, c.y1, c.x2, c.y2, c.xmin, c.xmax, c.ymin,
                                          c.ymax, ox1, oy1, ox2, oy2),
                  c.inside);
        if (c.inside)
            ExpectPoints({ox1, oy1, ox2, oy2}, {c.ox1, c.oy1, c.ox2, c.oy2}, 1e-5f);
    }
}

TEST(MathOp, AreasAndOrientation)
{
    EXPECT_FLOAT_EQ(CMathOp::TriangleArea(0, 0, 4, 0, 0, 3, false), 6);
    EXPECT_FLOAT_EQ(CMathOp::TriangleArea(0, 0, 0, 3, 4, 0, false), -6);
    EXPECT_FLOAT_EQ(CMathOp::TriangleArea(0, 0, 0, 3, 4, 0, true), 6);

    const float ccwX[] = {0, 10, 10, 0};
    const float ccwY[] = {0, 0, 10, 10};
    const float cwX[] = {0, 0, 10, 10};
    const float cwY[] = {0, 10, 10, 0};
    const float farX[] = {100, 110, 110, 100};
    const float farY[] = {100, 100, 110, 110};
    const float lX[] = {0, 4, 4, 1, 1, 0};
    const float lY[] = {0, 0, 1, 1, 3, 3};
    const float lineX[] = {0, 1, 2};
    const float lineY[] = {0, 1, 2};
    struct Case
    {
        const float* xs;
        const float* ys;
        int n;
        float area;
        int orientation;
    };
    const Case cases[] = {
        {ccwX, ccwY, 4, 100, 1},
        {cwX, cwY, 4, 100, -1},
        {farX, farY, 4, 100, 1},
        {lX, lY, 6, 6, 1},
        {lineX, lineY, 3, 0, 1}, // no area counts as counterclockwise
        {ccwX, ccwY, 2, 0, 0},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        EXPECT_NEAR(CMathOp::PolygonArea(c.xs, c.ys, c.n), c.area, 1e-4);
        EXPECT_EQ(CMathOp::PolygonOrientation(c.xs, c.ys, c.n), c.orientation);
    }
}

TEST(MathOp, ConvexHullRunsCounterclockwiseFromTheLowestPoint)
{
    struct Case
    {
        std::vector<float> in;
        bool ok;
        std::vector<float> hull;
    };
    const Case cases[] = {
        // Square, its centre and a corner twice.
        {{10, 10, 0, 10, 5, 5, 10, 0, 0, 0, 10, 10}, true, {0, 0, 10, 0, 10, 10, 0, 10}},
        // Points on the edges and inside, some of them popped again in the scan.
        {{0, 0, 10, 0, 5, 0, 10, 5, 10, 10, 0, 10, 5, 10, 0, 5, 3, 7, 6, 2},
         true,
         {0, 0, 10, 0, 10, 10, 0, 10}},
        // Of two points at the lowest height the left one leads.
        {{4, 3, 2, 0, 0, 0}, true, {0, 0, 2, 0, 4, 3}},
        // Almost on the first edge: too close to it to make a corner.
        {{0, 0, 1, 0, 0.5f, 0.000001f, 0.5f, 1}, true, {0, 0, 1, 0, 0.5f, 1}},
        // One line: only its two ends are left.
        {{0, 0, 2, 2, 1, 1}, false, {0, 0, 2, 2}},
        {{3, 0, 1, 0, 2, 0, 0, 0}, false, {0, 0, 3, 0}},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        std::vector<float> pts = c.in;
        int n = int(pts.size() / 2);
        EXPECT_EQ(CMathOp::ConvexHull(pts.data(), n), c.ok);
        ExpectPoints(Front(pts.data(), n), c.hull, 0);
    }

    float two[] = {1, 2, 3, 4};
    int n = 2;
    EXPECT_FALSE(CMathOp::ConvexHull(two, n));
    EXPECT_EQ(n, 2);
    ExpectPoints(Front(two, 2), {1, 2, 3, 4}, 0);
}

TEST(MathOp, MinAreaRect)
{
    struct Case
    {
        std::vector<float> in;
        std::vector<float> corners;
    };
    const Case cases[] = {
        // A triangle: three points in, four corners out. The first edge is
        // the best one.
        {{10, 0, 3, 1, 0, 0}, {0, 0, 10, 0, 10, 1, 0, 1}},
        // The rectangle on the first edge has to stretch past the edge.
        {{2, 1, 12, 1, 10, 0, 0, 0}, {0, 0, 12, 0, 12, 1, 0, 1}},
        // The first edge gives 12; the last edge's rectangle, 10, replaces it.
        {{12, 1, 0, 0, 10, 0},
         {12, 1, 0, 0, 10.0f / 145, -120.0f / 145, 12 + 10.0f / 145, 1 - 120.0f / 145}},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(Trace(i));
        std::vector<float> pts = c.in;
        int n = int(pts.size() / 2);
        pts.resize(8, -99);
        EXPECT_TRUE(CMathOp::MinAreaRect(pts.data(), n));
        EXPECT_EQ(n, 4);
        ExpectPoints(pts, c.corners, 1e-5f);
    }

    float two[] = {1, 2, 3, 4, 0, 0, 0, 0};
    int n = 2;
    EXPECT_FALSE(CMathOp::MinAreaRect(two, n));
    EXPECT_EQ(n, 2);
    ExpectPoints(Front(two, 2), {1, 2, 3, 4}, 0);

    float line[] = {0, 0, 1, 1, 2, 2, 0, 0};
    n = 3;
    EXPECT_FALSE(CMathOp::MinAreaRect(line, n));
}

TEST(MathOp, AgausSolvesWithCompletePivoting)
{
    // A zero in the first place and the largest element last, so both rows
    // and columns are exchanged; the solution comes back in its own order.
    double a[] = {0, 2, 1, 1, 0, 0, 3, 1, 4};
    double b[] = {-1, 1, 13};
    ASSERT_TRUE(MathOpProbe::Agaus(a, b, 3));
    EXPECT_NEAR(b[0], 1, 1e-12);
    EXPECT_NEAR(b[1], -2, 1e-12);
    EXPECT_NEAR(b[2], 3, 1e-12);

    struct Case
    {
        double a[4];
    };
    const Case singular[] = {
        {{1, 2, 2, 4}},
        {{0, 0, 0, 0}},
        {{1e-17, 0, 0, 1e-17}}, // vanishes next to 1.0
    };
    for (int i = 0; i < int(std::size(singular)); ++i)
    {
        SCOPED_TRACE(Trace(i));
        double m[4];
        std::copy(singular[i].a, singular[i].a + 4, m);
        double rhs[] = {1, 1};
        EXPECT_FALSE(MathOpProbe::Agaus(m, rhs, 2));
    }
}
