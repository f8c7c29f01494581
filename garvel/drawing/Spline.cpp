/*
 * Keeps a curve as an ordered list of shared CPointF control points, whose use counts it raises
 * and lowers through CountPoint and ReleasePoint. It keeps a generated CBSpline in m_curve, along
 * with that curve's bounding box and length. Every geometric query goes through GetBSpline, which
 * reuses the cached curve only while the point count, the mode flag and every control point's
 * coordinates still match, and rebuilds it otherwise. Edits touch CGeometryStamp. The Morph
 * variants move the inner points along with new end points, and ConvertToLine hands the object's
 * id to a new CLine and deletes this spline.
 */
#include "garvel/drawing/Spline.h"

#include <GL/gl.h>

#include <cmath>
#include <set>

#include "bspline/BSpline.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/GeometryStamp.h"
#include "garvel/drawing/Line.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

CSpline::CSpline(CDataManage* owner) : CDataObj(owner)
{
    m_type = OBJ_SPLINE;
}

CSpline::~CSpline()
{
    FreeCurve();
}

void CSpline::FreeCurve()
{
    delete m_curve;
    m_curve = nullptr;
}

void CSpline::Destroy()
{
    CGeometryStamp::Touch();
    m_points.clear();
    m_onlyUsePts = false;
    FreeCurve();
    CDataObj::Destroy();
}

void CSpline::AddPoint(CPointF* pt)
{
    CGeometryStamp::Touch();
    // A null point, or a repeat of the current last point, is ignored, although the stamp has
    // already been touched.
    if (!pt || (!m_points.empty() && m_points.back() == pt))
        return;
    CountPoint(pt);
    m_points.push_back(pt);
}

bool CSpline::InsertPoint(int index, CPointF* pt)
{
    CGeometryStamp::Touch();
    // An index equal to the count appends.
    if (!pt || index < 0 || index > GetPointCount())
        return false;
    CountPoint(pt);
    m_points.insert(m_points.begin() + index, pt);
    return true;
}

bool CSpline::SetPoint(int index, CPointF* pt)
{
    CGeometryStamp::Touch();
    if (!pt || index < 0 || index >= GetPointCount())
        return false;
    CPointF* old = m_points[size_t(index)];
    if (old == pt)
        return true;
    // If pt already sits next to index, writing it there would make two equal neighbours, so the
    // entry is removed instead. pt needs no new count then. For example, [A,B,C] with SetPoint(1,
    // A) becomes [A,C], and B is released.
    const bool besideBefore = index > 0 && m_points[size_t(index - 1)] == pt;
    const bool besideAfter = index + 1 < GetPointCount() && m_points[size_t(index + 1)] == pt;
    if (besideBefore || besideAfter)
        // No two equal neighbours: the entry goes instead.
        m_points.erase(m_points.begin() + index);
    else
    {
        CountPoint(pt);
        m_points[size_t(index)] = pt;
    }
    // The old point is released only once the list no longer holds it.
    ReleasePoint(old);
    return true;
}

bool CSpline::DeletePoint(int index)
{
    CGeometryStamp::Touch();
    if (index < 0 || index >= GetPointCount())
        return false;
    CPointF* old = m_points[size_t(index)];
    m_points.erase(m_points.begin() + index);
    ReleasePoint(old);
    return true;
}

CPointF* CSpline::GetPoint(int index) const
{
    return index >= 0 && index < GetPointCount() ? m_points[size_t(index)] : nullptr;
}

int CSpline::GetPointIndex(const CPointF* pt) const
{
    for (int i = 0; i < GetPointCount(); ++i)
        if (m_points[size_t(i)] == pt)
            return i;
    return -1;
}

