#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 10. From the previous point in the direction of the angle:
// with no target, at a length that is signed (the text's sign gives the
// direction, the table's cell adds to the magnitude); with a target, where that
// ray (extended) crosses the target object, the length unused.
//
// Record: dx, dy, targetId, angle, lenText, lenTable; offsets float32, ids
// int32, numbers float32, texts as CMemFile writes them, tables as CGrid::Save
// writes them.
class GARVEL_API pgmAngleLen : public pgmParam
{
public:
    static constexpr int32_t Kind = 10;

    pgmAngleLen() = default;
    pgmAngleLen(const pgmAngleLen& other) = default;
    ~pgmAngleLen() override = default;
    pgmAngleLen& operator=(const pgmAngleLen& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmAngleLen& operator=(const pgmParam& other) override;

    int32_t targetId = -1; // -1: none
    float angle = 0; // degrees, counter-clockwise from +x
    wxString lenText; // expression of the length
    CGrid lenTable; // row 0: per-size addition, one column per size
};
