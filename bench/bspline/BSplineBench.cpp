#include <math.h>

#include <benchmark/benchmark.h>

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
