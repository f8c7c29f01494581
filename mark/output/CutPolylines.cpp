/*
 * Prepares the float lines of a cut for output. JoinPolylines walks the array in pairs and lets
 * JoinOn, which tests ends with Meet, turn and append a matching line. ClipPolylines hands each
 * line to ClipPolyline, which clips it segment by segment and splits it into runs. ShiftPolylines
 * and CmToDeviceUnits only move points and convert lengths.
 */
#include "mark/output/CutPolylines.h"

#include <cmath>
#include <utility>

#include "garvel/foundation/MathOp.h"
#include "output/PlotterConfig.h"
#include "output/PolylineFArray.h"

namespace {
// Ends this close are one point.
const float Touch = 0.001f;
// A clipped segment that starts this far from the run's end starts a new run.
const float Gap = 0.00001f;

bool Meet(const CPolylineFBase& a, int i, const CPolylineFBase& b, int j)
{
    float ax = 0, ay = 0, bx = 0, by = 0;
    a.GetPoint(i, ax, ay);
    b.GetPoint(j, bx, by);
    // The test is strict: ends exactly Touch apart in x or y do not meet.
    return std::fabs(ax - bx) < Touch && std::fabs(ay - by) < Touch;
}

// Joins b on at a's end when an end of each meets, turning them as needed.
bool JoinOn(CPolylineFBase& a, CPolylineFBase& b)
{
    const int aLast = a.GetCount() - 1;
    const int bLast = b.GetCount() - 1;
    // Ends are tried in this order and the first match wins; after any turn, a's last point
    // touches b's first.
    if (Meet(a, 0, b, 0))
        a.Invert();
    else if (Meet(a, 0, b, bLast))
    {
        // Example: a's start meets b's end, so both turn; a's old start, now its end, then meets
        // b's old end, now its start.
        a.Invert();
        b.Invert();
    }
    else if (Meet(a, aLast, b, bLast))
        b.Invert();
    else if (!Meet(a, aLast, b, 0))
        return false;
    // Starting at 1 drops b's first point, which repeats a's last within Touch.
    for (int k = 1; k < b.GetCount(); ++k)
    {
        float x = 0, y = 0;
        b.GetPoint(k, x, y);
        a.AddPoint(x, y);
    }
    return true;
}
} // namespace

void JoinPolylines(CPolylineFArray& lines)
{
    for (unsigned a = 0; a < lines.GetCount(); ++a)
    {
        if (lines[a].GetCount() == 0)
            continue;
        unsigned b = a + 1;
        while (b < lines.GetCount())
        {
            CPolylineFBase& other = lines[b];
            // Empty lines never reach JoinOn, whose last index would be -1.
            if (other.GetCount() > 0 && other.IsCut() == lines[a].IsCut() && JoinOn(lines[a], other))
                lines.RemoveAt(b);
            else
                ++b;
        }
    }
}

void SwapPolylines(CPolylineFBase& a, CPolylineFBase& b)
{
    std::swap(a, b);
}

void ClipPolylines(CPolylineFArray& in, float xMin, float yMin, float xMax, float yMax, CPolylineFArray& out)
{
    out.Empty();
    for (unsigned i = 0; i < in.GetCount(); ++i)
        ClipPolyline(in[i], xMin, yMin, xMax, yMax, out);
}

void ClipPolyline(CPolylineFBase& in, float xMin, float yMin, float xMax, float yMax, CPolylineFArray& out)
{
    if (in.GetCount() < 2)
        return;
    CPolylineFBase run;
    run.SetFlag(in.GetFlag());
    float x1 = 0, y1 = 0;
    in.GetPoint(0, x1, y1);
    for (int k = 1; k < in.GetCount(); ++k)
    {
        float x2 = 0, y2 = 0;
        in.GetPoint(k, x2, y2);
        float cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
        // ClipLineByRect takes the x bounds before the y bounds, unlike this function's order; a
        // segment it rejects adds nothing.
        if (CMathOp::ClipLineByRect(x1, y1, x2, y2, xMin, xMax, yMin, yMax, cx1, cy1, cx2, cy2))
        {
            float lx = 0, ly = 0;
            // A clipped start Gap or more from the run's last point in x or y means the line left
            // the rectangle and came back, so the run is closed.
            if (run.GetPoint(run.GetCount() - 1, lx, ly) && (std::fabs(cx1 - lx) >= Gap || std::fabs(cy1 - ly) >= Gap))
            {
                out.Add(run);
                run.Destroy();
            }
            if (run.GetCount() == 0)
                run.AddPoint(cx1, cy1);
            run.AddPoint(cx2, cy2);
        }
        // The unclipped end, not the clipped one, starts the next segment.
        x1 = x2;
        y1 = y2;
    }
    if (run.GetCount() > 1)
        out.Add(run);
}

void ShiftPolylines(CPolylineFArray& lines, float dx, float dy)
{
    for (unsigned i = 0; i < lines.GetCount(); ++i)
        lines[i].Offset(dx, dy);
}

int CmToDeviceUnits(float v, int resolution)
{
    // Example: 10 cm at 300 gives 10 × 300 × 0.39370078 = 1181.1, so 1181.
    return RoundToInt(double(v) * resolution * 0.39370078);
}
