#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmParam.h"
#include "garvel/piece/PtGenMethod.h"

class CMemFile;

// Point method kind 8. The crossing of a target object with the line through
// the previous point parallel to a line object (its first point to its second).
// The target is the first id of the nested method's parameters (a kind 5 method
// on it); a record whose nested method is not of a kind 2 to 6 is refused. The
// distance is kept with the record but not used.
//
// Record: lineId, dx, dy, target, distText, distTable; offsets float32, ids
// int32, texts as CMemFile writes them, tables as CGrid::Save writes them, the
// nested method as CPtGenMethod::Save writes it.
class GARVEL_API pgmParallel : public pgmParam
{
public:
    static constexpr int32_t Kind = 8;

    pgmParallel() = default;
    pgmParallel(const pgmParallel& other) = default;
    ~pgmParallel() override = default;
    pgmParallel& operator=(const pgmParallel& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmParallel& operator=(const pgmParam& other) override;

    int32_t lineId = -1;
    CPtGenMethod target; // names the target object
    wxString distText;
    CGrid distTable;
};
