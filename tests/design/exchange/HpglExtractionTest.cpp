// The plot import's outline extraction on plots built in memory: closing,
// chaining, the area filter, the border, inner lines, nesting, cutting at
// turns, the split of returns and the options as typed.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/exchange/HpglExtraction.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "output/PolylineFArray.h"
#include "output/PolylineIArray.h"
#include "tests/design/exchange/HpglPlots.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/PolylineHelpers.h"

using PolylineHelpers::IntPoints;
using PolylineHelpers::PointsOf;

namespace {
// The options of a fresh machine: 1000 DPI, MinClosed 0.07 cm (27 units),
// MinArea 2.25 cm².
HPGLOPTIONS Defaults()
{
    return HPGLOPTIONS::FromTexts(wxS("1000"), wxS("0.07"), wxS("2.25"), false, false);
}

struct Extracted
{
    std::vector<CPolygon> outlines;
    std::vector<CPieceData> pieces;
};

Extracted Extract(const CPolylineIArray& plot, const HPGLOPTIONS& options = Defaults())
{
    CHpglExtraction extraction(plot, options, wxS("/plots/coat.plt"), nullptr);
    CPieceDataManage made;
    extraction.Run(made);
    Extracted out;
    out.outlines = extraction.GetOutlines();
    for (int i = 0; i < made.GetDataCount(); ++i)
        out.pieces.push_back(*made.GetDataAt(i));
    return out;
}

std::vector<std::vector<int>> OutlineIndices(const Extracted& e)
{
    std::vector<std::vector<int>> out;
    for (const CPolygon& o : e.outlines)
        out.push_back(o.GetOutlineIndices());
    return out;
}

std::vector<std::vector<int>> InnerIndices(const Extracted& e)
{
    std::vector<std::vector<int>> out;
    for (const CPolygon& o : e.outlines)
        out.push_back(o.GetInnerIndices());
    return out;
}

using Indices = std::vector<std::vector<int>>;
} // namespace

TEST(HpglExtractionTest, FourSidesChainIntoOneOutlineOnlyWhenEveryGapIsSmall)
{
    // The sides in no order, each 10 units from the next (below the 27 of
    // MinClosed). Both the right and the left side lie 10 from the first
    // chain: the earlier one wins; then the bottom beats the left the same
    // way, and the left closes the chain.
    const std::vector<IntPoints> sides = {
        {{1000, 1000}, {0, 1000}},
        {{0, 0}, {1000, 0}},
        {{1000, 10}, {1000, 990}},
        {{0, 990}, {0, 10}},
    };
    const Extracted closed = Extract(HpglPlots::Plot(sides));
    EXPECT_EQ(OutlineIndices(closed), (Indices{{0, 2, 1, 3}}));
    ASSERT_EQ(closed.pieces.size(), 1u);
    EXPECT_EQ(PointsOf(closed.outlines[0]),
              (IntPoints{{0, 0}, {1000, 0}, {1000, 10}, {1000, 990}, {1000, 1000}, {0, 1000}, {0, 990}, {0, 10}}));

    // One corner 50 units open: no outline, and the lines, in none, belong
    // to no piece.
    std::vector<IntPoints> open = sides;
    open[3] = {{0, 990}, {0, 50}};
    const Extracted none = Extract(HpglPlots::Plot(open));
    EXPECT_TRUE(none.outlines.empty());
    EXPECT_TRUE(none.pieces.empty());
}

TEST(HpglExtractionTest, APolylineClosesByItsLastOrItsLastButOnePoint)
{
    const Extracted e = Extract(HpglPlots::Plot({
        // ends 20 apart
        {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 20}},
        // overshoots its start by one segment
        {{2000, 0}, {3000, 0}, {3000, 1000}, {2000, 1000}, {2000, 0}, {2600, 0}},
        // a last-but-one point that closes, but only two points
        {{5000, 0}, {6000, 0}},
    }));
    EXPECT_EQ(OutlineIndices(e), (Indices{{0}, {1}}));
    ASSERT_EQ(e.pieces.size(), 2u);
    EXPECT_EQ(e.pieces[0].GetName(), CHpglExtraction::PieceName(1));
    EXPECT_EQ(e.pieces[1].GetName(), CHpglExtraction::PieceName(2));
}

