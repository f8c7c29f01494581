#pragma once

#include "garvel/drawing/DataObj.h"
#include "garvel/piece/PointF.h"

// The first and the last control point of an object; null for none.
inline CPointF* FirstPoint(const CDataObj* obj)
{
    return obj && obj->NumPoints() > 0 ? obj->Point(0) : nullptr;
}

inline CPointF* LastPoint(const CDataObj* obj)
{
    return obj && obj->NumPoints() > 0 ? obj->Point(obj->NumPoints() - 1) : nullptr;
}
