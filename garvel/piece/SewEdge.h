#pragma once

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"

class CMemFile;
class CPiece;

// The seam allowance of a piece. Only its empty form exists so far: the
// record of an allowance without edges or corners.
class GARVEL_API CSewEdge
{
public:
    explicit CSewEdge(CPiece* owner) : m_owner(owner) {}
    virtual ~CSewEdge() = default;

    void Destroy() {}
    bool IsEmpty() const { return true; }
    void ChangeUnit(UNIT, UNIT) {}
    void ReplacePt(int, int) {}
    void ReplaceEdge(int, int, bool) {}
    void ReplaceFlagEdge(int, int) {}
    void DeleteSewEdgeInfo(int) {}
    CPiece* GetOwner() const { return m_owner; }

    bool Save(CMemFile* file) const;
    // Refuses an allowance with edges or corners: they cannot be read yet.
    bool Load(CMemFile* file);
    bool LoadCad1(CMemFile* file);

private:
    CPiece* m_owner;
};
