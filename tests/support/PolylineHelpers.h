#pragma once

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "output/FloatArray.h"
#include "output/PolylineFBase.h"
#include "output/PolylineI.h"

// Polylines written and read as lists of points, so that the cases of the
// polyline tests read as brace lists such as {{0, 0}, {10, 0}, {10, 10}}.
// Where a list is given as braces the points are floats, as the polylines
// hold them; a named list may hold doubles. Integer polylines give lists of
// ints.
namespace PolylineHelpers
{
template <typename T> using PointList = std::vector<std::pair<T, T>>;
using Points = PointList<float>;
using IntPoints = PointList<int>;

// Appends the points to p, in order.
template <typename T = float> void AddPoints(CPolylineFBase& p, const PointList<T>& points)
{
    for (const auto& q : points)
        p.AddPoint(float(q.first), float(q.second));
}

template <typename T = float> CPolylineFBase Poly(const PointList<T>& points)
{
    CPolylineFBase p;
    AddPoints(p, points);
    return p;
}

// The points of p, in order.
template <typename T = float> PointList<T> PointsOf(const CPolylineFBase& p)
{
    PointList<T> out;
    for (int i = 0; i < p.GetCount(); ++i)
    {
        float x = 0;
        float y = 0;
        p.GetPoint(i, x, y);
        out.emplace_back(x, y);
    }
    return out;
}

inline IntPoints PointsOf(const CPolylineI& p)
{
    IntPoints out;
    for (int i = 0; i < p.GetCount(); ++i)
    {
        int x = 0;
        int y = 0;
        p.GetPoint(i, x, y);
        out.emplace_back(x, y);
    }
    return out;
}

// The points whose coordinates stand at the same places of xs and ys, as the
// crossing functions give them; as many as the shorter array holds.
inline Points PointsOf(const CFloatArray& xs, const CFloatArray& ys)
{
    Points out;
    for (unsigned i = 0; i < xs.GetCount() && i < ys.GetCount(); ++i)
        out.emplace_back(xs[i], ys[i]);
    return out;
}

// As many points as expected, each coordinate within tol of the expected
// one; what names the points in the messages.
template <typename T>
void ExpectPointsNear(const PointList<T>& got, const PointList<T>& expected, double tol, const char* what = "point")
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_NEAR(got[i].first, expected[i].first, tol) << what << " " << i;
        EXPECT_NEAR(got[i].second, expected[i].second, tol) << what << " " << i;
    }
}

// The points of p are the expected ones, each coordinate within tol.
template <typename T = float>
void ExpectPoints(const CPolylineFBase& p, const PointList<T>& expected, double tol = 1e-5f)
{
    ExpectPointsNear(PointsOf<T>(p), expected, tol);
}
} // namespace PolylineHelpers
