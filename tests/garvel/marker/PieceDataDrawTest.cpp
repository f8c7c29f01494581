// Drawing a marker-side piece on a device context and with OpenGL.
#include <gtest/gtest.h>

#include <string>

#include <wx/dc.h>
#include <wx/dcsvg.h>
#include <wx/gdicmn.h>

#include "garvel/marker/PieceData.h"
#include "tests/garvel/marker/MarkPieces.h"
#include "tests/support/GlTest.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/TempDir.h"

using namespace PolylineHelpers;

namespace {
// What a piece draws on a vector device context, as its SVG text.
template <typename Draw> std::string DrawnSvg(const Draw& draw)
{
    TempDir dir;
    {
        wxSVGFileDC dc(dir.WxFile("p.svg"), 200, 200);
        draw(dc);
    }
    return dir.Read("p.svg");
}

CPieceData Triangle()
{
    CPieceData d;
    d.GetFrame()->Add(Poly<float>({{0, 0}, {1.25f, 0}, {0, 1}}));
    d.SetColor(0x0000FF);
    return d;
}
} // namespace

TEST(PieceDataDrawTest, PlainScaleRoundsHalfAwayFromZero)
{
    const CPieceData d = Triangle();
    const std::string svg = DrawnSvg([&](wxDC& dc) { d.Draw(&dc, 2.0f); });
    // The outline, then the polygon, at (0, 0), (3, 0), (0, 2).
    EXPECT_NE(svg.find("M0 0 L3 0 L0 2"), std::string::npos) << svg;
    // Outlined in the inverse colour (cyan), filled in the piece's (red).
    EXPECT_NE(svg.find("#00FFFF"), std::string::npos) << svg;
    EXPECT_NE(svg.find("#FF0000"), std::string::npos) << svg;

    // Fewer than two points draw nothing.
    CPieceData dot;
    dot.GetFrame()->Add(Poly<float>({{1, 1}}));
    const std::string blank = DrawnSvg([&](wxDC&) {});
    EXPECT_EQ(DrawnSvg([&](wxDC& dc) { dot.Draw(&dc, 2.0f); }), blank);
}

TEST(PieceDataDrawTest, FittedIntoARectangle)
{
    CPieceData d;
    MarkPieces::Rectangle(d, "g", "M", "F", 10, 4);
    const wxRect rect(0, 0, 100, 100);
    // 10 x 4 fills the width: scale 10 about the centre (5, 2), moved to (50, 50).
    const std::string svg = DrawnSvg([&](wxDC& dc) { d.Draw(&dc, rect, nullptr, nullptr, nullptr); });
    EXPECT_NE(svg.find("M0 30 L100 30"), std::string::npos) << svg;
    EXPECT_NE(svg.find("L100 70 L0 70"), std::string::npos) << svg;

    // A highlight out of range draws nothing more; in range it is drawn again.
    const int outside = 4, inside = 1;
    EXPECT_EQ(DrawnSvg([&](wxDC& dc) { d.Draw(&dc, rect, &outside, nullptr, nullptr); }), svg);
    EXPECT_NE(DrawnSvg([&](wxDC& dc) { d.Draw(&dc, rect, &inside, nullptr, nullptr); }), svg);

    // A box of no height is fitted by its width alone, not by an unbounded
    // scale.
    CPieceData flat;
    flat.GetFrame()->Add(Poly<float>({{0, 0}, {10, 0}}));
    const std::string line = DrawnSvg([&](wxDC& dc) { flat.Draw(&dc, rect, nullptr, nullptr, nullptr); });
    EXPECT_NE(line.find("M0 50 L100 50"), std::string::npos) << line;
    const float half = 0.5f;
    const std::string zoomed = DrawnSvg([&](wxDC& dc) { flat.Draw(&dc, rect, nullptr, &half, nullptr); });
    EXPECT_NE(zoomed.find("M25 50 L75 50"), std::string::npos) << zoomed;
}

namespace {
class PieceDataGl : public GlTest
{
protected:
    // A 100 x 60 red rectangle from (40.5, 30.5): its lower edge runs through
    // the middle of pixel row 30.
    CPieceData Piece()
    {
        CPieceData d;
        MarkPieces::Rectangle(d, "g", "M", "F", 100, 60);
        d.Offset(40.5f, 30.5f);
        d.SetColor(0x0000FF);
        return d;
    }
};
} // namespace

TEST_F(PieceDataGl, FillAndLineColoursFollowSelection)
{
    const struct
    {
        bool fill, selected;
        bool filled;
        Rgb line;
    } cases[] = {
        {false, false, false, {255, 0, 0}},
        {false, true, true, {0, 255, 255}},
        {true, false, true, {255, 255, 255}},
        {true, true, false, {255, 255, 255}},
    };
    for (const auto& c : cases)
    {
        CPieceData d = Piece();
        d.Selected(c.selected);
        Clear();
        d.Draw(false, true, false, c.fill, false, false, false, false, false, false);
        glFinish();
        EXPECT_EQ(PixelAt(90, 60) != (Rgb{0, 0, 0}), c.filled) << c.fill << c.selected;
        EXPECT_EQ(PixelAt(90, 30), c.line) << c.fill << c.selected;
    }
}

TEST_F(PieceDataGl, ViewListIsCompiledOnceAndReplayed)
{
    CPieceData d = Piece();
    d.CreateViewList(false, true, false, true, false, false, false, false, false, false);
    ASSERT_TRUE(d.HasViewList());
    const unsigned first = d.GetViewList();
    d.CreateViewList(true, false, false, false, false, false, false, false, false, false);
    EXPECT_EQ(d.GetViewList(), first);
    // The list draws as compiled, whatever the switches now.
    Clear();
    d.Draw(false, false, false, false, false, false, false, false, false, false);
    glFinish();
    EXPECT_NE(PixelAt(90, 60), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(90, 30), (Rgb{255, 255, 255}));

    d.DeleteViewList();
    EXPECT_FALSE(d.HasViewList());
    d.CreateViewList(false, true, false, false, false, false, false, false, false, false);
    EXPECT_TRUE(d.HasViewList());
    Clear();
    d.Draw(false, false, false, false, false, false, false, false, false, false);
    glFinish();
    EXPECT_EQ(PixelAt(90, 60), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(90, 30), (Rgb{255, 0, 0}));

    // A copy never shares the list.
    CPieceData copy(d);
    EXPECT_FALSE(copy.HasViewList());
}
