#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <vector>

#include <sisl.h>

// SISL's intersection of two curves subdivides them, and on a circle the
// pieces start with surplus knots that newCurve drops by moving the arrays
// left over themselves. The library is linked with SISL's copies made safe
// for overlapping memory: under the address sanitizer this stops at the
// first such copy otherwise.
TEST(SislCircle, ALineThroughTheCentreCrossesTheCircleAtBothEndsOfADiameter)
{
    double start[2] = {4, 2};
    double centre[2] = {1, 2};
    SISLCurve* circle = nullptr;
    int status = 0;
    s1303(start, 0.001, 7.0, centre, nullptr, 2, &circle, &status);
    ASSERT_GE(status, 0);
    ASSERT_NE(circle, nullptr);

    double from[2] = {-5, 2};
    double to[2] = {7, 2};
    double end = 0;
    SISLCurve* line = nullptr;
    s1602(from, to, 2, 2, 0.0, &end, &line, &status);
    ASSERT_GE(status, 0);
    ASSERT_NE(line, nullptr);

    int found = 0;
    double* onCircle = nullptr;
    double* onLine = nullptr;
    int overlaps = 0;
    SISLIntcurve** overlap = nullptr;
    s1857(circle, line, 0.0, 0.001, &found, &onCircle, &onLine, &overlaps, &overlap, &status);
    EXPECT_GE(status, 0);
    ASSERT_EQ(found, 2);
    EXPECT_EQ(overlaps, 0);
    std::vector<double> xs;
    for (int i = 0; i < found; ++i)
    {
        double point[2];
        int left = 0;
        s1221(line, 0, onLine[i], &left, point, &status);
        ASSERT_GE(status, 0);
        EXPECT_NEAR(point[1], 2.0, 1e-9);
        xs.push_back(point[0]);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], -2.0, 1e-9);
    EXPECT_NEAR(xs[1], 4.0, 1e-9);
    free(onCircle);
    free(onLine);
    if (overlap)
        freeIntcrvlist(overlap, overlaps);
    freeCurve(line);
    freeCurve(circle);
}
