// The overlap check of a whole marker: FindOverlaps over 100, 300 and 1000
// placed pieces (10 notched pieces, laid 14 x 12 cm apart across a 1.5 m
// cloth, every twentieth one pushed 1 cm into its neighbour), with the
// growth fitted over the three sizes.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/NotchedPiece.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "mark/canvas/PieceOverlapCheckDlg.h"

namespace {
constexpr int Pieces = 10;

struct PlacedMarker
{
    CMarkData task;
    COneMark mark{&task};
    std::unique_ptr<CPieceData> pieces[Pieces];

    explicit PlacedMarker(int placed)
    {
        mark.SetWidth(1.5f);
        for (int k = 0; k < Pieces; ++k)
        {
            pieces[k] = std::make_unique<CPieceData>();
            NotchedPiece(*pieces[k], k, 12, 10);
            mark.AddTargetPiece(pieces[k].get(), false, placed);
        }
        CCurMarkPieces hands;
        for (int n = 0; n < placed; ++n)
        {
            CURMARKPIECE h;
            static_cast<ONEPIECE&>(h) = pieces[n % Pieces]->GetPiece();
            h.method.x = 8 + 14 * float(n / 12) - (n % 20 == 19 ? 3 : 0);
            h.method.y = 7 + 12 * float(n % 12);
            hands.Add(h);
        }
        mark.AddMarkInfo(hands);
        mark.GetMarkLength();
    }
};

void BM_CheckOverlaps(benchmark::State& state)
{
    const int placed = int(state.range(0));
    PlacedMarker marker(placed);
    size_t found = 0;
    for (auto _ : state)
    {
        std::vector<OVERLAPPAIR> pairs;
        CPieceOverlapCheckDlg::FindOverlaps(&marker.mark, pairs);
        found = pairs.size();
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["overlaps"] = double(found);
    state.SetComplexityN(placed);
}
} // namespace

BENCHMARK(BM_CheckOverlaps)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
