// Drawing a marker in a real OpenGL context: edge lines, the table grid and
// the instances, read back as the lines OpenGL was given (feedback mode).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "tests/garvel/marker/PlacedMark.h"
#include "tests/support/GlTest.h"

namespace {
using Segment = std::tuple<float, float, float, float>;
using Segments = std::set<Segment>;

// One segment from the feedback buffer in model coordinates, with the RGB of its first vertex.
struct Line
{
    float x1, y1, x2, y2;
    float r, g, b;
};

// The task's display switches are set once, sew off and frame on, so every test sees the same
// kinds of lines.
class MarkDraw : public GlTest
{
protected:
    PlacedMark m;

    MarkDraw()
    {
        m.task.EnableShowSew(false);
        m.task.EnableShowFrame(true);
    }

    // Every line the marker emits for the view, in model coordinates,
    // rounded to 0.001.
    std::vector<Line> Emitted(float x1, float y1, float x2, float y2)
    {
        // A margin keeps lines on the view's border from being clipped.
        const float l = x1 - 10, r = x2 + 10, b = y1 - 10, t = y2 + 10;
        // The projection maps the widened view onto the whole window; the previous projection is
        // pushed here and restored after recording.
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(l, r, b, t, -1, 1);
        // The instances and their display lists are made before recording.
        m.mark.Draw(x1, y1, x2, y2);
        // If the buffer fills, glRenderMode returns a negative count, which the check below
        // reports.
        std::vector<GLfloat> buffer(1 << 20);
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        m.mark.Draw(x1, y1, x2, y2);
        const GLint n = glRenderMode(GL_RENDER);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        EXPECT_GE(n, 0) << "feedback buffer too small";

        // Window coordinates back to model ones: with the view 0..100 widened to -10..110, a
        // vertex at half the window width maps to 50; rounding to 0.001 removes float noise so
        // sets compare exact numbers.
        auto mx = [&](float wx) { return std::round((l + wx * (r - l) / float(m_width)) * 1000) / 1000; };
        auto my = [&](float wy) { return std::round((b + wy * (t - b) / float(m_height)) * 1000) / 1000; };
        std::vector<Line> out;
        // GL_3D_COLOR in RGBA mode gives each vertex x, y, z and four colour values.
        constexpr int Vertex = 7;
        for (GLint i = 0; i < n;)
        {
            // A line token is followed by two vertices, a polygon token by a count and that many
            // vertices, a pass-through token by one value; the remaining tokens carry one vertex
            // each.
            const GLint token = GLint(buffer[size_t(i)]);
            if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            {
                const GLfloat* a = &buffer[size_t(i) + 1];
                const GLfloat* c = a + Vertex;
                // The colour comes from the first vertex, a[3] to a[5]; alpha is ignored.
                Line line{mx(a[0]), my(a[1]), mx(c[0]), my(c[1]), a[3], a[4], a[5]};
                // Each segment one way round.
                if (std::tie(line.x2, line.y2) < std::tie(line.x1, line.y1))
                {
                    std::swap(line.x1, line.x2);
                    std::swap(line.y1, line.y2);
                }
                out.push_back(line);
                i += 1 + 2 * Vertex;
            }
            else if (token == GL_POLYGON_TOKEN)
                i += 2 + GLint(buffer[size_t(i) + 1]) * Vertex;
            else if (token == GL_PASS_THROUGH_TOKEN)
                i += 2;
            else
                i += 1 + Vertex;
        }
        return out;
    }

    static bool Coloured(const Line& l, float r, float g, float b)
    {
        // Channels within 0.01 count as matching, which absorbs rounding in the colours read back.
        return std::fabs(l.r - r) < 0.01f && std::fabs(l.g - g) < 0.01f && std::fabs(l.b - b) < 0.01f;
    }

