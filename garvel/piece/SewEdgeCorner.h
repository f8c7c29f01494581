#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"

class CMemFile;
class CPiece;
class CSewEdge;

// How the seam lines of the two frame edges that meet at one outline point
// are joined into one cut line there.
class GARVEL_API CSewEdgeCorner
{
public:
    enum : unsigned long
    {
        NOANGLE = 1,  // join where the two lines cross (also every unknown type)
        TURNOVER = 2, // turn the other allowance over the flag edge's line
        APEAK = 3,    // square off on the flag edge's line
        SOLID = 4,    // extend both to a box corner
        MIRROR = 5,   // a notch to the corner point
        EXTEND = 6,   // extend each to the other edge's line
    };
    // Stands behind an older corner record that carries two more fields.
    static constexpr uint32_t OlderTag = 0xF031660F;

    explicit CSewEdgeCorner(CPiece* piece);
    CSewEdgeCorner(const CSewEdgeCorner&) = default;
    CSewEdgeCorner& operator=(const CSewEdgeCorner&) = default;
    virtual ~CSewEdgeCorner() = default;
    // A copy that belongs to the given piece.
    CSewEdgeCorner* Clone(CPiece* piece) const;

    void SetType(int pointId, unsigned long type, int flagEdge, float length);
    unsigned long GetType() const { return m_type; }
    int GetPointID() const { return m_pointId; }
    void SetPointID(int id) { m_pointId = id; }
    int GetFlagEdge() const { return m_flagEdge; }
    void SetFlagEdge(int id) { m_flagEdge = id; }
    float GetLength() const { return m_length; }
    CPiece* GetPiece() const { return m_piece; }
    void SetPiece(CPiece* piece) { m_piece = piece; }

    void ChangeUnit(UNIT from, UNIT to);

    // Point id, type, flag edge, length. Readers refuse a record cut short
    // and a length that is not model geometry (CMathOp::IsCoordinate).
    bool Save(CMemFile* file) const;
    bool Load(CMemFile* file);
    bool LoadCad1(CMemFile* file);

    // Joins the seam lines of the allowance's two edges at this corner.
    // False, changing nothing, without piece or point, without a seamed edge
    // here, or when an edge's object is missing or not a line or spline.
    bool GenData(CSewEdge* allowance);

private:
    CPiece* m_piece;
    int m_pointId = -1;
    int m_flagEdge = -1;
    float m_length = 0;
    unsigned long m_type = NOANGLE;
};
