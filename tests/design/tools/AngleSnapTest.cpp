// The direction from an anchor to the pointer that the label and grain
// tools snap to the horizontal, the vertical and the diagonals.
#include "design/tools/AngleSnap.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {
struct SnapCase
{
    const char* what;
    float x, y;
    float angle;
    const char* cursor;
};

// The catch distance of these cases.
constexpr float Tol = 0.5f;

// Each pointer is offset from an anchor at the origin. A pointer within Tol of no line keeps its
// exact angle with the flag cursor. Where two lines are both within reach, the first in the order
// horizontal, vertical, diagonals wins: (1, 0.3) lies 0.3 from the horizontal and about 0.49 from
// the rising diagonal, and snaps to 0.
const SnapCase Cases[] = {
    {"right", 5, 0, 0, "pencursor_horz.cur"},
    {"left", -5, 0, 180, "pencursor_horz.cur"},
    {"above", 0, 5, 90, "pencursor_vert.cur"},
    {"below", 0, -5, 270, "pencursor_vert.cur"},
    {"up right", 4, 4, 45, "LabelFlag.cur"},
    {"down left", -4, -4, 225, "LabelFlag.cur"},
    {"up left", -4, 4, 135, "LabelFlag.cur"},
    {"down right", 4, -4, 315, "LabelFlag.cur"},
    {"near the vertical", 0.4f, 5, 90, "pencursor_vert.cur"},
    {"30 degrees far from every line", 10 * std::cos(float(M_PI) / 6), 10 * std::sin(float(M_PI) / 6), 30,
     "LabelFlag.cur"},
    {"near the horizontal and the rising diagonal", 1, 0.3f, 0, "pencursor_horz.cur"},
    {"near the vertical and the falling diagonal", -0.3f, 1, 90, "pencursor_vert.cur"},
    {"on the anchor", 0, 0, 0, "LabelFlag.cur"},
};
} // namespace

TEST(AngleSnapTest, SnapsToTheFirstLineWithinTheCatchDistance)
{
    for (const SnapCase& c : Cases)
    {
        SCOPED_TRACE(c.what);
        const ANGLESNAP snap = SnapAngle(0, 0, c.x, c.y, Tol);
        // The 30-degree case is built from float cos and sin, so angles are matched within 0.01
        // degrees.
        EXPECT_NEAR(snap.angle, c.angle, 0.01f);
        EXPECT_EQ(snap.cursor, wxString(c.cursor));
    }
}

TEST(AngleSnapTest, TheAnchorNeedNotBeTheOrigin)
{
    // (6, 9) lies (-4, 4) from the anchor (10, 5), so 135; (10.2, -20) lies 0.2 beside the
    // downward vertical, so 270.
    const ANGLESNAP snap = SnapAngle(10, 5, 6, 9, Tol);
    EXPECT_NEAR(snap.angle, 135, 0.01f);
    EXPECT_NEAR(SnapAngle(10, 5, 10.2f, -20, Tol).angle, 270, 0.01f);
}