CBSpline* CSpline::GetBSpline()
{
    if (GetPointCount() < 2)
        return nullptr;
    // A null entry frees the cache and fails every query that goes through here.
    for (const CPointF* pt : m_points)
        if (!pt)
        {
            FreeCurve();
            return nullptr;
        }
    // Reuse needs an exact float match of every control point. Moving a shared point anywhere
    // therefore makes the next call regenerate.
    if (m_curve && m_curve->GetPointCount() == GetPointCount() && m_curve->OnlyUsePts() == m_onlyUsePts)
    {
        bool same = true;
        for (int i = 0; i < GetPointCount() && same; ++i)
        {
            float x = 0, y = 0;
            m_curve->GetPoint(i, x, y);
            same = x == m_points[size_t(i)]->x() && y == m_points[size_t(i)]->y();
        }
        if (same)
            return m_curve;
    }
    // The cache is freed before generating. A failed Generate leaves m_curve null, and the box and
    // length keep their earlier values.
    FreeCurve();
    CBSpline* curve = new CBSpline;
    curve->OnlyUsePts(m_onlyUsePts);
    for (const CPointF* pt : m_points)
        curve->AddPoint(pt->x(), pt->y());
    if (!curve->Generate())
    {
        delete curve;
        return nullptr;
    }
    m_curve = curve;
    m_curve->GetBox(m_boxMinX, m_boxMinY, m_boxMaxX, m_boxMaxY);
    m_length = m_curve->Length();
    // The returned curve belongs to this spline. It is deleted by the next regeneration, FreeCurve
    // or the destructor.
    return m_curve;
}

CBSpline* CSpline::ExtendBSpline(float len)
{
    CBSpline* curve = GetBSpline();
    return curve ? curve->Extend(len) : nullptr;
}

int CSpline::GetSplinePts(double** pts)
{
    CBSpline* curve = GetBSpline();
    if (!curve)
    {
        // On failure the caller's pointer is set to null and 0 is returned.
        if (pts)
            *pts = nullptr;
        return 0;
    }
    return curve->GetSplinePts(pts);
}

float CSpline::FindKnot(int index)
{
    CBSpline* curve = GetBSpline();
    if (!curve)
        return 0;
    // An index below 0 gives the first knot, and an index at or past the count gives the last.
    // Negative results become 0.
    float k;
    if (index < 0)
        k = curve->MinKnot();
    else if (index >= GetPointCount())
        k = curve->MaxKnot();
    else
        k = curve->FindKnot(index);
    return k < 0 ? 0 : k;
}

float CSpline::FindKnot(float x, float y)
{
    CBSpline* curve = GetBSpline();
    if (!curve)
        return 0;
    const float k = curve->FindKnot(x, y);
    return k < 0 ? 0 : k;
}

int CSpline::FindInsertPos(float x, float y)
{
    CBSpline* curve = GetBSpline();
    if (!curve)
        return -1;
    const float k = FindKnot(x, y);
    // The position is found by locating the knot of (x, y) between the knots of two neighbouring
    // control points. For example, with control knots 0, 0.5 and 1, a point whose nearest knot is
    // 0.7 gives 2, between points 1 and 2.
    if (k <= curve->MinKnot())
        return 0;
    if (k >= curve->MaxKnot())
        return GetPointCount();
    for (int i = 1; i < GetPointCount(); ++i)
        if (FindKnot(i - 1) < k && FindKnot(i) > k)
            return i;
    return GetPointCount();
}

float CSpline::GetLength()
{
    return GetBSpline() ? m_length : 0;
}

bool CSpline::GetBoundBox(float& minX, float& minY, float& maxX, float& maxY)
{
    if (!GetBSpline())
        return false;
    minX = m_boxMinX;
    minY = m_boxMinY;
    maxX = m_boxMaxX;
    maxY = m_boxMaxY;
    return true;
}

bool CSpline::HitTest(float x, float y, float tol, float* dist)
{
    CBSpline* curve = GetBSpline();
    if (!curve)
        return false;
    float px = x, py = y;
    // A negative knot from GetNearestPt means no nearest point was found.
    if (curve->GetNearestPt(px, py) < 0)
        return false;
    const float d = CMathOp::Dist(x, y, px, py);
    if (dist)
        *dist = d;
    return d <= tol;
}

void CSpline::GetNearestPt(float& x, float& y, float& t)
{
    CBSpline* curve = GetBSpline();
    if (!curve)
        return;
    float px = x, py = y;
    const float knot = curve->GetNearestPt(px, py);
    if (knot < 0)
        return;
    x = px;
    y = py;
    // t is the fraction of arc length from the start, not a knot.
    t = m_length > 0 ? curve->Length(curve->MinKnot(), knot) / m_length : 0;
}

