#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 13. On the perpendicular to the object at a point of it
// (negated when reverse is set), the point at a straight-line distance from the
// previous point; the distance is absolute (the text's magnitude plus the
// table's cell). Its record has the layout of pgmCapObjLen.
//
// Record: dx, dy, objId, ptId, reverse, distText, distTable; offsets float32,
// ids int32, flags one byte 0 or 1, texts as CMemFile writes them, tables as
// CGrid::Save writes them.
class GARVEL_API pgmDividerApeak : public pgmParam
{
public:
    static constexpr int32_t Kind = 13;

    pgmDividerApeak() = default;
    pgmDividerApeak(const pgmDividerApeak& other) = default;
    ~pgmDividerApeak() override = default;
    pgmDividerApeak& operator=(const pgmDividerApeak& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmDividerApeak& operator=(const pgmParam& other) override;

    int32_t objId = -1;
    int32_t ptId = -1; // where the perpendicular stands
    bool reverse = false;
    wxString distText; // expression of the distance
    CGrid distTable; // row 0: per-size addition, one column per size
};
