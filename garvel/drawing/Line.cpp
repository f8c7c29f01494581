/*
 * A straight line object between two shared points, which it holds with CountPoint and
 * ReleasePoint. Queries for length, hits, bounds, feet, tangents and caught points are worked out
 * from the two ends with CMathOp. If either end is missing, a query returns false or zero, or
 * leaves its outputs as they were. Each change to the points touches CGeometryStamp, so that
 * search grids are made again. ConvertToSpline hands the points and the id to a new spline and
 * deletes the line.
 */
#include "garvel/drawing/Line.h"

#include <GL/gl.h>

#include <cmath>

#include "bspline/BSpline.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/GeometryStamp.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/drawing/Spline.h"
#include "garvel/piece/PointF.h"

CLine::CLine(CDataManage* owner) : CDataObj(owner)
{
    m_type = OBJ_LINE;
}

void CLine::Destroy()
{
    // The stamp moves first, so the stores' grids drop this line's box.
    CGeometryStamp::Touch();
    m_pt1 = m_pt2 = nullptr;
    CDataObj::Destroy();
}

void CLine::SetPt1(CPointF* pt)
{
    CGeometryStamp::Touch();
    if (!pt || pt == m_pt1)
        return;
    // The new point is counted before the old one is released, so the line never holds a point it
    // does not count.
    CPointF* old = m_pt1;
    CountPoint(pt);
    m_pt1 = pt;
    ReleasePoint(old);
}

void CLine::SetPt2(CPointF* pt)
{
    CGeometryStamp::Touch();
    if (!pt || pt == m_pt2)
        return;
    CPointF* old = m_pt2;
    CountPoint(pt);
    m_pt2 = pt;
    ReleasePoint(old);
}

float CLine::GetLength()
{
    if (!m_pt1 || !m_pt2)
        return 0;
    // Plain Euclidean distance: ends (0,0) and (3,4) give 5.
    return CMathOp::Dist(m_pt1->x(), m_pt1->y(), m_pt2->x(), m_pt2->y());
}

bool CLine::HitTest(float x, float y, float tol, float* dist)
{
    if (!m_pt1 || !m_pt2)
        return false;
    // The distance is filled in even when the point misses the tolerance.
    if (dist)
        *dist = CMathOp::PtToSegment(x, y, m_pt1->x(), m_pt1->y(), m_pt2->x(), m_pt2->y());
    return CMathOp::PtOnSegment(x, y, m_pt1->x(), m_pt1->y(), m_pt2->x(), m_pt2->y(), tol, false);
}

bool CLine::GetBoundBox(float& minX, float& minY, float& maxX, float& maxY)
{
    if (!m_pt1 || !m_pt2)
        return false;
    minX = std::min(m_pt1->x(), m_pt2->x());
    maxX = std::max(m_pt1->x(), m_pt2->x());
    minY = std::min(m_pt1->y(), m_pt2->y());
    maxY = std::max(m_pt1->y(), m_pt2->y());
    return true;
}

void CLine::GetNearestPt(float& x, float& y, float& t)
{
    if (!m_pt1 || !m_pt2)
    {
        t = 0;
        return;
    }
    float fx = x, fy = y;
    // The foot lies on the line through both ends and is not clamped to the segment, so t can fall
    // outside 0 to 1.
    CMathOp::PtToLineApeak(x, y, m_pt1->x(), m_pt1->y(), m_pt2->x(), m_pt2->y(), fx, fy, &t);
    x = fx;
    y = fy;
}

void CLine::GetPtByPercent(float t, float& x, float& y)
{
    if (!m_pt1 || !m_pt2)
        return;
    // Linear interpolation that is not clamped: t = 0.5 gives the midpoint, and t = 1.5 lies half
    // a length past pt2.
    x = m_pt1->x() + t * (m_pt2->x() - m_pt1->x());
    y = m_pt1->y() + t * (m_pt2->y() - m_pt1->y());
}

