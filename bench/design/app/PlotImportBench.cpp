// Turning the outlines of one plotted piece into objects, as Import Plt
// does: points that meet within 0.01 are shared, found by the cell lookup;
// the walk of the whole point list it replaced is measured beside it.
#include <vector>

#include <benchmark/benchmark.h>

#include "design/app/PlotImport.h"
#include "design/exchange/ConvertDXF.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/marker/PieceData.h"
#include "garvel/piece/PointF.h"

namespace {
// One piece data of about count plotted points: polylines of ten points on a
// serpentine, each starting within 0.005 of where the one before ended.
CPieceData Plot(int count)
{
    CPieceData data;
    data.SetName(wxS("P"));
    const int perLine = 10;
    float x = 0, y = 0;
    for (int made = 0; made < count; made += perLine)
    {
        CPolylineFBase line;
        line.AddPoint(x + 0.005f, y);
        for (int i = 1; i < perLine; ++i)
        {
            x += 0.37f;
            if (x > 300)
            {
                x = 0;
                y += 0.53f;
            }
            line.AddPoint(x, y);
        }
        data.GetFrame()->Add(line);
    }
    return data;
}

void BM_PlotToObjects(benchmark::State& state)
{
    const CPieceData data = Plot(int(state.range(0)));
    for (auto _ : state)
    {
        CDataManage store(nullptr);
        CPlotImport plot(&store);
        plot.AddPieceData(data, false);
        benchmark::DoNotOptimize(store.GetObjectCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlotToObjects)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same points through the walk of the list.
void BM_PlotPointsByListWalk(benchmark::State& state)
{
    const CPieceData data = Plot(int(state.range(0)));
    for (auto _ : state)
    {
        CDataManage store(nullptr);
        std::vector<CPointF*> points;
        const CPolylineFArray* frame = data.GetFrame();
        for (unsigned i = 0; i < frame->GetCount(); ++i)
            for (int k = 0; k < (*frame)[i].GetCount(); ++k)
            {
                float x = 0, y = 0;
                (*frame)[i].GetPoint(k, x, y);
                benchmark::DoNotOptimize(FindOrNewPoint(x, y, points, store.GetPM(), CPlotImport::Tolerance));
            }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlotPointsByListWalk)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
