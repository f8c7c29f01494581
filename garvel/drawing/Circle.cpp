/*
 * Implements the full-circle drawing object, whose geometry always uses the absolute radius.
 * Positions on it are a parameter t in 0..1, one full turn starting on the +x side of the centre,
 * and every query with t (point, tangent, normal, nearest point) uses that same mapping. The
 * centre is a shared point whose uses are counted through CountPoint/ReleasePoint. Changes call
 * CGeometryStamp::Touch, so the geometry counts as changed. Two file layouts are read, the current
 * one and an older one where the radius came from an expression plus a per-size increment.
 */
#include "garvel/drawing/Circle.h"

#include <GL/gl.h>

#include <cmath>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/GeometryStamp.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

CCircle::CCircle(CDataManage* owner) : CDataObj(owner)
{
    m_type = OBJ_CIRCLE;
}

void CCircle::Destroy()
{
    CGeometryStamp::Touch();
    m_centre = nullptr;
    m_radius = 0;
    CDataObj::Destroy();
}

// The stamp is touched even when nothing changes; a null point keeps the old centre, and
// re-setting the same centre returns early so its use is not counted twice. The new point is
// counted before the old is released.
void CCircle::SetPt(CPointF* pt)
{
    CGeometryStamp::Touch();
    if (!pt || pt == m_centre)
        return;
    CPointF* old = m_centre;
    CountPoint(pt);
    m_centre = pt;
    ReleasePoint(old);
}

// Circumference from the absolute radius: a radius of -5 gives 2π·5 ≈ 31.42.
float CCircle::GetLength()
{
    return float(2 * M_PI * std::fabs(double(m_radius)));
}

// Distance from the outline is |distance to centre − |r||: with centre (0,0), r 5, the point (3,4)
// gives 0 and (0,7) gives 2; dist is filled even on a miss.
bool CCircle::HitTest(float x, float y, float tol, float* dist)
{
    if (!m_centre)
        return false;
    const float d = std::fabs(CMathOp::Dist(x, y, m_centre->x(), m_centre->y()) - std::fabs(m_radius));
    if (dist)
        *dist = d;
    return d <= tol;
}

// A square of side 2|r| about the centre; false, and the outputs untouched, without a centre.
bool CCircle::GetBoundBox(float& minX, float& minY, float& maxX, float& maxY)
{
    if (!m_centre)
        return false;
    const float r = std::fabs(m_radius);
    minX = m_centre->x() - r;
    maxX = m_centre->x() + r;
    minY = m_centre->y() - r;
    maxY = m_centre->y() + r;
    return true;
}

// Projects (x, y) radially onto the circle; t is the angle as a fraction of a full turn, and a
// full turn is folded to 0 so t stays below 1. Without a centre all three outputs are left as
// given.
void CCircle::GetNearestPt(float& x, float& y, float& t)
{
    if (!m_centre)
        return;
    const double theta = CMathOp::Angle(m_centre->x(), m_centre->y(), x, y, false);
    const double r = std::fabs(m_radius);
    x = float(m_centre->x() + r * std::cos(theta));
    y = float(m_centre->y() + r * std::sin(theta));
    t = float(theta * CMathOp::DegreesPerRadian / 360.0);
    if (t >= 1)
        t = 0;
}

// Example: centre (1,1), r 2, t 0.25 gives a = π/2 and the point (1,3); without a centre, the
// origin.
void CCircle::GetPtByPercent(float t, float& x, float& y)
{
    if (!m_centre)
    {
        x = y = 0;
        return;
    }
    const double a = double(t) * 2 * M_PI;
    const double r = std::fabs(m_radius);
    x = float(m_centre->x() + r * std::cos(a));
    y = float(m_centre->y() + r * std::sin(a));
}

// The unit tangent in the direction of growing t, so it is independent of the radius; without a
// centre (1,0) and false.
bool CCircle::GetTangent(float t, float& dx, float& dy)
{
    if (!m_centre)
    {
        dx = 1;
        dy = 0;
        return false;
    }
    const double a = double(t) * 2 * M_PI;
    dx = float(-std::sin(a));
    dy = float(std::cos(a));
    return true;
}