TEST(HpglExtractionTest, AnOutlineOfExactlyMinAreaIsDroppedAndItsLinesMayBecomeInnerLines)
{
    // A 2000-unit square holding a 500-unit one; SizesGrid on, so that a
    // small outline that stays is a piece of its own.
    const CPolylineIArray plot = HpglPlots::Plot({HpglPlots::Square(0, 0, 2000), HpglPlots::Square(700, 700, 500)});
    CPolygon small;
    small.SetPoints(*plot.GetPolyline(1));
    const double area = small.GetArea(1000);
    EXPECT_NEAR(area, 1.27 * 1.27, 1e-5);

    HPGLOPTIONS options = Defaults();
    options.asGrid = true;
    options.minArea = area;
    const Extracted dropped = Extract(plot, options);
    EXPECT_EQ(OutlineIndices(dropped), (Indices{{0}}));
    EXPECT_EQ(InnerIndices(dropped), (Indices{{1}}));
    ASSERT_EQ(dropped.pieces.size(), 1u);
    EXPECT_EQ(dropped.pieces[0].GetInner()->GetCount(), 4u);

    options.minArea = std::nextafter(area, 0.0);
    const Extracted kept = Extract(plot, options);
    EXPECT_EQ(OutlineIndices(kept), (Indices{{0}, {1}}));
    EXPECT_EQ(kept.pieces.size(), 2u);
}

TEST(HpglExtractionTest, RemoveBoundleDropsOnlyAFrameAroundEveryOtherOutline)
{
    const CPolylineIArray plot = HpglPlots::Plot({
        HpglPlots::Square(0, 0, 10000),
        HpglPlots::Square(1000, 1000, 2000),
        HpglPlots::Square(5000, 1000, 2000),
    });
    HPGLOPTIONS options = Defaults();
    options.removeBorder = true;
    const Extracted framed = Extract(plot, options);
    EXPECT_EQ(OutlineIndices(framed), (Indices{{1}, {2}}));
    // The frame's line went with it: it is nobody's inner line.
    EXPECT_EQ(InnerIndices(framed), (Indices{{}, {}}));

    // Without the option the frame is the one piece and holds the others.
    options.removeBorder = false;
    const Extracted kept = Extract(plot, options);
    EXPECT_EQ(OutlineIndices(kept), (Indices{{0}}));
    EXPECT_EQ(InnerIndices(kept), (Indices{{1, 2}}));

    // A single outline is no frame.
    options.removeBorder = true;
    EXPECT_EQ(OutlineIndices(Extract(HpglPlots::Plot({HpglPlots::Square(0, 0, 10000)}), options)), (Indices{{0}}));
    // Nor is the largest outline when one lies outside it.
    const Extracted apart = Extract(
        HpglPlots::Plot({HpglPlots::Square(0, 0, 10000), HpglPlots::Square(1000, 1000, 2000),
                         HpglPlots::Square(20000, 0, 2000)}),
        options);
    EXPECT_EQ(OutlineIndices(apart), (Indices{{0}, {2}}));
}

