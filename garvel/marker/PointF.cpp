/*
 * Distance and rotation of bare float points, both worked in double and rounded back to float.
 */
#include "garvel/marker/PointF.h"

#include <cmath>

namespace {
constexpr double RadiansPerDegree = 3.14159265358979323846 / 180.0;
} // namespace

float _PointF::distance(const _PointF& q) const
{
    return float(std::hypot(double(x) - q.x, double(y) - q.y));
}

_PointF _PointF::rotate(const _PointF& c, float a) const
{
    const double dx = double(x) - c.x;
    const double dy = double(y) - c.y;
    const double r = std::hypot(dx, dy);
    // Rotation works in polar form about c: the point (1, 0) about (0, 0) by 90 gives r 1 and t of
    // a quarter turn, so about (0, 1).
    const double t = std::atan2(dy, dx) + double(a) * RadiansPerDegree;
    return _PointF(float(c.x + r * std::cos(t)), float(c.y + r * std::sin(t)));
}