// A line has one direction everywhere, so the position argument is unused.
bool CLine::GetTangent(float, float& dx, float& dy)
{
    if (!m_pt1 || !m_pt2)
        return false;
    CMathOp::GetVector(m_pt1->x(), m_pt1->y(), m_pt2->x(), m_pt2->y(), dx, dy);
    return true;
}

bool CLine::GetNormal(float t, float& dx, float& dy)
{
    if (!GetTangent(t, dx, dy))
        return false;
    // The normal is the tangent turned a quarter turn about the origin.
    CMathOp::Rotate(dx, dy, float(M_PI / 2), 0.0f, 0.0f);
    return true;
}

void CLine::CatchPtWithLineDist(float x, float y, bool backward, float dist, float& ox, float& oy)
{
    if (!m_pt1 || !m_pt2)
        return;
    // Only the size of the distance counts; its sign is dropped.
    const double d = std::fabs(dist);
    float fx = x, fy = y;
    CMathOp::PtToLineApeak(x, y, m_pt1->x(), m_pt1->y(), m_pt2->x(), m_pt2->y(), fx, fy, nullptr);
    const double h = CMathOp::Dist(double(x), double(y), double(fx), double(fy));
    if (h > d)
    {
        // The line is farther than the distance: go that far towards it.
        ox = float(x + (fx - x) * d / h);
        oy = float(y + (fy - y) * d / h);
        return;
    }
    float ux = 0, uy = 0;
    CMathOp::GetVector(m_pt1->x(), m_pt1->y(), m_pt2->x(), m_pt2->y(), ux, uy);
    if (backward)
    {
        ux = -ux;
        uy = -uy;
    }
    // The answer is found by Pythagoras along the line from the foot: with d = 5 and h = 3, it
    // lies 4 from the foot.
    const double along = std::sqrt(d * d - h * h);
    ox = float(fx + along * ux);
    oy = float(fy + along * uy);
}

void CLine::CatchPtByObjLen(float x, float y, bool backward, float len, float& ox, float& oy)
{
    if (!m_pt1 || !m_pt2)
        return;
    float ux = 0, uy = 0;
    CMathOp::GetVector(m_pt1->x(), m_pt1->y(), m_pt2->x(), m_pt2->y(), ux, uy);
    if (backward)
    {
        ux = -ux;
        uy = -uy;
    }
    // The step starts at (x, y) itself, not at its foot: from (0,0), along a line running with x
    // and with len 2, the result is (2,0).
    ox = x + len * ux;
    oy = y + len * uy;
}

bool CLine::FindApeakFoot(float x, float y, float* t, float* fx, float* fy)
{
    if (!m_pt1 || !m_pt2)
        return false;
    float footX = 0, footY = 0, tt = 0;
    CMathOp::PtToLineApeak(x, y, m_pt1->x(), m_pt1->y(), m_pt2->x(), m_pt2->y(), footX, footY, &tt);
    if (t)
        *t = tt;
    if (fx)
        *fx = footX;
    if (fy)
        *fy = footY;
    return true;
}

bool CLine::MovePoint(int index, float dx, float dy, float len)
{
    if (!m_pt1 || !m_pt2)
        return false;
    // The chosen end moves by (dx, dy) and is then set len from the other end in the new
    // direction: with the anchor at (0,0), a move to (3,4) and len 10, the end lands at (6,8). Any
    // index but 0 moves pt2.
    CPointF* moving = index == 0 ? m_pt1 : m_pt2;
    const CPointF* anchor = index == 0 ? m_pt2 : m_pt1;
    const float nx = moving->x() + dx, ny = moving->y() + dy;
    float ux = 0, uy = 0;
    CMathOp::GetVector(anchor->x(), anchor->y(), nx, ny, ux, uy);
    moving->x(anchor->x() + len * ux);
    moving->y(anchor->y() + len * uy);
    return true;
}

void CLine::Invert()
{
    CGeometryStamp::Touch();
    std::swap(m_pt1, m_pt2);
}

