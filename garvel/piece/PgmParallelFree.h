#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 9. From the previous point along the direction of a line
// object (its first point to its second) at a distance that is signed (the
// text's sign gives the direction, the table's cell adds to the magnitude),
// negated when reverse is set. The record carries no offsets: after a load they
// are 0.
//
// Record: lineId, reverse, distText, distTable; ids int32, flags one byte 0 or
// 1, texts as CMemFile writes them, tables as CGrid::Save writes them.
class GARVEL_API pgmParallelFree : public pgmParam
{
public:
    static constexpr int32_t Kind = 9;

    pgmParallelFree() = default;
    pgmParallelFree(const pgmParallelFree& other) = default;
    ~pgmParallelFree() override = default;
    pgmParallelFree& operator=(const pgmParallelFree& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmParallelFree& operator=(const pgmParam& other) override;

    int32_t lineId = -1;
    bool reverse = false;
    wxString distText; // expression of the distance
    CGrid distTable; // row 0: per-size addition, one column per size
};
