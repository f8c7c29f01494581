/*
 * Plane intersection and construction helpers built on SISL. Segments and circles become temporary
 * SISL curves, and CBSpline curves are copied; each apiCross overload hands a pair of these to
 * Crossings, which calls s1857. Pointer overloads write one crossing to x and y and return a
 * count. Array overloads fill xs and ys with crossings, skipping consecutive repeats, and return
 * how many they kept. SislCurvePtr holds every temporary curve, so each one is freed when its call
 * returns. apiJoin joins two curves at chosen ends and resamples the result, and apiGetCirclePts
 * samples a circle into a new float array.
 */
#include "bspline/BSplineApi.h"

#include <math.h>

#include <algorithm>
#include <vector>

#include "bspline/BSpline.h"
#include "bspline/PlaneGeometry.h"
#include "bspline/SislSupport.h"
#include "output/FloatArray.h"

namespace {
// A circle longer than this many tenths of a unit would be sampled at that
// rate for nothing: bends below half a degree are dropped afterwards
// anyway. It only touches radii above about 1590 units.
constexpr double MaxCircleSpans = 100000;

// Builds a straight cubic curve from (x1, y1) to (x2, y2), with its parameter starting at 0. Null
// for a non-finite coordinate, for ends closer than GeoTolerance, or when SISL reports an error.
SislCurvePtr SegmentCurve(float x1, float y1, float x2, float y2)
{
    if (!AllFinite({x1, y1, x2, y2}) || GeoDist(x1, y1, x2, y2) < GeoTolerance)
        return nullptr;
    double start[2] = {x1, y1};
    double end[2] = {x2, y2};
    double endParameter = 0;
    SISLCurve* curve = nullptr;
    int status = 0;
    s1602(start, end, 4, 2, 0.0, &endParameter, &curve, &status);
    if (status < 0)
        return nullptr;
    return SislCurvePtr(curve);
}

// Null for a non-finite input or for |r| below GeoTolerance. A negative r only moves the start
// point to cx + r, to the left of the centre.
SislCurvePtr CircleCurve(float cx, float cy, float r)
{
    if (!AllFinite({cx, cy, r}) || fabs(r) < GeoTolerance)
        return nullptr;
    // An angle above 2 pi makes SISL close the circle.
    double start[2] = {double(cx) + r, cy};
    double centre[2] = {cx, cy};
    SISLCurve* curve = nullptr;
    int status = 0;
    s1303(start, 0.001, 7.0, centre, nullptr, 2, &curve, &status);
    if (status < 0)
        return nullptr;
    return SislCurvePtr(curve);
}

// SISL keeps search boxes inside a curve it intersects; a copy keeps the
// caller's curve as it was.
SislCurvePtr CurveCopy(const CBSpline* spline)
{
    if (!spline || !spline->GetHandle())
        return nullptr;
    return SislCurvePtr(copyCurve(static_cast<SISLCurve*>(spline->GetHandle())));
}

struct Point
{
    float x;
    float y;
};

// The crossing points of the two curves in SISL's order, taken on the first
// curve; the overlapping stretches SISL also reports are not crossings.
// False when a curve is missing or SISL fails.
bool Crossings(const SislCurvePtr& first, const SislCurvePtr& second, std::vector<Point>& points)
{
    points.clear();
    if (!first || !second)
        return false;
    int found = 0;
    double* onFirst = nullptr;
    double* onSecond = nullptr;
    SislIntcurves overlaps;
    int status = 0;
    s1857(first.get(), second.get(), 0.0, 0.001, &found, &onFirst, &onSecond,
          &overlaps.count, &overlaps.list, &status);
    // The arrays are wrapped right after the call, before the status test, so every return path
    // below leaves them with their owners.
    const SislDoubles ownFirst(onFirst);
    const SislDoubles ownSecond(onSecond);
    if (status < 0)
        return false;
    // Each parameter on the first curve is evaluated into a point. One failed evaluation discards
    // the whole answer and returns false.
    for (int i = 0; i < found; i++)
    {
        double x, y;
        if (!SislPoint(first.get(), onFirst[i], x, y))
            return false;
        points.push_back({float(x), float(y)});
    }
    return true;
}

// The outputs are zeroed first, so they read (0, 0) after any failure, including a null x or y.
// The count covers every crossing SISL reported, repeats included, and the first one is written
// out.
int FirstCrossing(const SislCurvePtr& first, const SislCurvePtr& second, float* x, float* y)
{
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    std::vector<Point> points;
    if (!x || !y || !Crossings(first, second, points) || points.empty())
        return 0;
    *x = points[0].x;
    *y = points[0].y;
    return int(points.size());
}

// Empties whichever arrays exist. Returns false when either is null, so callers return 0 without
// storing anything.
bool Clear(CFloatArray* xs, CFloatArray* ys)
{
    if (xs)
        xs->Empty();
    if (ys)
        ys->Empty();
    return xs && ys;
}

// Appends unless the point repeats the last one appended.
void Store(const Point& p, CFloatArray* xs, CFloatArray* ys)
{
    const unsigned count = xs->GetCount();
    // Only the last stored point is compared, one coordinate at a time. A repeat that is not
    // adjacent is therefore stored twice.
    if (count > 0 && fabs((*xs)[count - 1] - p.x) < GeoTolerance && fabs((*ys)[count - 1] - p.y) < GeoTolerance)
        return;
    xs->Add(p.x);
    ys->Add(p.y);
}

// Returns the number of points actually stored, which can be lower than SISL's crossing count.
int AllCrossings(const SislCurvePtr& first, const SislCurvePtr& second, CFloatArray* xs, CFloatArray* ys)
{
    std::vector<Point> points;
    if (!Clear(xs, ys) || !Crossings(first, second, points))
        return 0;
    for (const Point& p : points)
        Store(p, xs, ys);
    return int(xs->GetCount());
}

// An inclusive box spanned by the segment's ends, so a crossing exactly at an end point passes.
bool InBox(const Point& p, float x1, float y1, float x2, float y2)
{
    return std::min(x1, x2) <= p.x && p.x <= std::max(x1, x2) &&
           std::min(y1, y2) <= p.y && p.y <= std::max(y1, y2);
}
} // namespace