// This reads m_curve directly, so the caller must have had GetBSpline succeed first. Ends snap to
// knots 0 and 1. Otherwise it bisects within 0.2 of f for the knot whose length fraction matches
// f. For example, f = 0.5 searches [0.3, 0.7] and tries 0.5 first; a fraction of 0.56 there moves
// hi to 0.5 and the next try to 0.4.
float CSpline::KnotAtFraction(float f)
{
    CBSpline* curve = m_curve;
    if (f < 0)
        f = 0;
    if (f > 1)
        f = 1;
    if (f < 0.00001f)
        return 0;
    if (std::fabs(f - 1) < 0.00001f)
        return 1;
    float lo = std::max(f - 0.2f, 0.0f);
    float hi = std::min(f + 0.2f, 1.0f);
    const float minKnot = curve->MinKnot();
    float a = (lo + hi) / 2;
    for (int guard = 0; guard < 64; ++guard)
    {
        a = (lo + hi) / 2;
        const float frac = m_length > 0 ? curve->Length(minKnot, a) / m_length : 0;
        // The search stops within 0.001 of f, when the window is narrower than 0.00001, or after
        // 64 rounds.
        if (std::fabs(frac - f) < 0.001f || hi - lo < 0.00001f)
            break;
        if (frac > f)
            hi = a;
        else
            lo = a;
    }
    return a;
}

void CSpline::GetPtByPercent(float t, float& x, float& y)
{
    CBSpline* curve = GetBSpline();
    if (!curve)
        return;
    curve->GetSplinePt(KnotAtFraction(t), x, y);
}

bool CSpline::GetTangent(float t, float& dx, float& dy)
{
    CBSpline* curve = GetBSpline();
    // Here t is a knot and must lie within the curve's knot range, unlike the length fraction that
    // GetPtByPercent takes.
    if (!curve || t < curve->MinKnot() || t > curve->MaxKnot())
        return false;
    return curve->GetTangent(t, dx, dy);
}

bool CSpline::GetNormal(float t, float& dx, float& dy)
{
    CBSpline* curve = GetBSpline();
    if (!curve || t < curve->MinKnot() || t > curve->MaxKnot())
        return false;
    return curve->GetNormal(t, dx, dy);
}

// This looks for a point on the curve at straight-line distance |dist| from (x, y), walking from
// the nearest curve point.
void CSpline::CatchPtWithLineDist(float x, float y, bool backward, float dist, float& ox, float& oy)
{
    CBSpline* curve = GetBSpline();
    if (!curve)
        return;
    const double d = std::fabs(dist);
    float p0x = x, p0y = y;
    const float k0 = curve->GetNearestPt(p0x, p0y);
    if (k0 < 0)
        return;
    const double d0 = CMathOp::Dist(double(x), double(y), double(p0x), double(p0y));
    // If the nearest curve point is already farther away than d, the result lies on the straight
    // way towards it, exactly d from (x, y).
    if (d0 > d)
    {
        ox = float(x + (p0x - x) * d / d0);
        oy = float(y + (p0y - y) * d / d0);
        return;
    }
    const float endKnot = backward ? curve->MinKnot() : curve->MaxKnot();
    // It steps 0.1 in knot and halves the step whenever it lands farther than d. The one step that
    // would pass the end knot is clipped to it, and any later step past the end leaves the loop.
    float step = backward ? -0.1f : 0.1f;
    float k = k0;
    bool shortened = false;
    for (int guard = 0; guard < 10000; ++guard)
    {
        float next = k + step;
        if (!shortened && (backward ? next < endKnot : next > endKnot))
        {
            next = endKnot;
            shortened = true;
        }
        if (backward ? next < endKnot : next > endKnot)
            break;
        float qx = 0, qy = 0;
        curve->GetSplinePt(next, qx, qy);
        const double e = CMathOp::Dist(double(x), double(y), double(qx), double(qy));
        if (std::fabs(e - d) < 0.001)
        {
            ox = qx;
            oy = qy;
            return;
        }
        if (e > d)
        {
            step /= 2;
            if (std::fabs(step) < 0.00001f)
                break;
            continue;
        }
        // A step that stays closer than d is taken, and the walk goes on from there.
        k = next;
        if (k == endKnot)
            break;
    }
    // Past the end: continue along the end tangent.
    float sx = 0, sy = 0, tx = 0, ty = 0;
    curve->GetSplinePt(endKnot, sx, sy);
    curve->GetTangent(endKnot, tx, ty);
    if (backward)
    {
        tx = -tx;
        ty = -ty;
    }
    double fx = 0, fy = 0;
    CMathOp::PtToLineApeak(double(x), double(y), double(sx), double(sy), double(sx + tx), double(sy + ty), fx, fy,
                           nullptr);
    const double h = CMathOp::Dist(double(x), double(y), fx, fy);
    // The result sits where the circle of radius d meets the end tangent line. For example, h = 3
    // and d = 5 put it 4 along the tangent from the foot.
    const double along = d > h ? std::sqrt(d * d - h * h) : 0;
    ox = float(fx + along * tx);
    oy = float(fy + along * ty);
}