    Segments Grid(float x1, float y1, float x2, float y2)
    {
        // Grid lines are picked out by their colour (1/3, 1/3, 0); in a set, a segment drawn twice
        // counts once.
        Segments out;
        for (const Line& l : Emitted(x1, y1, x2, y2))
            if (Coloured(l, 1.0f / 3, 1.0f / 3, 0))
                out.insert({l.x1, l.y1, l.x2, l.y2});
        return out;
    }
};

Segments Verticals(float from, float to, float step, float y1, float y2)
{
    Segments out;
    // Both ends are inclusive: from 0 to 96 by 8 gives 13 lines.
    for (float x = from; x <= to; x += step)
        out.insert({x, y1, x, y2});
    return out;
}

Segments Horizontals(float from, float to, float step, float x1, float x2)
{
    Segments out;
    for (float y = from; y <= to; y += step)
        out.insert({x1, y, x2, y});
    return out;
}

Segments Both(Segments a, const Segments& b)
{
    a.insert(b.begin(), b.end());
    return a;
}
} // namespace

TEST_F(MarkDraw, RectangularGridsAndEdgeLines)
{
    // Cloth 1.5 m; the marker measures 1 m (a piece ends at 100).
    m.mark.SetWidth(1.5f);
    CPieceData& p = m.Piece("P", 10, 4);
    m.Place(p, 95, 140);
    m.mark.GetMarkLength();
    m.mark.AddEdgeLine(30);

    const struct
    {
        int kind;
        float sx, ox, sy, oy;
        Segments lines;
    } cases[] = {
        {3, 8, 0, 8, 0, Both(Verticals(0, 96, 8, 0, 150), Horizontals(0, 144, 8, 0, 100))},
        {3, 8, 20, 8, 0, Both(Verticals(20, 100, 8, 0, 150), Horizontals(0, 144, 8, 0, 100))},
        {3, 8, 0, 0, 0, Verticals(0, 96, 8, 0, 150)},
        {1, 0, 0, 8, 0, {}},
        {2, 8, 0, 50, 30, Horizontals(30, 130, 50, 0, 100)},
        {0, 8, 0, 8, 0, {}},
    };
    // Kind 3 draws both families, kind 1 only verticals, kind 2 only horizontals and kind 0 none;
    // a zero step drops its family, an offset of 20 starts the verticals at 20 with nothing below
    // it, and verticals stop at 96 because 104 passes the length 100.
    for (const auto& c : cases)
    {
        m.mark.SetTableGrid(c.kind, c.sx, c.ox, c.sy, c.oy, true, 0.2f);
        EXPECT_EQ(Grid(0, 0, 100, 150), c.lines) << c.kind << " " << c.sx << " " << c.ox << " " << c.sy;
    }

    // The edge line runs across the whole cloth in magenta.
    bool edge = false;
    for (const Line& l : Emitted(0, 0, 100, 150))
        edge = edge || (Coloured(l, 1, 0, 1) && Segment{l.x1, l.y1, l.x2, l.y2} == Segment{30, 0, 30, 150});
    EXPECT_TRUE(edge);

    // The view is clipped to the cloth and to the measured length + 50.
    m.mark.SetTableGrid(1, 40, 0, 8, 0, true, 0.2f);
    // Lines at 0, 40, 80 and 120 only, since 160 lies past 150, the length 100 plus 50.
    EXPECT_EQ(Grid(-100, -20, 400, 300), Verticals(0, 120, 40, 0, 150));
}

