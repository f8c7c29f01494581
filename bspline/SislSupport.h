#pragma once

// What the curve library needs around SISL: owners that give SISL's results
// back the way SISL made them, and the evaluations every part of the library
// repeats. Internal to BSpline.

#include <stdlib.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include <sisl.h>

// SISL curves go back through freeCurve.
struct SislCurveFree
{
    void operator()(SISLCurve* curve) const
    {
        if (curve)
            freeCurve(curve);
    }
};
using SislCurvePtr = std::unique_ptr<SISLCurve, SislCurveFree>;

// Arrays that SISL allocates go back through free().
struct SislArrayFree
{
    void operator()(void* p) const { free(p); }
};
using SislDoubles = std::unique_ptr<double, SislArrayFree>;

// The intersection curves that SISL's intersection and closest-point
// routines report besides their points; the library never uses them, but
// they must be freed.
struct SislIntcurves
{
    SISLIntcurve** list = nullptr;
    int count = 0;

    SislIntcurves() = default;
    SislIntcurves(const SislIntcurves&) = delete;
    SislIntcurves& operator=(const SislIntcurves&) = delete;
    ~SislIntcurves()
    {
        if (list)
            freeIntcrvlist(list, count);
    }
};

bool AllFinite(std::initializer_list<double> values);

// Start and end of the parameter range (s1363).
bool SislRange(SISLCurve* curve, double& t0, double& t1);

// Point and first derivative at t (s1221). A t outside the range is
// evaluated on the polynomial of the first or last knot span.
bool SislPoint(SISLCurve* curve, double t, double& x, double& y);
bool SislDerivative(SISLCurve* curve, double t, double& dx, double& dy);

// SISL's length estimate (s1240, tolerance 0.001); false when SISL fails or
// the estimate is not a finite number. A curve that s1240 cannot halve
// down to its tolerance (knots nearly repeated, or a point where the curve
// all but stops) is measured along 4096 even steps instead.
bool SislLengthEstimate(SISLCurve* curve, double& length);

// spans + 1 points at parameters evenly spaced over the range, as x, y pairs.
bool SislSampleEvenly(SISLCurve* curve, int spans, std::vector<double>& xy);

// Drops the inner samples (x, y pairs) where the polyline bends by at most
// half a degree, measured from the last sample kept, so straight stretches
// keep only their ends. The first and last samples always stay.
void DropStraightSamples(std::vector<double>& xy);
