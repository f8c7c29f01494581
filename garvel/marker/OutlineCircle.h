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
    bool Collide(const COutlineCircle& other) const;

    _PointF center{-1, -1};
    float radius = 0;
    unsigned int begin = 0;
    unsigned int end = 0;
};
