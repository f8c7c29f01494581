#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/StoreBenchFixture.h"

// Every repaint asks each object for its outlines; only a changed object
// may pay for generating them again.
// The first draw of a freshly loaded size: curves generated, outlines made.
static void BM_OutlinesFirstDraw(benchmark::State& state)
{
    CGarment garment;
    std::unique_ptr<CDataManage> store;
    for (auto _ : state)
    {
        state.PauseTiming();
        store = std::make_unique<CDataManage>(&garment);
        FillStore(*store, int(state.range(0)));
        state.ResumeTiming();
        unsigned long cursor = 0;
        for (CDataObj* o = store->GetFirstObject(cursor); o; o = store->GetNextObject(cursor))
            o->GenData(false, false);
    }
}
BENCHMARK(BM_OutlinesFirstDraw)->Arg(2000);

static void BM_OutlinesUnchangedRedraw(benchmark::State& state)
{
    CGarment garment;
    CDataManage store(&garment);
    FillStore(store, int(state.range(0)));
    unsigned long cursor = 0;
    for (CDataObj* o = store.GetFirstObject(cursor); o; o = store.GetNextObject(cursor))
        o->GenData(false, false);
    for (auto _ : state)
    {
        for (CDataObj* o = store.GetFirstObject(cursor); o; o = store.GetNextObject(cursor))
            o->GenData(false, false);
    }
}
BENCHMARK(BM_OutlinesUnchangedRedraw)->Arg(2000);