// This moves len along the curve's length from the point nearest (x, y). For example, with a total
// of 100, a start at 90 and len 20, the target is 110. That is 10 past the last control point
// along the end tangent.
void CSpline::CatchPtByObjLen(float x, float y, bool backward, float len, float& ox, float& oy)
{
    CBSpline* curve = GetBSpline();
    if (!curve)
        return;
    float px = x, py = y;
    const float knot = curve->GetNearestPt(px, py);
    if (knot < 0)
        return;
    const float total = m_length;
    const float s = curve->Length(curve->MinKnot(), knot);
    const float target = backward ? s - len : s + len;
    if (target >= 0 && target <= total)
    {
        GetPtByPercent(total > 0 ? target / total : 0, ox, oy);
        return;
    }
    float tx = 0, ty = 0;
    if (target > total)
    {
        const CPointF* last = m_points.back();
        curve->GetTangent(curve->MaxKnot(), tx, ty);
        ox = last->x() + (target - total) * tx;
        oy = last->y() + (target - total) * ty;
    }
    else
    {
        const CPointF* first = m_points.front();
        curve->GetTangent(curve->MinKnot(), tx, ty);
        ox = first->x() + target * tx; // -target along the reversed tangent
        oy = first->y() + target * ty;
    }
}

bool CSpline::FindApeakFoot(float x, float y, float* t, float* fx, float* fy)
{
    CBSpline* curve = GetBSpline();
    if (!curve)
        return false;
    const float minKnot = curve->MinKnot(), maxKnot = curve->MaxKnot();
    auto side = [&](float k, float& px, float& py) {
        float nx = 0, ny = 0;
        curve->GetSplinePt(k, px, py);
        curve->GetNormal(k, nx, ny);
        return CMathOp::PtToLineDirect(x, y, px, py, px + nx, py + ny, true);
    };
    float k = minKnot, px = 0, py = 0;
    int previous = side(k, px, py);
    float previousKnot = k;
    float step = 0.1f;
    bool shortened = false;
    float foot = -1;
    for (int guard = 0; guard < 100000 && foot < 0; ++guard)
    {
        float next = k + step;
        if (next > maxKnot)
        {
            if (shortened || k >= maxKnot)
                break;
            next = maxKnot;
            shortened = true;
        }
        const int current = side(next, px, py);
        if (previous == 0)
            foot = previousKnot;
        else if (current == 0)
            foot = next;
        else if (current != previous)
        {
            float nx = 0, ny = 0;
            curve->GetNormal(next, nx, ny);
            // A side change is accepted as the foot only when (x, y) lies within 0.001 of the
            // normal segment. Otherwise the step is halved from the same knot, and end clipping is
            // allowed again.
            if (CMathOp::PtToSegment(x, y, px, py, px + nx, py + ny) <= 0.001f)
                foot = next;
            else
            {
                // Overshot the foot: go back and take smaller steps.
                step /= 2;
                shortened = false;
                if (step < 0.00001f)
                    return false;
                continue;
            }
        }
        else
        {
            previousKnot = next;
            k = next;
        }
    }
    if (foot < 0)
        return false;
    float footX = 0, footY = 0;
    curve->GetSplinePt(foot, footX, footY);
    if (t)
        *t = foot;
    if (fx)
        *fx = footX;
    if (fy)
        *fy = footY;
    return true;
}

