#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 1. A free point at (x, y); the offsets are not added.
//
// Record: dx, dy, x, y; offsets float32, numbers float32.
class GARVEL_API pgmFree : public pgmParam
{
public:
    static constexpr int32_t Kind = 1;

    pgmFree() = default;
    pgmFree(const pgmFree& other) = default;
    ~pgmFree() override = default;
    pgmFree& operator=(const pgmFree& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmFree& operator=(const pgmParam& other) override;

    float x = 0;
    float y = 0;
};
