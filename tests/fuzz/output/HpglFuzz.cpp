// HPGL plot files: whatever the bytes, reading them does no harm, and what
// is read are polylines of two points or more, with a result that says
// whether there are any.
#include "output/HpglReader.h"
#include "output/PolylineIArray.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPolylineIArray lines;
    const bool read = CHpglReader::Read(reinterpret_cast<const char*>(data), size, lines);
    FUZZ_CHECK(read == (lines.GetCount() > 0));
    for (int i = 0; i < lines.GetCount(); ++i)
        FUZZ_CHECK(lines.GetPolyline(i)->GetCount() >= 2);
    return 0;
}