// The outward unit normal at t; without a centre the outputs are left untouched.
bool CCircle::GetNormal(float t, float& dx, float& dy)
{
    if (!m_centre)
        return false;
    const double a = double(t) * 2 * M_PI;
    dx = float(std::cos(a));
    dy = float(std::sin(a));
    return true;
}

// On a circle the perpendicular foot is the radial projection, so this reuses GetNearestPt; each
// output pointer may be null.
bool CCircle::FindApeakFoot(float x, float y, float* t, float* fx, float* fy)
{
    if (!m_centre)
        return false;
    float px = x, py = y, tt = 0;
    GetNearestPt(px, py, tt);
    if (t)
        *t = tt;
    if (fx)
        *fx = px;
    if (fy)
        *fy = py;
    return true;
}

// The circle has only one point, so the index is ignored: the centre moves len along the vector
// CMathOp::GetVector gives for (dx, dy), and the radius is kept.
bool CCircle::MovePoint(int, float dx, float dy, float len)
{
    if (!m_centre)
        return false;
    float ux = 0, uy = 0;
    CMathOp::GetVector(0.0f, 0.0f, dx, dy, ux, uy);
    m_centre->Offset(len * ux, len * uy);
    return true;
}

// The base converts the shared part; the radius is a length and is converted here.
void CCircle::ChangeUnit(UNIT from, UNIT to)
{
    CGeometryStamp::Touch();
    CDataObj::ChangeUnit(from, to);
    m_radius = CUnit::FromTo(from, to, m_radius);
}

// The centre goes out by id (-1 without one), then the radius; Load reads them back in this order.
bool CCircle::Save(CMemFile* file)
{
    if (!CDataObj::Save(file))
        return false;
    file->Write(int32_t(m_centre ? m_centre->GetID() : -1));
    file->Write(m_radius);
    return true;
}

bool CCircle::Load(CMemFile* file)
{
    CGeometryStamp::Touch();
    if (!file)
        return false;
    if (!LoadBase(file))
        return false;
    int32_t centre = -1;
    file->Read(centre);
    file->Read(m_radius);
    m_centre = LookUpPoint(centre);
    // A radius that is not a model coordinate makes the load fail.
    return CMathOp::IsCoordinate(m_radius);
}

// The table is read even when no column matches, so the file position moves past the whole record.
// Example: an expression worth 10 and 0.5 in row 0 of this size's column give a radius of 10.5;
// without a point manager the expression counts as 0.
bool CCircle::LoadCad1(CMemFile* file)
{
    CGeometryStamp::Touch();
    if (!file)
        return false;
    int32_t version = 0;
    if (!LoadBaseCad1(file, version))
        return false;
    int32_t centre = -1;
    file->Read(centre);
    m_centre = LookUpPoint(centre);
    // The older layout kept the radius as an expression plus a per-size
    // increment in the row 0 of a table.
    wxString expression;
    CGrid table;
    if (!file->Read(expression) || !table.Load(file))
        return false;
    CPointManage* pm = GetPM();
    m_radius = pm ? pm->Expression(expression, false) : 0;
    if (m_owner)
        if (CColumn* column = table.GetColumn(m_owner->GetSize()))
            m_radius += column->GetAsFloat(0);
    return CMathOp::IsCoordinate(m_radius);
}

// Self-assignment and non-circles are ignored. The new centre is counted before the base copy and
// the old one released only afterwards, so a centre shared by both circles never drops to zero
// uses meanwhile.
CDataObj& CCircle::operator=(const CDataObj& other)
{
    CGeometryStamp::Touch();
    if (this == &other || !other.IsCircle())
        return *this;
    const CCircle& circle = static_cast<const CCircle&>(other);
    CPointF* c = circle.m_centre;
    CountPoint(c);
    CPointF* old = m_centre;
    CDataObj::operator=(other);
    m_centre = c;
    m_radius = circle.m_radius;
    ReleasePoint(old);
    return *this;
}

// Besides the base drawing, the centre is marked as a GL point, only while the circle is selected.
void CCircle::Draw(bool lengthLabel, uint32_t outlineColour)
{
    const uint32_t c = DrawColour(true);
    Draw(c, outlineColour);
    if (m_selected && m_centre)
    {
        glBegin(GL_POINTS);
        glVertex2f(10 * m_centre->x(), 10 * m_centre->y());
        glEnd();
    }
    CDataObj::Draw(lengthLabel, outlineColour);
}
