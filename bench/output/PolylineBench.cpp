#include <cmath>

#include <benchmark/benchmark.h>

#include "output/FloatArray.h"
#include "output/PolylineFBase.h"

namespace {
// Two waves of different frequency along the same stretch, sampled with
// `points` points each: they cross over a hundred times.
void Waves(int points, CPolylineFBase& a, CPolylineFBase& b)
{
    for (int i = 0; i < points; ++i)
    {
        const float x = float(i) * 100.0f / float(points);
        a.AddPoint(x, std::sin(x));
        b.AddPoint(x, 0.8f * std::sin(4.3f * x + 0.3f));
    }
}
} // namespace

static void BM_PolylineCrossPolyline(benchmark::State& state)
{
    CPolylineFBase a;
    CPolylineFBase b;
    Waves(int(state.range(0)), a, b);
    int found = 0;
    for (auto _ : state)
    {
        CFloatArray xs;
        CFloatArray ys;
        found = a.Cross(b, &xs, &ys);
        benchmark::DoNotOptimize(xs);
    }
    state.counters["crossings"] = found;
}
BENCHMARK(BM_PolylineCrossPolyline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A closed outline of 1,000 points crossed by a hatch line, as fills are.
static void BM_PolylineCrossSegment(benchmark::State& state)
{
    CPolylineFBase outline;
    for (int i = 0; i <= 1000; ++i)
    {
        const double a = i * 6.283185307179586 / 1000;
        const double r = 10 + std::sin(a * 25);
        outline.AddPoint(float(r * std::cos(a)), float(r * std::sin(a)));
    }
    int found = 0;
    for (auto _ : state)
    {
        CFloatArray xs;
        CFloatArray ys;
        found = outline.Cross(-20, 0.3f, 20, 0.3f, &xs, &ys);
        benchmark::DoNotOptimize(xs);
    }
    state.counters["crossings"] = found;
}
BENCHMARK(BM_PolylineCrossSegment)->Unit(benchmark::kMicrosecond);
