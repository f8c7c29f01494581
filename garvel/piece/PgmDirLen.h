#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmParam.h"
#include "garvel/piece/PtGenMethod.h"

class CMemFile;

// Point method kind 7. From the previous point toward the point that the nested
// method gives, at a length that is signed (the text's sign gives the
// direction, the table's cell adds to the magnitude). The nested method must be
// one of the kinds 2 to 6, which need no previous point; a record with any
// other is refused.
//
// Record: dx, dy, dirPt, lenText, lenTable; offsets float32, texts as CMemFile
// writes them, tables as CGrid::Save writes them, the nested method as
// CPtGenMethod::Save writes it.
class GARVEL_API pgmDirLen : public pgmParam
{
public:
    static constexpr int32_t Kind = 7;

    pgmDirLen() = default;
    pgmDirLen(const pgmDirLen& other) = default;
    ~pgmDirLen() override = default;
    pgmDirLen& operator=(const pgmDirLen& other) = default;

    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    pgmDirLen& operator=(const pgmParam& other) override;

    CPtGenMethod dirPt; // the direction point, with its own offsets
    wxString lenText; // expression of the length
    CGrid lenTable; // row 0: per-size addition, one column per size
};