TEST(HpglExtractionTest, FreeLinesAndSmallOutlinesInsideAPieceBecomeItsInnerLinesUnlessSizesGridKeepsThem)
{
    const CPolylineIArray plot = HpglPlots::Plot({
        // a free line inside the first piece, one on its left side (within
        // a unit) and one outside every piece
        {{500, 500}, {1500, 1500}},
        HpglPlots::Square(0, 0, 3000),
        {{0, 200}, {0, 2800}},
        HpglPlots::Square(1000, 1000, 1000),
        HpglPlots::Square(5000, 0, 3000),
        {{9000, 0}, {9500, 500}},
        {{6000, 1000}, {6500, 1000}},
    });
    const Extracted merged = Extract(plot);
    EXPECT_EQ(OutlineIndices(merged), (Indices{{1}, {4}}));
    // The free lines first, then the small outline, by its outline lines.
    EXPECT_EQ(InnerIndices(merged), (Indices{{0, 2, 3}, {6}}));
    ASSERT_EQ(merged.pieces.size(), 2u);
    EXPECT_EQ(merged.pieces[0].GetName(), CHpglExtraction::PieceName(1));
    EXPECT_EQ(merged.pieces[1].GetName(), CHpglExtraction::PieceName(2));
    // Two free lines and the four sides of the small square.
    EXPECT_EQ(merged.pieces[0].GetInner()->GetCount(), 6u);

    HPGLOPTIONS grid = Defaults();
    grid.asGrid = true;
    const Extracted apart = Extract(plot, grid);
    EXPECT_EQ(OutlineIndices(apart), (Indices{{1}, {3}, {4}}));
    EXPECT_EQ(InnerIndices(apart), (Indices{{0, 2}, {}, {6}}));
    ASSERT_EQ(apart.pieces.size(), 3u);
    EXPECT_EQ(apart.pieces[1].GetName(), CHpglExtraction::PieceName(2));
    EXPECT_EQ(apart.pieces[2].GetName(), CHpglExtraction::PieceName(3));
}

TEST(HpglExtractionTest, NestedOutlinesPassTheirInnerLinesOn)
{
    // Three squares inside each other, a free line in the smallest. The
    // smallest goes to the first outline holding it, the largest, and so
    // does the middle one afterwards.
    const Extracted e = Extract(HpglPlots::Plot({
        HpglPlots::Square(2000, 2000, 2000),
        {{2500, 2500}, {3000, 3000}},
        HpglPlots::Square(0, 0, 6000),
        HpglPlots::Square(1000, 1000, 4000),
    }));
    EXPECT_EQ(OutlineIndices(e), (Indices{{2}}));
    EXPECT_EQ(InnerIndices(e), (Indices{{0, 1, 3}}));
}

