#pragma once

#include <atomic>
#include <cstdint>

#include "garvel/GarvelExport.h"
#include "garvel/drawing/GeometryStamp.h"
#include "garvel/foundation/Unit.h"

class CMemFile;
class CPointManage;

// A shared point of one size. Lines, splines and circles refer to points
// rather than holding coordinates, so moving a point moves every object
// through it; pieces, notches and grading rules name points by id. Objects
// count their uses of a point; the store deletes a point nobody uses.
class GARVEL_API CPointF
{
    friend class CPointManage;
    // Loading a size recounts every point's uses from its objects.
    friend class CDataManage;

public:
    static constexpr int RecordSize = 21;

    int GetID() const { return m_id; }
    int32_t GetRefCount() const { return m_refCount.load(); }
    int GetGenIndex() const { return m_genIndex; }
    void SetGenIndex(int index) { m_genIndex = index; }
    float x() const { return m_x; }
    float y() const { return m_y; }
    void x(float v)
    {
        m_x = v;
        CGeometryStamp::Touch();
    }
    void y(float v)
    {
        m_y = v;
        CGeometryStamp::Touch();
    }
    CPointManage* GetPM() const { return m_owner; }
    int GetYardType() const { return m_yardType; }
    void EnableYard(signed char type) { m_yardType = type; }
    bool IsYard() const { return m_yardType > 0; }

    // Interlocked: points may be counted from worker threads.
    int32_t IncrementRefCount() { return ++m_refCount; }
    int32_t DecrementRefCount() { return --m_refCount; }

    // True when (x, y) lies within tol; the distance goes to d when given.
    bool HitTest(float x, float y, float tol, float* d) const;
    void Offset(float dx, float dy);
    // Counter-clockwise by radians.
    void Rotate(const CPointF* centre, float angle);
    void Rotate(float cx, float cy, float angle);
    // Generating step, position and grading type; id, uses and owner stay.
    void CopyData(const CPointF* from);
    void ChangeUnit(UNIT from, UNIT to);

    bool Save(CMemFile* file) const;
    // False for a record that ends early or whose position is not a model
    // coordinate (CMathOp::IsCoordinate).
    bool Load(CMemFile* file);
    bool LoadCad1(CMemFile* file);

protected:
    explicit CPointF(CPointManage* owner) : m_owner(owner) {}
    virtual ~CPointF() = default;
    CPointF(const CPointF&) = delete;
    CPointF& operator=(const CPointF&) = delete;

    void Destroy();

private:
    std::atomic<int32_t> m_refCount{0};
    int m_id = -1;
    int m_genIndex = -1;
    float m_x = 0;
    float m_y = 0;
    signed char m_yardType = 0;
    CPointManage* m_owner;
};
