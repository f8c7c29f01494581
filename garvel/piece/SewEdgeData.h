#pragma once

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"
#include "output/FloatArray.h"

class CDataObj;
class CMemFile;
class CPiece;
class CPolylineFBase;
struct MULEDGE;

// The seam allowance of one frame edge: the widths at the edge's first and
// last point, an optional section of another width (MULEDGE), and the cut
// line made from them: a polyline beside the edge on the piece's outer side,
// running the way the edge runs. The corners of the allowance (each a
// CSewEdgeCorner) then lengthen, trim and join these lines at their ends.
class GARVEL_API CSewEdgeData
{
public:
    explicit CSewEdgeData(CPiece* piece);
    CSewEdgeData(const CSewEdgeData& other);
    CSewEdgeData& operator=(const CSewEdgeData& other);
    virtual ~CSewEdgeData();
    // A copy that belongs to the given piece.
    CSewEdgeData* Clone(CPiece* piece) const;

    CPiece* GetPiece() const { return m_piece; }
    void SetPiece(CPiece* piece) { m_piece = piece; }
    // The frame edge's object id.
    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    void GetSewData(float& start, float& end) const;
    void SetSewData(int id, float start, float end);

    // The edge's widths, the line as it stands and the section. Readers
    // first empty the line; they refuse (false) a record cut short, counts
    // the bytes left cannot hold and numbers that are not model geometry
    // (CMathOp::IsCoordinate).
    bool Save(CMemFile* file) const;
    bool Load(CMemFile* file);
    // The older record held the line of every size: only the points of the
    // piece's own size are kept.
    bool LoadCad1(CMemFile* file);

    // ---- the points of the line
    void AddData(float x, float y);
    // At the index clamped to 0..count.
    void InsertData(int index, float x, float y);
    bool GetData(int i, float& x, float& y) const;
    bool MoveData(int i, float x, float y);
    bool RemoveData(int i);
    int GetCount() const { return int(m_x.GetCount()); }
    // Empties the line; the section stays.
    void Destroy();
    // The line as a polyline, in its own direction.
    void GetPolyline(CPolylineFBase& out) const;

    // ---- the section of another width
    bool HasMulEdge() const { return m_mulEdge != nullptr; }
    // The section with its edge id set to this edge; without one, the
    // record's defaults and false.
    bool GetMulEdge(MULEDGE* out) const;
    void SetMulEdge(const MULEDGE* edge);
    void RemoveMulEdge();

    void ChangeUnit(UNIT from, UNIT to);
    void Offset(float dx, float dy);
    // The line as an OpenGL line strip at ten times the model coordinates.
    void Draw() const;

    // Replaces the points by the object's outline: a line's two points, a
    // spline's samples, a circle's 50 points (not closed). False for a null
    // object or another kind.
    bool FromObject(CDataObj* obj);
    // Makes the line again from the edge, its widths and its section. False
    // when the edge's object is missing; no points and true for zero widths.
    bool GenData();
    // The index of the point at the fraction (clamped to 0..1) of the line's
    // length, inserted unless a point lies within 0.00001 of it.
    int InsertData(float fraction);

    // Where the line, lengthened by a unit at both ends, crosses the segment,
    // sought from the start or the end: then false. When it does not, true
    // and the crossing of the segment's line with the line of the first (or
    // last) lengthening; should those two be parallel, the outputs stay as
    // they were and missed, when given, is set.
    bool Cross(bool fromStart, float x1, float y1, float x2, float y2, float& x, float& y,
               bool* missed = nullptr) const;
    // Whether the two lines cross, this one read forward or backward (and the
    // other likewise), at a place at least 0.001 from this one's last point
    // as read; the first such crossing along this line is written to x, y.
    bool HasCross(const CSewEdgeData* other, bool thisForward, bool otherForward, float* x, float* y) const;

    // ---- closing the ends, for the corners
    // The point before the start (atStart) or after the end.
    void CloseWithData(bool atStart, float x, float y);
    // The edge's own first (atStart) or last point, for lines and splines.
    void Close(bool atStart);
    // Down to the corner where the neighbouring edge has no seam: onto the
    // neighbour's outline line, then to this edge's corner point.
    void Close(bool atStart, bool otherAtStart, CDataObj* other);
    // Removes the points at that end where the line folds back on itself
    // (turns by 100 degrees or more).
    void AnalyseData(bool atStart);
    // Empties a line that holds a point which is not model geometry
    // (CMathOp::IsCoordinate; widths so large the geometry runs off): such a
    // line could not be read back.
    // True when the line was kept.
    bool DropIfNotCoordinates();

private:
    CDataObj* GetObject() const;
    // Offsets the points outward by the widths; i1..i2 take the section's
    // width when there is a section.
    void OffsetPoints(float length, int i1, int i2);
    // The steps at the section's ends, i0..i1 and i2..i3, at the fractions
    // f0..f3 of the edge.
    void ShapeSection(CDataObj* obj, const int i[4], const float f[4]);
    // The point of the edge at fraction f moved outward by the edge's own
    // width there, for a square step beside line point `at`.
    void StepPoint(CDataObj* obj, float f, int at, float& x, float& y) const;
    void FilletStep(CDataObj* obj, int from, int to, float fFrom, float fTo);
    // Cuts out the loops a tight concave curve makes in the offset line.
    void RemoveLoops();
    // Whether the outward side is the +90 degree turn of the line's
    // direction; decided by probing beside its middle segment.
    bool OutwardIsLeft() const;
    // Reads a count and that many points, kept (appended) or skipped.
    bool ReadPoints(CMemFile* file, bool keep);

    CPiece* m_piece;
    int m_id = -1;
    float m_start = 0;
    float m_end = 0;
    MULEDGE* m_mulEdge = nullptr;
    CFloatArray m_x;
    CFloatArray m_y;
    // The side chosen by the last GenData, for the section's square steps.
    bool m_outwardLeft = true;
};
