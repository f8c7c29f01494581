// HPGL plot files: whatever the bytes, reading them does no harm, and what
// is read are polylines of two points or more, with a result that says
// whether there are any. Moved to the origin, or turned a quarter and back,
// the drawing keeps its shape or is refused untouched, never squashed.
#include "output/HpglReader.h"
#include "output/PolylineIArray.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
bool Same(const CPolylineIArray& a, const CPolylineIArray& b, long long dx = 0, long long dy = 0)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i)
    {
        const CPolylineI& p = *a.GetPolyline(i);
        const CPolylineI& q = *b.GetPolyline(i);
        if (p.GetCount() != q.GetCount())
            return false;
        for (int k = 0; k < p.GetCount(); ++k)
        {
            int px = 0, py = 0, qx = 0, qy = 0;
            p.GetPoint(k, px, py);
            q.GetPoint(k, qx, qy);
            if ((long long)px + dx != qx || (long long)py + dy != qy)
                return false;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPolylineIArray lines;
    const bool read = CHpglReader::Read(reinterpret_cast<const char*>(data), size, lines);
    FUZZ_CHECK(read == (lines.GetCount() > 0));
    for (int i = 0; i < lines.GetCount(); ++i)
        FUZZ_CHECK(lines.GetPolyline(i)->GetCount() >= 2);
    if (!read)
        return 0;

    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    lines.GetBoundRect(x1, y1, x2, y2);
    CPolylineIArray moved(lines);
    if (moved.AlignZero())
        FUZZ_CHECK(Same(lines, moved, -(long long)x1, -(long long)y1));
    else
        FUZZ_CHECK(Same(lines, moved));
    CPolylineIArray turned(lines);
    if (turned.Rotate(90))
    {
        FUZZ_CHECK(turned.Rotate(-90));
        FUZZ_CHECK(Same(lines, turned));
    }
    else
        FUZZ_CHECK(Same(lines, turned));
    return 0;
}
