// The model polyline record, in today's layout (Load) and the older one
// (LoadCad1). What either accepts holds only model coordinates, saves a
// record that loads to the same bytes, and can be waved and lengthened
// without the curve library meeting anything it cannot take.
#include <cmath>

#include "garvel/foundation/MathOp.h"
#include "garvel/piece/PolylineF.h"
#include "output/PolylineFArray.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
std::string RecordOf(const CPolylineF& poly)
{
    CMemFile f;
    FUZZ_CHECK(poly.Save(&f) && !f.Failed());
    return StreamBytes(f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (bool older : {false, true})
    {
        CPolylineF poly;
        CMemFile in;
        FillStream(in, data, size);
        if (!(older ? poly.LoadCad1(&in) : poly.Load(&in)))
        {
            FUZZ_CHECK(poly.GetCount() == 0);
            continue;
        }
        for (int i = 0; i < poly.GetCount(); ++i)
        {
            float x = 0, y = 0;
            poly.GetPoint(i, x, y);
            FUZZ_CHECK(CMathOp::IsCoordinate(x, y));
        }
        const std::string once = RecordOf(poly);
        CPolylineF again;
        CMemFile f;
        FillStream(f, once);
        FUZZ_CHECK(again.Load(&f));
        FUZZ_CHECK(RecordOf(again) == once);

        const float length = poly.Length();
        if (std::isfinite(length) && length > 0)
        {
            CPolylineFArray waves;
            poly.MakeWaveLine(&waves, length / 4);
            CPolylineFArray fine;
            poly.MakeWaveLine(&fine, length / 64);
            // The drawing's own wave, whatever the length.
            CPolylineFArray drawn;
            poly.MakeWaveLine(&drawn, 2);
        }
        CPolylineF longer = poly;
        longer.Extend(1, -0.5f);
    }
    return 0;
}
