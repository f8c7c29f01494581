#pragma once

#include <initializer_list>

#include "garvel/GarvelExport.h"

class CActionList;
class CGrid;
struct RECORD;

// The per-size tables a step starts its payload with, read back when a tool
// edits what the step made. True, with the tables filled in order, only for
// a record of one of the types whose tables all load whole with model
// geometry in every cell (and, with primaryColumn, each with a primary
// column); otherwise false and every table is left as it was.
GARVEL_API bool ReadStepTables(const RECORD* record, std::initializer_list<int> types,
                               std::initializer_list<CGrid*> tables, bool primaryColumn);

// The per-size spacing offsets a fill step (52 "Fill piece" or 54 "Modify
// current filled piece grid") starts its payload with, as ReadStepTables
// reads them (no primary column needed).
GARVEL_API bool ReadFillSpacing(const RECORD* record, CGrid& table);
// The same for the history's record at that index (none: false).
GARVEL_API bool ReadFillSpacing(const CActionList& history, int index, CGrid& table);

// The two tables of a notch step (85 "Add normal flag"): the position's
// per-size offsets, then the spacing's, as ReadStepTables reads them with
// a primary column each.
GARVEL_API bool ReadNotchTables(const RECORD* record, CGrid& start, CGrid& end);
// The same for the history's record at that index (none: false).
GARVEL_API bool ReadNotchTables(const CActionList& history, int index, CGrid& start, CGrid& end);
