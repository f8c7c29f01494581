// A pasted selection of objects with their points (the object subset
// block), which the clipboard brings from other processes, read over a store
// of size M that holds objects. A refused selection leaves the store as it
// was, byte for byte; after an accepted one the store still saves a block
// that its own Load takes back unchanged.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/garvel/StoreFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDataManage store(&FuzzGarment());
    store.SetSize("M");
    FuzzPopulate(store);
    const std::string before = FuzzBlockOf(store);
    CMemFile in;
    FillStream(in, data, size);
    if (!store.LoadObjects(&in))
    {
        FUZZ_CHECK(FuzzBlockOf(store) == before);
        return 0;
    }
    FuzzCheckStore(store);
    FuzzExerciseGeometry(store);
    return 0;
}
