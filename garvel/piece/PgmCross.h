#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 6. The first extended crossing of two objects.
//
// Record: dx, dy, objId1, objId2; offsets float32, ids int32.
class GARVEL_API pgmCross : public pgmParam
{
public:
    static constexpr int32_t Kind = 6;

    pgmCross() = default;
    pgmCross(const pgmCross& other) = default;
    ~pgmCross() override = default;
    pgmCross& operator=(const pgmCross& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmCross& operator=(const pgmParam& other) override;

    int32_t objId1 = -1;
    int32_t objId2 = -1;
};
