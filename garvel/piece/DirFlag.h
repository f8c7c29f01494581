#pragma once

#include "garvel/piece/FlagBase.h"

class CDataObj;
class CPiece;

// A small T where a line or curve (the second object) meets an edge (the
// edge object): its stem points along the second object from that object's
// start, or from its end. It keeps the second object's id where notches keep
// their edge direction. The mark is 0.3 cm long in any unit; on the canvas
// it stands on the edge, pointing against the second object, unless the
// seam option puts it on the seam line of the edge's piece, pointing along;
// in output outlines it always stands on the seam line where there is one.
class GARVEL_API CDirFlag : public CFlagBase
{
public:
    // From the second object's start; colour white (the mark is drawn in
    // its size's colour).
    explicit CDirFlag(CDataManage* store);
    CDirFlag(const CDirFlag& other) = default;
    // Every member but the store.
    CDirFlag& operator=(const CDirFlag& other);

    // Follows the edge or the second object onto the part of a split object
    // that holds an end of the other.
    void Split(int oldEdge, int first, int second) override;
    // Where the mark stands: where the edge meets the second object (both
    // extended), else the second object's chosen end; with onSeam, on the
    // seam line of the edge where its piece has one. False when the edge or
    // the second object is not a line or spline, or they are one object.
    bool GetPos(float& x, float& y, bool onSeam) override;
    // From start, as 0 or 1.
    FlagDir GetFlagDir() const override { return m_fromStart ? FLAGDIR_RIGHT : FLAGDIR_LEFT; }
    void SetFlagDir(FlagDir dir) override { m_fromStart = dir != 0; }
    bool operator==(const CFlagBase& other) const override;
    bool operator!=(const CFlagBase& other) const override;
    // Copies only from another direction mark; any other kind changes
    // nothing.
    CFlagBase& operator=(const CFlagBase& other) override;
    CFlagBase* Clone() const override;
    // The base record and the from-start switch, in either layout.
    bool Load(CMemFile* file) override;
    bool Save(CMemFile* file) const override;
    bool LoadCad1(CMemFile* file) override;
    // Within 0.3 cm of the stem.
    bool HitTest(float x, float y, bool onSeam) override;
    bool Select(float x1, float y1, float x2, float y2, bool onSeam) override;
    void Draw(bool onSeam) override;
    // The stem and the crossbar into notches, when the edge belongs to the
    // piece (or, without a piece, always).
    void MakePolyline(CPiece* piece, CPolylineFArray* notches, CPolylineFArray* cutters,
                      CPolylineFArray* holes, bool drawing, bool onSeam) override;
    // Nothing: the mark's size is fixed in centimetres.
    void ChangeUnit(UNIT from, UNIT to) override;

    bool GetFromStart() const { return m_fromStart; }
    void SetFromStart(bool fromStart) { m_fromStart = fromStart; }
    // The second object, kept in the base's edge direction.
    int GetSecond() const { return m_edgeDir; }
    void SetSecond(int id) { m_edgeDir = id; }

private:
    friend class CFlagGroup;
    struct Unread
    {
    };
    CDirFlag(CDataManage* store, Unread);

    // Where the mark stands (x, y), the direction of its stem (ux, uy) and
    // its length; false when it has no place.
    bool Place(CPiece* piece, bool drawing, bool onSeam, float& x, float& y, float& ux, float& uy,
               float& length) const;
    // The stem (the first polyline) of the mark as drawn.
    bool Stem(bool onSeam, float& x1, float& y1, float& x2, float& y2) const;
    CDataObj* LineOrSpline(int id) const;

    bool m_fromStart = true;
};
