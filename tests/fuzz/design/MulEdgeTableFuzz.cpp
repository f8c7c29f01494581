// The per-size table a mul edge is opened with, read back from the step at
// its record index. The first byte picks the record's type (20 or another
// step); the rest is the payload. A table taken from the record belongs to
// a step 20, has a base size and model geometry in every cell, and saves to
// bytes that read back alike; anything else gives the new table of the
// size table's sizes.
#include <string>

#include "design/piece/ToolSewMulEdge.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// Sizes S, M (the base) and L, then the "..." column.
CGrid SizeTable()
{
    CGrid sizes;
    for (const char* name : {"S", "M", "L", "..."})
        sizes.AddColumn(name, 60);
    sizes.SetPrimary(false, "M");
    sizes.AddRow("Height", 20);
    return sizes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int types[] = {20, 52, 21, 85};
    RECORD record;
    record.type = types[data[0] % 4];
    std::string payload(reinterpret_cast<const char*>(data + 1), size - 1);
    record.size = int(payload.size());
    record.data = payload.empty() ? nullptr : &payload[0];

    static const CGrid sizes = SizeTable();
    CGrid table;
    table.AddColumn("old", 60);
    if (!CToolSewMulEdge::PrepareTable(&record, sizes, table))
    {
        FUZZ_CHECK(table.GetColumnCount() == 3 && table.GetRowCount() == 1);
        FUZZ_CHECK(table.GetPrimary(false) == "M");
        for (int c = 0; c < 3; ++c)
            FUZZ_CHECK(table.GetAsString(0, c).empty());
        return 0;
    }
    FUZZ_CHECK(record.type == 20);
    FUZZ_CHECK(!table.GetPrimary(false).empty());
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            FUZZ_CHECK(CMathOp::IsCoordinate(table.GetAsFloat(r, c)));
    CMemFile saved;
    FUZZ_CHECK(table.Save(&saved) && !saved.Failed());
    CMemFile again;
    FillStream(again, StreamBytes(saved));
    CGrid reread;
    FUZZ_CHECK(reread.Load(&again));
    FUZZ_CHECK(reread.GetPrimary(false) == table.GetPrimary(false));
    return 0;
}
