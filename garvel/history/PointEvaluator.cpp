// Point evaluation: a point method turned into a place of one size.
#include "garvel/history/PointEvaluator.h"

#include <cmath>
#include <limits>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/piece/PgmAngleLen.h"
#include "garvel/piece/PgmAngleLen2.h"
#include "garvel/piece/PgmApeak.h"
#include "garvel/piece/PgmApeakApeak.h"
#include "garvel/piece/PgmApeakFoot.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/PgmCapObjLenCross.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmCross.h"
#include "garvel/piece/PgmDirLen.h"
#include "garvel/piece/PgmDivider.h"
#include "garvel/piece/PgmDividerApeak.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/PgmParallel.h"
#include "garvel/piece/PgmParallelFree.h"
#include "garvel/piece/PgmRotate.h"
#include "garvel/piece/PgmRotate2.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
using Place = CPointEvaluator::Place;

constexpr float kTolerance = 0.00001f;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();

bool Finite(float x, float y)
{
    return std::isfinite(x) && std::isfinite(y);
}

// What one evaluation works in: the shown size's store and its name.
struct Context
{
    CDataManage* store;
    wxString size;

    // The expression of a number, evaluated for this size.
    float Expression(const wxString& text) const { return store->GetPM()->Expression(text, false); }
    // The per-size part of a number: this size's cell of the table's row 0.
    float TableValue(const CGrid& table) const
    {
        const CRow* row = table.GetRow(0);
        return row ? row->GetAsFloat(size) : 0.0f;
    }
    // |e| + t: the expression's sign does not count.
    float Magnitude(const wxString& text, const CGrid& table) const
    {
        return std::fabs(Expression(text)) + TableValue(table);
    }
    // The expression's sign gives the direction; the table's value always
    // lengthens.
    float Signed(const wxString& text, const CGrid& table) const
    {
        const float e = Expression(text);
        const float t = TableValue(table);
        return e >= 0 ? e + t : -(std::fabs(e) + t);
    }
    CDataObj* Object(int id) const { return id < 0 ? nullptr : store->GetObject(id); }
};

// The first crossing of an object with the line through (x, y) along
// (dx, dy), both taken as extended.
bool CrossRay(CDataObj* obj, float x, float y, float dx, float dy, float& ox, float& oy)
{
    if (!obj)
        return false;
    return obj->Cross(x, y, x + dx, y + dy, ox, oy, true) > 0;
}

// The point v from (px, py) towards (tx, ty); v may be negative.
void Toward(float px, float py, float tx, float ty, float v, float& x, float& y)
{
    float ux = 0, uy = 0;
    CMathOp::GetVector(px, py, tx, ty, ux, uy);
    x = px + v * ux;
    y = py + v * uy;
}

// The direction of a line: its first point to its second.
bool LineDirection(CDataObj* obj, float& ux, float& uy)
{
    if (!obj || !obj->IsLine())
        return false;
    const CLine* line = static_cast<CLine*>(obj);
    if (!line->GetPt1() || !line->GetPt2())
        return false;
    CMathOp::GetVector(line->GetPt1()->x(), line->GetPt1()->y(), line->GetPt2()->x(), line->GetPt2()->y(), ux, uy);
    return true;
}

// The tangent of the object where the point lies on it.
bool DirectionAt(CDataObj* obj, float x, float y, float& tx, float& ty)
{
    if (!obj)
        return false;
    float t = 0;
    if (obj->IsSpline())
        t = static_cast<CSpline*>(obj)->FindKnot(x, y);
    else if (obj->IsCircle())
    {
        float cx = x, cy = y;
        obj->GetNearestPt(cx, cy, t);
    }
    return obj->GetTangent(t, tx, ty);
}

// The normal of the object at its point (x, y): a line's direction turned a
// quarter counterclockwise, a spline's normal at that point; for a circle
// its normal where the point lies nearest.
bool NormalAt(CDataObj* obj, float x, float y, float& nx, float& ny)
{
    if (!obj)
        return false;
    if (obj->IsLine())
    {
        if (!LineDirection(obj, nx, ny))
            return false;
        CMathOp::Rotate(nx, ny, kQuarterTurn, 0.0f, 0.0f);
        return true;
    }
    float t = 0;
    if (obj->IsSpline())
        t = static_cast<CSpline*>(obj)->FindKnot(x, y);
    else
    {
        float cx = x, cy = y;
        obj->GetNearestPt(cx, cy, t);
    }
    return obj->GetNormal(t, nx, ny);
}

