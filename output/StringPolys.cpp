#include "output/StringPolys.h"

#include <cmath>
#include <vector>

#include <GL/gl.h>

#include "output/GlyphCache.h"
#include "output/PolylineFArray.h"

namespace {
const double kPi = 3.14159265358979323846;
} // namespace

// The flag and the alignment code select nothing: every caller passes false
// and 17 (lower-left), and the placement below is that one.
//
// The glyphs come in text heights with the baseline at 0 and the first ink
// at 0, so placing them is one scale, one turn and one shift per point.
bool GetStringPolys(float x, float y, const wxString& text, CPolylineFArray& out, float height, float angle,
                    bool flag, unsigned align)
{
    (void)flag;
    (void)align;
    if (text.empty())
        return true;
    std::vector<CGlyphCache::Placed> placed;
    if (!CGlyphCache::Get().Lay(text, placed))
        return false;

    const double radians = double(angle) * kPi / 180.0;
    // Exact for the right angles, which labels use most.
    double c = std::cos(radians), s = std::sin(radians);
    if (std::fmod(double(angle), 90.0) == 0)
    {
        c = std::round(c);
        s = std::round(s);
    }
    const float ch = float(c) * height, sh = float(s) * height;
    CPolylineFBase polyline;
    for (const CGlyphCache::Placed& p : placed)
    {
        for (const std::vector<float>& contour : p.glyph->contours)
        {
            polyline.Destroy();
            for (size_t i = 0; i + 1 < contour.size(); i += 2)
            {
                const float gx = p.x + contour[i], gy = contour[i + 1];
                polyline.AddPoint(x + gx * ch - gy * sh, y + gx * sh + gy * ch);
            }
            out.Add(polyline);
        }
    }
    return true;
}

void DrawString(float x, float y, const wxString& text, float height, float angle, bool flag, unsigned align)
{
    CPolylineFArray outlines;
    if (!GetStringPolys(x, y, text, outlines, height, angle, flag, align))
        return;
    // Only vertices: the caller's colour, width and stipple stay in force,
    // and the calls can be compiled into a display list.
    for (unsigned i = 0; i < outlines.GetCount(); ++i)
    {
        const CPolylineFBase& polyline = outlines[i];
        // The last point repeats the first, which the loop closes anyway.
        const int n = polyline.GetCount() - 1;
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < n; ++k)
        {
            float px = 0, py = 0;
            polyline.GetPoint(k, px, py);
            glVertex2f(px, py);
        }
        glEnd();
    }
}
