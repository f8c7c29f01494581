#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"
#include "garvel/piece/PgmParam.h"

class CMemFile;

// Point method kind 5. The point at the fraction (L * ratio + addition) / L of
// the object's length L (fraction 0 for an object without length).
//
// Record: dx, dy, objId, ratio, addition; offsets float32, ids int32, numbers
// float32.
class GARVEL_API pgmCapObjScale : public pgmParam
{
public:
    static constexpr int32_t Kind = 5;

    pgmCapObjScale() = default;
    pgmCapObjScale(const pgmCapObjScale& other) = default;
    ~pgmCapObjScale() override = default;
    pgmCapObjScale& operator=(const pgmCapObjScale& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmCapObjScale& operator=(const pgmParam& other) override;

    int32_t objId = -1;
    float ratio = 0;
    float addition = 0; // a length added to the scaled one
};
