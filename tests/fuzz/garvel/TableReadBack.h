#pragma once

#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

// A per-size table a step reader took: model geometry in every cell, and
// saved to bytes that read back to the same bytes.
inline void CheckTableReadsBack(const CGrid& table)
{
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            FUZZ_CHECK(CMathOp::IsCoordinate(table.GetAsFloat(r, c)));
    CMemFile saved;
    FUZZ_CHECK(table.Save(&saved) && !saved.Failed());
    CMemFile again;
    FillStream(again, StreamBytes(saved));
    CGrid reread;
    FUZZ_CHECK(reread.Load(&again));
    CMemFile savedAgain;
    reread.Save(&savedAgain);
    FUZZ_CHECK(StreamBytes(savedAgain) == StreamBytes(saved));
}
