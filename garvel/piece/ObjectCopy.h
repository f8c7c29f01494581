#pragma once

#include <cmath>
#include <map>
#include <vector>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/PointF.h"

// What the piece copies, the piece combine and the history's copying steps
// share: copies of objects on mapped points, the side of a one-sided slot
// after a mirror, and the turn between two directions. Internal to the
// library.
namespace ObjectCopy
{
// Old point id to the point that takes its place.
typedef std::map<int, CPointF*> PointMap;

inline CPointF* Mapped(const PointMap& map, const CPointF* pt)
{
    if (!pt)
        return nullptr;
    auto it = map.find(pt->GetID());
    return it == map.end() ? nullptr : it->second;
}

// A new object of the store like obj (a line, spline or circle of the same
// radius) on the mapped points, without obj's drawing properties; null for
// another kind or a point the map does not hold.
inline CDataObj* CopyOnto(CDataManage* store, const CDataObj* obj, const PointMap& map)
{
    if (obj->IsLine())
    {
        CPointF* a = Mapped(map, obj->Point(0));
        CPointF* b = Mapped(map, obj->Point(1));
        return a && b ? store->AddLine(a, b) : nullptr;
    }
    if (obj->IsSpline())
    {
        std::vector<CPointF*> list;
        for (int i = 0; i < obj->NumPoints(); ++i)
        {
            CPointF* pt = Mapped(map, obj->Point(i));
            if (!pt)
                return nullptr;
            list.push_back(pt);
        }
        CSpline* spline = store->AddSpline();
        for (CPointF* pt : list)
            spline->AddPoint(pt);
        return spline;
    }
    if (obj->IsCircle())
    {
        CPointF* centre = Mapped(map, obj->Point(0));
        return centre ? store->AddCircle(centre, static_cast<const CCircle*>(obj)->GetR()) : nullptr;
    }
    return nullptr;
}

// A slot off to one side runs on the other side after a mirror.
inline void SwapSlotSide(CDataObj* obj)
{
    CUTSLOT* slot = obj->GetSlot();
    if (slot->kind == 1)
        slot->kind = 2;
    else if (slot->kind == 2)
        slot->kind = 1;
}

// The signed angle (radians, anticlockwise) that turns the direction
// (ax, ay) onto (bx, by); 0 when either is shorter than the tolerance.
// Taken from cross and dot product, it stays exact where the two are nearly
// the same or opposite, where the cosine rule loses its precision.
inline float TurnBetween(float ax, float ay, float bx, float by)
{
    const double la = std::hypot(double(ax), double(ay)), lb = std::hypot(double(bx), double(by));
    if (la < CMathOp::Tolerance || lb < CMathOp::Tolerance)
        return 0;
    return float(std::atan2(double(ax) * by - double(ay) * bx, double(ax) * bx + double(ay) * by));
}
} // namespace ObjectCopy
