#pragma once

#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/GeometryStamp.h"

// A full circle about a centre point. A negative radius is stored as it is;
// the geometry uses its absolute value.
class GARVEL_API CCircle : public CDataObj
{
public:
    explicit CCircle(CDataManage* owner);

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
    bool FindApeakFoot(float x, float y, float* t, float* fx, float* fy) override;
    bool GetTangent(float t, float& dx, float& dy) override;
    bool GetNormal(float t, float& dx, float& dy) override;
    bool MovePoint(int index, float dx, float dy, float len) override;
    void ChangeUnit(UNIT from, UNIT to) override;

    void SetPt(CPointF* pt);
    CPointF* GetPt() const { return m_centre; }
    float GetR() const { return m_radius; }
    void SetR(float r)
    {
        m_radius = r;
        CGeometryStamp::Touch();
    }

private:
    friend class CDataObj;
    CPointF* m_centre = nullptr;
    float m_radius = 0;
};
