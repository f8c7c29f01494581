/*
 * Checks what CBSpline::Draw sends to OpenGL. The Feedback helper uses feedback mode to capture
 * the line primitives Draw emits, with window coordinates and colours. The tests also use the
 * GlTest fixture's checks on rendered pixels, and compare the two against the list points scaled
 * by the scale argument to Draw. Together they cover colour byte order, points-only strips, how
 * close the tessellation stays to the curve, recording in a display list, and drawing nothing when
 * there is no curve.
 */
#include "bspline/BSpline.h"

#include <math.h>

#include <utility>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/bspline/Curves.h"
#include "tests/support/GlTest.h"

namespace {
// Window coordinates equal model coordinates times the scale: the projection
// maps pixels one to one.
class Drawing : public GlTest
{
protected:
    // z and alpha from the feedback record are dropped.
    struct Vertex
    {
        float x, y;
        float r, g, b;
    };
    struct Line
    {
        Vertex from, to;
        // True for GL_LINE_RESET_TOKEN, which starts a new strip, and false for a line that
        // continues the one before.
        bool reset;
    };

    // The lines that drawing sends down the pipeline, with their window
    // coordinates and colours.
    static std::vector<Line> Feedback(const CBSpline& curve, unsigned long colour, float scale)
    {
        std::vector<GLfloat> buffer(200000);
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        curve.Draw(colour, scale);
        // Leaving feedback mode returns the number of buffer values written.
        const GLint used = glRenderMode(GL_RENDER);
        std::vector<Line> lines;
        // Each vertex: x, y, z and the colour's four parts.
        auto vertex = [&](GLint at) { return Vertex{buffer[at], buffer[at + 1], buffer[at + 3], buffer[at + 4], buffer[at + 5]}; };
        for (GLint i = 0; i < used;)
        {
            const GLint token = GLint(buffer[i]);
            if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            {
                // In GL_3D_COLOR with RGBA, a line record is one token followed by two vertices of
                // seven floats each (x, y, z, r, g, b, a): the vertices start at i + 1 and i + 8,
                // and the next record starts at i + 15.
                lines.push_back({vertex(i + 1), vertex(i + 8), token == GL_LINE_RESET_TOKEN});
                i += 15;
            }
            else
            {
                // Any other token, such as a point or polygon, means Draw emitted something
                // besides lines, and parsing stops.
                ADD_FAILURE() << "unexpected feedback token " << token;
                break;
            }
        }
        return lines;
    }
};

// The colour's low byte is red and its third byte is blue, so 0x804020 draws as (0x20, 0x40,
// 0x80). More than 100 drawn pixels shows something was actually drawn, and every one of them must
// be the colour.
TEST_F(Drawing, ColoursAreBgrBytes)
{
    const CBSpline curve = Curve({{20, 20}, {60, 90}, {120, 30}, {180, 80}});
    const struct
    {
        unsigned long colour;
        Rgb rgb;
    } cases[] = {
        {0x0000FF, {255, 0, 0}},
        {0x00FF00, {0, 255, 0}},
        {0xFF0000, {0, 0, 255}},
        {0x804020, {0x20, 0x40, 0x80}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << "colour 0x" << c.colour);
        Clear();
        curve.Draw(c.colour, 1);
        const std::vector<Rgb> drawn = DrawnColours();
        ASSERT_GT(drawn.size(), 100u);
        for (const Rgb& rgb : drawn)
            ASSERT_EQ(rgb, c.rgb);
    }
}

TEST_F(Drawing, PointsOnlyDrawsOneStripThroughTheListPoints)
{
    const CBSpline curve = Curve({{10, 10}, {30, 50}, {50, 20}, {90, 55}}, true);
    const std::vector<Line> lines = Feedback(curve, 0x0000FF, 2);
    // Four list points give exactly three lines, with no tessellation in between.
    ASSERT_EQ(lines.size(), 3u);
    std::vector<std::pair<float, float>> strip = {{lines[0].from.x, lines[0].from.y}};
    for (size_t i = 0; i < lines.size(); i++)
    {
        if (i > 0)
        {
            // One strip: each line starts where the one before ended.
            EXPECT_FALSE(lines[i].reset);
            EXPECT_EQ(lines[i].from.x, lines[i - 1].to.x);
            EXPECT_EQ(lines[i].from.y, lines[i - 1].to.y);
        }
        strip.push_back({lines[i].to.x, lines[i].to.y});
        for (const Vertex& v : {lines[i].from, lines[i].to})
        {
            EXPECT_EQ(v.r, 1.0f);
            EXPECT_EQ(v.g, 0.0f);
            EXPECT_EQ(v.b, 0.0f);
        }
    }
    // The list points times the scale of 2, for example (10, 10) → (20, 20).
    const std::vector<std::pair<float, float>> expected = {{20, 20}, {60, 100}, {100, 40}, {180, 110}};
    ASSERT_EQ(strip.size(), expected.size());
    for (size_t i = 0; i < strip.size(); i++)
    {
        EXPECT_NEAR(strip[i].first, expected[i].first, 1e-3) << "vertex " << i;
        EXPECT_NEAR(strip[i].second, expected[i].second, 1e-3) << "vertex " << i;
    }

    // Drawn again into the framebuffer, to check that those vertices actually appear as pixels.
    curve.Draw(0x0000FF, 2);
    for (const auto& p : expected)
        EXPECT_TRUE(DrawnNear(int(p.first), int(p.second))) << p.first << ", " << p.second;
}

TEST_F(Drawing, CurvesAreTessellatedCloseToTheCurve)
{
    const CBSpline curve = Curve({{10, 10}, {30, 50}, {50, 20}, {90, 55}});
    const float scale = 2;
    const std::vector<Line> lines = Feedback(curve, 0x00FF00, scale);
    ASSERT_GT(lines.size(), 10u);
    const Vertex first = lines.front().from;
    const Vertex last = lines.back().to;
    EXPECT_NEAR(first.x, 20, 0.01);
    EXPECT_NEAR(first.y, 20, 0.01);
    EXPECT_NEAR(last.x, 180, 0.01);
    EXPECT_NEAR(last.y, 110, 0.01);
    for (const Line& line : lines)
    {
        for (const Vertex& v : {line.from, line.to})
        {
            // Back to model units, for GetNearestPt.
            float x = v.x / scale;
            float y = v.y / scale;
            // The distance check on the next line only measures something if GetNearestPt writes
            // the nearest curve point back into x and y.
            ASSERT_GE(curve.GetNearestPt(x, y), 0.0f);
            // Within the renderer's sampling tolerance of 3 pixels.
            EXPECT_LT(hypotf(x * scale - v.x, y * scale - v.y), 3.0f);
            EXPECT_EQ(v.g, 1.0f);
            EXPECT_EQ(v.r, 0.0f);
        }
    }
}

TEST_F(Drawing, RecordedInADisplayList)
{
    const CBSpline curve = Curve({{10, 10}, {30, 50}, {50, 20}, {90, 55}});
    // Record only compiles Draw into a list, so nothing is in the framebuffer until glCallList
    // runs.
    const GLuint list = Record([&] { curve.Draw(0x0000FF, 2); });
    ASSERT_NE(list, 0u);
    EXPECT_TRUE(DrawnColours().empty());

    glCallList(list);
    const std::vector<Rgb> drawn = DrawnColours();
    ASSERT_GT(drawn.size(), 100u);
    for (const Rgb& rgb : drawn)
        ASSERT_EQ(rgb, (Rgb{255, 0, 0}));
    // An interpolating curve passes through its points.
    for (const auto& p : {std::pair<int, int>{20, 20}, {60, 100}, {100, 40}, {180, 110}})
        EXPECT_TRUE(DrawnNear(p.first, p.second)) << p.first << ", " << p.second;
}

TEST_F(Drawing, NothingWithoutACurve)
{
    // Two points but never generated, and a generated single point: neither gives feedback lines
    // or pixels, and neither may raise a GL error.
    CBSpline notGenerated;
    notGenerated.AddPoint(10, 10);
    notGenerated.AddPoint(90, 50);
    notGenerated.OnlyUsePts(true);
    const CBSpline onePoint = Curve({{10, 10}});
    for (const CBSpline* curve : std::initializer_list<const CBSpline*>{&notGenerated, &onePoint})
    {
        EXPECT_TRUE(Feedback(*curve, 0x0000FF, 1).empty());
        curve->Draw(0x0000FF, 1);
        EXPECT_TRUE(DrawnColours().empty());
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
} // namespace
