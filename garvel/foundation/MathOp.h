#pragma once

#include <cmath>

#include "garvel/GarvelExport.h"

// Plane geometry shared by the drawing objects, pieces, flags, seam
// allowances, history commands and the tools: distances, directions, turning
// and scaling about a centre, perpendicular feet, sides of lines, crossings,
// clipping, areas, hulls and enclosing rectangles.
//
// Angles run from the positive x axis towards the positive y axis, in
// radians unless a flag asks for degrees. One tolerance, Tolerance, decides
// every "is zero" and "do these points coincide" below.
//
// The float functions compute in double and round to float only when they
// hand a value back, so a chain of float calls does not pile up rounding.
//
// Polygons come as two parallel arrays (all x, all y); the point sets of
// ConvexHull and MinAreaRect are one interleaved array x0, y0, x1, y1, ...
class GARVEL_API CMathOp
{
public:
    static constexpr double Tolerance = 0.00001;
    static constexpr double DegreesPerRadian = 57.29577951308232;
    // No coordinate, length or angle of a garment or marker comes near this,
    // in any unit; a record that holds a larger (or a non-finite) value is
    // damaged, and such values would only make the curve library fail.
    static constexpr float MaxCoordinate = 1e6f;

    // Whether a value read from a record can be model geometry: finite and
    // within MaxCoordinate either side of 0.
    static bool IsCoordinate(double v) { return std::isfinite(v) && std::fabs(v) <= double(MaxCoordinate); }
    static bool IsCoordinate(double x, double y) { return IsCoordinate(x) && IsCoordinate(y); }

    CMathOp() = default;
    CMathOp(const CMathOp&) = default;
    // The class holds nothing, so there is nothing to copy.
    CMathOp& operator=(const CMathOp&) { return *this; }

    static float Dist(float x1, float y1, float x2, float y2);
    static double Dist(double x1, double y1, double x2, double y2);

    // Direction from (x1, y1) to (x2, y2) in [0, 2pi) or [0, 360); 0 when
    // the points coincide.
    static float Angle(float x1, float y1, float x2, float y2, bool degrees);

    // Signed angle from the direction of segment 2 to that of segment 1:
    // positive when segment 1 points counterclockwise of segment 2. 0 when
    // either segment has no length (acute is then left alone). acute, when
    // given, tells whether the two directions are at most 90 degrees apart.
    static float SegSegAngle(float x1, float y1, float x2, float y2,
                             float x3, float y3, float x4, float y4,
                             bool degrees, bool* acute = nullptr);

    // Counterclockwise by angle radians about (cx, cy).
    static void Rotate(float& x, float& y, float angle, float cx, float cy);
    static void Rotate(double& x, double& y, double angle, double cx, double cy);

    static void ScaleTrans(float& x, float& y, float s, float cx, float cy);
    static void ScaleTrans2(float& x, float& y, float sx, float sy, float cx, float cy);

    // Unit vector from (x1, y1) towards (x2, y2); (0, 0) for coincident points.
    static void GetVector(float x1, float y1, float x2, float y2, float& vx, float& vy);
    static void GetVector(double x1, double y1, double x2, double y2, double& vx, double& vy);

    // Whether (x, y) lies within tol of the segment, or of its whole line
    // when line is true.
    static bool PtOnSegment(float x, float y, float x1, float y1, float x2, float y2,
                            float tol, bool line);

    // Even-odd test. Two vertices stand for a segment that accepts points up
    // to 1.0 away; one vertex accepts only itself. Boundary points may fall
    // either way.
    static bool PtInPolygon(float x, float y, const float* xs, const float* ys, int n);

    // Whether the segments are perpendicular within tol degrees.
    static bool SegSegApeak(float x1, float y1, float x2, float y2,
                            float x3, float y3, float x4, float y4, float tol);

    // Distance from (x, y) to the whole line through the two points, not to
    // the segment; to (x1, y1) when the two points coincide.
    static float PtToSegment(float x, float y, float x1, float y1, float x2, float y2);

