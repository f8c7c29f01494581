// The point-method record, as recorded design steps carry it. An accepted
// method can be saved, and what it saves loads to the same bytes, also
// through a deep copy; its per-size tables can be repaired against the size
// table.
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PtGenMethod.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
std::string RecordOf(const CPtGenMethod& method)
{
    CMemFile f;
    FUZZ_CHECK(method.Save(&f) && !f.Failed());
    return StreamBytes(f);
}

CGrid& SizeTable()
{
    static CGrid* table = [] {
        CGrid* t = new CGrid;
        for (const char* size : {"S", "M", "L"})
            t->AddColumn(size, 60);
        t->SetPrimary(false, "M");
        return t;
    }();
    return *table;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPtGenMethod method;
    CMemFile in;
    FillStream(in, data, size);
    if (!method.Load(&in))
        return 0;
    const std::string once = RecordOf(method);
    CPtGenMethod again;
    CMemFile f;
    FillStream(f, once);
    FUZZ_CHECK(again.Load(&f));
    FUZZ_CHECK(RecordOf(again) == once);
    const CPtGenMethod copy = again;
    FUZZ_CHECK(RecordOf(copy) == once);

    again.RepairYard(&CActionList::RepairYard, &SizeTable());
    const std::string repaired = RecordOf(again);
    CPtGenMethod reread;
    CMemFile g;
    FillStream(g, repaired);
    FUZZ_CHECK(reread.Load(&g));
    return 0;
}
