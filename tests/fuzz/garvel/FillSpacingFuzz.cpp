// The per-size spacing table at the start of a fill step's payload, read
// back when a fill grid is edited. The first byte picks the record's type
// (52, 54 or another step); the rest is the payload. A table that reads is
// model geometry in every cell and saves to the bytes it was read from; a
// record that does not read leaves the caller's table alone.
#include <string>

#include "garvel/garment/Column.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/history/StepSpacing.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/garvel/TableReadBack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int types[] = {52, 54, 53, 16};
    RECORD record;
    record.type = types[data[0] % 4];
    std::string payload(reinterpret_cast<const char*>(data + 1), size - 1);
    record.size = int(payload.size());
    record.data = payload.empty() ? nullptr : &payload[0];

    CGrid table;
    table.AddColumn("kept", 60);
    if (!ReadFillSpacing(&record, table))
    {
        FUZZ_CHECK(table.GetColumnCount() == 1 && table.GetColumn(0)->GetName() == "kept");
        return 0;
    }
    FUZZ_CHECK(record.type == 52 || record.type == 54);
    CheckTableReadsBack(table);
    return 0;
}
