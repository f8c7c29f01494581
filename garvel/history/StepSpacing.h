#pragma once

#include "garvel/GarvelExport.h"

class CActionList;
class CGrid;
struct RECORD;

// The per-size spacing offsets a fill step (52 "Fill piece" or 54 "Modify
// current filled piece grid") starts its payload with. True, with the
// table filled, only for a record of one of those types whose table loads
// whole with model geometry in every cell; otherwise false and the table
// is left as it was.
GARVEL_API bool ReadFillSpacing(const RECORD* record, CGrid& table);
// The same for the history's record at that index (none: false).
GARVEL_API bool ReadFillSpacing(const CActionList& history, int index, CGrid& table);