    // Foot (fx, fy) of the perpendicular from (x, y) on the line through the
    // two points, and its parameter t (0 at the first point, 1 at the second,
    // unbounded). Coincident points give their midpoint and t = 0.
    static void PtToLineApeak(float x, float y, float x1, float y1, float x2, float y2,
                              float& fx, float& fy, float* t = nullptr);
    static void PtToLineApeak(double x, double y, double x1, double y1, double x2, double y2,
                              double& fx, double& fy, double* t = nullptr);

    // Mirrors (x, y) across the line through the two points.
    static void SymmetryPt(float& x, float& y, float x1, float y1, float x2, float y2);

    // Side of (x, y): directed, 1 right and -1 left of (x1, y1)->(x2, y2);
    // undirected, 1 above and -1 below the line (for a vertical line, 1 at
    // greater x) whatever the order of the points. 0 on the line or for a
    // line of no length.
    static int PtToLineDirect(float x, float y, float x1, float y1, float x2, float y2,
                              bool directed);
    // Side by the signed area: -1 left of (x1, y1)->(x2, y2), 1 right, 0 on it.
    static int PtToLineDirect_New(float x, float y, float x1, float y1, float x2, float y2);

    // The point at distance |len| from (x3, y3) on the perpendicular to the
    // segment: on the upper side (right of a vertical segment) for positive
    // len, on the other side for negative len.
    static void CalcuPtWithSegmentApeak(float x1, float y1, float x2, float y2,
                                        float x3, float y3, float len, float& ox, float& oy);

    // Crossing of two segments, or of their whole lines when line is true.
    // Only the first segment bounds the crossing; the second one only
    // through its bounding box. False for parallel lines.
    static bool SegSegCross(float x1, float y1, float x2, float y2,
                            float x3, float y3, float x4, float y4,
                            float* x, float* y, bool line);
    // Crossing of the two whole lines with its parameters t along the first
    // and s along the second (0 at a start, 1 at an end); t and s are
    // written when given. False for parallel lines.
    static bool SegSegCross(float x1, float y1, float x2, float y2,
                            float x3, float y3, float x4, float y4,
                            float* x, float* y, float* t, float* s);
    static bool SegSegCross(double x1, double y1, double x2, double y2,
                            double x3, double y3, double x4, double y4,
                            double* x, double* y, double* t, double* s);

    // Whether the two closed segments meet. Parallel segments never do, even
    // when they overlap.
    static bool IsSegCrossed(float x1, float y1, float x2, float y2,
                             float x3, float y3, float x4, float y4);

    // Clips the segment to the rectangle; false when none of it is inside.
    // Note the order of the rectangle: xmin, xmax, ymin, ymax.
    static bool ClipLineByRect(float x1, float y1, float x2, float y2,
                               float xmin, float xmax, float ymin, float ymax,
                               float& ox1, float& oy1, float& ox2, float& oy2);

    // Positive for a counterclockwise triangle unless absolute.
    static float TriangleArea(float x1, float y1, float x2, float y2, float x3, float y3,
                              bool absolute);
    // Unsigned area; 0 below three vertices.
    static float PolygonArea(const float* xs, const float* ys, int n);
    // 1 counterclockwise (or no area), -1 clockwise, 0 below three vertices.
    static int PolygonOrientation(const float* xs, const float* ys, int n);

    // Angle opposite side c of the triangle with sides a, b, c: 0 when c is
    // zero or c is too short to close the triangle, the straight angle when
    // a and b cannot reach around c.
    static float TriangleAngle(float a, float b, float c, bool degrees);

    // Replaces the n points by their convex hull, counterclockwise from the
    // lowest (then leftmost) point. False when fewer than three points come
    // in (nothing changes) or when the hull has no area (the points that
    // remain are written back).
    static bool ConvexHull(float* pts, int& n);
    // Replaces the points by the four corners of their smallest enclosing
    // rectangle, counterclockwise; n becomes 4. The array must hold four
    // points even when fewer come in.
    static bool MinAreaRect(float* pts, int& n);

protected:
    // Solves the n x n system a.x = b (a row by row) in place by Gaussian
    // elimination with complete pivoting; b receives x. False when singular.
    static bool Agaus(double* a, double* b, int n);
    // Region code of a point against a rectangle: 1 left, 2 right, 8 below,
    // 4 above.
    static int Encode(float x, float y, float xmin, float xmax, float ymin, float ymax);
};
