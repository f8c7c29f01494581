#pragma once

#include "garvel/GarvelExport.h"

class CActionList;
class CGrid;
struct RECORD;

// The per-size tables that some steps start their payloads with, read back
// when the thing a step made is edited again. Each reader checks the
// record's type, reads the tables whole (bounds checked) and takes them
// only when every cell is model geometry; on any failure the caller's
// tables are left as they were.

// The per-size spacing offsets a fill step (52 "Fill piece" or 54 "Modify
// current filled piece grid") starts its payload with. True, with the
// table filled, only for a record of one of those types whose table loads
// whole with model geometry in every cell; otherwise false and the table
// is left as it was.
GARVEL_API bool ReadFillSpacing(const RECORD* record, CGrid& table);
// The same for the history's record at that index (none: false).
GARVEL_API bool ReadFillSpacing(const CActionList& history, int index, CGrid& table);

// The two tables of a notch step (85 "Add normal flag"): the position's
// per-size offsets, then the spacing's. True, with both filled, only for a
// step-85 record whose two tables load whole, with model geometry in every
// cell and a primary column each; otherwise false and both are left as
// they were.
GARVEL_API bool ReadNotchTables(const RECORD* record, CGrid& start, CGrid& end);
// The same for the history's record at that index (none: false).
GARVEL_API bool ReadNotchTables(const CActionList& history, int index, CGrid& start, CGrid& end);