// The positions of the kinds that need no previous point (2 to 6), with
// the parameters' offset added; what a nested direction method gives.
bool Position(const Context& c, const CPtGenMethod& method, float& x, float& y)
{
    const pgmParam* param = method.GetParam();
    if (!param)
        return false;
    x = kUnset;
    y = kUnset;
    switch (method.GetKind())
    {
    case pgmCapPt::Kind:
    {
        const CPointF* pt = c.store->GetPoint(static_cast<const pgmCapPt*>(param)->ptId);
        if (!pt)
            return false;
        x = pt->x();
        y = pt->y();
        break;
    }
    case pgmCapObjLen::Kind:
    {
        const pgmCapObjLen* p = static_cast<const pgmCapObjLen*>(param);
        CDataObj* obj = c.Object(p->objId);
        const CPointF* from = c.store->GetPoint(p->ptId);
        if (!obj || !from)
            return false;
        obj->CatchPtByObjLen(from->x(), from->y(), p->toStart, c.Magnitude(p->lenText, p->lenTable), x, y);
        break;
    }
    case pgmCapObjLenCross::Kind:
    {
        const pgmCapObjLenCross* p = static_cast<const pgmCapObjLenCross*>(param);
        CDataObj* a = c.Object(p->objId);
        CDataObj* b = c.Object(p->crossObjId);
        float cx = 0, cy = 0;
        if (!a || !b || a->Cross(b, cx, cy, true) <= 0)
            return false;
        a->CatchPtByObjLen(cx, cy, p->toStart, c.Magnitude(p->lenText, p->lenTable), x, y);
        break;
    }
    case pgmCapObjScale::Kind:
    {
        const pgmCapObjScale* p = static_cast<const pgmCapObjScale*>(param);
        CDataObj* obj = c.Object(p->objId);
        if (!obj)
            return false;
        const float length = obj->GetLength();
        const float t = std::fabs(length) < kTolerance ? 0.0f : (length * p->ratio + p->addition) / length;
        obj->GetPtByPercent(t, x, y);
        break;
    }
    case pgmCross::Kind:
    {
        const pgmCross* p = static_cast<const pgmCross*>(param);
        CDataObj* a = c.Object(p->objId1);
        CDataObj* b = c.Object(p->objId2);
        if (!a || !b || a->Cross(b, x, y, true) <= 0)
            return false;
        break;
    }
    default:
        return false;
    }
    if (!Finite(x, y))
        return false;
    x += param->dx;
    y += param->dy;
    return true;
}

// The first id of a nested method's parameters: the object it is about.
int FirstId(const CPtGenMethod& method)
{
    const pgmParam* param = method.GetParam();
    switch (param ? method.GetKind() : 0)
    {
    case pgmCapPt::Kind:
        return static_cast<const pgmCapPt*>(param)->ptId;
    case pgmCapObjLen::Kind:
        return static_cast<const pgmCapObjLen*>(param)->objId;
    case pgmCapObjLenCross::Kind:
        return static_cast<const pgmCapObjLenCross*>(param)->objId;
    case pgmCapObjScale::Kind:
        return static_cast<const pgmCapObjScale*>(param)->objId;
    case pgmCross::Kind:
        return static_cast<const pgmCross*>(param)->objId1;
    default:
        return -1;
    }
}

// From P along (ux, uy) by v, or to the target object's crossing with
// that line: the shape that the angle, rotation and perpendicular kinds
// share.
bool AlongOrCross(const Context& c, const Place& p, int targetId, float ux, float uy, float v, float& x, float& y)
{
    if (targetId < 0)
    {
        x = p.x + v * ux;
        y = p.y + v * uy;
        return true;
    }
    return CrossRay(c.Object(targetId), p.x, p.y, ux, uy, x, y);
}

