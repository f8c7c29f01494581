#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 2. An existing point. Without offsets (both below 0.00001
// in magnitude) the evaluation is that very point, so that two steps that catch
// it share it; otherwise a new point at the point plus the offsets.
//
// Record: dx, dy, ptId; offsets float32, ids int32.
class GARVEL_API pgmCapPt : public pgmParam
{
public:
    static constexpr int32_t Kind = 2;

    pgmCapPt() = default;
    pgmCapPt(const pgmCapPt& other) = default;
    ~pgmCapPt() override = default;
    pgmCapPt& operator=(const pgmCapPt& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmCapPt& operator=(const pgmParam& other) override;

    int32_t ptId = -1;
};
