/*
 * Reads back the per-size tables that a step's payload starts with. ReadStepTables checks the
 * record's type, copies its payload into a memory file and reads one table for each target. Only
 * when every table loads does it assign them, in order. The fill and notch readers fix the types,
 * the table count and the primary-column rule; their overloads look the record up in the history
 * by index.
 */
#include "garvel/history/StepSpacing.h"

#include <vector>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/history/PayloadRead.h"

namespace {
constexpr int FillStep = 52;
constexpr int ModifyFillStep = 54;
constexpr int AddNotchStep = 85;
} // namespace

bool ReadStepTables(const RECORD* record, std::initializer_list<int> types, std::initializer_list<CGrid*> tables,
                    bool primaryColumn)
{
    if (!record || record->size <= 0 || !record->data)
        return false;
    // With an empty type list, known stays false, so every record is refused.
    bool known = false;
    for (int type : types)
        known = known || record->type == type;
    if (!known)
        return false;
    CMemFile file;
    if (!file.Write(record->data, record->size))
        return false;
    file.SeekToBegin();
    // Tables are read into temporaries first, so a failure partway through leaves the caller's
    // tables untouched.
    std::vector<CGrid> read(tables.size());
    for (CGrid& table : read)
        if (!ReadTable(file, table) || (primaryColumn && table.GetPrimary(false).empty()))
            return false;
    auto from = read.begin();
    for (CGrid* table : tables)
        *table = *from++;
    return true;
}

bool ReadFillSpacing(const RECORD* record, CGrid& table)
{
    return ReadStepTables(record, {FillStep, ModifyFillStep}, {&table}, false);
}

bool ReadFillSpacing(const CActionList& history, int index, CGrid& table)
{
    return ReadFillSpacing(history.GetRecord(index), table);
}

bool ReadNotchTables(const RECORD* record, CGrid& start, CGrid& end)
{
    return ReadStepTables(record, {AddNotchStep}, {&start, &end}, true);
}

bool ReadNotchTables(const CActionList& history, int index, CGrid& start, CGrid& end)
{
    return ReadNotchTables(history.GetRecord(index), start, end);
}
