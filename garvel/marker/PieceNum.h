#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"
#include "garvel/marker/ObjectArray.h"
#include "garvel/marker/OnePiece.h"

// How many instances of one identity a marker is to hold.
struct GARVEL_API PIECENUM : ONEPIECE
{
    static constexpr int MinRecordSize = ONEPIECE::MinRecordSize + 4;

    int32_t count = 0;

    // The identity, then the count; Load clears the piece. False without a
    // stream or when it fails.
    bool Save(CMemFile* f) const;
    bool Load(CMemFile* f);
};

class CPieceNumArray : public CObjectArray<PIECENUM>
{
};
