#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 15. The object's normal at the foot of the perpendicular
// from the previous point, negated when reverse is set; from the previous point
// along it at a length that is signed (the text's sign gives the direction, the
// table's cell adds to the magnitude), or to its extended crossing with the
// target object.
//
// Record: objId, targetId, reverse, lenText, lenTable, dx, dy; offsets float32,
// ids int32, flags one byte 0 or 1, texts as CMemFile writes them, tables as
// CGrid::Save writes them.
class GARVEL_API pgmApeak : public pgmParam
{
public:
    static constexpr int32_t Kind = 15;

    pgmApeak() = default;
    pgmApeak(const pgmApeak& other) = default;
    ~pgmApeak() override = default;
    pgmApeak& operator=(const pgmApeak& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmApeak& operator=(const pgmParam& other) override;

    int32_t objId = -1;
    int32_t targetId = -1; // -1: none
    bool reverse = false;
    wxString lenText; // expression of the length
    CGrid lenTable; // row 0: per-size addition, one column per size
};
