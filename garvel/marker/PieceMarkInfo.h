#pragma once

#include "garvel/GarvelExport.h"
#include "garvel/marker/ObjectArray.h"
#include "garvel/marker/OnePiece.h"
#include "garvel/marker/PieceMarkMethod.h"

// Every placement of one identity in a marker; an instance's index in
// methods is its placement index.
struct GARVEL_API PIECEMARKINFO : ONEPIECE
{
    static constexpr int MinRecordSize = ONEPIECE::MinRecordSize + 4;

    CPieceMarkMethodArray methods;

    // The identity, the number of methods and the methods. Load clears the
    // piece and empties the methods first; a count the bytes left cannot
    // hold fails before anything is grown. False without a stream or when
    // it fails.
    bool Save(CMemFile* f) const;
    bool Load(CMemFile* f);
    // A new heap copy with its own methods; the caller owns it.
    PIECEMARKINFO* Clone() const { return new PIECEMARKINFO(*this); }
    // No placement left; the identity stays.
    void CleanMark() { methods.Empty(); }
};

// The marker's placement records; the marker deletes them.
class CPieceMarkInfoArrayPtr : public CPointerArray<PIECEMARKINFO>
{
};
