// The page arithmetic of marker printing.
#include "mark/output/MarkPrintLayout.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>
#include <wx/string.h>

#include "output/PolylineFArray.h"
#include "output/PolylineI.h"
#include "output/StringPolys.h"
#include "platform/Translated.h"

namespace {
// Pen number given to every finished page and page label.
constexpr int PrintPen = -1000;

int Round(double value)
{
    // Non-finite values give 0, and clamping to ±2147483647 first keeps lround's result inside
    // int.
    if (!std::isfinite(value))
        return 0;
    return int(std::lround(std::clamp(value, -2147483647.0, 2147483647.0)));
}

bool Usable(float s)
{
    return std::isfinite(s) && s > 0;
}

// The middle of the lines' box, in whole units.
int MidX(const CPolylineIArray& lines)
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    lines.GetBoundRect(x1, y1, x2, y2);
    // The sum is taken in long long so two large coordinates cannot overflow; the halving
    // truncates, e.g. 3 and 6 give 4.
    return int(((long long)x1 + x2) / 2);
}

int MidY(const CPolylineIArray& lines)
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    lines.GetBoundRect(x1, y1, x2, y2);
    return int(((long long)y1 + y2) / 2);
}
} // namespace

bool CMarkPrintLayout::Extent(const CPolylineIArray& lines, int& width, int& height)
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!lines.GetBoundRect(x1, y1, x2, y2))
    {
        width = height = 0;
        return false;
    }
    // Both ends count, so points from 0 to 9 give 10; the long long difference is capped at
    // 2147483647.
    width = int(std::min<long long>((long long)x2 - x1 + 1, 2147483647LL));
    height = int(std::min<long long>((long long)y2 - y1 + 1, 2147483647LL));
    return true;
}

float CMarkPrintLayout::PaperRatio(const Measure& m, int width, int height)
{
    if (!m.IsValid() || width <= 0 || height <= 0)
        return 0;
    // Each side becomes a length on paper and the 2.54 factors cancel. Example: a 2400-pixel page
    // at 300 ppi is 8 in, a 16000-unit marker at resolution 1000 is 16 in, so the ratio is 0.5.
    const double across = (double(m.pageWidth) / m.ppiX * 2.54) / (double(width) / m.resolution * 2.54);
    const double along = (double(m.pageHeight) / m.ppiY * 2.54) / (double(height) / m.resolution * 2.54);
    return float(std::min(across, along));
}

float CMarkPrintLayout::FitScale(int ppi, float cm, int extent)
{
    if (ppi <= 0 || extent <= 0 || !(cm > 0))
        return 0;
    // cm × 0.3937 gives inches, times ppi gives pixels, divided by extent gives pixels per unit:
    // 300 ppi, 100 cm and 10000 units give about 1.18.
    const float s = float(ppi * double(cm) * 0.39370078740157477 / extent);
    return Usable(s) ? s : 0;
}

int CMarkPrintLayout::PageCount(int extent, int page)
{
    if (extent <= 0 || page <= 0)
        return 1;
    // Rounds up: 2500 pixels on 1000-pixel pages give 3.
    return int(std::max<long long>(1, ((long long)extent + page - 1) / page));
}

CPolylineIArray CMarkPrintLayout::PageLabel(int number, int count, const Measure& m, int bottom)
{
    CPolylineFArray outlines;
    // The page number and the count fill the string's two %d; the text height grows with the
    // printer's vertical ppi.
    GetStringPolys(0, 0, wxString::Format(Translated("第%d页/共%d页"), number, count), outlines,
                   float(m.ppiY * 0.27559054), 0, false, 17);
    CPolylineIArray label;
    for (unsigned i = 0; i < outlines.GetCount(); ++i)
    {
        CPolylineI line;
        for (int k = 0; k < outlines[i].GetCount(); ++k)
        {
            float x = 0, y = 0;
            outlines[i].GetPoint(k, x, y);
            line.AddPoint(Round(x), Round(y));
        }
        label.AddPolyline(std::move(line));
    }
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Without any point the label comes back unplaced and without the print pen.
    if (!label.AlignZero() || !label.GetBoundRect(x1, y1, x2, y2))
        return label;
    // Centres the label across the page and puts its middle at `bottom` plus a distance
    // proportional to ppiY.
    label.Offset(Round(m.pageWidth * 0.5 - (double(x1) + x2) * 0.5),
                 Round(m.ppiY * 0.13779527559055116 + bottom - (double(y1) + y2) * 0.5));
    label.SetPenNo(PrintPen);
    return label;
}