// The relative kinds (7 to 18), measured from P.
bool RelativePosition(const Context& c, const CPtGenMethod& method, const Place& p, float& x, float& y)
{
    const pgmParam* param = method.GetParam();
    if (!param)
        return false;
    const float px = p.x, py = p.y;
    x = kUnset;
    y = kUnset;
    switch (method.GetKind())
    {
    case pgmDirLen::Kind:
    {
        const pgmDirLen* q = static_cast<const pgmDirLen*>(param);
        float qx = 0, qy = 0;
        if (!Position(c, q->dirPt, qx, qy))
            return false;
        Toward(px, py, qx, qy, c.Signed(q->lenText, q->lenTable), x, y);
        break;
    }
    case pgmParallel::Kind:
    {
        const pgmParallel* q = static_cast<const pgmParallel*>(param);
        float ux = 0, uy = 0;
        if (!LineDirection(c.Object(q->lineId), ux, uy) ||
            !CrossRay(c.Object(FirstId(q->target)), px, py, ux, uy, x, y))
            return false;
        break;
    }
    case pgmParallelFree::Kind:
    {
        const pgmParallelFree* q = static_cast<const pgmParallelFree*>(param);
        float ux = 0, uy = 0;
        if (!LineDirection(c.Object(q->lineId), ux, uy))
            return false;
        float v = c.Signed(q->distText, q->distTable);
        if (q->reverse)
            v = -v;
        x = px + v * ux;
        y = py + v * uy;
        break;
    }
    case pgmAngleLen::Kind:
    {
        const pgmAngleLen* q = static_cast<const pgmAngleLen*>(param);
        const double a = q->angle * kRadiansPerDegree;
        const float v = q->targetId < 0 ? c.Signed(q->lenText, q->lenTable) : 0.0f;
        if (!AlongOrCross(c, p, q->targetId, float(std::cos(a)), float(std::sin(a)), v, x, y))
            return false;
        break;
    }
    case pgmAngleLen2::Kind:
    {
        const pgmAngleLen2* q = static_cast<const pgmAngleLen2*>(param);
        const double a = c.Expression(q->angleText) * kRadiansPerDegree;
        const float v = q->targetId < 0 ? c.Signed(q->lenText, q->lenTable) : 0.0f;
        if (!AlongOrCross(c, p, q->targetId, float(std::cos(a)), float(std::sin(a)), v, x, y))
            return false;
        break;
    }
    case pgmRotate::Kind:
    case pgmRotate2::Kind:
    {
        int objId, targetId;
        bool reverse;
        double angle;
        const wxString* lenText;
        const CGrid* lenTable;
        if (method.GetKind() == pgmRotate::Kind)
        {
            const pgmRotate* q = static_cast<const pgmRotate*>(param);
            objId = q->objId;
            targetId = q->targetId;
            reverse = q->reverse;
            angle = q->angle;
            lenText = &q->lenText;
            lenTable = &q->lenTable;
        }
        else
        {
            const pgmRotate2* q = static_cast<const pgmRotate2*>(param);
            objId = q->objId;
            targetId = q->targetId;
            reverse = q->reverse;
            angle = c.Expression(q->angleText);
            lenText = &q->lenText;
            lenTable = &q->lenTable;
        }
        float tx = 0, ty = 0;
        if (!DirectionAt(c.Object(objId), px, py, tx, ty))
            return false;
        if (reverse)
        {
            tx = -tx;
            ty = -ty;
        }
        CMathOp::Rotate(tx, ty, float(angle * kRadiansPerDegree), 0.0f, 0.0f);
        const float v = targetId < 0 ? c.Signed(*lenText, *lenTable) : 0.0f;
        if (!AlongOrCross(c, p, targetId, tx, ty, v, x, y))
            return false;
        break;
    }
    case pgmDivider::Kind:
    {
        const pgmDivider* q = static_cast<const pgmDivider*>(param);
        CDataObj* obj = c.Object(q->objId);
        if (!obj)
            return false;
        obj->CatchPtWithLineDist(px, py, q->toStart, c.Magnitude(q->distText, q->distTable), x, y);
        break;
    }
    case pgmDividerApeak::Kind:
    {
        const pgmDividerApeak* q = static_cast<const pgmDividerApeak*>(param);
        const CPointF* at = c.store->GetPoint(q->ptId);
        float nx = 0, ny = 0;
        if (!at || !NormalAt(c.Object(q->objId), at->x(), at->y(), nx, ny))
            return false;
        if (q->reverse)
        {
            nx = -nx;
            ny = -ny;
        }
        const float r = c.Magnitude(q->distText, q->distTable);
        float fx = 0, fy = 0;
        CMathOp::PtToLineApeak(px, py, at->x(), at->y(), at->x() + nx, at->y() + ny, fx, fy, nullptr);
        const float d = CMathOp::Dist(px, py, fx, fy);
        if (d <= r)
        {
            const float s = std::sqrt(r * r - d * d);
            x = fx + s * nx;
            y = fy + s * ny;
        }
        else
            Toward(px, py, fx, fy, r, x, y);
        break;
    }
    case pgmApeakFoot::Kind:
    {
        const pgmApeakFoot* q = static_cast<const pgmApeakFoot*>(param);
        CDataObj* obj = c.Object(q->objId);
        if (!obj)
            return false;
        float t = 0, fx = px, fy = py;
        if (!obj->FindApeakFoot(px, py, &t, &fx, &fy))
        {
            fx = px;
            fy = py;
            obj->GetNearestPt(fx, fy, t);
        }
        if (q->lenText.empty())
        {
            x = fx;
            y = fy;
            break;
        }
        Toward(px, py, fx, fy, c.Signed(q->lenText, q->lenTable), x, y);
        break;
    }
    case pgmApeak::Kind:
    {
        const pgmApeak* q = static_cast<const pgmApeak*>(param);
        CDataObj* obj = c.Object(q->objId);
        if (!obj)
            return false;
        float t = 0, fx = 0, fy = 0;
        if (!obj->FindApeakFoot(px, py, &t, &fx, &fy))
            t = 0;
        float nx = 0, ny = 0;
        if (!obj->GetNormal(t, nx, ny))
            return false;
        if (q->targetId < 0 && q->reverse)
        {
            nx = -nx;
            ny = -ny;
        }
        const float v = q->targetId < 0 ? c.Signed(q->lenText, q->lenTable) : 0.0f;
        if (!AlongOrCross(c, p, q->targetId, nx, ny, v, x, y))
            return false;
        break;
    }
    case pgmApeakApeak::Kind:
    {
        const pgmApeakApeak* q = static_cast<const pgmApeakApeak*>(param);
        CDataObj* obj = c.Object(q->objId);
        const CPointF* at = c.store->GetPoint(q->ptId);
        if (!obj || !at)
            return false;
        const float t = obj->IsSpline() ? static_cast<CSpline*>(obj)->FindKnot(at->x(), at->y()) : 0.0f;
        float nx = 0, ny = 0;
        if (!obj->GetNormal(t, nx, ny))
            return false;
        CMathOp::PtToLineApeak(px, py, at->x(), at->y(), at->x() + nx, at->y() + ny, x, y, nullptr);
        break;
    }
    default:
        return false;
    }
    if (!Finite(x, y))
        return false;
    x += param->dx;
    y += param->dy;
    return true;
}
} // namespace

bool CPointEvaluator::Evaluate(CDataManage* store, const CPtGenMethod& method, const Place* previous, float& x,
                               float& y)
{
    x = 0;
    y = 0;
    const pgmParam* param = method.GetParam();
    if (!store || !param)
        return false;
    const Context c{store, store->GetSize()};
    float px = 0, py = 0;
    bool ok = false;
    if (method.GetKind() == pgmFree::Kind)
    {
        const pgmFree* p = static_cast<const pgmFree*>(param);
        px = p->x;
        py = p->y;
        ok = true;
    }
    else if (NeedsPrevious(method.GetKind()))
        ok = previous && RelativePosition(c, method, *previous, px, py);
    else
        ok = Position(c, method, px, py);
    // Numbers from damaged tables or degenerate geometry, and places beyond
    // model geometry, make no point.
    if (!ok || !CMathOp::IsCoordinate(px, py))
        return false;
    x = px;
    y = py;
    return true;
}
