// Where a printed marker lands on its pages, for each zoom mode.
#include <cmath>

#include <gtest/gtest.h>

#include "mark/output/MarkPrintLayout.h"
#include "output/PolylineI.h"
#include "output/PolylineIArray.h"

namespace {
using Measure = CMarkPrintLayout::Measure;

// A page of 1000 x 500 pixels at 100 pixels an inch, plot units of 1/100 in.
Measure Page()
{
    Measure m;
    m.pageWidth = 1000;
    m.pageHeight = 500;
    m.ppiX = m.ppiY = 100;
    m.resolution = 100;
    return m;
}

CPolylineIArray Box(int x1, int y1, int x2, int y2)
{
    CPolylineI line;
    line.AddPoint(x1, y1);
    line.AddPoint(x2, y1);
    line.AddPoint(x2, y2);
    line.AddPoint(x1, y2);
    line.AddPoint(x1, y1);
    CPolylineIArray lines;
    lines.AddPolyline(line);
    return lines;
}

struct Rect
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

Rect Bounds(const CPolylineIArray& lines, int from = 0, int to = -1)
{
    CPolylineIArray part;
    for (int i = from; i < (to < 0 ? lines.GetCount() : to); ++i)
        part.AddPolyline(*lines.GetPolyline(i));
    Rect r;
    EXPECT_TRUE(part.GetBoundRect(r.x1, r.y1, r.x2, r.y2));
    return r;
}

bool AllPen(const CPolylineIArray& lines, int pen)
{
    for (int i = 0; i < lines.GetCount(); ++i)
        if (lines.GetPolyline(i)->GetPenNo() != pen)
            return false;
    return true;
}
} // namespace

TEST(MarkPrintLayoutTest, FitWidthCutsThePlotIntoPagesAndLabelsAllButTheFirst)
{
    CMarkPrintLayout layout;
    // 1500 x 100 pixels at scale 1: two pages along, centred across.
    ASSERT_TRUE(layout.FitWidth(Page(), Box(0, 0, 1499, 99), CPolylineIArray(), 1.0f));
    ASSERT_EQ(layout.GetPageCount(), 2);
    EXPECT_EQ(layout.GetUserScale(), 1.0);
    EXPECT_EQ(layout.GetOriginX(), 0);
    EXPECT_EQ(layout.GetOriginY(), 500);

    const CPolylineIArray& first = layout.GetPage(0);
    const Rect a = Bounds(first);
    EXPECT_EQ(a.x1, 0);
    EXPECT_EQ(a.y1, 201); // round(250 - 49.5)
    EXPECT_EQ(a.y2, 300);
    EXPECT_LE(a.x2, 1000);
    EXPECT_TRUE(AllPen(first, -1000));

    // Page 2: the rest of the box, moved to the page's start, then its label.
    const CPolylineIArray& second = layout.GetPage(1);
    const CPolylineIArray label = CMarkPrintLayout::PageLabel(2, 2, Page(), 201);
    ASSERT_GT(label.GetCount(), 0);
    ASSERT_GT(second.GetCount(), label.GetCount());
    const int cut = second.GetCount() - label.GetCount();
    const Rect rest = Bounds(second, 0, cut);
    EXPECT_EQ(rest.x1, 0);
    EXPECT_EQ(rest.x2, 499);
    const Rect l = Bounds(second, cut);
    const Rect expected = Bounds(label);
    EXPECT_EQ(l.x1, expected.x1);
    EXPECT_EQ(l.y2, expected.y2);
    EXPECT_TRUE(AllPen(second, -1000));
}