int apiCross(float x1, float y1, float x2, float y2,
             float x3, float y3, float x4, float y4, float* x, float* y)
{
    return FirstCrossing(SegmentCurve(x1, y1, x2, y2), SegmentCurve(x3, y3, x4, y4), x, y);
}

int apiCross(float x1, float y1, float x2, float y2,
             float cx, float cy, float r, float* x, float* y)
{
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    std::vector<Point> points;
    if (!x || !y || !Crossings(SegmentCurve(x1, y1, x2, y2), CircleCurve(cx, cy, r), points))
        return 0;
    // The last crossing in SISL's list that lies on the segment; its
    // position in the list is the answer.
    for (size_t i = points.size(); i > 0; i--)
    {
        if (InBox(points[i - 1], x1, y1, x2, y2))
        {
            *x = points[i - 1].x;
            *y = points[i - 1].y;
            return int(i);
        }
    }
    return 0;
}

int apiCross(float x1, float y1, float x2, float y2,
             float cx, float cy, float r, CFloatArray* xs, CFloatArray* ys)
{
    std::vector<Point> points;
    if (!Clear(xs, ys) || !Crossings(SegmentCurve(x1, y1, x2, y2), CircleCurve(cx, cy, r), points))
        return 0;
    // Unlike AllCrossings, crossings outside the segment's box are dropped before the repeat
    // check.
    for (const Point& p : points)
        if (InBox(p, x1, y1, x2, y2))
            Store(p, xs, ys);
    return int(xs->GetCount());
}

