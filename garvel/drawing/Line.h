#pragma once

#include "garvel/drawing/DataObj.h"

class CBSpline;
class CSpline;

// A straight segment between two points of the store.
class GARVEL_API CLine : public CDataObj
{
public:
    explicit CLine(CDataManage* owner);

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

    // Count a use of the new point and release the old one.
    void SetPt1(CPointF* pt);
    void SetPt2(CPointF* pt);
    CPointF* GetPt1() const { return m_pt1; }
    CPointF* GetPt2() const { return m_pt2; }

    // A new generated curve through the two points, owned by the caller.
    CBSpline* GetBSpline();
    // Replaces this line (deleted) by a spline through its points, same id.
    CSpline* ConvertToSpline();

private:
    friend class CDataObj;
    CPointF* m_pt1 = nullptr;
    CPointF* m_pt2 = nullptr;
};
