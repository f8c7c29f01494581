#include "garvel/history/StepSpacing.h"

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/history/PayloadRead.h"

namespace {
constexpr int FillStep = 52;
constexpr int ModifyFillStep = 54;
} // namespace

bool ReadFillSpacing(const RECORD* record, CGrid& table)
{
    if (!record || (record->type != FillStep && record->type != ModifyFillStep) || record->size <= 0 ||
        !record->data)
        return false;
    CMemFile file;
    if (!file.Write(record->data, record->size))
        return false;
    file.SeekToBegin();
    CGrid read;
    if (!ReadTable(file, read))
        return false;
    table = read;
    return true;
}

bool ReadFillSpacing(const CActionList& history, int index, CGrid& table)
{
    return ReadFillSpacing(history.GetRecord(index), table);
}
