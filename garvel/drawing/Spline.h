#pragma once

#include <vector>

#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/GeometryStamp.h"

class CBSpline;
class CLine;

// A smooth curve through an ordered list of control points of the store (in
// only-use-points mode a curve near them, drawn as the polyline of the
// points). Its curve, box and length are cached until a control point moves
// or the list or the mode changes.
class GARVEL_API CSpline : public CDataObj
{
public:
    explicit CSpline(CDataManage* owner);
    ~CSpline() override;

    void Destroy() override;
    bool HitTest(float x, float y, float tol, float* dist) override;
    void GetNearestPt(float& x, float& y, float& t) override;
    void GetPtByPercent(float t, float& x, float& y) override;
    bool Load(CMemFile* file) override;
    bool LoadCad1(CMemFile* file) override;
    bool Save(CMemFile* file) override;
    CDataObj& operator=(const CDataObj& other) override;
    bool GetBoundBox(float& minX, float& minY, float& maxX, float& maxY) override;
    using CDataObj::Draw;
    // In the size's or its own colour (highlighted when selected), with its
    // points marked, and the length label when asked.
    void Draw(bool lengthLabel, uint32_t outlineColour) override;
    float GetLength() override;
    void CatchPtWithLineDist(float x, float y, bool backward, float dist, float& ox, float& oy) override;
    bool FindApeakFoot(float x, float y, float* t, float* fx, float* fy) override;
    bool GetTangent(float t, float& dx, float& dy) override;
    bool GetNormal(float t, float& dx, float& dy) override;
    void CatchPtByObjLen(float x, float y, bool backward, float len, float& ox, float& oy) override;
    bool MovePoint(int index, float dx, float dy, float len) override;
    void Invert() override;

    // Appends unless the point is already the last one; counts a use.
    void AddPoint(CPointF* pt);
    bool InsertPoint(int index, CPointF* pt);
    bool SetPoint(int index, CPointF* pt);
    bool DeletePoint(int index);
    CPointF* GetPoint(int index) const;
    int GetPointCount() const { return int(m_points.size()); }
    int GetPointIndex(const CPointF* pt) const;
    bool IsOnlyUsePts() const { return m_onlyUsePts; }
    void OnlyUsePts(bool only)
    {
        m_onlyUsePts = only;
        CGeometryStamp::Touch();
    }

    // The cached curve (owned by the spline), rebuilt when stale; null with
    // fewer than two points or when it cannot be generated.
    CBSpline* GetBSpline();
    // A new curve extended by len at both ends, owned by the caller.
    CBSpline* ExtendBSpline(float len);
    int GetSplinePts(double** pts);
    float FindKnot(int index);
    float FindKnot(float x, float y);
    int FindInsertPos(float x, float y);

    // Replaces this spline (deleted) by a line between its ends, same id.
    CLine* ConvertToLine();
    bool ResetPointCount(int n);
    void ResetLength(float len);
    bool Morph(CPointF* start, CPointF* end, bool mirror);
    void Morph(float x1, float y1, float x2, float y2, CPointF* keep);
    bool Morph(int index, float x, float y, int from, int to);

private:
    friend class CDataObj;
    void FreeCurve();
    // The knot at which the curve's length from its start is the fraction f.
    float KnotAtFraction(float f);
    void TransformInner(float sx, float sy, float ex, float ey, float nsx, float nsy, float nex, float ney);

    std::vector<CPointF*> m_points;
    bool m_onlyUsePts = false;
    CBSpline* m_curve = nullptr;
    float m_boxMinX = 0, m_boxMaxX = 0, m_boxMinY = 0, m_boxMaxY = 0;
    float m_length = 0;
};
