#pragma once

// The crossings of a full circle with a segment, another circle or a curve,
// worked out from the circle's equation. SISL's intersection of two curves
// subdivides them, and on a circle (a closed rational curve) that
// subdivision copies overlapping memory; no circle goes that way. Internal
// to BSpline.
//
// A circle is (cx, cy, r), its radius |r|, starting at (cx + r, cy) and
// running counterclockwise, as SISL's circle does. Crossings come in order
// round the circle from its start, the order SISL's subdivision mostly
// found them in (not always: it follows the subdivision). A segment or
// circle whose two crossings lie within CrossTolerance of each other
// touches the circle once; a figure that comes within CrossTolerance of
// the circle without crossing it touches it once, where it comes nearest.

#include <vector>

#include <sisl.h>

// The geometric tolerance of every crossing in the library.
constexpr double CrossTolerance = 0.001;

struct CrossPoint
{
    float x;
    float y;
};

// Whether the values make a circle: finite, and a radius of some length.
bool IsCircle(float cx, float cy, float r);

// The crossings of the segment with the circle, taken on the segment, in
// order round the circle. False when either figure is missing (a segment of no
// length, no circle, a value that is not finite).
bool SegmentCircleCrossings(float x1, float y1, float x2, float y2, float cx, float cy, float r,
                            std::vector<CrossPoint>& points);

// The crossings of two circles, taken on the first, in order along it.
// Circles of one centre have none. False when either is no circle.
bool CircleCircleCrossings(float cx1, float cy1, float r1, float cx2, float cy2, float r2,
                           std::vector<CrossPoint>& points);

// The crossings of the circle with a polynomial curve (every curve the
// library makes), taken on the circle, in order along it. False when the
// circle or the curve is missing, or the curve is rational.
bool CircleCurveCrossings(float cx, float cy, float r, SISLCurve* curve, std::vector<CrossPoint>& points);