TEST(HpglExtractionTest, APolylineIsCutWhereItTurnsByMoreThanTwentyDegrees)
{
    // 72701 x 26461 points 20 degrees up to within 1e-9 degrees.
    struct Case
    {
        const char* what;
        IntPoints plot;
        size_t parts;
    } cases[] = {
        {"straight on", {{0, 0}, {100000, 0}, {200000, 0}}, 1},
        {"20 degrees", {{0, 0}, {100000, 0}, {172701, 26461}}, 1},
        {"21 degrees", {{0, 0}, {100000, 0}, {172701, 27907}}, 2},
        {"20 degrees the other way", {{0, 0}, {100000, 0}, {172701, -26461}}, 1},
        {"back on itself", {{0, 0}, {100000, 0}, {0, 0}}, 2},
        {"a square", HpglPlots::Square(0, 0, 1000), 4},
        {"one point", {{5, 5}}, 1},
        {"no point", {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPolylineFBase cm;
        CHpglExtraction::ToCm(HpglPlots::Line(c.plot), 1000, cm);
        CPolylineFArray parts;
        CHpglExtraction::CutAtTurns(cm, parts);
        ASSERT_EQ(parts.GetCount(), c.parts);
        // Together the parts hold every point; neighbours share the turn.
        int points = 0;
        for (unsigned k = 0; k < parts.GetCount(); ++k)
            points += parts[k].GetCount();
        EXPECT_EQ(points, int(c.plot.size() + (c.parts > 0 ? c.parts - 1 : 0)));
    }

    // A square's sides, each 2.54 cm at 1000 DPI.
    CPolylineFBase cm;
    CHpglExtraction::ToCm(HpglPlots::Line(HpglPlots::Square(0, 0, 1000)), 1000, cm);
    CPolylineFArray parts;
    CHpglExtraction::CutAtTurns(cm, parts);
    ASSERT_EQ(parts.GetCount(), 4u);
    PolylineHelpers::ExpectPoints(parts[1], PolylineHelpers::Points{{2.54f, 0}, {2.54f, 2.54f}});
}

TEST(HpglExtractionTest, APolylineThatReturnsToItsStartIsSplitIntoTheLoopAndTheRest)
{
    CPolylineIArray plot = HpglPlots::Plot({
        {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {5, -5}, {0, 0}, {-5, 5}},
        // closed only at its last point: stays
        {{0, 0}, {10, 0}, {0, 0}},
        {{1, 1}, {2, 2}},
    });
    plot.GetPolyline(0)->SetPenNo(3);
    CHpglExtraction::SplitReturns(plot);
    ASSERT_EQ(plot.GetCount(), 5);
    EXPECT_EQ(PointsOf(*plot.GetPolyline(0)), (IntPoints{{0, 0}, {10, 0}, {0, 0}}));
    EXPECT_EQ(PointsOf(*plot.GetPolyline(1)), (IntPoints{{1, 1}, {2, 2}}));
    EXPECT_EQ(PointsOf(*plot.GetPolyline(2)), (IntPoints{{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    // The rest came back once more and was split again at its turn.
    EXPECT_EQ(PointsOf(*plot.GetPolyline(3)), (IntPoints{{0, 0}, {5, -5}, {0, 0}}));
    EXPECT_EQ(PointsOf(*plot.GetPolyline(4)), (IntPoints{{0, 0}, {-5, 5}}));
    for (int i : {2, 3, 4})
        EXPECT_EQ(plot.GetPolyline(i)->GetPenNo(), 3);
}

TEST(HpglExtractionTest, OptionTextsThatAreNoUsableNumbersFallBack)
{
    struct Case
    {
        const char* dpi;
        const char* minClosed;
        const char* minArea;
        int expectDpi;
        double expectGap;
        double expectArea;
    } cases[] = {
        {"1000", "0.07", "2.25", 1000, 27.559055, 2.25},
        {" 254 ", "1", "0", 254, 100, 0},
        {"0", "0.07", "2.25", 1000, 27.559055, 2.25},
        {"abc", "abc", "abc", 1000, 0, 0},
        {"-300", "-1", "-2", 1000, 0, 0},
        {"1.5", "0.07cm", "1e400", 1000, 27.559055, 0},
        {"12abc", "nan", "inf", 1000, 0, 0},
        {"99999999999", "", "", 1000, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dpi);
        const HPGLOPTIONS o = HPGLOPTIONS::FromTexts(wxString::FromUTF8(c.dpi), wxString::FromUTF8(c.minClosed),
                                                     wxString::FromUTF8(c.minArea), false, false);
        EXPECT_EQ(o.dpi, c.expectDpi);
        EXPECT_NEAR(o.gap, c.expectGap, 1e-4);
        EXPECT_DOUBLE_EQ(o.minArea, c.expectArea);
    }

    // The decimal point whatever the user's language.
    CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    const HPGLOPTIONS o = HPGLOPTIONS::FromTexts(wxS("1000"), wxS("0.07"), wxS("2.25"), false, false);
    EXPECT_NEAR(o.gap, 27.559055, 1e-4);
    EXPECT_DOUBLE_EQ(o.minArea, 2.25);
}

TEST(HpglExtractionTest, NegativeOrZeroThresholdsStillEndAndFindOnlyExactClosures)
{
    const CPolylineIArray plot = HpglPlots::Plot({
        {{0, 0}, {1000, 0}},
        {{1001, 0}, {1000, 1000}, {0, 1000}, {0, 1}},
        HpglPlots::Square(3000, 0, 1000),
    });
    const Extracted e = Extract(plot, HPGLOPTIONS::FromTexts(wxS("1000"), wxS("-0.07"), wxS("-5"), false, false));
    EXPECT_EQ(OutlineIndices(e), (Indices{{2}}));
}

TEST(HpglExtractionTest, EndsFartherApartThanAnIntHoldsNeverCloseAnOutline)
{
    const int far = 2000000000, low = INT_MIN, high = INT_MAX;
    const struct
    {
        const char* what;
        std::vector<IntPoints> lines;
        const char* gap; // centimetres
        Indices outlines;
    } cases[] = {
        {"an open line", {{{-far, 0}, {far, 0}}}, "0", {}},
        {"corner to corner", {{{low, low}, {high, high}}}, "0.07", {}},
        {"the last but one point far", {{{-far, 0}, {far, 0}, {far, far}, {0, far}}}, "0.07", {}},
        {"two far lines that chain", {{{-far, 0}, {far, 0}}, {{far, 0}, {0, far}, {-far, 0}}}, "0", {{0, 1}}},
        {"a gap wider than the plot", {{{-far, 0}, {0, far}, {far, 0}}}, "1e30", {{0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CPolylineIArray plot = HpglPlots::Plot(c.lines);
        // The outlines as found, before small ones are dropped.
        CHpglExtraction extraction(plot, HPGLOPTIONS::FromTexts(wxS("1000"), c.gap, wxS("0"), false, true),
                                   wxS("/plots/far.plt"), nullptr);
        extraction.FindOutlines();
        Indices found;
        for (const CPolygon& o : extraction.GetOutlines())
            found.push_back(o.GetOutlineIndices());
        EXPECT_EQ(found, c.outlines);
    }
}

TEST(HpglExtractionTest, ACancelledExtractionStopsAndMakesNothing)
{
    std::vector<IntPoints> lines;
    for (int i = 0; i < 200; ++i)
        lines.push_back(HpglPlots::Square(i * 2000, 0, 1000));
    const CPolylineIArray plot = HpglPlots::Plot(lines);
    std::atomic<bool> cancel{true};
    CHpglExtraction extraction(plot, Defaults(), wxS("a.plt"), &cancel);
    int progress = 0;
    extraction.SetProgress([&](int) { ++progress; });
    CPieceDataManage made;
    extraction.Run(made);
    EXPECT_TRUE(extraction.IsCancelled());
    EXPECT_EQ(progress, 0);
    EXPECT_TRUE(extraction.GetOutlines().empty());
    EXPECT_EQ(made.GetDataCount(), 0);

    cancel = false;
    CHpglExtraction again(plot, Defaults(), wxS("a.plt"), &cancel);
    again.SetProgress([&](int done) { progress = done; });
    again.Run(made);
    EXPECT_EQ(progress, 200);
    EXPECT_EQ(made.GetDataCount(), 200);
}

TEST(HpglExtractionTest, PolygonAreaAndContainment)
{
    CPolygon square;
    square.SetPoints(HpglPlots::Line(HpglPlots::Square(0, 0, 1000)));
    square.AddOutlineIndex(4);
    EXPECT_NEAR(square.GetArea(1000), 2.54 * 2.54, 1e-5);
    EXPECT_NEAR(square.GetArea(254), 100, 1e-4);
    EXPECT_EQ(CPolygon().GetArea(1000), 0);

    const struct
    {
        const char* what;
        IntPoints q;
        bool inside;
    } cases[] = {
        {"inside", {{100, 100}, {900, 900}}, true},
        {"along a side", {{0, 100}, {0, 900}}, true},
        {"a unit outside a side, beyond the box", {{-1, 100}, {-1, 900}}, false},
        {"crossing out", {{500, 500}, {1500, 500}}, false},
        {"one point on a corner", {{1000, 1000}}, true},
        {"no point", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(square.Contains(HpglPlots::Line(c.q)), c.inside) << c.what;

    // An L: the box holds the point, the outline does not; a unit from
    // the inner side still counts.
    CPolygon ell;
    ell.SetPoints(HpglPlots::Line({{0, 0}, {1000, 0}, {1000, 300}, {300, 300}, {300, 1000}, {0, 1000}, {0, 0}}));
    EXPECT_FALSE(ell.Contains(HpglPlots::Line({{600, 600}})));
    EXPECT_TRUE(ell.Contains(HpglPlots::Line({{600, 301}})));

    // Copies take the points and both lists; Clear empties them.
    square.AddInnerIndex(7);
    CPolygon copy = square;
    EXPECT_EQ(copy.GetOutlineIndices(), std::vector<int>{4});
    EXPECT_EQ(copy.GetInnerIndices(), std::vector<int>{7});
    EXPECT_EQ(copy.GetCount(), 5);
    copy.Clear();
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_TRUE(copy.GetOutlineIndices().empty() && copy.GetInnerIndices().empty());
    copy.SetPoints(square);
    EXPECT_TRUE(copy.GetOutlineIndices().empty());
}
