#pragma once

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"

class CMemFile;
class CPiece;

// The fills of a piece. Only the empty list exists so far.
class GARVEL_API CPieceFill
{
public:
    static constexpr const char* Tag = "$PFG_FLAG@";

    explicit CPieceFill(CPiece* owner) : m_owner(owner) {}
    virtual ~CPieceFill() = default;

    void Destroy() {}
    int GetCount() const { return 0; }
    void ChangeUnit(UNIT, UNIT) {}
    void ReplacePt(int, int) {}
    CPiece* GetOwner() const { return m_owner; }

    bool Save(CMemFile* file) const;
    // False when the block is absent (the stream is back where it was) or
    // holds patterns, which cannot be read yet.
    bool Load(CMemFile* file);
    bool LoadCad1(CMemFile* file);
    // Whether the last Load found the block's tag.
    bool HadTag() const { return m_hadTag; }

private:
    CPiece* m_owner;
    bool m_hadTag = false;
};
