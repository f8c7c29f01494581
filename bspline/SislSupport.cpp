#include "bspline/SislSupport.h"

#include <math.h>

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
    if (curve->et && HasNearlyRepeatedKnots(curve))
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
