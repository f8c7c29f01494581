#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 18. As pgmRotate, with the rotation angle given by an
// expression in degrees (no per-size part).
//
// Record: dx, dy, objId, targetId, reverse, angleText, lenText, lenTable;
// offsets float32, ids int32, flags one byte 0 or 1, texts as CMemFile writes
// them, tables as CGrid::Save writes them.
class GARVEL_API pgmRotate2 : public pgmParam
{
public:
    static constexpr int32_t Kind = 18;

    pgmRotate2() = default;
    pgmRotate2(const pgmRotate2& other) = default;
    ~pgmRotate2() override = default;
    pgmRotate2& operator=(const pgmRotate2& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmRotate2& operator=(const pgmParam& other) override;

    int32_t objId = -1; // whose tangent gives the direction
    int32_t targetId = -1; // -1: none
    bool reverse = false;
    wxString angleText; // expression of the angle in degrees
    wxString lenText; // expression of the length
    CGrid lenTable; // row 0: per-size addition, one column per size
};
