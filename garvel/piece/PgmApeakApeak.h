#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 16. The foot of the perpendicular from the previous point
// onto the object's normal line through a point of it.
//
// Record: objId, ptId, dx, dy; offsets float32, ids int32.
class GARVEL_API pgmApeakApeak : public pgmParam
{
public:
    static constexpr int32_t Kind = 16;

    pgmApeakApeak() = default;
    pgmApeakApeak(const pgmApeakApeak& other) = default;
    ~pgmApeakApeak() override = default;
    pgmApeakApeak& operator=(const pgmApeakApeak& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmApeakApeak& operator=(const pgmParam& other) override;

    int32_t objId = -1;
    int32_t ptId = -1; // where the normal stands
};
