#include <math.h>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>
#include <sisl.h>

#include "bspline/BSpline.h"
#include "bspline/BSplineApi.h"
#include "output/FloatArray.h"

namespace {
// A wavy curve of 20 points, about 300 units long: a typical pattern edge.
CBSpline Wave(float phase)
{
    CBSpline curve;
    for (int i = 0; i < 20; i++)
        curve.AddPoint(float(i) * 15.0f, 20.0f * sinf(float(i) * 0.7f + phase));
    curve.Generate();
    return curve;
}

void GetSplinePtsFirstCall(benchmark::State& state)
{
    const CBSpline source = Wave(0);
    for (auto _ : state)
    {
        state.PauseTiming();
        CBSpline curve = source; // a copy starts with an empty sample cache
        state.ResumeTiming();
        double* pts = nullptr;
        benchmark::DoNotOptimize(curve.GetSplinePts(&pts));
        delete[] pts;
    }
}
BENCHMARK(GetSplinePtsFirstCall);

// What the uncached call above asks of SISL for the same curve: one length
// estimate and the evenly spaced points it samples (ten a unit, at least two
// per list point, at most 501). GetSplinePtsFirstCall over this is the
// sampling's own cost; both pause alike so the pause weighs the same.
void RawSislSamples(benchmark::State& state)
{
    CBSpline curve = Wave(0);
    SISLCurve* handle = static_cast<SISLCurve*>(curve.GetHandle());
    const int points = curve.GetPointCount();
    for (auto _ : state)
    {
        state.PauseTiming();
        state.ResumeTiming();
        double length = 0, t0 = 0, t1 = 0;
        int status = 0;
        s1240(handle, 0.001, &length, &status);
        double spans = trunc(10 * length);
        if (spans < points)
            spans = 2.0 * points;
        spans = std::min(spans, 500.0);
        s1363(handle, &t0, &t1, &status);
        const int n = int(spans);
        std::vector<double> xy(2 * size_t(n + 1));
        int left = 0;
        for (int i = 0; i <= n; i++)
            s1221(handle, 0, i == n ? t1 : t0 + i * (t1 - t0) / n, &left, &xy[2 * size_t(i)], &status);
        benchmark::DoNotOptimize(xy.data());
    }
}
BENCHMARK(RawSislSamples);

void GetSplinePtsCached(benchmark::State& state)
{
    CBSpline curve = Wave(0);
    double* pts = nullptr;
    curve.GetSplinePts(&pts);
    delete[] pts;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.GetSplinePts(&pts));
        delete[] pts;
    }
}
BENCHMARK(GetSplinePtsCached);

void FindKnot(benchmark::State& state)
{
    const CBSpline curve = Wave(0);
    float x = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.FindKnot(x, 25.0f));
        x = x > 280 ? 0 : x + 7.3f;
    }
}
BENCHMARK(FindKnot);

void CrossTwoCurves(benchmark::State& state)
{
    CBSpline a = Wave(0);
    CBSpline b = Wave(1.5f);
    CFloatArray xs, ys;
    for (auto _ : state)
        benchmark::DoNotOptimize(apiCross(&a, &b, &xs, &ys));
    state.counters["crossings"] = double(xs.GetCount());
}
BENCHMARK(CrossTwoCurves);
} // namespace
