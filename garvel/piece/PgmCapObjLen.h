#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 3. The point at a length along a line or spline, measured
// from a point toward the object's end, or toward its start when toStart is
// set. The length is absolute (the text's magnitude plus the table's cell).
//
// Record: dx, dy, objId, ptId, toStart, lenText, lenTable; offsets float32, ids
// int32, flags one byte 0 or 1, texts as CMemFile writes them, tables as
// CGrid::Save writes them.
class GARVEL_API pgmCapObjLen : public pgmParam
{
public:
    static constexpr int32_t Kind = 3;

    pgmCapObjLen() = default;
    pgmCapObjLen(const pgmCapObjLen& other) = default;
    ~pgmCapObjLen() override = default;
    pgmCapObjLen& operator=(const pgmCapObjLen& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmCapObjLen& operator=(const pgmParam& other) override;

    int32_t objId = -1;
    int32_t ptId = -1; // where the measuring starts
    bool toStart = false;
    wxString lenText; // expression of the length
    CGrid lenTable; // row 0: per-size addition, one column per size
};
