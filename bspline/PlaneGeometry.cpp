#include "bspline/PlaneGeometry.h"

#include <math.h>

#include <utility>

namespace {
constexpr double Pi = 3.14159265358979323846;

bool IsZero(double v)
{
    return fabs(v) < GeoTolerance;
}
} // namespace

float GeoDist(float x1, float y1, float x2, float y2)
{
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    return float(sqrt(dx * dx + dy * dy));
}

float GeoAngle(float x1, float y1, float x2, float y2, bool degrees)
{
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    double angle;
    if (IsZero(dx) && IsZero(dy))
        angle = 0;
    else if (IsZero(dx))
        angle = dy > 0 ? Pi / 2 : (dy < 0 ? 3 * Pi / 2 : 0);
    else
    {
        angle = atan(dy / dx);
        if (dx < 0)
            angle += Pi;
        else if (dy < 0)
            angle += 2 * Pi;
    }
    return float(degrees ? angle * GeoDegreesPerRadian : angle);
}

float GeoSegSegAngle(float x1, float y1, float x2, float y2,
                     float x3, float y3, float x4, float y4,
                     bool degrees, bool* acute)
{
    // Segment 1 is laid on the start of segment 2, so both directions can be
    // compared as the two sides of one triangle.
    const float ex = x2 + x3 - x1;
    const float ey = y2 + y3 - y1;
    const double d1 = GeoDist(x1, y1, x2, y2);
    const double d2 = GeoDist(x3, y3, x4, y4);
    const double d3 = GeoDist(ex, ey, x4, y4);
    if (IsZero(d1) || IsZero(d2))
        return 0;

    if (acute)
    {
        const float a1 = GeoAngle(0, 0, float((x2 - x1) / d1), float((y2 - y1) / d1), true);
        const float a2 = GeoAngle(0, 0, float((x4 - x3) / d2), float((y4 - y3) / d2), true);
        double diff = fabs(double(a1) - a2);
        if (diff > 180)
            diff = 360 - diff;
        *acute = diff <= 90;
    }

    const double straight = degrees ? 180.0 : Pi;
    // Two vertical (or two horizontal) segments are either parallel or
    // opposed; the cosine rule would only add rounding to that answer.
    if (IsZero(double(x3) - ex) && IsZero(double(x3) - x4))
        return (double(y1) - y2) * (double(y3) - y4) >= 0 ? 0.0f : float(straight);
    if (IsZero(double(y3) - ey) && IsZero(double(y3) - y4))
        return (double(x1) - x2) * (double(x3) - x4) >= 0 ? 0.0f : float(straight);

    double c = (d2 * d2 + d1 * d1 - d3 * d3) * 0.5 / d1 / d2;
    if (c > 1)
        c = 1;
    if (c < -1)
        c = -1;
    double angle = acos(c);
    if (degrees)
        angle *= GeoDegreesPerRadian;
    const int side = GeoPtToLineDirect(ex, ey, x3, y3, x4, y4, true);
    return float(side == 0 ? angle : -side * angle);
}

bool GeoBendsAtMostHalfDegree(float x1, float y1, float x2, float y2,
                              float x3, float y3, float x4, float y4)
{
    // The cosine of the bend exactly as GeoSegSegAngle works it out.
    const float ex = x2 + x3 - x1;
    const float ey = y2 + y3 - y1;
    const double d1 = GeoDist(x1, y1, x2, y2);
    const double d2 = GeoDist(x3, y3, x4, y4);
    const double d3 = GeoDist(ex, ey, x4, y4);
    if (IsZero(d1) || IsZero(d2))
        return true;
    const bool vertical = IsZero(double(x3) - ex) && IsZero(double(x3) - x4);
    const bool horizontal = IsZero(double(y3) - ey) && IsZero(double(y3) - y4);
    if (!vertical && !horizontal)
    {
        const double c = (d2 * d2 + d1 * d1 - d3 * d3) * 0.5 / d1 / d2;
        // The cosines of half a degree less and more a millionth of it. The
        // arc cosine of c, in degrees and rounded to float, is below half a
        // degree for every c above the first and above it for every c below
        // the second: a millionth of the angle is far more than the rounding
        // of the arc cosine, of the factor to degrees and of the float.
        static const double within = cos(0.5 * (1 - 1e-6) / GeoDegreesPerRadian);
        static const double beyond = cos(0.5 * (1 + 1e-6) / GeoDegreesPerRadian);
        if (c >= within)
            return true;
        if (c <= beyond)
            return false;
    }
    return fabsf(GeoSegSegAngle(x1, y1, x2, y2, x3, y3, x4, y4, true)) <= 0.5f;
}

void GeoRotate(float& x, float& y, float angle, float cx, float cy)
{
    const double c = cos(double(angle));
    const double s = sin(double(angle));
    const double dx = double(x) - cx;
    const double dy = double(y) - cy;
    x = float(cx + dx * c - dy * s);
    y = float(cy + dx * s + dy * c);
}

void GeoScaleTrans(float& x, float& y, float s, float cx, float cy)
{
    x = float(double(x) * s + (1.0 - s) * cx);
    y = float(double(y) * s + (1.0 - s) * cy);
}

void GeoPtToLineApeak(float x, float y, float x1, float y1, float x2, float y2,
                      float& fx, float& fy, float* t)
{
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    const double len2 = dx * dx + dy * dy;
    if (IsZero(sqrt(len2)))
    {
        fx = float((double(x1) + x2) / 2);
        fy = float((double(y1) + y2) / 2);
        if (t)
            *t = 0;
        return;
    }
    const double u = ((double(x) - x1) * dx + (double(y) - y1) * dy) / len2;
    fx = float(x1 + u * dx);
    fy = float(y1 + u * dy);
    if (t)
        *t = float(u);
}

void GeoSymmetryPt(float& x, float& y, float x1, float y1, float x2, float y2)
{
    if (IsZero(double(y1) - y2))
    {
        y = float(2.0 * y1 - y);
        return;
    }
    if (IsZero(double(x1) - x2))
    {
        x = float(2.0 * x1 - x);
        return;
    }
    // The line is y = k x - b; mirroring across it is a reflection by twice
    // its angle about the point where it meets the x axis (b / k, 0).
    const double k = (double(y1) - y2) / (double(x1) - x2);
    const double theta = 2 * atan(k);
    const double b = k * x1 - y1;
    const double c = cos(theta);
    const double s = sin(theta);
    const double ox = c * x + s * y + (c - 1) * b / -k;
    const double oy = s * x - c * y + s * b / -k;
    x = float(ox);
    y = float(oy);
}

int GeoPtToLineDirect(float x, float y, float x1, float y1, float x2, float y2,
                      bool directed)
{
    if (!directed)
    {
        const float a = GeoAngle(x1, y1, x2, y2, true);
        if (a < 90 || a >= 270)
        {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
    }
    float fx, fy;
    GeoPtToLineApeak(x, y, x1, y1, x2, y2, fx, fy);
    const double h = GeoDist(fx, fy, x, y);
    const double len = GeoDist(x1, y1, x2, y2);
    if (IsZero(h) || IsZero(len))
        return 0;
    const double s = ((double(y2) - y1) / len) * ((double(x) - fx) / h) -
                     ((double(x2) - x1) / len) * ((double(y) - fy) / h);
    if (IsZero(s))
        return 0;
    return s > 0 ? 1 : -1;
}
