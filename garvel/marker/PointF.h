#pragma once

#include "garvel/GarvelExport.h"

// The bare float point of the collision engine: two coordinates, compared
// exactly, never normalised. Not the construction point of pieces (CPointF),
// which has an identity and a generation method.
struct GARVEL_API _PointF
{
    float x = 0;
    float y = 0;

    _PointF() = default;
    _PointF(float px, float py) : x(px), y(py) {}

    _PointF operator+(const _PointF& q) const { return _PointF(x + q.x, y + q.y); }
    _PointF operator-(const _PointF& q) const { return _PointF(x - q.x, y - q.y); }
    _PointF& operator+=(const _PointF& q)
    {
        x += q.x;
        y += q.y;
        return *this;
    }
    _PointF& operator-=(const _PointF& q)
    {
        x -= q.x;
        y -= q.y;
        return *this;
    }
    bool operator==(const _PointF& q) const { return x == q.x && y == q.y; }
    bool operator!=(const _PointF& q) const { return !(*this == q); }

    float distance(const _PointF& q) const;
    // This point turned by a degrees counter-clockwise (x right, y up) about c.
    _PointF rotate(const _PointF& c, float a) const;
};
