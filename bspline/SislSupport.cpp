#include "bspline/SislSupport.h"

#include <float.h>
#include <math.h>

#include <algorithm>

#include "bspline/PlaneGeometry.h"

bool AllFinite(std::initializer_list<double> values)
{
    for (const double v : values)
        if (!isfinite(v))
            return false;
    return true;
}

bool SislRange(SISLCurve* curve, double& t0, double& t1)
{
    if (!curve)
        return false;
    int status = 0;
    double start = 0;
    double end = 0;
    s1363(curve, &start, &end, &status);
    if (status < 0 || !AllFinite({start, end}))
        return false;
    t0 = start;
    t1 = end;
    return true;
}

namespace {
// s1221 searches its knot span with comparisons only: a NaN parameter would
// never find one.
bool Evaluate(SISLCurve* curve, double t, int derivatives, double* out)
{
    if (!curve || !isfinite(t))
        return false;
    int leftKnot = 0;
    int status = 0;
    s1221(curve, derivatives, t, &leftKnot, out, &status);
    return status >= 0;
}

// Distinct knots closer together than the library's parameter resolution:
// its subdivision then gives up with an empty half, which s1240 reads
// through.
bool HasNearlyRepeatedKnots(const SISLCurve* curve)
{
    const int count = curve->in + curve->ik;
    const double range = curve->et[count - 1] - curve->et[0];
    if (!(range > 0))
        return true;
    for (int i = 1; i < count; i++)
    {
        const double gap = curve->et[i] - curve->et[i - 1];
        if (gap > 0 && gap < 1e-9 * range)
            return true;
    }
    return false;
}

// SISL takes two parameters as one when they are closer than this times
// the larger of them (and than this at least).
constexpr double ParameterResolution = 1e-12;

// The least |h(u)| for u in [0, 1], where h(u) = c + b u + a u^2 with
// vectors of dim coordinates: at an end, or where the cubic
// g(u) = h(u).h'(u) is zero. g is monotone between the zeros of g', and h
// is evaluated as a vector, since near a stop the expanded square cancels
// away all its digits.
double LeastSpeed(const double* a, const double* b, const double* c, size_t dim)
{
    const auto speedAt = [&](double u, double* h, double* dh) {
        double squared = 0;
        double g = 0;
        for (size_t d = 0; d < dim; d++)
        {
            const double v = c[d] + u * (b[d] + u * a[d]);
            const double dv = b[d] + 2 * u * a[d];
            squared += v * v;
            g += v * dv;
        }
        if (h)
            *h = sqrt(squared);
        if (dh)
            *dh = g;
    };
    double aa = 0, ab = 0, bb = 0, ac = 0;
    for (size_t d = 0; d < dim; d++)
    {
        aa += a[d] * a[d];
        ab += a[d] * b[d];
        bb += b[d] * b[d];
        ac += a[d] * c[d];
    }
    // g'(u) = 6 aa u^2 + 6 ab u + bb + 2 ac.
    double cuts[4] = {0.0};
    size_t count = 1;
    const double qa = 6 * aa, qb = 6 * ab, qc = bb + 2 * ac;
    if (qa != 0)
    {
        const double disc = qb * qb - 4 * qa * qc;
        if (disc > 0)
            for (const double root : {(-qb - sqrt(disc)) / (2 * qa), (-qb + sqrt(disc)) / (2 * qa)})
                if (root > 0 && root < 1)
                    cuts[count++] = root;
    }
    else if (qb != 0 && -qc / qb > 0 && -qc / qb < 1)
        cuts[count++] = -qc / qb;
    cuts[count++] = 1.0;
    std::sort(cuts, cuts + count);

    double least = INFINITY;
    for (size_t i = 0; i + 1 < count; i++)
    {
        double lo = cuts[i], hi = cuts[i + 1];
        double speed, glo, ghi;
        speedAt(lo, &speed, &glo);
        least = std::min(least, speed);
        speedAt(hi, &speed, &ghi);
        least = std::min(least, speed);
        if ((glo < 0) == (ghi < 0))
            continue;
        // Halved far below any difference the thresholds below can see.
        for (int n = 0; n < 64; n++)
        {
            const double mid = 0.5 * (lo + hi);
            double g;
            speedAt(mid, nullptr, &g);
            if ((g < 0) == (glo < 0))
                lo = mid;
            else
                hi = mid;
        }
        speedAt(lo, &speed, nullptr);
        least = std::min(least, speed);
    }
    return least;
}

// s1240 halves a curve until every piece is nearly straight for its own
// length. Where the curve all but stops (a turn back, or a kink), the piece
// around that point stays bent down to the parameter resolution, where a
// halving gives an empty half that s1240 reads through. A cubic curve
// gets there when, at its slowest, the way it makes over one step of that
// resolution is under ten times the rounding of its coordinates (the
// pieces are then rounding only), or when its velocity changes by as much
// as itself within a thousand steps (it turns within them). Every curve
// found to reach the empty half falls well inside these bounds; curves
// through points where they turn by up to 120 degrees stay over a hundred
// times outside them. Other curves (the rational circles) never stop.
bool StopsBeyondResolution(SISLCurve* curve)
{
    if (curve->ik != 4 || (curve->ikind != 1 && curve->ikind != 3) || !curve->ecoef || !curve->et)
        return false;
    const int n = curve->in;
    const size_t dim = size_t(curve->idim);
    const double* t = curve->et;
    const double* c = curve->ecoef;
    double size = 0;
    for (size_t i = 0; i < size_t(n) * dim; i++)
        size = std::max(size, fabs(c[i]));
    const double rounding = size * DBL_EPSILON;

    // On the span from t[m] to t[m + 1] the first derivative is a blend of
    // d[m - 2], d[m - 1] and d[m], with d[i] = 3 (c[i] - c[i - 1]) /
    // (t[i + 3] - t[i]), and the second one a blend of s[m - 1] and s[m],
    // with s[i] = 2 (d[i] - d[i - 1]) / (t[i + 2] - t[i]). No divisor is
    // zero on a span of some width. One buffer holds d (from index 1), then
    // what the least speed needs.
    std::vector<double> buffer(size_t(n) * dim + 7 * dim);
    double* dd = buffer.data();
    double* e = dd + size_t(n) * dim;
    double* a = e + dim;
    double* b = a + dim;
    double* out = b + dim;
    for (int m = 3; m < n; m++)
    {
        const double width = t[m + 1] - t[m];
        if (!(width > 0))
            continue;
        for (int i = std::max(1, m - 2); i <= m; i++)
            for (size_t k = 0; k < dim; k++)
                dd[size_t(i) * dim + k] = 3 * (c[size_t(i) * dim + k] - c[size_t(i - 1) * dim + k]) / (t[i + 3] - t[i]);
        const double* h = dd + size_t(m - 2) * dim;
        // The most the velocity changes over a unit of parameter.
        double change = 0;
        for (int i = m - 1; i <= m; i++)
        {
            double squared = 0;
            for (size_t k = 0; k < dim; k++)
            {
                const double v = 2 * (dd[size_t(i) * dim + k] - dd[size_t(i - 1) * dim + k]) / (t[i + 2] - t[i]);
                squared += v * v;
            }
            change = std::max(change, sqrt(squared));
        }
        const double step = ParameterResolution * std::max({1.0, fabs(t[m]), fabs(t[m + 1])});
        const double least = std::max(10 * rounding / step, 1000 * change * step);

        // Commonly the three lie far enough one way for every blend of them
        // to keep that speed.
        double norm = 0;
        for (size_t k = 0; k < dim; k++)
        {
            e[k] = h[k] + h[dim + k] + h[2 * dim + k];
            norm += e[k] * e[k];
        }
        norm = sqrt(norm);
        bool clear = norm > 0;
        for (size_t j = 0; clear && j < 3; j++)
        {
            double along = 0;
            for (size_t k = 0; k < dim; k++)
                along += h[j * dim + k] * e[k];
            clear = along >= least * norm;
        }
        if (clear)
            continue;

        // Otherwise the least speed on the span, from the derivatives D1,
        // D2, D3 at its start: D1 + D2 w u + D3 w^2 u^2 / 2 for u from 0
        // to 1.
        if (!Evaluate(curve, t[m], 3, out))
            return true;
        for (size_t k = 0; k < dim; k++)
        {
            b[k] = out[2 * dim + k] * width;
            a[k] = out[3 * dim + k] * width * width / 2;
        }
        if (!(LeastSpeed(a, b, out + dim, dim) >= least))
            return true;
    }
    return false;
}
} // namespace

