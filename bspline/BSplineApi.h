#pragma once

#include "bspline/BSplineExport.h"

class CBSpline;
class CFloatArray;

// Crossings of two plane figures: a segment (x1, y1, x2, y2), a full circle
// (cx, cy, r) or a curve. The first figure's arguments come first; a
// crossing's point is taken on the first figure. The caller's curves are
// never changed.
//
// The single-crossing overloads set (x, y) to 0 first, store the first
// crossing SISL lists and return how many crossings SISL found. Segment with
// circle is the exception: it takes the last crossing in SISL's list that
// lies in the segment's bounding box and returns its position in the list
// (from 1), 0 when none does.
//
// The all-crossings overloads empty both arrays first, append every crossing
// in SISL's order (segment with circle: only those in the segment's
// bounding box), leave out a point that repeats the one appended before it
// within 0.000001, and return the number stored.
//
// A missing figure (null or ungenerated curve, segment of no length, circle
// of no radius, a NaN or infinite value) or a SISL failure finds nothing.
BSPLINE_API int apiCross(float x1, float y1, float x2, float y2,
                         float x3, float y3, float x4, float y4, float* x, float* y);
BSPLINE_API int apiCross(float x1, float y1, float x2, float y2,
                         float cx, float cy, float r, float* x, float* y);
BSPLINE_API int apiCross(float x1, float y1, float x2, float y2,
                         float cx, float cy, float r, CFloatArray* xs, CFloatArray* ys);
BSPLINE_API int apiCross(float x1, float y1, float x2, float y2,
                         CBSpline* curve, float* x, float* y);
BSPLINE_API int apiCross(float x1, float y1, float x2, float y2,
                         CBSpline* curve, CFloatArray* xs, CFloatArray* ys);
BSPLINE_API int apiCross(float cx1, float cy1, float r1,
                         float cx2, float cy2, float r2, float* x, float* y);
BSPLINE_API int apiCross(float cx1, float cy1, float r1,
                         float cx2, float cy2, float r2, CFloatArray* xs, CFloatArray* ys);
BSPLINE_API int apiCross(float cx, float cy, float r, CBSpline* curve, float* x, float* y);
BSPLINE_API int apiCross(float cx, float cy, float r, CBSpline* curve, CFloatArray* xs, CFloatArray* ys);
BSPLINE_API int apiCross(CBSpline* first, CBSpline* second, float* x, float* y);
BSPLINE_API int apiCross(CBSpline* first, CBSpline* second, CFloatArray* xs, CFloatArray* ys);

// A new curve joining a's chosen end to b's chosen end (b is moved so that
// the ends meet), resampled into n points (20 when n < 2); the caller
// deletes it. Null when either curve is missing or SISL fails.
BSPLINE_API CBSpline* apiJoin(CBSpline* a, bool aStart, CBSpline* b, bool bStart, int n);

// Samples the full circle, starting and ending at (cx + r, cy), into a new
// array of x, y float pairs (freed with delete[]), dropping points where it
// bends by at most half a degree. Returns the number of points; 0 and a null
// array for a circle of no length.
BSPLINE_API int apiGetCirclePts(float cx, float cy, float r, float** pts);
