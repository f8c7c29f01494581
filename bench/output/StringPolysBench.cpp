#include <benchmark/benchmark.h>

#include "output/GlyphCache.h"
#include "output/PolylineFArray.h"
#include "output/StringPolys.h"

namespace {
// A piece label as the marker shows it: a Chinese name and a size.
const wxString& Label()
{
    static const wxString label = wxString::FromUTF8("前片 M-12");
    return label;
}
} // namespace

// The first text of the process: faces opened, glyphs loaded and flattened.
static void BM_StringPolysFirstCall(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        CGlyphCache::Get().Clear();
        CPolylineFArray out;
        state.ResumeTiming();
        if (!GetStringPolys(100, 50, Label(), out, 7, 30, false, 17))
            state.SkipWithError("no font");
        benchmark::DoNotOptimize(out.GetCount());
    }
}
BENCHMARK(BM_StringPolysFirstCall)->Unit(benchmark::kMicrosecond);

// Every redraw after it: the outlines come from the cache.
static void BM_StringPolysRepeated(benchmark::State& state)
{
    CPolylineFArray warm;
    GetStringPolys(100, 50, Label(), warm, 7, 30, false, 17);
    for (auto _ : state)
    {
        CPolylineFArray out;
        if (!GetStringPolys(100, 50, Label(), out, 7, 30, false, 17))
            state.SkipWithError("no font");
        benchmark::DoNotOptimize(out.GetCount());
    }
}
BENCHMARK(BM_StringPolysRepeated)->Unit(benchmark::kMicrosecond);
