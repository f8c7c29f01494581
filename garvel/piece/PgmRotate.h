#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 11. The object's tangent at the previous point, negated
// when reverse is set and turned by the angle; from the previous point along it
// at a length that is signed (the text's sign gives the direction, the table's
// cell adds to the magnitude), or to its extended crossing with the target
// object.
//
// Record: dx, dy, objId, targetId, reverse, angle, lenText, lenTable; offsets
// float32, ids int32, numbers float32, flags one byte 0 or 1, texts as CMemFile
// writes them, tables as CGrid::Save writes them.
class GARVEL_API pgmRotate : public pgmParam
{
public:
    static constexpr int32_t Kind = 11;

    pgmRotate() = default;
    pgmRotate(const pgmRotate& other) = default;
    ~pgmRotate() override = default;
    pgmRotate& operator=(const pgmRotate& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmRotate& operator=(const pgmParam& other) override;

    int32_t objId = -1; // whose tangent gives the direction
    int32_t targetId = -1; // -1: none
    bool reverse = false;
    float angle = 0; // degrees, counter-clockwise
    wxString lenText; // expression of the length
    CGrid lenTable; // row 0: per-size addition, one column per size
};
