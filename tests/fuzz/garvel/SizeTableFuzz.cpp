// The size table record, as a .sgd file or a garment document carries it.
// What loads must save, and what it saves must load again to the same bytes.
#include <cstdio>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile in;
    FillStream(in, data, size);
    CGrid grid;
    if (!grid.Load(&in))
        return 0;
    CMemFile once;
    FUZZ_CHECK(grid.Save(&once) && !once.Failed());
    once.SeekToBegin();
    CGrid again;
    FUZZ_CHECK(again.Load(&once));
    CMemFile twice;
    FUZZ_CHECK(again.Save(&twice) && !twice.Failed());
    FUZZ_CHECK(once.GetLength() == twice.GetLength() &&
               std::memcmp(once.GetData(), twice.GetData(), size_t(once.GetLength())) == 0);
    return 0;
}
