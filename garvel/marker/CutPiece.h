#pragma once

#include "garvel/GarvelExport.h"
#include "garvel/marker/OnePiece.h"

class CMemFile;
class CPieceData;

// The pieces cut apart in one marker. This form keeps no cut yet: it
// streams an empty list, and a stored list that holds cuts is refused.
class GARVEL_API CCutPiece
{
public:
    CCutPiece() = default;
    virtual ~CCutPiece() = default;

    void Destroy() {}
    int GetCutInfoCount() const { return 0; }

    // The number of cuts, then the cuts.
    bool Save(CMemFile* f) const;
    bool Load(CMemFile* f);

    // Whether the identity is a half of a cut.
    bool IsCutPiece(const ONEPIECE&) const { return false; }
    // Takes a placed half away; false when the identity is none.
    bool DeletePiece(const ONEPIECE&) { return false; }
    void DeleteUnusedPiece() {}
    // Instances of the piece that cut halves stand for.
    int GetRootPieceCount(const CPieceData*) const { return 0; }
    // Placed halves, counted as the pieces they came from.
    int GetMarkPieceCount() const { return 0; }
    bool RenameDesignFileName(const wxString&, const wxString&) { return false; }
};