bool CSpline::MovePoint(int index, float dx, float dy, float len)
{
    if (index < 0 || index >= GetPointCount())
        return false;
    CBSpline* curve = GetBSpline();
    if (!curve)
        return false;
    // With two points the moved one is placed len from the other along the new direction. For
    // example, anchor (0,0), point (3,0) and a move of (0,4) give direction (3,4)/5, and len 10
    // gives (6,8).
    if (GetPointCount() == 2)
    {
        CPointF* moving = m_points[size_t(index)];
        const CPointF* anchor = m_points[size_t(1 - index)];
        const float nx = moving->x() + dx, ny = moving->y() + dy;
        float ux = 0, uy = 0;
        CMathOp::GetVector(anchor->x(), anchor->y(), nx, ny, ux, uy);
        moving->x(anchor->x() + len * ux);
        moving->y(anchor->y() + len * uy);
        return true;
    }
    // Every inner point other than index may be adjusted by CBSpline::MovePoint.
    std::vector<int> free;
    for (int i = 1; i + 1 < GetPointCount(); ++i)
        if (i != index)
            free.push_back(i);
    // The work is done on a copy, so a failed move leaves the shared points untouched. On success
    // the moved point and the free points are written back.
    CBSpline work = *curve;
    if (!work.MovePoint(index, dx, dy, free.empty() ? nullptr : free.data(), int(free.size()), len))
        return false;
    free.push_back(index);
    for (int i : free)
    {
        float x = 0, y = 0;
        if (work.GetPoint(i, x, y))
        {
            m_points[size_t(i)]->x(x);
            m_points[size_t(i)]->y(y);
        }
    }
    return true;
}

void CSpline::Invert()
{
    CGeometryStamp::Touch();
    // The cache is kept. Its coordinates no longer match in order, so the next GetBSpline
    // regenerates.
    std::reverse(m_points.begin(), m_points.end());
}

void CSpline::ResetLength(float len)
{
    CBSpline* curve = GetBSpline();
    if (!curve)
        return;
    CBSpline work = *curve;
    work.ResetLength(len);
    // Only inner points are copied back, so the end points stay where they are.
    for (int i = 1; i + 1 < GetPointCount(); ++i)
    {
        float x = 0, y = 0;
        if (work.GetPoint(i, x, y))
        {
            m_points[size_t(i)]->x(x);
            m_points[size_t(i)]->y(y);
        }
    }
}

bool CSpline::ResetPointCount(int n)
{
    CGeometryStamp::Touch();
    if (n < 2)
        return false;
    m_onlyUsePts = false;
    if (n == 2)
    {
        // ConvertToLine deletes this spline, so after a true return for n == 2 the caller must not
        // use this object.
        ConvertToLine();
        return true;
    }
    CBSpline* curve = GetBSpline();
    CPointManage* pm = GetPM();
    if (!curve || !pm)
        return false;
    const float minKnot = curve->MinKnot(), maxKnot = curve->MaxKnot();
    std::vector<CPointF*> created;
    // The new inner points are sampled from the current curve, evenly in knot rather than in
    // length, before the old inner points are deleted. For example, n = 4 over knots 0..1 samples
    // 1/3 and 2/3.
    for (int i = 1; i <= n - 2; ++i)
    {
        CPointF* pt = pm->NewPoint();
        float x = 0, y = 0;
        curve->GetSplinePt(minKnot + i * (maxKnot - minKnot) / (n - 1), x, y);
        pt->x(x);
        pt->y(y);
        created.push_back(pt);
    }
    while (GetPointCount() > 2)
        DeletePoint(1);
    for (size_t i = 0; i < created.size(); ++i)
        InsertPoint(int(i) + 1, created[i]);
    return true;
}

// Inner points are moved by translating the old start onto the new start. They are then rotated
// about it by the angle between the old and new chords and scaled by the ratio of the chord
// lengths. A collapsed old chord keeps the scale at 1.
void CSpline::TransformInner(float sx, float sy, float ex, float ey, float nsx, float nsy, float nex, float ney)
{
    const float oldLen = CMathOp::Dist(sx, sy, ex, ey);
    const float newLen = CMathOp::Dist(nsx, nsy, nex, ney);
    const float angle = CMathOp::SegSegAngle(nsx, nsy, nex, ney, sx, sy, ex, ey, false, nullptr);
    const float ratio = oldLen < 0.00001f ? 1.0f : newLen / oldLen;
    std::set<CPointF*> moved;
    const int n = GetPointCount();
    for (int i = 1; i + 1 < n; ++i)
    {
        CPointF* pt = m_points[size_t(i)];
        // A point that is shared with an end, or appears more than once, is moved only once.
        if (pt == m_points.front() || pt == m_points.back() || !moved.insert(pt).second)
            continue;
        float x = pt->x() + (nsx - sx), y = pt->y() + (nsy - sy);
        if (std::fabs(angle) >= 0.00001f)
            CMathOp::Rotate(x, y, angle, nsx, nsy);
        if (std::fabs(ratio - 1) >= 0.00001f)
            CMathOp::ScaleTrans(x, y, ratio, nsx, nsy);
        pt->x(x);
        pt->y(y);
    }
}

