#pragma once

#include <map>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"
#include "garvel/piece/MulEdge.h"
#include "garvel/piece/SewEdgeCorner.h"
#include "garvel/piece/SewEdgeData.h"

class CDataObj;
class CMemFile;
class CPiece;

// The seam allowance of a piece: the seam of each seamed frame edge (by
// object id) and the treatment of each corner (by point id). GenData makes
// every edge's cut line and then joins them at the corners.
class GARVEL_API CSewEdge
{
public:
    // Keyed like the store's maps, so an allowance saves its elements in the
    // same order every time.
    typedef std::map<int, CSewEdgeData*> EdgeMap;
    typedef std::map<int, CSewEdgeCorner*> CornerMap;

    CSewEdge() : CSewEdge(nullptr) {}
    explicit CSewEdge(CPiece* piece) : m_piece(piece) {}
    // Deep copies; the elements belong to this allowance's piece.
    CSewEdge(const CSewEdge& other);
    CSewEdge& operator=(const CSewEdge& other);
    virtual ~CSewEdge();

    bool IsEmpty() const { return m_edges.empty(); }
    void Destroy();
    CPiece* GetPiece() const { return m_piece; }
    // Of the allowance and of every element.
    void SetPiece(CPiece* piece);
    const EdgeMap& GetEdges() const { return m_edges; }
    const CornerMap& GetCorners() const { return m_corners; }

    // Widths both (nearly) zero delete the edge's seam information.
    bool SetSewEdgeData(int id, float start, float end);
    bool GetSewEdgeData(int id, float& start, float& end) const;
    CSewEdgeData* GetSewEdgeData(int id) const;
    bool SetSewEdgeCornerType(int pointId, unsigned long type, int flagEdge, float length);
    // Type 1, flag edge -1 and length 1.0 when the point has no corner
    // (false).
    bool GetSewEdgeCornerType(int pointId, unsigned long& type, int& flagEdge, float& length) const;
    CSewEdgeCorner* GetSewEdgeCorner(int pointId) const;
    bool GetMulEdge(int id, MULEDGE* out) const;
    bool SetMulEdge(int id, const MULEDGE* edge);
    bool RemoveMulEdge(int id);
    // The edge's seam and the corners at its points or with it as their
    // flag edge; nothing when the store has no such object.
    void DeleteSewEdgeInfo(int id);
    void DeleteSewEdgeInfo(CDataObj* obj);

    // Makes every edge's line, joins them at the corners, and then cuts out
    // the loops the joined lines still make around a closed frame (seams
    // of edges that are not neighbours crossing, as across a very short
    // edge at a concave corner or over a notch narrower than the seam).
    bool GenData();
    void Draw() const;
    void Offset(float dx, float dy);
    void ChangeUnit(UNIT from, UNIT to);

    // The corner at point a moves to point b.
    void ReplacePt(int a, int b);
    // The seam of edge a becomes that of edge b, and corners that fold on a
    // fold on b; with replaceExisting, b's own information goes first.
    void ReplaceEdge(int a, int b, bool replaceExisting);
    void ReplaceFlagEdge(int a, int b);

    // Edge count, the edges (key, record), corner count, the corners (key,
    // record). Readers empty the allowance first and refuse (false, the
    // allowance empty) a record cut short or counts the bytes left cannot
    // hold; a repeated key replaces the element read before it.
    bool Save(CMemFile* file) const;
    bool Load(CMemFile* file);
    bool LoadCad1(CMemFile* file);

protected:
    // Drops corners at points that left the piece and edges whose objects
    // are gone, and gives every end point of a seamed edge a corner.
    void InitCorners();

private:
    bool LoadRecords(CMemFile* file, bool older);
    void CutOutlineLoops();
    void DeleteCorner(int pointId);

    CPiece* m_piece;
    EdgeMap m_edges;
    CornerMap m_corners;
};
