#pragma once

#include <vector>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"

class CMemFile;
class CPiece;
class CPieceFillGrid;
class CPolylineFArray;

// The hatch patterns of a piece, owned, in drawing order: the first is
// drawn first. New patterns go in front.
class GARVEL_API CPieceFill
{
public:
    // Stands before the fill block of a piece record.
    static constexpr const char* Tag = "$PFG_FLAG@";
    // Every pattern record is at least this long: the settings before its
    // lines and the line count.
    static constexpr int MinPatternBytes = 39;
    // The older record: settings, an empty size table and the block count.
    static constexpr int MinOlderPatternBytes = 31;

    explicit CPieceFill(CPiece* piece = nullptr) : m_piece(piece) {}
    // Copies of the other's patterns for the same piece: a fill never
    // shares its patterns.
    CPieceFill(const CPieceFill& other);
    virtual ~CPieceFill();
    // Clones of the other's patterns for this fill's piece, in order, with
    // their lines as they are. Assigning a fill to itself keeps it.
    CPieceFill& operator=(const CPieceFill& other);

    void Destroy();
    int GetCount() const { return int(m_grids.size()); }
    // Null when out of range.
    CPieceFillGrid* GetGrid(int i) const;
    // A clone for this fill's piece goes in front and is generated.
    CPieceFillGrid* AddGrid(const CPieceFillGrid& grid);
    bool DeleteGrid(int i);
    // With two patterns or more, the first goes to the end.
    void BringGridToBack();
    CPiece* GetPiece() const { return m_piece; }
    void SetPiece(CPiece* piece);

    void ChangeUnit(UNIT from, UNIT to);
    void GenData();
    void Offset(float dx, float dy);
    void ReplacePt(int oldId, int newId);
    void Draw() const;
    // Copies of every pattern's lines appended, in list order.
    void MakePolylines(CPolylineFArray* out) const;

    // The tag, the count and the patterns. False only without a stream.
    bool Save(CMemFile* file) const;
    // Empties the list and reads the block, generating each pattern. False
    // when the tag is not there (the stream is back where it was) and when
    // a pattern cannot be read (the ones before it stay) or the count is
    // more than the bytes left can hold.
    bool Load(CMemFile* file);
    bool LoadCad1(CMemFile* file);
    // Whether the last Load found the block's tag: without it the piece
    // simply has no fills.
    bool HadTag() const { return m_hadTag; }

private:
    bool LoadBlock(CMemFile* file, bool older);

    CPiece* m_piece;
    std::vector<CPieceFillGrid*> m_grids;
    bool m_hadTag = false;
};