bool CSpline::Morph(CPointF* start, CPointF* end, bool mirror)
{
    CGeometryStamp::Touch();
    if (!start || !end || GetPointCount() < 2)
        return false;
    const CPointF* s = m_points.front();
    const CPointF* e = m_points.back();
    TransformInner(s->x(), s->y(), e->x(), e->y(), start->x(), start->y(), end->x(), end->y());
    if (mirror)
    {
        std::set<CPointF*> mirrored;
        for (int i = 1; i + 1 < GetPointCount(); ++i)
        {
            CPointF* pt = m_points[size_t(i)];
            if (pt == m_points.front() || pt == m_points.back() || !mirrored.insert(pt).second)
                continue;
            float x = pt->x(), y = pt->y();
            // Each inner point is mirrored across the line through the new start and end.
            CMathOp::SymmetryPt(x, y, start->x(), start->y(), end->x(), end->y());
            pt->x(x);
            pt->y(y);
        }
    }
    // The new ends must survive the release of the old ones.
    start->IncrementRefCount();
    end->IncrementRefCount();
    DeletePoint(GetPointCount() - 1);
    DeletePoint(0);
    InsertPoint(0, start);
    // Unlike AddPoint, this appends the end even when it equals the current last entry.
    m_points.push_back(end);
    CountPoint(end);
    start->DecrementRefCount();
    end->DecrementRefCount();
    return true;
}

void CSpline::Morph(float x1, float y1, float x2, float y2, CPointF* keep)
{
    if (GetPointCount() < 2)
        return;
    CPointF* s = m_points.front();
    CPointF* e = m_points.back();
    TransformInner(s->x(), s->y(), e->x(), e->y(), x1, y1, x2, y2);
    // Ends are moved in place rather than replaced; keep names an end that must stay put.
    if (s != keep)
    {
        s->x(x1);
        s->y(y1);
    }
    if (e != keep)
    {
        e->x(x2);
        e->y(y2);
    }
}

// Moves point index to (x, y) and re-places the points strictly between from and index, and
// between index and to, from their saved old positions. Each stretch turns and scales those points
// so they follow their span's chord. For example, with from 0, to 4 and index 2, points 1 and 3
// move while 0 and 4 stay.
bool CSpline::Morph(int index, float x, float y, int from, int to)
{
    const int n = GetPointCount();
    if (n == 0)
        return false;
    if (from > to)
        std::swap(from, to);
    from = std::max(0, std::min(from, n - 1));
    to = std::max(0, std::min(to, n - 1));
    if (index < from || index > to)
        return false;
    std::vector<float> oldX(static_cast<size_t>(n)), oldY(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        oldX[size_t(i)] = m_points[size_t(i)]->x();
        oldY[size_t(i)] = m_points[size_t(i)]->y();
    }
    m_points[size_t(index)]->x(x);
    m_points[size_t(index)]->y(y);
    auto stretch = [&](int a, int b) {
        // A span with no point inside it leaves nothing to move.
        if (b - a < 2)
            return;
        const float ax = m_points[size_t(a)]->x(), ay = m_points[size_t(a)]->y();
        const float bx = m_points[size_t(b)]->x(), by = m_points[size_t(b)]->y();
        const float a0x = oldX[size_t(a)], a0y = oldY[size_t(a)], b0x = oldX[size_t(b)], b0y = oldY[size_t(b)];
        const float angle = CMathOp::Angle(ax, ay, bx, by, false) - CMathOp::Angle(a0x, a0y, b0x, b0y, false);
        const float oldLen = CMathOp::Dist(a0x, a0y, b0x, b0y);
        const float ratio = oldLen < 0.00001f ? 1.0f : CMathOp::Dist(ax, ay, bx, by) / oldLen;
        for (int i = a + 1; i < b; ++i)
        {
            float px = oldX[size_t(i)] + (ax - a0x), py = oldY[size_t(i)] + (ay - a0y);
            CMathOp::Rotate(px, py, angle, ax, ay);
            CMathOp::ScaleTrans(px, py, ratio, ax, ay);
            m_points[size_t(i)]->x(px);
            m_points[size_t(i)]->y(py);
        }
    };
    if (index != from)
        stretch(from, index);
    if (index != to)
        stretch(index, to);
    return true;
}

