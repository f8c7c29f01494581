#include <benchmark/benchmark.h>

#include "bench/garvel/drawing/StoreBenchFixture.h"

static void BM_StoreHitTest(benchmark::State& state)
{
    CGarment garment;
    CDataManage store(&garment);
    FillStore(store, int(state.range(0)));
    float x = 0;
    for (auto _ : state)
    {
        x = x > 190 ? 0 : x + 1.7f;
        benchmark::DoNotOptimize(store.HitTest(true, x, 20.5f, 0.2f));
    }
}
BENCHMARK(BM_StoreHitTest)->Arg(2000);

static void BM_StoreRectangleSelect(benchmark::State& state)
{
    CGarment garment;
    CDataManage store(&garment);
    FillStore(store, int(state.range(0)));
    wxArrayInt ids;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Select(true, 30.5f, 10.5f, 90.5f, 70.5f, ids));
}
BENCHMARK(BM_StoreRectangleSelect)->Arg(2000);
