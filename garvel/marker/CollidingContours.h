#pragma once

#include <vector>

#include "garvel/GarvelExport.h"
#include "garvel/marker/CollisionPoint.h"
#include "garvel/marker/PointF.h"

class CContour;

// One colliding pair of contours as the engine reports it. The contours are
// not owned: A belongs to the engine whose Collide ran, B to the other one.
// The pointers stay valid while contours are added to either engine and
// become invalid when a contour is removed or the engine is assigned to.
struct GARVEL_API CCollidingContours
{
    CCollidingContours(const CContour* a, const CContour* b, bool insideFound)
        : contourA(a), contourB(b), inside(insideFound)
    {
    }

    const CContour* contourA;
    const CContour* contourB;
    // Found by the inside test (one contour wholly inside the other, no
    // crossings) rather than by edge crossings.
    bool inside;
    // The crossings in the order found, that is along A.
    std::vector<CCollisionPoint> points;
    // Set by the depth calculation: the mean direction in which B would have
    // to move to leave A, the depth of the overlap, and the two vertices that
    // give that depth (one on A's stretch, one on B's).
    _PointF normal;
    float depth = 0;
    _PointF depthStart;
    _PointF depthEnd;
};
