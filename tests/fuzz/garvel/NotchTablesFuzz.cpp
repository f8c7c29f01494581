// The two per-size tables at the start of a notch step's payload, read
// back when a notch is edited. The first byte picks the record's type (85,
// or another step); the rest is the payload. Tables that read are model
// geometry in every cell, name a primary column and save to bytes that
// read back the same; a record that does not read leaves both of the
// caller's tables alone.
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
    const int types[] = {85, 86, 2, 52};
    RECORD record;
    record.type = types[data[0] % 4];
    std::string payload(reinterpret_cast<const char*>(data + 1), size - 1);
    record.size = int(payload.size());
    record.data = payload.empty() ? nullptr : &payload[0];

    CGrid start, end;
    start.AddColumn("kept", 60);
    end.AddColumn("also kept", 60);
    if (!ReadNotchTables(&record, start, end))
    {
        FUZZ_CHECK(start.GetColumnCount() == 1 && start.GetColumn(0)->GetName() == "kept");
        FUZZ_CHECK(end.GetColumnCount() == 1 && end.GetColumn(0)->GetName() == "also kept");
        return 0;
    }
    FUZZ_CHECK(record.type == 85);
    FUZZ_CHECK(!start.GetPrimary(false).empty() && !end.GetPrimary(false).empty());
    CheckTableReadsBack(start);
    CheckTableReadsBack(end);
    return 0;
}