TEST_F(MarkDraw, LatticeAndBrickGrids)
{
    const struct
    {
        int kind;
        float sx, sy;
        float x2, y2;
        Segments lines;
    } cases[] = {
        // Slope 1/2; lines that only touch a corner are left out.
        {4, 10, 5, 20, 10,
         {{0, 5, 10, 10}, {0, 0, 20, 10}, {10, 0, 20, 5}, {0, 5, 10, 0}, {0, 10, 20, 0}, {10, 10, 20, 5}}},
        // Rows 4 high, joints every 10, the odd row shifted by 5.
        {5, 10, 4, 20, 8,
         Both(Horizontals(0, 8, 4, 0, 20),
              {{0, 0, 0, 4}, {10, 0, 10, 4}, {20, 0, 20, 4}, {5, 4, 5, 8}, {15, 4, 15, 8}})},
        {6, 4, 10, 8, 20,
         Both(Verticals(0, 8, 4, 0, 20),
              {{0, 0, 4, 0}, {0, 10, 4, 10}, {0, 20, 4, 20}, {4, 5, 8, 5}, {4, 15, 8, 15}})},
        {5, 0, 4, 20, 8, {}},
    };
    for (const auto& c : cases)
    {
        // Kind 6 is kind 5 turned a quarter: columns 4 wide, joints every 10, the second column
        // shifted by 5; a zero sx leaves kind 5 with nothing.
        m.mark.SetTableGrid(c.kind, c.sx, 0, c.sy, 0, true, 0.2f);
        EXPECT_EQ(Grid(0, 0, c.x2, c.y2), c.lines) << c.kind;
    }
}

TEST_F(MarkDraw, InstancesMeetingTheViewAreDrawnButNotThoseInHand)
{
    const struct
    {
        const char* name;
        uint32_t colour;
        float x, y;
        bool parked, held, drawn;
    } cases[] = {
        {"Left", 0x0000FF, 35, 60, false, false, false},
        {"Corner", 0x00FF00, 45, 102, false, false, false},
        {"In", 0xFF0000, 60, 50, false, false, true},
        {"Parked", 0x00FFFF, 80, 50, true, false, true},
        {"Held", 0xFFFF00, 100, 50, false, true, false},
    };
    // Each 10 by 4 piece has its own colour, so lines in that colour show it was drawn; against
    // the view 50..150 by 0..100, Left's box ends at 40, Corner's box 40..50 by 100..104 only
    // touches a corner, and Held's instance 0 is in the task's pieces in hand.
    for (const auto& c : cases)
    {
        CPieceData& p = m.Piece(c.name, 10, 4);
        p.SetColor(c.colour);
        m.Place(p, c.x, c.y, c.parked);
        if (c.held)
        {
            CURMARKPIECE h;
            h.piece = &p;
            h.index = 0;
            m.task.GetCurPieces()->Add(h);
        }
    }
    const std::vector<Line> lines = Emitted(50, 0, 150, 100);
    for (const auto& c : cases)
    {
        // The low byte is taken as red, the next as green and the third as blue.
        const float r = float(c.colour & 0xFF) / 255, g = float((c.colour >> 8) & 0xFF) / 255,
                    b = float((c.colour >> 16) & 0xFF) / 255;
        const bool drawn =
            std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return Coloured(l, r, g, b); });
        EXPECT_EQ(drawn, c.drawn) << c.name;
    }
}

TEST_F(MarkDraw, AFrameCompilesNoDisplayList)
{
    CPieceData& p = m.Piece("P", 10, 4);
    for (int i = 0; i < 5; ++i)
        m.Place(p, 10 + 15 * float(i), 10);
    m.mark.Draw(0, 0, 100, 50);
    // The first Draw has already built a view list for the piece data checked here.
    ASSERT_TRUE(m.mark.GetPieceData(0, 4, true)->HasViewList());
    // List names are handed out in turn: a frame between two requests
    // takes none.
    const GLuint first = glGenLists(1), second = glGenLists(1);
    if (second != first + 1)
        GTEST_SKIP() << "this OpenGL does not hand out list names in turn";
    // A second frame over the same instances; had it compiled a list, that list would take second
    // + 1 and third would come later.
    m.mark.Draw(0, 0, 100, 50);
    const GLuint third = glGenLists(1);
    // Frees the three names handed out in this test.
    glDeleteLists(first, 3);
    EXPECT_EQ(third, second + 1);
}
