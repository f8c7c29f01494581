// The per-size block, as a garment document, an undo snapshot or a copied
// size carries it. A refused block leaves the store empty; an accepted one
// holds only model geometry and saves a block that loads to the same bytes.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/garvel/StoreFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDataManage store(&FuzzGarment());
    store.SetSize("M");
    FuzzPopulate(store);
    CMemFile in;
    FillStream(in, data, size);
    if (!store.Load(&in))
    {
        FUZZ_CHECK(FuzzIsEmpty(store));
        return 0;
    }
    FuzzCheckStore(store);
    FuzzExerciseGeometry(store);
    return 0;
}