void CMarkPrintLayout::TableBelow(CPolylineIArray& table, const CPolylineIArray& plot, const Measure& m, float s,
                                  bool onFirstPage)
{
    if (table.IsEmpty())
        return;
    table.Rotate(-90);
    table.AlignZero();
    int tw = 0, th = 0;
    if (!Extent(table, tw, th))
        return;
    // p makes the turned table 1.5 cm high unless it would then be wider than the page; the extra
    // 1/s undoes the scale later applied to the plot, so with s = 0.5 the table is doubled here
    // and halved back there.
    const float p = std::min(float(m.ppiY * 0.5905512 / th), float(m.pageWidth) / tw);
    table.Scale(p, p);
    table.Scale(1 / s, 1 / s);
    table.AlignZero();
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    table.GetBoundRect(x1, y1, x2, y2);
    // On the first page the table is centred on the page width, which is pageWidth / s in plot
    // units; otherwise its middle x is put on the plot's.
    const int dx = onFirstPage ? Round(m.pageWidth * 0.5 / s - (double(x1) + x2) * 0.5) : MidX(plot) - MidX(table);
    table.Offset(dx, -Round(m.ppiY * 0.70866144 / s));
}

void CMarkPrintLayout::TableRight(CPolylineIArray& table, const CPolylineIArray& plot, const Measure& m, float s)
{
    if (table.IsEmpty())
        return;
    table.AlignZero();
    int tw = 0, th = 0;
    if (!Extent(table, tw, th))
        return;
    // Here p makes the table 1.5 cm wide unless it would then be taller than the page.
    const float p = std::min(float(m.ppiX * 0.5905512 / tw), float(m.pageHeight) / th);
    table.Scale(p, p);
    table.Scale(1 / s, 1 / s);
    table.AlignZero();
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    plot.GetBoundRect(x1, y1, x2, y2);
    // x2 is the plot's right edge; the gap and the vertical centring are in plot units, hence the
    // division by s.
    table.Offset(x2 + Round(m.ppiX * 0.19685039 / s), MidY(plot) - MidY(table));
}

void CMarkPrintLayout::Reset()
{
    // Each mode calls this first, so a false return leaves no page, scale 1 and origin 0.
    m_pages.clear();
    m_scale = 1.0;
    m_originX = m_originY = 0;
}

bool CMarkPrintLayout::FitPaper(const Measure& m, CPolylineIArray plot, CPolylineIArray table)
{
    Reset();
    int w = 0, h = 0;
    if (!m.IsValid() || !Extent(plot, w, h))
        return false;
    // s fits the plot alone to the page and only sizes the table; the points themselves are never
    // scaled in this mode.
    const float s = std::min(float(m.pageWidth) / w, float(m.pageHeight) / h);
    // A marker proportionally wider than the page gets the table below: 3000 × 1000 on a 2000 ×
    // 2800 page compares 3 with about 0.71.
    if (double(w) / h > double(m.pageWidth) / m.pageHeight)
        TableBelow(table, plot, m, s, false);
    else
        TableRight(table, plot, m, s);
    plot.Append(table);
    plot.AlignZero();
    Extent(plot, w, h);
    // The whole drawing, table included, is fitted again; u goes to the context as user scale
    // instead of into the points.
    const double u = std::min(double(m.pageWidth) / w, double(m.pageHeight) / h);
    plot.SetPenNo(PrintPen);
    m_scale = u;
    // Centres the scaled drawing; with y up the origin is its bottom, e.g. page height 2800 and
    // drawn height 1400 give originY 2100.
    m_originX = (m.pageWidth - Round(w * u)) / 2;
    m_originY = m.pageHeight - (m.pageHeight - Round(h * u)) / 2;
    m_pages.push_back(std::move(plot));
    return true;
}

