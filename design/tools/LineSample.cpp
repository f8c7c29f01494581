#include "design/tools/LineSample.h"

#include <cmath>

#include <wx/colour.h>
#include <wx/image.h>

#include "bspline/BSpline.h"
#include "design/tools/ImagePen.h"

namespace Picker
{
namespace
{
// The strokes of the straight types, top to bottom: their rows as offsets
// from the middle row and whether each is dotted.
struct Stroke
{
    int offset;
    bool dotted;
};
struct Strokes
{
    int count;
    Stroke stroke[3];
};
const Strokes StraightTypes[14] = {
    {1, {{0, false}}},                           // 1
    {1, {{0, true}}},                            // 2
    {2, {{-2, false}, {2, false}}},              // 3
    {2, {{-2, true}, {2, true}}},                // 4
    {2, {{-2, false}, {2, true}}},               // 5
    {2, {{-2, true}, {2, false}}},               // 6
    {3, {{-4, false}, {0, false}, {4, false}}},  // 7
    {3, {{-4, true}, {0, true}, {4, true}}},     // 8
    {3, {{-4, true}, {0, true}, {4, false}}},    // 9
    {3, {{-4, true}, {0, false}, {4, true}}},    // 10
    {3, {{-4, false}, {0, true}, {4, true}}},    // 11
    {3, {{-4, false}, {0, false}, {4, true}}},   // 12
    {3, {{-4, true}, {0, false}, {4, false}}},   // 13
    {3, {{-4, false}, {0, true}, {4, false}}},   // 14
};

// A curve through points 8 pixels apart, 4 below and 4 above the middle row
// by turns, up to the first point at or past the right edge.
void DrawWave(CImagePen& pen, int x, int y0, int width)
{
    CBSpline curve;
    for (int i = 0;; ++i)
    {
        const int px = x + 8 * i;
        curve.AddPoint(float(px), float(i % 2 == 0 ? y0 + 4 : y0 - 4));
        if (px >= x + width)
            break;
    }
    curve.Generate();
    double* points = nullptr;
    const int n = curve.GetSplinePts(&points);
    for (int i = 0; i + 1 < n; ++i)
        pen.Line(int(std::lround(points[2 * i])), int(std::lround(points[2 * i + 1])),
                 int(std::lround(points[2 * i + 2])), int(std::lround(points[2 * i + 3])));
    delete[] points;
}
} // namespace

void DrawLineSample(wxImage& image, int x, int y, int width, int height, int type)
{
    CImagePen pen(image, wxColour(0, 0, 255));
    const int y0 = y + height / 2;
    if (type >= 1 && type <= 14)
    {
        const Strokes& strokes = StraightTypes[type - 1];
        for (int i = 0; i < strokes.count; ++i)
        {
            pen.SetDotted(strokes.stroke[i].dotted);
            pen.Line(x, y0 + strokes.stroke[i].offset, x + width, y0 + strokes.stroke[i].offset);
        }
    }
    else if (type == 15)
    {
        for (int i = 0; x + 6 * i < x + width; ++i)
        {
            const int xi = x + 6 * i, m = i % 2 == 0 ? 4 : -4;
            pen.Line(xi, y0 + m, xi + 6, y0 - m);
        }
    }
    else if (type == 16)
        DrawWave(pen, x, y0, width);
}
} // namespace Picker
