#pragma once

#include <vector>

#include "output/PolylineIArray.h"

// Where a marker lands on printed pages: the arithmetic of the zoom modes
// of "&A4 print", apart from any printer. Input is the marker's plot data
// and its information table in plot units; out come the pages' polylines
// in printer pixels (y up, pen -1000) with the user scale and the device
// origin the printer context takes for them.
class CMarkPrintLayout
{
public:
    // The printable page in printer pixels (the context's size less 5 each
    // way), the printer's pixels an inch and the plot units an inch.
    struct Measure
    {
        int pageWidth = 0;
        int pageHeight = 0;
        int ppiX = 0;
        int ppiY = 0;
        int resolution = 0;

        bool IsValid() const { return pageWidth > 0 && pageHeight > 0 && ppiX > 0 && ppiY > 0 && resolution > 0; }
    };

    // The lines' bounding box plus one in each direction; false (both 0)
    // when there is no point.
    static bool Extent(const CPolylineIArray& lines, int& width, int& height);
    // How many times larger the paper is than the marker (w x h plot
    // units), in the direction where it is the least; 0 when either side
    // is missing.
    static float PaperRatio(const Measure& m, int width, int height);
    // Printer pixels per plot unit that make `extent` plot units `cm`
    // centimetres at `ppi`; 0 when nothing sensible comes out.
    static float FitScale(int ppi, float cm, int extent);
    // The text zoom that goes with a scale.
    static float TextZoom(float scale) { return (1.0f / scale) * 0.06666667f; }
    // Pages of `page` pixels that hold `extent` pixels (at least 1).
    static int PageCount(int extent, int page);
    // The label of page `number` (from 1) of `count`.
    static CPolylineIArray PageLabel(int number, int count, const Measure& m, int bottom);

    // The zoom modes. Each returns false, with no page, when the marker
    // has no extent or the scale is not usable.
    // Mode 0: scaled onto one page, the table below or right of it.
    bool FitPaper(const Measure& m, CPolylineIArray plot, CPolylineIArray table);
    // Mode 1: s makes the marker's height the chosen size; pages along.
    bool FitWidth(const Measure& m, CPolylineIArray plot, CPolylineIArray table, float s);
    // Mode 2: s makes the marker's length the chosen size; one page.
    bool FitLength(const Measure& m, CPolylineIArray plot, CPolylineIArray table, float s);
    // Modes 3 and 4: scaled by (sx, sy) into rows and columns of pages.
    bool Tiles(const Measure& m, CPolylineIArray plot, CPolylineIArray table, float sx, float sy);

    int GetPageCount() const { return int(m_pages.size()); }
    const CPolylineIArray& GetPage(int index) const { return m_pages[size_t(index)]; }
    double GetUserScale() const { return m_scale; }
    int GetOriginX() const { return m_originX; }
    int GetOriginY() const { return m_originY; }

private:
    // The table turned, sized to 1.5 cm on paper and put 1.8 cm below the
    // marker: centred on the marker, or on the first page.
    static void TableBelow(CPolylineIArray& table, const CPolylineIArray& plot, const Measure& m, float s,
                           bool onFirstPage);
    // The table 1.5 cm wide, 0.5 cm right of the marker, centred on it.
    static void TableRight(CPolylineIArray& table, const CPolylineIArray& plot, const Measure& m, float s);
    void Reset();

    std::vector<CPolylineIArray> m_pages;
    double m_scale = 1.0;
    int m_originX = 0;
    int m_originY = 0;
};
