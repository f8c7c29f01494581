#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"
#include "garvel/marker/ObjectArray.h"
#include "garvel/marker/OnePiece.h"
#include "garvel/marker/PieceMarkMethod.h"

// A piece in hand: picked up from a placement of the marker (index is the
// placement's) or new (index -1); method is where it is while in hand.
struct GARVEL_API CURMARKPIECE : ONEPIECE
{
    PIECEMARKMETHOD method;
    int32_t index = -1;

    // The identity and the piece cleared, index -1, NullMethod.
    void Empty();
    // Not parked, no transform, no contour; place and label stay.
    void NullMethod();
    bool HasPiece() const { return piece != nullptr; }
    bool IsMarked() const { return piece != nullptr && index >= 0; }
};

class CCurMarkPieces : public CObjectArray<CURMARKPIECE>
{
};
