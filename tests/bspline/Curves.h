/*
 * Helpers for the curve tests: Curve builds and generates a CBSpline from a point list, and the
 * other functions read list points or curve points back as std::pair so they can be compared
 * directly.
 */
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "bspline/BSpline.h"

using PointList = std::initializer_list<std::pair<float, float>>;

// A curve through (or, points-only, near) the points, generated.
inline CBSpline Curve(PointList points, bool onlyPoints = false)
{
    CBSpline curve;
    for (const auto& p : points)
        curve.AddPoint(p.first, p.second);
    curve.OnlyUsePts(onlyPoints);
    // The result of Generate is not checked here; tests that depend on it check GetHandle
    // themselves.
    curve.Generate();
    return curve;
}

inline std::pair<float, float> PointOf(const CBSpline& curve, int i)
{
    // Starts at (0, 0), so whatever GetPoint leaves unwritten reads as the origin.
    std::pair<float, float> p{0.0f, 0.0f};
    curve.GetPoint(i, p.first, p.second);
    return p;
}

inline std::pair<float, float> LastPointOf(const CBSpline& curve)
{
    // On a curve with no points this asks for index -1.
    return PointOf(curve, curve.GetPointCount() - 1);
}

inline std::pair<float, float> CurvePointAt(const CBSpline& curve, float t)
{
    std::pair<float, float> p{0.0f, 0.0f};
    curve.GetSplinePt(t, p.first, p.second);
    return p;
}
