#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/StoreBenchFixture.h"
#include "output/FloatArray.h"

namespace {
// A 10-point wave along x: amplitude 2, phase shifted by `phase`.
CSpline* Wave(CDataManage& store, float phase)
{
    CSpline* spline = store.AddSpline();
    for (int i = 0; i < 10; ++i)
        spline->AddPoint(NewPointAt(store.GetPM(), float(i), 2 * std::sin(0.8f * float(i) + phase)));
    return spline;
}

// A sine and a cosine wave: they cross three times.
struct TwoWaves
{
    CGarment garment;
    CDataManage store{&garment};
    CSpline* a = Wave(store, 0);
    CSpline* b = Wave(store, float(M_PI / 2));
};
} // namespace

static void BM_CrossSplinesFirst(benchmark::State& state)
{
    TwoWaves w;
    for (auto _ : state)
    {
        float x = 0, y = 0;
        benchmark::DoNotOptimize(w.a->Cross(w.b, x, y, false));
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_CrossSplinesFirst);

static void BM_CrossSplinesAll(benchmark::State& state)
{
    TwoWaves w;
    CFloatArray xs, ys;
    int found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = w.a->Cross(w.b, xs, ys, false));
    state.counters["crossings"] = found;
}
BENCHMARK(BM_CrossSplinesAll);

// A wave and a slanting wave across the way its end points: they meet only
// when both are lengthened, so every call takes the nearest distance, makes
// two lengthened copies and crosses them.
static void BM_CrossSplinesProlonged(benchmark::State& state)
{
    CGarment garment;
    CDataManage store(&garment);
    CSpline* a = Wave(store, 0);
    CSpline* b = store.AddSpline();
    for (int i = 0; i < 10; ++i)
    {
        const float t = float(i) - 4.5f;
        b->AddPoint(NewPointAt(store.GetPM(), 10.5f + 0.79f * t + 0.3f * std::sin(0.8f * float(i)), 3.5f - 0.61f * t));
    }
    int found = 0;
    for (auto _ : state)
    {
        float x = 0, y = 0;
        benchmark::DoNotOptimize(found = a->Cross(b, x, y, true));
    }
    state.counters["crossings"] = found;
}
BENCHMARK(BM_CrossSplinesProlonged);