TEST(MarkPrintLayoutTest, PageLabelsAreCentredAcrossAndSitAboveTheBottom)
{
    const Measure m = Page();
    const CPolylineIArray two = CMarkPrintLayout::PageLabel(2, 2, m, 201);
    const CPolylineIArray three = CMarkPrintLayout::PageLabel(3, 6, m, 0);
    const Rect r = Bounds(two);
    // 0.7 cm high at 100 pixels an inch is about 28 pixels; its middle
    // 0.35 cm above the bottom, across the middle of the page.
    EXPECT_NEAR((r.x1 + r.x2) / 2.0, 500, 1);
    EXPECT_NEAR((r.y1 + r.y2) / 2.0, 201 + 13.78, 1);
    EXPECT_NEAR(r.y2 - r.y1, 28, 8);
    const Rect t = Bounds(three);
    EXPECT_NEAR((t.y1 + t.y2) / 2.0, 13.78, 1);
    EXPECT_NE(two.GetPointCount(), 0);
}

TEST(MarkPrintLayoutTest, TilesGoRowByRowFromTheBottomWithLabelsAfterTheFirst)
{
    CMarkPrintLayout layout;
    // 2500 x 600 pixels: three columns, two rows.
    ASSERT_TRUE(layout.Tiles(Page(), Box(0, 0, 2499, 599), CPolylineIArray(), 1.0f, 1.0f));
    ASSERT_EQ(layout.GetPageCount(), 6);
    EXPECT_EQ(layout.GetOriginY(), 500);
    for (int k = 0; k < 6; ++k)
    {
        const CPolylineIArray label = CMarkPrintLayout::PageLabel(k + 1, 6, Page(), 0);
        const CPolylineIArray& page = layout.GetPage(k);
        const int drawn = page.GetCount() - (k > 0 ? label.GetCount() : 0);
        ASSERT_GT(drawn, 0) << k;
        const Rect r = Bounds(page, 0, drawn);
        EXPECT_GE(r.x1, 0) << k;
        EXPECT_LE(r.x2, 1000) << k;
        EXPECT_GE(r.y1, 0) << k;
        EXPECT_LE(r.y2, 500) << k;
        if (k > 0)
        {
            EXPECT_EQ(page.GetPolyline(drawn)->GetCount(), label.GetPolyline(0)->GetCount()) << k;
        }
    }
    // Row 1 (the top of the plot) holds the box's top edge at y 99.
    const Rect top = Bounds(layout.GetPage(4), 0, layout.GetPage(4).GetCount() -
                                                       CMarkPrintLayout::PageLabel(5, 6, Page(), 0).GetCount());
    EXPECT_EQ(top.y2, 99);
}

TEST(MarkPrintLayoutTest, FitPaperCentresTheWholeDrawingOnOnePage)
{
    CMarkPrintLayout layout;
    ASSERT_TRUE(layout.FitPaper(Page(), Box(0, 0, 1999, 99), CPolylineIArray()));
    ASSERT_EQ(layout.GetPageCount(), 1);
    EXPECT_DOUBLE_EQ(layout.GetUserScale(), 0.5);
    EXPECT_EQ(layout.GetOriginX(), 0);
    EXPECT_EQ(layout.GetOriginY(), 275); // 500 - (500 - 50) / 2
}

TEST(MarkPrintLayoutTest, TheTableGoesBelowAWideMarkerAndRightOfATallOne)
{
    const CPolylineIArray table = Box(0, 0, 199, 999); // 2 x 10 "cm", taller than wide
    {
        CMarkPrintLayout layout;
        ASSERT_TRUE(layout.FitPaper(Page(), Box(0, 0, 1999, 99), table));
        const CPolylineIArray& page = layout.GetPage(0);
        const Rect plot = Bounds(page, 0, 1);
        const Rect info = Bounds(page, 1);
        EXPECT_LT(info.y2, plot.y1);
        // Centred under the marker.
        EXPECT_NEAR((info.x1 + info.x2) / 2.0, (plot.x1 + plot.x2) / 2.0, 1);
    }
    {
        CMarkPrintLayout layout;
        ASSERT_TRUE(layout.FitPaper(Page(), Box(0, 0, 99, 1999), table));
        const CPolylineIArray& page = layout.GetPage(0);
        const Rect plot = Bounds(page, 0, 1);
        const Rect info = Bounds(page, 1);
        EXPECT_GT(info.x1, plot.x2);
        EXPECT_NEAR((info.y1 + info.y2) / 2.0, (plot.y1 + plot.y2) / 2.0, 1);
    }
    {
        // FitWidth at scale 1: 1.5 cm high (59 pixels), its lower edge
        // 1.8 cm (71 pixels) below the marker, centred on the first page.
        CMarkPrintLayout layout;
        ASSERT_TRUE(layout.FitWidth(Page(), Box(0, 0, 799, 99), table, 1.0f));
        ASSERT_EQ(layout.GetPageCount(), 1);
        const CPolylineIArray& page = layout.GetPage(0);
        const Rect plot = Bounds(page, 0, 1);
        const Rect info = Bounds(page, 1);
        EXPECT_EQ(plot.y1 - info.y1, 71);
        EXPECT_NEAR(info.y2 - info.y1, 59, 1);
        EXPECT_NEAR((info.x1 + info.x2) / 2.0, 500, 1);
    }
}

