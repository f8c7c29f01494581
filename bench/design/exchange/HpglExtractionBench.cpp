// The plot import's extraction on plots of 1,000, 5,000 and 20,000
// polylines, with the time of each phase; and how long a cancel takes to be
// honoured in the middle of the largest.
//
// The plot is what a plotted marker of pieces gives: per piece ten
// polylines, the four sides of its outline drawn apart (chained into the
// outline), a small closed notch inside it (below MinArea: dropped, it
// becomes an inner line), three inner lines and two lines of a drill mark.
// The options are a fresh machine's, with RemoveBoundle checked.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "design/exchange/HpglExtraction.h"
#include "garvel/marker/PieceDataManage.h"
#include "output/PolylineIArray.h"

namespace {
CPolylineI Line(std::initializer_list<std::pair<int, int>> points)
{
    CPolylineI p;
    for (const auto& q : points)
        p.AddPoint(q.first, q.second);
    return p;
}

CPolylineIArray Plot(int polylines)
{
    CPolylineIArray plot;
    const int pieces = polylines / 10;
    for (int i = 0; i < pieces; ++i)
    {
        // Pieces 4000 x 6000 units (10 x 15 cm at 1000 DPI), 50 a row.
        const int x = (i % 50) * 5000, y = (i / 50) * 7000;
        const int w = 4000, h = 6000;
        plot.AddPolyline(Line({{x, y}, {x + w, y}}));
        plot.AddPolyline(Line({{x + w, y}, {x + w, y + h / 2}, {x + w, y + h}}));
        plot.AddPolyline(Line({{x + w, y + h}, {x + w / 2, y + h + 200}, {x, y + h}}));
        plot.AddPolyline(Line({{x, y + h}, {x, y}}));
        plot.AddPolyline(Line({{x + 100, y + 100}, {x + 400, y + 100}, {x + 400, y + 400}, {x + 100, y + 400},
                               {x + 100, y + 100}}));
        plot.AddPolyline(Line({{x + 2000, y + 500}, {x + 2000, y + 5500}}));
        plot.AddPolyline(Line({{x + 500, y + 3000}, {x + 1500, y + 3500}, {x + 2500, y + 3000}}));
        plot.AddPolyline(Line({{x + 500, y + 1000}, {x + 3500, y + 1000}}));
        plot.AddPolyline(Line({{x + 2900, y + 4000}, {x + 3100, y + 4000}}));
        plot.AddPolyline(Line({{x + 3000, y + 3900}, {x + 3000, y + 4100}}));
    }
    return plot;
}

HPGLOPTIONS Options()
{
    return HPGLOPTIONS::FromTexts(wxS("1000"), wxS("0.07"), wxS("2.25"), true, false);
}

const CPolylineIArray& PlotOf(int polylines)
{
    static CPolylineIArray plots[3] = {Plot(1000), Plot(5000), Plot(20000)};
    return plots[polylines <= 1000 ? 0 : polylines <= 5000 ? 1 : 2];
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}
} // namespace

// The whole extraction; each phase's share as a counter, in milliseconds
// an extraction.
static void BM_Extraction(benchmark::State& state)
{
    const CPolylineIArray& plot = PlotOf(int(state.range(0)));
    const char* const names[] = {"FindOutlines", "DropSmallOutlines", "RemoveBorder",
                                 "GiveInnerLines", "MergeNested", "MakePieces"};
    double spent[6] = {0, 0, 0, 0, 0, 0};
    int pieces = 0;
    for (auto _ : state)
    {
        CHpglExtraction x(plot, Options(), wxS("/plots/marker.plt"), nullptr);
        CPieceDataManage made;
        const std::function<void()> phases[] = {
            [&] { x.FindOutlines(); },   [&] { x.DropSmallOutlines(); }, [&] { x.RemoveBorder(); },
            [&] { x.GiveInnerLines(); }, [&] { x.MergeNested(); },       [&] { x.MakePieces(made); },
        };
        for (int k = 0; k < 6; ++k)
        {
            const Clock::time_point start = Clock::now();
            phases[k]();
            spent[k] += Ms(Clock::now() - start);
        }
        pieces = made.GetDataCount();
    }
    for (int k = 0; k < 6; ++k)
        state.counters[std::string(names[k]) + "_ms"] =
            benchmark::Counter(spent[k], benchmark::Counter::kAvgIterations);
    state.counters["pieces"] = pieces;
}

// From the cancel flag set, a quarter way into the whole extraction's
// time, to the worker's return.
static void BM_CancelLatency(benchmark::State& state)
{
    const CPolylineIArray& plot = PlotOf(int(state.range(0)));
    const Clock::time_point start = Clock::now();
    {
        CHpglExtraction x(plot, Options(), wxS("/plots/marker.plt"), nullptr);
        CPieceDataManage made;
        x.Run(made);
    }
    const auto whole = Clock::now() - start;
    for (auto _ : state)
    {
        std::atomic<bool> cancel{false};
        Clock::time_point done;
        std::thread worker([&] {
            CHpglExtraction x(plot, Options(), wxS("/plots/marker.plt"), &cancel);
            CPieceDataManage made;
            x.Run(made);
            done = Clock::now();
        });
        std::this_thread::sleep_for(whole / 4);
        const Clock::time_point asked = Clock::now();
        cancel = true;
        worker.join();
        state.SetIterationTime(std::chrono::duration<double>(done - asked).count());
    }
}

BENCHMARK(BM_Extraction)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelLatency)->Arg(20000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
