#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 12. The point of the object at a straight-line distance
// from the previous point, as a pair of dividers marks it; toStart chooses the
// side toward the object's start. The distance is absolute (the text's
// magnitude plus the table's cell).
//
// Record: dx, dy, objId, toStart, distText, distTable; offsets float32, ids
// int32, flags one byte 0 or 1, texts as CMemFile writes them, tables as
// CGrid::Save writes them.
class GARVEL_API pgmDivider : public pgmParam
{
public:
    static constexpr int32_t Kind = 12;

    pgmDivider() = default;
    pgmDivider(const pgmDivider& other) = default;
    ~pgmDivider() override = default;
    pgmDivider& operator=(const pgmDivider& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmDivider& operator=(const pgmParam& other) override;

    int32_t objId = -1;
    bool toStart = false;
    wxString distText; // expression of the distance
    CGrid distTable; // row 0: per-size addition, one column per size
};
