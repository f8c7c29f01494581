#include "garvel/history/StepSpacing.h"

#include <initializer_list>
#include <vector>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/history/PayloadRead.h"

namespace {
constexpr int FillStep = 52;
constexpr int ModifyFillStep = 54;
constexpr int AddNotchStep = 85;

// The tables at the start of the record's payload, in order, when the
// record is of one of the types and every table reads (and, with
// needPrimary, names a primary column); the caller's tables change only
// when all of them read.
bool ReadLeadingTables(const RECORD* record, std::initializer_list<int> types, std::initializer_list<CGrid*> tables,
                       bool needPrimary)
{
    if (!record || record->size <= 0 || !record->data)
        return false;
    bool typed = false;
    for (int type : types)
        typed = typed || record->type == type;
    if (!typed)
        return false;
    CMemFile file;
    if (!file.Write(record->data, record->size))
        return false;
    file.SeekToBegin();
    std::vector<CGrid> read(tables.size());
    for (CGrid& table : read)
        if (!ReadTable(file, table) || (needPrimary && table.GetPrimary(false).empty()))
            return false;
    size_t i = 0;
    for (CGrid* table : tables)
        *table = read[i++];
    return true;
}
} // namespace

bool ReadFillSpacing(const RECORD* record, CGrid& table)
{
    return ReadLeadingTables(record, {FillStep, ModifyFillStep}, {&table}, false);
}

bool ReadFillSpacing(const CActionList& history, int index, CGrid& table)
{
    return ReadFillSpacing(history.GetRecord(index), table);
}

bool ReadNotchTables(const RECORD* record, CGrid& start, CGrid& end)
{
    return ReadLeadingTables(record, {AddNotchStep}, {&start, &end}, true);
}

bool ReadNotchTables(const CActionList& history, int index, CGrid& start, CGrid& end)
{
    return ReadNotchTables(history.GetRecord(index), start, end);
}