bool CMarkPrintLayout::FitWidth(const Measure& m, CPolylineIArray plot, CPolylineIArray table, float s)
{
    Reset();
    int w = 0, h = 0;
    if (!m.IsValid() || !Usable(s) || !Extent(plot, w, h))
        return false;
    TableBelow(table, plot, m, s, true);
    plot.Append(table);
    plot.Scale(s, s);
    plot.AlignZero();
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    plot.GetBoundRect(x1, y1, x2, y2);
    // Only the vertical centring is done; the width runs over as many pages as it needs.
    plot.Offset(0, Round(m.pageHeight * 0.5 - (double(y1) + y2) * 0.5));
    plot.SetPenNo(PrintPen);
    // Read again after the shift, so y1 is the drawing's bottom on the page, where the labels go.
    plot.GetBoundRect(x1, y1, x2, y2);
    const int n = PageCount(x2 - x1 + 1, m.pageWidth);
    m_originY = m.pageHeight;
    for (int i = 0; i < n; ++i)
    {
        CPolylineIArray page;
        plot.Trim(i, &page, float(m.pageWidth), float(m.pageHeight), n);
        // Brings page i back to x 0: page 2 of 2000-pixel pages moves by -4000.
        page.Offset(-i * m.pageWidth, 0);
        if (i > 0)
            page.Append(PageLabel(i + 1, n, m, y1));
        m_pages.push_back(std::move(page));
    }
    return true;
}

bool CMarkPrintLayout::FitLength(const Measure& m, CPolylineIArray plot, CPolylineIArray table, float s)
{
    Reset();
    int w = 0, h = 0;
    if (!m.IsValid() || !Usable(s) || !Extent(plot, w, h))
        return false;
    TableBelow(table, plot, m, s, false);
    plot.Append(table);
    plot.Scale(s, s);
    plot.AlignZero();
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    plot.GetBoundRect(x1, y1, x2, y2);
    // The drawing is centred on the single page whatever its size.
    plot.Offset(Round(m.pageWidth * 0.5 - (double(x1) + x2) * 0.5),
                Round(m.pageHeight * 0.5 - (double(y1) + y2) * 0.5));
    plot.SetPenNo(PrintPen);
    m_originY = m.pageHeight;
    m_pages.push_back(std::move(plot));
    return true;
}

bool CMarkPrintLayout::Tiles(const Measure& m, CPolylineIArray plot, CPolylineIArray table, float sx, float sy)
{
    Reset();
    int w = 0, h = 0;
    if (!m.IsValid() || !Usable(sx) || !Usable(sy) || !Extent(plot, w, h))
        return false;
    // TableBelow undoes only sx, so when sy differs the table's height ends up changed by sy / sx.
    TableBelow(table, plot, m, sx, true);
    plot.Append(table);
    plot.Scale(sx, sy);
    plot.AlignZero();
    plot.SetPenNo(PrintPen);
    Extent(plot, w, h);
    const int columns = PageCount(w, m.pageWidth);
    const int rows = PageCount(h, m.pageHeight);
    m_originY = m.pageHeight;
    // The product is taken in long long; pages go row by row, so with 3 columns k = 5 is row 1,
    // column 2.
    const long long count = (long long)columns * rows;
    for (long long k = 0; k < count; ++k)
    {
        const int row = int(k / columns);
        const int column = int(k % columns);
        CPolylineIArray page;
        plot.Trim(row, column, &page, float(m.pageWidth), float(m.pageHeight));
        page.Offset(-column * m.pageWidth, -row * m.pageHeight);
        if (k > 0)
            page.Append(PageLabel(int(k) + 1, int(count), m, 0));
        m_pages.push_back(std::move(page));
    }
    return true;
}