bool CLine::Save(CMemFile* file)
{
    if (!CDataObj::Save(file))
        return false;
    // A missing end is saved as the id -1.
    file->Write(int32_t(m_pt1 ? m_pt1->GetID() : -1));
    file->Write(int32_t(m_pt2 ? m_pt2->GetID() : -1));
    return true;
}

bool CLine::Load(CMemFile* file)
{
    CGeometryStamp::Touch();
    if (!file)
        return false;
    if (!LoadBase(file))
        return false;
    int32_t a = -1, b = -1;
    file->Read(a);
    file->Read(b);
    // The saved ids are turned back into points through the owner's lookup.
    m_pt1 = LookUpPoint(a);
    m_pt2 = LookUpPoint(b);
    return true;
}

bool CLine::LoadCad1(CMemFile* file)
{
    CGeometryStamp::Touch();
    if (!file)
        return false;
    int32_t version = 0;
    // The version read by the base is not used here; the two point ids follow in the same layout
    // as Load.
    if (!LoadBaseCad1(file, version))
        return false;
    int32_t a = -1, b = -1;
    file->Read(a);
    file->Read(b);
    m_pt1 = LookUpPoint(a);
    m_pt2 = LookUpPoint(b);
    return true;
}

CDataObj& CLine::operator=(const CDataObj& other)
{
    CGeometryStamp::Touch();
    // Assigning from something that is not a line leaves this line as it was.
    if (this == &other || !other.IsLine())
        return *this;
    const CLine& line = static_cast<const CLine&>(other);
    CPointF* a = line.m_pt1;
    CPointF* b = line.m_pt2;
    // Hold the source's points while this line lets go of its own.
    CountPoint(a);
    CountPoint(b);
    CPointF* oldA = m_pt1;
    CPointF* oldB = m_pt2;
    CDataObj::operator=(other);
    m_pt1 = a;
    m_pt2 = b;
    // The old points are released last, so a point both lines share keeps its count above zero.
    ReleasePoint(oldA);
    ReleasePoint(oldB);
    return *this;
}

CBSpline* CLine::GetBSpline()
{
    if (!m_pt1 || !m_pt2)
        return nullptr;
    // The caller owns the new curve, which has the two ends as its only points.
    CBSpline* curve = new CBSpline;
    curve->AddPoint(m_pt1->x(), m_pt1->y());
    curve->AddPoint(m_pt2->x(), m_pt2->y());
    curve->Generate();
    return curve;
}

CSpline* CLine::ConvertToSpline()
{
    CGeometryStamp::Touch();
    if (!m_owner)
        return nullptr;
    CPointF* a = m_pt1;
    CPointF* b = m_pt2;
    // The points change hands: uncount them here, count them in the spline.
    if (a)
        a->DecrementRefCount();
    if (b)
        b->DecrementRefCount();
    m_pt1 = m_pt2 = nullptr;
    // The spline takes over the properties, selection, piece flag and generation index.
    CSpline* spline = new CSpline(m_owner);
    spline->CopyProp(this);
    spline->AddPoint(a);
    spline->AddPoint(b);
    if (m_selected)
        spline->Select(true, m_alternate);
    if (m_pieceObj)
        spline->SetPieceObj(true);
    spline->SetGenIndex(m_genIndex);
    const int id = m_id;
    // The id is unmapped from the owner before the spline takes it, so the id names one object at
    // a time.
    m_owner->UnmapObject(id);
    m_id = -1;
    spline->SetID(id);
    // After this call the line pointer is dead, and only the returned spline may be used.
    delete this;
    return spline;
}

void CLine::Draw(bool lengthLabel, uint32_t outlineColour)
{
    const uint32_t c = DrawColour(false);
    Draw(c, outlineColour);
    if (m_selected)
    {
        // When selected, both ends are marked at the same tenfold scale as the outlines.
        glBegin(GL_POINTS);
        for (const CPointF* p : {m_pt1, m_pt2})
            if (p)
                glVertex2f(10 * p->x(), 10 * p->y());
        glEnd();
    }
    CDataObj::Draw(lengthLabel, outlineColour);
}
