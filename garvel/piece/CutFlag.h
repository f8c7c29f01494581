#pragma once

#include <vector>

#include "garvel/piece/FlagBase.h"

class CDataObj;
class CPiece;

// A mark for the automatic cutter on an edge of a piece: one mark, or a pair
// a fixed distance apart, at a distance from one end of the edge (or at a
// proportion of its length plus a tail), on one side of it. The shape and
// size of the marks are the same for every document: the [Cutter]
// settings, in centimetres. Each mark is a cut line across the edge and a
// shape standing on it (a stem, a T, a tab or a V); the cutter gets the
// stems as its cut lines, and the tab and V on an outline edge become part
// of the piece's outline.
class GARVEL_API CCutFlag : public CFlagBase
{
public:
    // One mark at distance 0 from the edge's start, on the left; the colour
    // from the [CutFlag] CutColor setting (marks are drawn in the [Cutter]
    // colour).
    explicit CCutFlag(CDataManage* store);
    CCutFlag(const CCutFlag& other) = default;
    // Every member but the store.
    CCutFlag& operator=(const CCutFlag& other);

    // A copy of the flag goes onto the part of the split edge that holds its
    // first mark, measured from that part's start; the flag itself stays
    // on the old edge for its caller to delete.
    void Split(int oldEdge, int first, int second) override;
    // The first mark on the edge; with adjust, on the seam line of the
    // edge's piece where it has one. False without a line or spline edge.
    bool GetPos(float& x, float& y, bool adjust) override;
    float GetPos() const { return m_pos; }
    void SetPos(float pos) override { m_pos = pos; }
    FlagDir GetFlagDir() const override { return m_flagDir; }
    void SetFlagDir(FlagDir dir) override { m_flagDir = dir; }
    // The two records are the same bytes (selection and step count).
    bool operator==(const CFlagBase& other) const override;
    bool operator!=(const CFlagBase& other) const override;
    // Copies only from another cutter mark; any other kind changes nothing.
    CFlagBase& operator=(const CFlagBase& other) override;
    CFlagBase* Clone() const override;
    // The base record, then the cutter mark's own fields. False without a
    // stream and when the position or tail is not model geometry
    // (CMathOp::IsCoordinate).
    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    // The older layout: the position as an expression of this size's
    // points and, by distance, the size's cell of its per-size table added;
    // refused like Load.
    bool LoadCad1(CMemFile* file) override;
    // Within half the [Cutter] width of a cut line or, on a piece, of a stem.
    bool HitTest(float x, float y, bool onSeam) override;
    bool Select(float x1, float y1, float x2, float y2, bool onSeam) override;
    void Draw(bool onSeam) override;
    // For the edge's own piece: the cut lines and shapes into notches and,
    // when cutters is given, the stems into cutters. With cutters, a tab or
    // V on an outline edge gives nothing: the outline carries it.
    void MakePolyline(CPiece* piece, CPolylineFArray* notches, CPolylineFArray* cutters,
                      CPolylineFArray* holes, bool drawing, bool onSeam) override;
    // The length in use: the tail with scale, else the position.
    void ChangeUnit(UNIT from, UNIT to) override;

    bool GetSingle() const { return m_single; }
    void SetSingle(bool single) { m_single = single; }
    bool GetScale() const { return m_scale; }
    void SetScale(bool scale) { m_scale = scale; }
    float GetTail() const { return m_tail; }
    void SetTail(float tail) { m_tail = tail; }

    // The distances of the marks from the edge's start, on an edge of that
    // length (at least 0.00001): one, or two for a pair.
    std::vector<float> Distances(float length) const;

protected:
    // The stems of the marks into cutters, for the edge's own piece.
    void MakeCutPolyline(CPiece* piece, CPolylineFArray* cutters, bool onSeam);

private:
    friend class CFlagGroup;
    struct Unread
    {
    };
    CCutFlag(CDataManage* store, Unread);

    // One mark: the point P on the edge, the tangent u along the measuring
    // direction, the normal n towards the flag's side, and the distance s
    // from the edge's start; Q is P, or P moved onto the seam line.
    struct Mark
    {
        float px, py, ux, uy, nx, ny, s, qx, qy;
    };
    // The sizes of the [Cutter] settings in the document's unit.
    struct Style
    {
        int type;
        uint32_t colour;
        float height, width, dist;
    };
    Style CutterStyle() const;
    // The distances with the pair's distance given.
    std::vector<float> Distances(float length, float dist) const;
    // The edge when it is a line or spline, with its length (at least
    // 0.00001).
    CDataObj* GetEdgeObj(float& length) const;
    // The marks, moved onto the seam line of the piece when it is given.
    std::vector<Mark> Marks(CDataObj* edge, float length, float dist, CPiece* seamPiece) const;
    // The edge point at distance s, moved onto the seam line along n when
    // a piece is given.
    void EdgePoint(CDataObj* edge, float length, float s, const Mark& m, CPiece* seamPiece, float& x,
                   float& y) const;
    // The open polyline of a tab (type 3) or V (type 4) as x, y pairs.
    std::vector<float> Outline(CDataObj* edge, float length, const Mark& m, const Style& style,
                               CPiece* seamPiece) const;
    // Whether a piece that holds the edge wants its tab or V in its outline.
    bool InOutline(CPiece* piece, CDataObj* edge, const Style& style) const;

    bool m_single = true;
    FlagDir m_flagDir = FLAGDIR_LEFT;
    bool m_scale = false;
    float m_pos = 0;
    float m_tail = 0;
};
