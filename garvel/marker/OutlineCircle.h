#pragma once

#include "garvel/GarvelExport.h"
#include "garvel/marker/PointF.h"

// A circle around a run of consecutive edges of one contour: edge k runs from
// vertex k mod n to vertex (k + 1) mod n, and the run is [begin, end). Two
// contours are compared edge by edge only where such circles meet.
class GARVEL_API COutlineCircle
{
public:
    COutlineCircle() = default;
    COutlineCircle(const COutlineCircle&) = default;
    COutlineCircle(COutlineCircle&&) = default;
    COutlineCircle& operator=(const COutlineCircle&) = default;
    COutlineCircle& operator=(COutlineCircle&&) = default;
    virtual ~COutlineCircle();

    // Whether the two circles meet, touching included. A circle never meets
    // itself, so that a contour tested against itself reports no crossings.
    // Inline: it runs for every pair of contours a test meets.
    bool Collide(const COutlineCircle& other) const
    {
        return this != &other && WithinReach(center, other.center, double(radius) + other.radius);
    }

    // Whether p and q lie at most reach apart; never for a negative reach.
    // Compared squared, without a square root.
    static bool WithinReach(const _PointF& p, const _PointF& q, double reach)
    {
        const double dx = double(p.x) - q.x;
        const double dy = double(p.y) - q.y;
        return reach >= 0 && reach * reach >= dx * dx + dy * dy;
    }

    _PointF center{-1, -1};
    float radius = 0;
    unsigned int begin = 0;
    unsigned int end = 0;
};
