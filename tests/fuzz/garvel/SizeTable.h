#pragma once

#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"

// The size table the history's fuzz targets draw in: sizes S, M (the base)
// and L, with a row "W" of 60, 64 and 68. No size's data is made here.
inline void MakeFuzzSizes(CGarment& garment)
{
    CGrid* table = garment.GetSizeGrid();
    for (const char* size : {"S", "M", "L", "..."})
        table->AddColumn(size, 60);
    table->SetPrimary(false, "M");
    table->AddRow("W", 20);
    for (int c = 0; c < 3; ++c)
        table->SetAsFloat(0, c, float(60 + 4 * c));
}
