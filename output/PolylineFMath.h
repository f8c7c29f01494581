#pragma once

// The double-precision geometry that CPolylineFBase's members share across
// their files (PolylineFBase*.cpp): its tolerances, points, lengths along a
// polyline and the places where it is cut.
//
// The polyline's geometry computes in double and rounds to float only when
// a value is handed back: callers chain cuts, crossings and joins, and float
// arithmetic in between would let the pieces drift apart. Points that are
// not finite never take part in a measure or a crossing; they must not
// crash, loop or poison a sort.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "output/PolylineFBase.h"

namespace PolylineFMath
{

// Two points closer than this are one point: a crossing seen from both
// segments at a vertex, or a cut landing on a vertex. Far below what a
// pattern, a plotter or a cutter can resolve, far above the rounding of
// double arithmetic on float coordinates.
inline constexpr double Coincide = 0.00001;
// Slack on segment parameters, so that a crossing exactly at a vertex is
// found from both segments however the division rounds; the two finds are
// merged afterwards.
inline constexpr double ParamSlack = 1e-9;
// Ends this close make a polyline closed, and let two polylines be joined.
// Callers join and close their lines with this same margin.
inline constexpr double ClosedGap = 0.001;
// A ray does not meet the polyline at its own origin.
inline constexpr double RayStart = 0.000001;
// Segments shorter than this carry no direction for the line styles.
inline constexpr double Collapsed = 1e-7;
// A pattern that would repeat more often than this along one line is finer
// than any output shows and would only fill memory; it is drawn solid.
inline constexpr double MaxRepeats = 1000000;
// A mitre reaching further than this many offsets from its corner is
// bevelled instead, so a sharp turn does not throw a spike.
inline constexpr double MitreLimit = 4;
inline constexpr double DegToRad = 0.017453292519943295;
// Runs of segments share one bounding box, so that crossing two long
// polylines only compares segments whose runs overlap.
inline constexpr int RunLength = 16;

struct Pt
{
    double x;
    double y;
};

inline bool Finite(const Pt& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

inline double Det(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

inline double Dist(const Pt& a, const Pt& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

inline Pt Lerp(const Pt& a, const Pt& b, double t)
{
    // The ends exactly, so a crossing at a vertex is that vertex.
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// Rounds a double to the float nearest to it. Values beyond the float range
// become infinite here: a plain conversion of them is undefined.
inline float ToFloat(double v)
{
    const double largest = std::numeric_limits<float>::max();
    if (v > largest)
        return std::numeric_limits<float>::infinity();
    if (v < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

inline std::vector<Pt> PointsOf(const std::vector<float>& xs, const std::vector<float>& ys)
{
    std::vector<Pt> pts(xs.size());
    for (size_t i = 0; i < xs.size(); ++i)
        pts[i] = {xs[i], ys[i]};
    return pts;
}

// Where a polyline is cut: on segment seg (from point seg to seg + 1) at
// parameter t, at the point (x, y).
struct Station
{
    int seg;
    double t;
    float x;
    float y;
};

// A place on segment i; with snap, one within Coincide of a vertex is the
// vertex itself, so a cut never leaves a near-duplicate point.
inline Station OnSegment(const std::vector<float>& xs, const std::vector<float>& ys, int i, double t, double len,
                         bool snap)
{
    const size_t a = size_t(i);
    if (t <= 0 || (snap && t * len < Coincide))
        return {i, 0, xs[a], ys[a]};
    if (t >= 1 || (snap && (1 - t) * len < Coincide))
        return {i, 1, xs[a + 1], ys[a + 1]};
    const Pt p = Lerp({xs[a], ys[a]}, {xs[a + 1], ys[a + 1]}, t);
    return {i, t, ToFloat(p.x), ToFloat(p.y)};
}

inline double SegmentLength(const std::vector<float>& xs, const std::vector<float>& ys, size_t i, size_t j)
{
    return std::hypot(double(xs[j]) - xs[i], double(ys[j]) - ys[i]);
}

// Segments without a finite length are left out, as the walks along the
// polyline step over them.
inline double TotalLength(const std::vector<float>& xs, const std::vector<float>& ys)
{
    double sum = 0;
    for (size_t i = 1; i < xs.size(); ++i)
    {
        const double len = SegmentLength(xs, ys, i - 1, i);
        if (std::isfinite(len))
            sum += len;
    }
    return sum;
}

// The place at arc length d from the start, d clamped to the polyline.
// Needs at least one point. Segments of no (or no finite) length are
// stepped over.
inline Station StationAtLength(const std::vector<float>& xs, const std::vector<float>& ys, double d, bool snap)
{
    const int n = int(xs.size());
    if (!(d > 0))
        return {0, 0, xs[0], ys[0]};
    double acc = 0;
    for (int i = 0; i + 1 < n; ++i)
    {
        const double len = SegmentLength(xs, ys, size_t(i), size_t(i) + 1);
        if (!(len > 0) || !std::isfinite(len))
            continue;
        if (acc + len >= d)
            return OnSegment(xs, ys, i, (d - acc) / len, len, snap);
        acc += len;
    }
    if (n < 2)
        return {0, 0, xs[0], ys[0]};
    return {n - 2, 1, xs[size_t(n) - 1], ys[size_t(n) - 1]};
}

// An empty polyline with the flags of the source.
inline CPolylineFBase EmptyLike(const CPolylineFBase& source)
{
    CPolylineFBase p;
    p.SetFlag(source.GetFlag());
    p.SetOutline(source.IsOutline());
    return p;
}

} // namespace PolylineFMath