CLine* CSpline::ConvertToLine()
{
    if (GetPointCount() < 2 || !m_owner)
        return nullptr;
    CLine* line = new CLine(m_owner);
    // The line takes the spline's properties, end points, selection, piece flag and generation
    // index. SetPt1 and SetPt2 count the points before this spline releases them.
    line->CopyProp(this);
    line->SetPt1(m_points.front());
    line->SetPt2(m_points.back());
    if (m_selected)
        line->Select(true, m_alternate);
    if (m_pieceObj)
        line->SetPieceObj(true);
    line->SetGenIndex(m_genIndex);
    const int id = m_id;
    // The id moves from this spline to the line through the owner's map. This spline is then
    // deleted, and the caller must use only the returned line.
    m_owner->UnmapObject(id);
    m_id = -1;
    line->SetID(id);
    while (GetPointCount() > 0)
        DeletePoint(0);
    delete this;
    return line;
}

bool CSpline::Save(CMemFile* file)
{
    if (!CDataObj::Save(file))
        return false;
    file->Write(int32_t(m_points.size()));
    for (const CPointF* pt : m_points)
        file->Write(int32_t(pt ? pt->GetID() : -1));
    file->Write(m_onlyUsePts);
    return true;
}

static bool ReadPointIds(CMemFile* file, std::vector<int32_t>& ids)
{
    int32_t n = 0;
    // A missing count is read as an empty list, not as a failure.
    if (!file->Read(n))
        return true;
    // A count is rejected when it is negative or needs more 4-byte ids than bytes remain. For
    // example, 3 ids with 10 bytes left fail.
    if (n < 0 || int64_t(n) * 4 > int64_t(file->GetLength()) - file->GetPos())
        return false;
    ids.resize(size_t(n));
    for (int32_t& id : ids)
        file->Read(id);
    return true;
}

bool CSpline::Load(CMemFile* file)
{
    CGeometryStamp::Touch();
    if (!file)
        return false;
    if (!LoadBase(file))
        return false;
    std::vector<int32_t> ids;
    if (!ReadPointIds(file, ids))
        return false;
    for (int32_t id : ids)
        m_points.push_back(LookUpPoint(id));
    file->Read(m_onlyUsePts);
    return true;
}

bool CSpline::LoadCad1(CMemFile* file)
{
    CGeometryStamp::Touch();
    if (!file)
        return false;
    int32_t version = 0;
    if (!LoadBaseCad1(file, version))
        return false;
    std::vector<int32_t> ids;
    if (!ReadPointIds(file, ids))
        return false;
    for (int32_t id : ids)
        m_points.push_back(LookUpPoint(id));
    // Files below that version carry no flag, so it stays false.
    m_onlyUsePts = false;
    if (version >= 0x20000)
        file->Read(m_onlyUsePts);
    return true;
}

CDataObj& CSpline::operator=(const CDataObj& other)
{
    CGeometryStamp::Touch();
    if (this == &other || !other.IsSpline())
        return *this;
    const CSpline& spline = static_cast<const CSpline&>(other);
    std::vector<CPointF*> points = spline.m_points;
    // The new points are counted before the old ones are released, so a point shared by both lists
    // survives.
    for (CPointF* pt : points)
        CountPoint(pt);
    std::vector<CPointF*> old = m_points;
    CDataObj::operator=(other);
    m_points = points;
    m_onlyUsePts = spline.m_onlyUsePts;
    FreeCurve();
    for (CPointF* pt : old)
        ReleasePoint(pt);
    return *this;
}

void CSpline::Draw(bool lengthLabel, uint32_t outlineColour)
{
    const uint32_t c = DrawColour(true);
    Draw(c, outlineColour);
    // Control points are drawn at ten times their coordinates: all of them when the spline is
    // selected, otherwise only those with IsYard.
    glBegin(GL_POINTS);
    for (const CPointF* p : m_points)
        if (p && (m_selected || p->IsYard()))
            glVertex2f(10 * p->x(), 10 * p->y());
    glEnd();
    CDataObj::Draw(lengthLabel, outlineColour);
}
