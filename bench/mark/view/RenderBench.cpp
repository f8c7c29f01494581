// The marker canvas drawing a marker of 100, 500 and 1000 placed pieces
// (Render, through to the finished frame): the whole marker in sight
// (Fit global), and at zoom 4 about its middle, where the pieces out of
// sight are left out.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "bench/mark/view/MarkerScene.h"

namespace {
// range(0): placed pieces; range(1): 0 Fit global, 1 zoom 4.
void BM_Render(benchmark::State& state)
{
    CMarkWnd* canvas = TheScene().Show(int(state.range(0)));
    if (!canvas)
    {
        state.SkipWithError("the canvas could not be made (no display?)");
        return;
    }
    canvas->FitGlobal();
    if (state.range(1) == 1)
        canvas->SetZoom(4);
    // The display lists are built by the first frame.
    canvas->Render(false);
    for (auto _ : state)
    {
        canvas->Render(false);
        glFinish();
    }
    state.counters["zoom"] = canvas->GetZoom();
}
BENCHMARK(BM_Render)
    ->ArgNames({"pieces", "zoom4"})
    ->Args({100, 0})
    ->Args({500, 0})
    ->Args({1000, 0})
    ->Args({100, 1})
    ->Args({500, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);
} // namespace
