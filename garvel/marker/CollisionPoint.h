#pragma once

#include "garvel/GarvelExport.h"
#include "garvel/marker/PointF.h"

// One meeting of an edge of contour A with an edge of contour B. Only what
// the engine was asked to compute is filled; the rest stays zero.
struct GARVEL_API CCollisionPoint
{
    // Where the edges meet.
    _PointF point;
    // Unit normal of B's edge: its direction turned a quarter counter-clockwise.
    _PointF normal;
    // The cross product of A's and B's edge directions is positive.
    bool orientation = false;
    // Vertex indices of A's edge (aEnd = (aStart + 1) mod nA) and of B's.
    unsigned int aStart = 0;
    unsigned int aEnd = 0;
    unsigned int bStart = 0;
    unsigned int bEnd = 0;
};
