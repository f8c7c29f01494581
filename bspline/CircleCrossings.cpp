#include "bspline/CircleCrossings.h"

#include <math.h>

#include <algorithm>
#include <initializer_list>

#include "bspline/PlaneGeometry.h"
#include "bspline/SislSupport.h"

namespace {
struct Circle
{
    double cx, cy, radius;
    // The direction of its start point from the centre.
    double start;
};

Circle CircleOf(float cx, float cy, float r)
{
    return {cx, cy, fabs(double(r)), r < 0 ? GeoPi : 0.0};
}

// How far round the circle from its start the point lies, in (0, 2pi]: a
// point at the start point, within the geometric tolerance along the
// circle, lies at its end, where the curve library's intersection listed
// it (after every other crossing), so that a step that takes the first or
// the last crossing keeps taking the one it took.
double Around(const Circle& c, const CrossPoint& p)
{
    double a = fmod(atan2(p.y - c.cy, p.x - c.cx) - c.start, 2 * GeoPi);
    if (a < 0)
        a += 2 * GeoPi;
    return a * c.radius < CrossTolerance || a >= 2 * GeoPi ? 2 * GeoPi : a;
}

// The point of the circle in the direction of (x, y) from its centre.
CrossPoint OnCircle(const Circle& c, double x, double y)
{
    const double dx = x - c.cx, dy = y - c.cy;
    const double d = hypot(dx, dy);
    if (!(d > 0))
        return {float(c.cx + c.radius * cos(c.start)), float(c.cy + c.radius * sin(c.start))};
    return {float(c.cx + c.radius * dx / d), float(c.cy + c.radius * dy / d)};
}

double Dist(const CrossPoint& a, const CrossPoint& b)
{
    return hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// The points in order round the circle, each once (a crossing at a knot is
// found on both of its spans).
void InCircleOrder(const Circle& c, std::vector<CrossPoint>& points)
{
    std::stable_sort(points.begin(), points.end(),
                     [&](const CrossPoint& a, const CrossPoint& b) { return Around(c, a) < Around(c, b); });
    std::vector<CrossPoint> kept;
    for (const CrossPoint& p : points)
        if (kept.empty() || Dist(kept.back(), p) >= GeoTolerance)
            kept.push_back(p);
    while (kept.size() > 1 && Dist(kept.back(), kept.front()) < GeoTolerance)
        kept.pop_back();
    points.swap(kept);
}

// ---- polynomials p(u) = c[0] + c[1] u + c[2] u^2 + ...

using Polynomial = std::vector<double>;

double Value(const Polynomial& c, double u)
{
    double v = 0;
    for (size_t i = c.size(); i > 0; i--)
        v = v * u + c[i - 1];
    return v;
}

Polynomial Derivative(const Polynomial& c)
{
    Polynomial d;
    for (size_t i = 1; i < c.size(); i++)
        d.push_back(double(i) * c[i]);
    return d;
}

Polynomial Product(const Polynomial& a, const Polynomial& b)
{
    Polynomial p(a.size() + b.size() - 1, 0.0);
    for (size_t i = 0; i < a.size(); i++)
        for (size_t j = 0; j < b.size(); j++)
            p[i + j] += a[i] * b[j];
    return p;
}

// The place in [lo, hi] where p, of other signs at the two ends, changes
// sign, halved down to the resolution of doubles.
double Halve(const Polynomial& c, double lo, double hi)
{
    const bool negativeLo = Value(c, lo) < 0;
    for (int i = 0; i < 200; i++)
    {
        const double mid = 0.5 * (lo + hi);
        if (!(mid > lo && mid < hi))
            break;
        const double v = Value(c, mid);
        if (v == 0)
            return mid;
        if ((v < 0) == negativeLo)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

// The places in [lo, hi] where p is 0, in order: p changes sign only across
// one of them, and between two zeros of its derivative it runs one way.
void Zeros(Polynomial c, double lo, double hi, std::vector<double>& zeros)
{
    while (!c.empty() && c.back() == 0)
        c.pop_back();
    if (c.size() < 2)
        return;
    std::vector<double> cuts{lo};
    Zeros(Derivative(c), lo, hi, cuts);
    cuts.push_back(hi);
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); i++)
    {
        const double a = cuts[i], b = cuts[i + 1];
        const double va = Value(c, a), vb = Value(c, b);
        if (va == 0)
        {
            if (zeros.empty() || zeros.back() < a)
                zeros.push_back(a);
        }
        else if (vb != 0 && (va < 0) != (vb < 0) && b > a)
            zeros.push_back(Halve(c, a, b));
    }
    if (Value(c, hi) == 0 && (zeros.empty() || zeros.back() < hi))
        zeros.push_back(hi);
}

// The crossings, as places u in [0, 1], of one span of a curve with the
// circle, f(u) being the span's squared distance from the centre less the
// squared radius: where f changes sign or is 0, and where the span comes
// within the tolerance of the circle without crossing it, at its nearest
// (an extreme of f inside the span, or an end of the curve: from, to).
void SpanCrossings(const Polynomial& f, double radius, bool from, bool to, std::vector<double>& found)
{
    std::vector<double> cuts{0.0};
    Zeros(Derivative(f), 0.0, 1.0, cuts);
    cuts.push_back(1.0);
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    const size_t pieces = cuts.size() - 1;
    std::vector<bool> crosses(pieces, false);
    for (size_t i = 0; i < pieces; i++)
    {
        const double a = cuts[i], b = cuts[i + 1];
        const double fa = Value(f, a), fb = Value(f, b);
        if (fa == 0)
            found.push_back(a);
        else if (fb != 0 && (fa < 0) != (fb < 0) && b > a)
            found.push_back(Halve(f, a, b));
        crosses[i] = fa == 0 || fb == 0 || (fa < 0) != (fb < 0);
    }
    if (Value(f, 1.0) == 0)
        found.push_back(1.0);
    const auto near = [&](double u) {
        const double squared = Value(f, u) + radius * radius;
        return fabs(sqrt(std::max(squared, 0.0)) - radius) <= CrossTolerance;
    };
    for (size_t i = 0; i <= pieces; i++)
    {
        const bool inside = i > 0 && i < pieces;
        if (!(inside || (i == 0 && from) || (i == pieces && to)))
            continue;
        if ((i > 0 && crosses[i - 1]) || (i < pieces && crosses[i]))
            continue;
        if (near(cuts[i]))
            found.push_back(cuts[i]);
    }
}
} // namespace

bool IsCircle(float cx, float cy, float r)
{
    return AllFinite({cx, cy, r}) && fabs(r) >= GeoTolerance;
}

bool SegmentCircleCrossings(float x1, float y1, float x2, float y2, float cx, float cy, float r,
                            std::vector<CrossPoint>& points)
{
    points.clear();
    if (!AllFinite({x1, y1, x2, y2}) || GeoDist(x1, y1, x2, y2) < GeoTolerance || !IsCircle(cx, cy, r))
        return false;
    const Circle c = CircleOf(cx, cy, r);
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double length = hypot(dx, dy);
    // The foot of the centre on the line (as a share of the segment) and
    // its distance from the centre.
    const double foot = ((c.cx - x1) * dx + (c.cy - y1) * dy) / (length * length);
    const double h = hypot(x1 + foot * dx - c.cx, y1 + foot * dy - c.cy);
    if (h > c.radius + CrossTolerance)
        return true;
    // Half the chord, as a share of the segment.
    const double half = sqrt(std::max((c.radius - h) * (c.radius + h), 0.0)) / length;
    std::vector<double> shares{foot};
    if (2 * half * length >= CrossTolerance)
        shares = {foot - half, foot + half};
    // A crossing just beyond an end, the end within the tolerance of the
    // circle, is at the end.
    const double reach = CrossTolerance / length;
    for (double t : shares)
    {
        if (t < -reach || t > 1 + reach)
            continue;
        CrossPoint p{float(x1 + t * dx), float(y1 + t * dy)};
        if (t <= 0)
            p = {x1, y1};
        else if (t >= 1)
            p = {x2, y2};
        points.push_back(p);
    }
    InCircleOrder(c, points);
    return true;
}

bool CircleCircleCrossings(float cx1, float cy1, float r1, float cx2, float cy2, float r2,
                           std::vector<CrossPoint>& points)
{
    points.clear();
    if (!IsCircle(cx1, cy1, r1) || !IsCircle(cx2, cy2, r2))
        return false;
    const Circle a = CircleOf(cx1, cy1, r1), b = CircleOf(cx2, cy2, r2);
    const double ux = b.cx - a.cx, uy = b.cy - a.cy;
    const double d = hypot(ux, uy);
    if (d < GeoTolerance || d > a.radius + b.radius + CrossTolerance ||
        d < fabs(a.radius - b.radius) - CrossTolerance)
        return true;
    // The crossings lie a distance along the line of the centres from the
    // first one, and as far across it either way.
    const double along = (d * d + a.radius * a.radius - b.radius * b.radius) / (2 * d);
    const double across = sqrt(std::max((a.radius - along) * (a.radius + along), 0.0));
    const double ex = ux / d, ey = uy / d;
    if (2 * across < CrossTolerance)
    {
        const double side = along < 0 ? -a.radius : a.radius;
        points.push_back(OnCircle(a, a.cx + side * ex, a.cy + side * ey));
    }
    else
        for (const double s : {1.0, -1.0})
            points.push_back(OnCircle(a, a.cx + along * ex - s * across * ey, a.cy + along * ey + s * across * ex));
    InCircleOrder(a, points);
    return true;
}

bool CircleCurveCrossings(float cx, float cy, float r, SISLCurve* curve, std::vector<CrossPoint>& points)
{
    points.clear();
    if (!IsCircle(cx, cy, r) || !curve || !curve->et || !curve->ecoef || curve->idim != 2 || curve->ik < 1 ||
        curve->ikind == 2 || curve->ikind == 4)
        return false;
    double t0, t1;
    if (!SislRange(curve, t0, t1))
        return false;
    const Circle c = CircleOf(cx, cy, r);
    const int order = curve->ik;
    std::vector<double> derivatives(2 * size_t(order));
    // Each knot span of the range is a polynomial of the curve's degree;
    // its distance from the centre, squared, one of twice that degree.
    int first = -1, last = -1;
    for (int m = order - 1; m < curve->in; m++)
        if (std::min(curve->et[m + 1], t1) > std::max(curve->et[m], t0))
        {
            first = first < 0 ? m : first;
            last = m;
        }
    for (int m = first; m >= 0 && m <= last; m++)
    {
        const double from = std::max(curve->et[m], t0), to = std::min(curve->et[m + 1], t1);
        if (!(to > from))
            continue;
        int leftKnot = m;
        int status = 0;
        s1221(curve, order - 1, from, &leftKnot, derivatives.data(), &status);
        if (status < 0)
            return false;
        // x(u) and y(u) less the centre for u in [0, 1] over the span.
        const double width = to - from;
        Polynomial x(size_t(order), 0.0), y(size_t(order), 0.0);
        double scale = 1;
        for (int j = 0; j < order; j++)
        {
            x[size_t(j)] = derivatives[2 * size_t(j)] * scale;
            y[size_t(j)] = derivatives[2 * size_t(j) + 1] * scale;
            scale *= width / double(j + 1);
        }
        x[0] -= c.cx;
        y[0] -= c.cy;
        Polynomial f = Product(x, x);
        const Polynomial yy = Product(y, y);
        for (size_t i = 0; i < f.size(); i++)
            f[i] += yy[i];
        f[0] -= c.radius * c.radius;
        if (!std::all_of(f.begin(), f.end(), [](double v) { return isfinite(v); }))
            return false;
        std::vector<double> found;
        SpanCrossings(f, c.radius, m == first, m == last, found);
        for (const double u : found)
        {
            double px, py;
            if (!SislPoint(curve, from + u * width, px, py))
                return false;
            points.push_back(OnCircle(c, px, py));
        }
    }
    InCircleOrder(c, points);
    return true;
}
