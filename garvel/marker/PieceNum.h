#pragma once

#include <cstdint>

#include "garvel/marker/ObjectArray.h"
#include "garvel/marker/OnePiece.h"

// How many instances of one identity a marker is to hold.
struct PIECENUM : ONEPIECE
{
    int32_t count = 0;
};

class CPieceNumArray : public CObjectArray<PIECENUM>
{
};
