#pragma once

#include <vector>

#include "garvel/GarvelExport.h"
#include "garvel/marker/OutlineCircle.h"
#include "garvel/marker/PointF.h"

// One closed polygon of the collision engine, in world coordinates. The
// closing edge from the last vertex back to the first is implied; the first
// vertex is not repeated.
//
// Once a contour belongs to an engine it runs clockwise (x right, y up): the
// engine turns a counter-clockwise one when it takes it, because the
// penetration depth reads the two contours' cut-off stretches in that sense.
class GARVEL_API CContour
{
public:
    CContour() = default;
    CContour(const CContour&) = default;
    CContour(CContour&&) = default;
    CContour& operator=(const CContour&) = default;
    CContour& operator=(CContour&&) = default;
    virtual ~CContour();

    // The mean of the vertices; (0, 0) when there are none.
    void GetCenter(float& x, float& y) const;
    // Drops every inner vertex where the outline turns by no more than
    // tolerance radians, and every vertex next to an edge of no length; the
    // first and the last vertex always stay. Fewer than three vertices are
    // left alone. The outline circles are not refreshed: the vertices left
    // are a subset, so the old circles still enclose them.
    void Optimize(float tolerance);

    std::vector<_PointF> vertices;
    // The cloth border: no point counts as inside it, so that a piece lying
    // on the cloth does not collide with the border around it.
    bool noInside = false;
    int id = -1;
    // A disabled contour takes part in no collision test.
    bool enabled = true;
    // Filled by the engine: one circle around all the edges.
    std::vector<COutlineCircle> circles;
};
