/*
 * Times three store operations on 10,000 vertical lines: adding them one at a time, a save and
 * load round through a CMemFile, and copying one store into another. Each benchmark builds its own
 * CGarment and constructs its stores against it.
 */
#include <benchmark/benchmark.h>

#include "bench/support/StoreBenchFixture.h"
#include "garvel/foundation/MemFile.h"

namespace {
// Line i runs from (i, 0) to (i, 10) and uses two new points; an n of 0 or less adds nothing.
void AddLines(CDataManage& store, int n)
{
    CPointManage* pm = store.GetPM();
    for (int i = 0; i < n; ++i)
    {
        CPointF* a = NewPointAt(pm, float(i), 0);
        CPointF* b = NewPointAt(pm, float(i), 10);
        store.AddLine(a, b);
    }
}
} // namespace

// A replay adds objects one by one: ids must not be found by probing from 1.
static void BM_StoreAddLines(benchmark::State& state)
{
    CGarment garment;
    for (auto _ : state)
    {
        // Built inside the loop, so each iteration starts empty, and its destruction is timed as
        // well.
        CDataManage store(&garment);
        AddLines(store, int(state.range(0)));
        benchmark::DoNotOptimize(store.GetObjectCount());
    }
}
BENCHMARK(BM_StoreAddLines)->Arg(10000);

static void BM_StoreSaveLoadBlock(benchmark::State& state)
{
    CGarment garment;
    CDataManage store(&garment);
    AddLines(store, int(state.range(0)));
    for (auto _ : state)
    {
        CMemFile file;
        store.Save(&file);
        // Rewinds the file after writing, so Load reads from the start.
        file.SeekToBegin();
        CDataManage copy(&garment);
        copy.Load(&file);
        benchmark::DoNotOptimize(copy.GetObjectCount());
    }
}
BENCHMARK(BM_StoreSaveLoadBlock)->Arg(10000);

static void BM_StoreCopyData(benchmark::State& state)
{
    CGarment garment;
    CDataManage store(&garment);
    AddLines(store, int(state.range(0)));
    // Created once; every iteration copies into this same store.
    CDataManage copy(&garment);
    for (auto _ : state)
    {
        copy.CopyData(&store);
        benchmark::DoNotOptimize(copy.GetObjectCount());
    }
}
BENCHMARK(BM_StoreCopyData)->Arg(10000);
