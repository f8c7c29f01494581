#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 4. As pgmCapObjLen, measured from the first extended
// crossing of the object with a second object.
//
// Record: dx, dy, objId, crossObjId, toStart, lenText, lenTable; offsets
// float32, ids int32, flags one byte 0 or 1, texts as CMemFile writes them,
// tables as CGrid::Save writes them.
class GARVEL_API pgmCapObjLenCross : public pgmParam
{
public:
    static constexpr int32_t Kind = 4;

    pgmCapObjLenCross() = default;
    pgmCapObjLenCross(const pgmCapObjLenCross& other) = default;
    ~pgmCapObjLenCross() override = default;
    pgmCapObjLenCross& operator=(const pgmCapObjLenCross& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmCapObjLenCross& operator=(const pgmParam& other) override;

    int32_t objId = -1;
    int32_t crossObjId = -1; // its crossing is where the measuring starts
    bool toStart = false;
    wxString lenText; // expression of the length
    CGrid lenTable; // row 0: per-size addition, one column per size
};
