#pragma once

#include <cstdint>

#include "garvel/garment/Grid.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"

// What the steps share when they read their payloads.

// The bytes a payload still holds past the read position.
inline int64_t Remaining(const CMemFile& file)
{
    return int64_t(file.GetLength()) - file.GetPos();
}

// A per-size table of a payload: false when damaged or when a value is not
// model geometry.
inline bool ReadTable(CMemFile& file, CGrid& table)
{
    if (!table.Load(&file))
        return false;
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            if (!CMathOp::IsCoordinate(table.GetAsFloat(r, c)))
                return false;
    return true;
}