TEST(MarkPrintLayoutTest, FitLengthPutsOnePageInTheMiddle)
{
    CMarkPrintLayout layout;
    ASSERT_TRUE(layout.FitLength(Page(), Box(0, 0, 1999, 99), CPolylineIArray(), 0.25f));
    ASSERT_EQ(layout.GetPageCount(), 1);
    const Rect r = Bounds(layout.GetPage(0));
    EXPECT_NEAR((r.x1 + r.x2) / 2.0, 500, 1);
    EXPECT_NEAR((r.y1 + r.y2) / 2.0, 250, 1);
    EXPECT_EQ(r.x2 - r.x1, 500);
}

TEST(MarkPrintLayoutTest, ScalesFollowTheSizeOnPaper)
{
    const Measure m = Page();
    // 10 cm of a 1000-unit marker at 100 pixels an inch.
    EXPECT_NEAR(CMarkPrintLayout::FitScale(100, 10, 1000), 0.3937f, 1e-4);
    EXPECT_NEAR(CMarkPrintLayout::TextZoom(0.5f), 0.13333334f, 1e-6);
    // The page is 10 x 5 inches, the marker 20 x 1: the length decides.
    EXPECT_NEAR(CMarkPrintLayout::PaperRatio(m, 2000, 100), 0.5f, 1e-6);
    EXPECT_EQ(CMarkPrintLayout::PageCount(1000, 1000), 1);
    EXPECT_EQ(CMarkPrintLayout::PageCount(1001, 1000), 2);
}

// Nothing to scale and nothing to scale by: no division by zero, no page.
TEST(MarkPrintLayoutTest, EmptyMarkersAndUnusableScalesGiveNoPage)
{
    const Measure m = Page();
    const CPolylineIArray none;
    const CPolylineIArray box = Box(0, 0, 99, 99);
    CMarkPrintLayout layout;
    EXPECT_FALSE(layout.FitPaper(m, none, box));
    EXPECT_FALSE(layout.FitWidth(m, none, box, 1));
    EXPECT_FALSE(layout.FitLength(m, none, box, 1));
    EXPECT_FALSE(layout.Tiles(m, none, box, 1, 1));
    for (float s : {0.0f, -1.0f, NAN, INFINITY})
    {
        EXPECT_FALSE(layout.FitWidth(m, box, none, s)) << s;
        EXPECT_FALSE(layout.FitLength(m, box, none, s)) << s;
        EXPECT_FALSE(layout.Tiles(m, box, none, s, 1)) << s;
    }
    EXPECT_EQ(layout.GetPageCount(), 0);
    EXPECT_EQ(CMarkPrintLayout::PaperRatio(m, 0, 100), 0);
    EXPECT_EQ(CMarkPrintLayout::FitScale(100, 0, 1000), 0);
    EXPECT_EQ(CMarkPrintLayout::FitScale(100, 10, 0), 0);
    EXPECT_EQ(CMarkPrintLayout::PageCount(0, 1000), 1);
    Measure broken = m;
    broken.resolution = 0;
    EXPECT_FALSE(layout.FitPaper(broken, box, none));
}