int apiCross(float x1, float y1, float x2, float y2, CBSpline* curve, float* x, float* y)
{
    return FirstCrossing(SegmentCurve(x1, y1, x2, y2), CurveCopy(curve), x, y);
}

int apiCross(float x1, float y1, float x2, float y2, CBSpline* curve, CFloatArray* xs, CFloatArray* ys)
{
    return AllCrossings(SegmentCurve(x1, y1, x2, y2), CurveCopy(curve), xs, ys);
}

int apiCross(float cx1, float cy1, float r1, float cx2, float cy2, float r2, float* x, float* y)
{
    return FirstCrossing(CircleCurve(cx1, cy1, r1), CircleCurve(cx2, cy2, r2), x, y);
}

int apiCross(float cx1, float cy1, float r1, float cx2, float cy2, float r2, CFloatArray* xs, CFloatArray* ys)
{
    return AllCrossings(CircleCurve(cx1, cy1, r1), CircleCurve(cx2, cy2, r2), xs, ys);
}

int apiCross(float cx, float cy, float r, CBSpline* curve, float* x, float* y)
{
    return FirstCrossing(CircleCurve(cx, cy, r), CurveCopy(curve), x, y);
}

int apiCross(float cx, float cy, float r, CBSpline* curve, CFloatArray* xs, CFloatArray* ys)
{
    return AllCrossings(CircleCurve(cx, cy, r), CurveCopy(curve), xs, ys);
}

int apiCross(CBSpline* first, CBSpline* second, float* x, float* y)
{
    return FirstCrossing(CurveCopy(first), CurveCopy(second), x, y);
}

int apiCross(CBSpline* first, CBSpline* second, CFloatArray* xs, CFloatArray* ys)
{
    return AllCrossings(CurveCopy(first), CurveCopy(second), xs, ys);
}

// aStart true joins at the start of a (end flag 0 for s1715) and false at its end; bStart does the
// same for b. The handles go to SISL directly, not copied. Null when a curve is missing or SISL
// fails.
CBSpline* apiJoin(CBSpline* a, bool aStart, CBSpline* b, bool bStart, int n)
{
    if (!a || !b || !a->GetHandle() || !b->GetHandle())
        return nullptr;
    SISLCurve* joined = nullptr;
    int status = 0;
    s1715(static_cast<SISLCurve*>(a->GetHandle()), static_cast<SISLCurve*>(b->GetHandle()),
          aStart ? 0 : 1, bStart ? 0 : 1, &joined, &status);
    if (status < 0 || !joined)
        return nullptr;
    // DoGetBestBSpline leaves its input with the caller, so owner frees the joined curve once
    // resampling is done.
    const SislCurvePtr owner(joined);
    return CBSpline::DoGetBestBSpline(joined, n);
}

int apiGetCirclePts(float cx, float cy, float r, float** pts)
{
    if (!pts)
        return 0;
    *pts = nullptr;
    const SislCurvePtr circle = CircleCurve(cx, cy, r);
    double length;
    if (!circle || !SislLengthEstimate(circle.get(), length))
        return 0;
    // One span per tenth of a unit of estimated length. Example: r = 1 gives a length of about
    // 6.283 and 62 spans.
    double spans = trunc(10 * length);
    // Under 2 spans means a length below 0.2. A circle with no length fails, and other small
    // circles get 5 spans.
    if (spans < 2)
    {
        if (length < GeoTolerance)
            return 0;
        spans = 5;
    }
    spans = std::min(spans, MaxCircleSpans);
    std::vector<double> xy;
    if (!SislSampleEvenly(circle.get(), int(spans), xy))
        return 0;
    DropStraightSamples(xy);
    const size_t count = xy.size() / 2;
    *pts = new float[xy.size()];
    for (size_t i = 0; i < xy.size(); i++)
        (*pts)[i] = float(xy[i]);
    return int(count);
}
