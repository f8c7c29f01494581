#pragma once

#include <vector>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/marker/OnePiece.h"
#include "garvel/marker/PieceMarkMethod.h"

class CCutInfo;
class CMemFile;
class COneMark;
class CPieceData;

// The pieces cut apart in one marker, in the order they were cut. The cuts
// make a tree: a cut's source is a task piece or a half of another cut.
// Walks up or down the tree take at most as many steps as there are cuts,
// so that a cyclic tree read from a damaged file cannot hang them.
class GARVEL_API CCutPiece
{
public:
    CCutPiece() = default;
    CCutPiece(const CCutPiece& other) { *this = other; }
    virtual ~CCutPiece();
    // Clones of the other list's cuts, without halves until the next DoCut;
    // a list assigned to itself stays as it is.
    CCutPiece& operator=(const CCutPiece& other);

    void Destroy();
    int GetCutInfoCount() const { return int(m_infos.size()); }
    CCutInfo* GetCutInfo(int index) const;

    // The number of cuts, then the cuts. Load is false, keeping only the
    // cuts read whole, for a count the bytes left cannot hold or a cut that
    // ends early.
    bool Save(CMemFile* f) const;
    bool Load(CMemFile* f);

    // A new cut, kept when it can be made; null otherwise.
    CCutInfo* AddCutInfo(COneMark* mark, const ONEPIECE& source, const PIECEMARKMETHOD& method, float x1, float y1,
                         float x2, float y2, float seam);
    // Makes every cut's halves again; a cut that cannot be made goes.
    void DoCut(COneMark* mark);
    // DoCut, then the cuts whose source is gone go too.
    void DeleteUnusedPiece(COneMark* mark);
    // Removes the cut that made or cut the identity (a half), its parent
    // cut and every cut made from their halves; the cuts of a task piece are
    // not removed through the task piece itself. False when no cut involves
    // the identity.
    bool DeletePiece(COneMark* mark, const ONEPIECE& id);

    bool IsCutPiece(const ONEPIECE& id) const;
    bool IsRootPiece(const COneMark* mark, const CPieceData* piece) const;
    // Cuts whose source is that piece: instances of it the halves stand for.
    int GetRootPieceCount(const COneMark* mark, const CPieceData* piece) const;
    // Cuts of task pieces.
    int GetRootPieceCount() const;
    // Cuts of task pieces none of whose halves (down the tree) is parked.
    int GetMarkPieceCount(const COneMark* mark) const;
    // The piece of the first half with that identity, or null.
    CPieceData* FindCutPieceData(const ONEPIECE& id) const;
    // The first cut that made the identity; parent gets its source.
    CCutInfo* FindParentPiece(const ONEPIECE& id, ONEPIECE& parent) const;
    // The top-most cut above the identity; root gets its source. Null when
    // the identity is no half.
    CCutInfo* FindRootPiece(const ONEPIECE& id, ONEPIECE& root) const;
    // The first cut of that source.
    CCutInfo* FindNode(const ONEPIECE& id) const;
    // The identity's name with the mark ("@" when empty) added as often as
    // it takes to name neither a task piece nor a half.
    wxString GenName(const COneMark* mark, ONEPIECE id, wxString suffix) const;
    // True when any identity changed.
    bool RenameDesignFileName(const wxString& from, const wxString& to);

private:
    void RemoveAt(size_t index);

    std::vector<CCutInfo*> m_infos;
};
