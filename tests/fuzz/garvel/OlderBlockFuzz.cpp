// The per-size block of the older layout (LoadCad1), as older garment files
// carry it. A refused block leaves the store empty; an accepted one holds
// only model geometry and saves, in today's layout, a block that loads to the
// same bytes.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/garvel/StoreFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDataManage store(&FuzzGarment());
    FuzzPopulate(store);
    CMemFile in;
    FillStream(in, data, size);
    if (!store.LoadCad1("M", &in))
    {
        FUZZ_CHECK(FuzzIsEmpty(store));
        return 0;
    }
    FuzzCheckStore(store);
    FuzzExerciseGeometry(store);
    return 0;
}