bool SislPoint(SISLCurve* curve, double t, double& x, double& y)
{
    double out[2];
    if (!Evaluate(curve, t, 0, out))
        return false;
    x = out[0];
    y = out[1];
    return true;
}

bool SislDerivative(SISLCurve* curve, double t, double& dx, double& dy)
{
    double out[4];
    if (!Evaluate(curve, t, 1, out))
        return false;
    dx = out[2];
    dy = out[3];
    return true;
}

bool SislLengthEstimate(SISLCurve* curve, double& length)
{
    if (!curve || curve->in < 1 || curve->idim < 1 || !curve->ecoef)
        return false;
    // s1240 subdivides down to an absolute tolerance and, on a finely
    // wavering curve far from the origin, reads through a null pointer. The
    // length does not depend on where the curve lies: it is measured on a
    // copy moved to start at the origin.
    const SislCurvePtr moved(copyCurve(curve));
    if (!moved)
        return false;
    const size_t dim = size_t(curve->idim);
    const bool rational = curve->ikind == 2 || curve->ikind == 4;
    for (size_t i = 0; i < size_t(curve->in); i++)
        for (size_t d = 0; d < dim; d++)
        {
            const double shift = curve->ecoef[d];
            moved->ecoef[i * dim + d] -= shift;
            // Rational coefficients are kept multiplied by their weight.
            if (rational && moved->rcoef)
                moved->rcoef[i * (dim + 1) + d] -= shift * moved->rcoef[i * (dim + 1) + dim];
        }
    double estimate = 0;
    if (curve->et && (HasNearlyRepeatedKnots(curve) || StopsBeyondResolution(moved.get())))
    {
        // Measured along evenly spaced points instead.
        std::vector<double> xy;
        if (!SislSampleEvenly(moved.get(), 4096, xy))
            return false;
        for (size_t i = 2; i < xy.size(); i += 2)
            estimate += hypot(xy[i] - xy[i - 2], xy[i + 1] - xy[i - 1]);
    }
    else
    {
        int status = 0;
        s1240(moved.get(), 0.001, &estimate, &status);
        if (status < 0)
            return false;
    }
    if (!isfinite(estimate))
        return false;
    length = estimate;
    return true;
}

