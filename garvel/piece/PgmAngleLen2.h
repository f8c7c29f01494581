#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 17. As pgmAngleLen, with the angle given by an expression
// in degrees (no per-size part).
//
// Record: dx, dy, targetId, angleText, lenText, lenTable; offsets float32, ids
// int32, texts as CMemFile writes them, tables as CGrid::Save writes them.
class GARVEL_API pgmAngleLen2 : public pgmParam
{
public:
    static constexpr int32_t Kind = 17;

    pgmAngleLen2() = default;
    pgmAngleLen2(const pgmAngleLen2& other) = default;
    ~pgmAngleLen2() override = default;
    pgmAngleLen2& operator=(const pgmAngleLen2& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmAngleLen2& operator=(const pgmParam& other) override;

    int32_t targetId = -1; // -1: none
    wxString angleText; // expression of the angle in degrees
    wxString lenText; // expression of the length
    CGrid lenTable; // row 0: per-size addition, one column per size
};
