#pragma once

// The curve library's own small plane geometry. It is internal to BSpline
// (not exported): the library does not link the model, whose CMathOp offers
// the same kind of functions with a different tolerance.
//
// Every "is zero" and "do these coincide" below uses GeoTolerance. Angles run
// counterclockwise from the positive x axis, in radians unless degrees are
// asked for.

constexpr double GeoTolerance = 0.000001;
constexpr double GeoDegreesPerRadian = 57.29577951308232;

float GeoDist(float x1, float y1, float x2, float y2);

// Direction of (x2 - x1, y2 - y1) in [0, 2pi) or [0, 360); 0 when both
// differences are zero.
float GeoAngle(float x1, float y1, float x2, float y2, bool degrees);

// Signed angle from the direction of segment 2 (x3, y3)->(x4, y4) to that of
// segment 1 (x1, y1)->(x2, y2): positive when segment 1 points
// counterclockwise of segment 2, in (-pi, pi]. 0 when either segment has no
// length (acute is then left alone). acute, when given, tells whether the
// two directions are at most 90 degrees apart.
float GeoSegSegAngle(float x1, float y1, float x2, float y2,
                     float x3, float y3, float x4, float y4,
                     bool degrees, bool* acute = nullptr);

// Whether fabs(GeoSegSegAngle(..., true)) <= 0.5f for these segments, the
// same answer without the arc cosine and the side test where the bend is
// clearly on one side of half a degree. For thinning long runs of samples.
bool GeoBendsAtMostHalfDegree(float x1, float y1, float x2, float y2,
                              float x3, float y3, float x4, float y4);

// Counterclockwise by angle radians about (cx, cy).
void GeoRotate(float& x, float& y, float angle, float cx, float cy);

// Scales the point by s about (cx, cy).
void GeoScaleTrans(float& x, float& y, float s, float cx, float cy);

// Foot (fx, fy) of the perpendicular from (x, y) on the whole line through
// the two points, and its parameter t (0 at the first point, 1 at the
// second, unbounded). Coincident points give their midpoint and t = 0.
void GeoPtToLineApeak(float x, float y, float x1, float y1, float x2, float y2,
                      float& fx, float& fy, float* t = nullptr);

// Mirrors (x, y) across the line through the two points.
void GeoSymmetryPt(float& x, float& y, float x1, float y1, float x2, float y2);

// Side of (x, y): 1 right of the line, -1 left of it, 0 on it or when the
// line has no length. Directed, the line runs from (x1, y1) to (x2, y2);
// undirected, it is first turned to point leftwards, so that 1 means above
// (for a vertical line: at greater x) whatever the order of the points.
int GeoPtToLineDirect(float x, float y, float x1, float y1, float x2, float y2,
                      bool directed);
