#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 14. The foot of the perpendicular from the previous point
// onto the object (its nearest point when there is no foot); with a length
// text, instead the point toward that foot at a length that is signed (the
// text's sign gives the direction, the table's cell adds to the magnitude).
//
// Record: objId, lenText, lenTable, dx, dy; offsets float32, ids int32, texts
// as CMemFile writes them, tables as CGrid::Save writes them.
class GARVEL_API pgmApeakFoot : public pgmParam
{
public:
    static constexpr int32_t Kind = 14;

    pgmApeakFoot() = default;
    pgmApeakFoot(const pgmApeakFoot& other) = default;
    ~pgmApeakFoot() override = default;
    pgmApeakFoot& operator=(const pgmApeakFoot& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmApeakFoot& operator=(const pgmParam& other) override;

    int32_t objId = -1;
    wxString lenText; // empty: the foot itself
    CGrid lenTable; // row 0: per-size addition, one column per size
};
