/*
 * Checks that CPolylineFBase::Draw renders the polyline scaled, in two forms. The wxDC form draws
 * onto a 40 by 40 memory bitmap in the DC's pen, with coordinates rounded half away from zero. The
 * scale-only form draws an OpenGL line strip in the current colour, both live and recorded into a
 * display list. The wx tests skip without a display; the GL tests use the GlTest fixture's surface
 * and pixel reads. They also check that drawing leaves the GL colour and line width as they were,
 * and that empty or single-point polylines draw nothing.
 */
#include <math.h>

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "output/PolylineFBase.h"
#include "tests/support/GlTest.h"
#include "tests/support/PolylineHelpers.h"

using PolylineHelpers::Poly;

namespace {
// Pure red, the pen colour DrawToBitmap uses.
bool IsRed(const wxImage& img, int x, int y)
{
    return img.GetRed(x, y) == 255 && img.GetGreen(x, y) == 0 && img.GetBlue(x, y) == 0;
}

bool IsWhite(const wxImage& img, int x, int y)
{
    return img.GetRed(x, y) == 255 && img.GetGreen(x, y) == 255 && img.GetBlue(x, y) == 255;
}

// Draws into a white 40 x 40 bitmap with a red pen one pixel wide; the
// device origin sits in the middle so negative coordinates show.
wxImage DrawToBitmap(const CPolylineFBase& p, float scale)
{
    // The memory DC is scoped so that it releases the bitmap before the bitmap is converted to an
    // image.
    wxBitmap bmp(40, 40, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(wxColour(255, 0, 0), 1));
        dc.SetDeviceOrigin(20, 20);
        p.Draw(&dc, scale);
    }
    return bmp.ConvertToImage();
}
} // namespace

TEST(PolylineDraw, DeviceContextDrawsInThePenColourAtScaledCoordinates)
{
    if (!GlTest::HaveDisplay())
        GTEST_SKIP() << "needs a display";
    // Scaled by 2 and shifted by (20, 20), the first leg runs along row 28 from column 5 to 35,
    // and the second runs up column 35 from row 28 to row 8.
    const wxImage img = DrawToBitmap(Poly({{-7.5f, 4}, {7.5f, 4}, {7.5f, -6}}), 2);
    // (-15, 8) to (15, 8) to (15, -12), shifted by the origin.
    for (int x = 8; x <= 32; x += 4)
        EXPECT_TRUE(IsRed(img, x, 28)) << x;
    for (int y = 10; y <= 26; y += 4)
        EXPECT_TRUE(IsRed(img, 35, y)) << y;
    EXPECT_TRUE(IsWhite(img, 20, 20));
    // White rows 27 and 29 on either side of row 28 show the line is one pixel thick.
    EXPECT_TRUE(IsWhite(img, 20, 27));
    EXPECT_TRUE(IsWhite(img, 20, 29));
}

TEST(PolylineDraw, DeviceCoordinatesRoundHalfAwayFromZero)
{
    if (!GlTest::HaveDisplay())
        GTEST_SKIP() << "needs a display";
    // x = 2.5 lands on 3 and x = -2.5 on -3 (device columns 23 and 17).
    const wxImage right = DrawToBitmap(Poly({{2.5f, -10}, {2.5f, 10}}), 1);
    EXPECT_TRUE(IsRed(right, 23, 20));
    EXPECT_TRUE(IsWhite(right, 22, 20));
    const wxImage left = DrawToBitmap(Poly({{-1.25f, -5}, {-1.25f, 5}}), 2);
    EXPECT_TRUE(IsRed(left, 17, 20));
    EXPECT_TRUE(IsWhite(left, 18, 20));
}

TEST(PolylineDraw, DeviceContextSurvivesNothingToDraw)
{
    if (!GlTest::HaveDisplay())
        GTEST_SKIP() << "needs a display";
    CPolylineFBase p;
    // A null DC is passed with nothing to draw; the test only needs the call to return.
    p.Draw(static_cast<wxDC*>(nullptr), 1);
    p.AddPoint(1, 1);
    // A single point draws no visible pixel.
    EXPECT_TRUE(IsWhite(DrawToBitmap(p, 1), 21, 21));
    p.AddPoint(NAN, 1);
    p.AddPoint(1e30f, 1);
    // A NaN point and a huge scale give coordinates far outside the device range; the test only
    // needs drawing to return.
    DrawToBitmap(p, 1e30f);
}

// Drawing under the caller's GL state: what the canvases compile into their
// display lists.
using PolylineGlDraw = GlTest;

TEST_F(PolylineGlDraw, PolylineDrawIsAStripInTheCurrentColourAndLeavesTheState)
{
    ASSERT_GE(m_width, 40);
    ASSERT_GE(m_height, 40);
    glColor3f(0, 1, 0);
    glLineWidth(1);
    // (2.75, 5.25) .. (17.25, 5.25) .. (17.25, 15.25), doubled.
    Poly({{2.75f, 5.25f}, {17.25f, 5.25f}, {17.25f, 15.25f}}).Draw(2);
    // Doubled, the strip runs along y = 10.5 from x = 5.5 to 34.5, then up x = 34.5 to y = 30.5,
    // so row 10 and column 34 are lit while the centre stays the black background.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (int x = 8; x <= 32; x += 4)
        EXPECT_EQ(PixelAt(x, 10), (Rgb{0, 255, 0})) << x;
    for (int y = 14; y <= 28; y += 4)
        EXPECT_EQ(PixelAt(34, y), (Rgb{0, 255, 0})) << y;
    EXPECT_EQ(PixelAt(20, 20), (Rgb{0, 0, 0}));

    // Draw must not change the current colour or the line width.
    GLfloat colour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0);
    EXPECT_EQ(colour[1], 1);
    EXPECT_EQ(colour[2], 0);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1);
}

TEST_F(PolylineGlDraw, PolylineDrawRecordedInADisplayListTakesTheColourOfTheReplay)
{
    glColor3f(0, 0, 1);
    // Blue is current while recording, yet the replay draws red, so the list does not fix a colour
    // of its own.
    const GLuint list = Record([] { Poly({{4.5f, 20.5f}, {36.5f, 20.5f}}).Draw(1); });
    ASSERT_NE(list, 0u);
    glColor3f(1, 0, 0);
    glCallList(list);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(PixelAt(10, 20), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(30, 20), (Rgb{255, 0, 0}));
    GLfloat colour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1);
    EXPECT_EQ(colour[2], 0);
}

TEST_F(PolylineGlDraw, PolylineDrawOfNothingEmitsNothing)
{
    // With white as the current colour, the empty polyline and the single point emit nothing, and
    // no GL error is raised.
    glColor3f(1, 1, 1);
    CPolylineFBase p;
    p.Draw(1);
    p.AddPoint(3, 3);
    p.Draw(1);
    p.AddPoint(NAN, 5);
    p.AddPoint(8.5f, 30.5f);
    p.AddPoint(30.5f, 30.5f);
    p.Draw(1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // After the NaN point, the segment from (8.5, 30.5) to (30.5, 30.5) is still drawn, while (5,
    // 10), away from it, stays black.
    EXPECT_EQ(PixelAt(20, 30), (Rgb{255, 255, 255}));
    EXPECT_EQ(PixelAt(5, 10), (Rgb{0, 0, 0}));
}