bool SislSampleEvenly(SISLCurve* curve, int spans, std::vector<double>& xy)
{
    double t0, t1;
    if (spans < 1 || !SislRange(curve, t0, t1))
        return false;
    xy.assign(2 * size_t(spans + 1), 0.0);
    const double step = (t1 - t0) / spans;
    // Each parameter lies in the knot span of the one before or in one of
    // the next few: s1221 starts its search from the span it found last,
    // and finds the same span (the one holding t) as a search from the
    // start would.
    int leftKnot = 0;
    for (int i = 0; i <= spans; i++)
    {
        // The last parameter is the end itself, not a sum that rounding may
        // carry past it.
        const double t = i == spans ? t1 : t0 + i * step;
        if (!isfinite(t))
            return false;
        int status = 0;
        s1221(curve, 0, t, &leftKnot, &xy[2 * size_t(i)], &status);
        if (status < 0)
            return false;
    }
    return true;
}

void DropStraightSamples(std::vector<double>& xy)
{
    const size_t count = xy.size() / 2;
    if (count < 3)
        return;
    // Written in place: the kept samples never overtake the one examined.
    size_t kept = 1;
    for (size_t i = 1; i + 1 < count; i++)
    {
        if (GeoBendsAtMostHalfDegree(
                float(xy[2 * (kept - 1)]), float(xy[2 * (kept - 1) + 1]), float(xy[2 * i]), float(xy[2 * i + 1]),
                float(xy[2 * i]), float(xy[2 * i + 1]), float(xy[2 * (i + 1)]), float(xy[2 * (i + 1) + 1])))
            continue;
        xy[2 * kept] = xy[2 * i];
        xy[2 * kept + 1] = xy[2 * i + 1];
        kept++;
    }
    xy[2 * kept] = xy[2 * (count - 1)];
    xy[2 * kept + 1] = xy[2 * (count - 1) + 1];
    xy.resize(2 * (kept + 1));
}
