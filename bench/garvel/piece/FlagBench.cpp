#include <benchmark/benchmark.h>

#include "bench/support/StoreBenchFixture.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "output/PolylineFArray.h"

namespace {
// A piece whose frame is one long spline carrying rows of band notches of
// every band type (8 to 11, 15, 16), three notches 10 cm wide in each row.
struct BandScene
{
    CGarment garment;
    CDataManage store{&garment};
    CPiece* piece;

    BandScene()
    {
        CSpline* edge = store.AddSpline();
        for (int i = 0; i <= 10; ++i)
            edge->AddPoint(NewPointAt(store.GetPM(), float(i) * 20, i % 2 ? 8.0f : 0.0f));
        piece = store.AddPiece("P");
        piece->AddObject(CPiece::FRAME, edge);
        for (int type : {8, 9, 10, 11, 15, 16})
        {
            CFlag* row = new CFlag(&store);
            row->SetEdge(edge->GetID());
            row->SetType(type);
            row->SetWidth(10);
            row->SetHeight(1);
            row->SetPos(float(type) * 10);
            row->SetNum(3);
            row->SetAverage(false);
            row->SetStep(12);
            store.GetFlags().AddFlag(row);
        }
    }
};

// The piece's notch outlines again with nothing changed: what every redraw
// and every output asks.
void BM_BandNotchesUnchanged(benchmark::State& state)
{
    BandScene scene;
    CPolylineFArray notches, cutters, holes;
    for (auto _ : state)
    {
        scene.store.GetFlags().MakePolylines(scene.piece, &notches, &cutters, &holes, false);
        benchmark::DoNotOptimize(notches.GetCount());
    }
}
BENCHMARK(BM_BandNotchesUnchanged)->Unit(benchmark::kMicrosecond);

// The same after every row changed: the band curves are sampled anew.
void BM_BandNotchesChanged(benchmark::State& state)
{
    BandScene scene;
    CPolylineFArray notches, cutters, holes;
    float width = 10;
    for (auto _ : state)
    {
        width = width == 10 ? 10.01f : 10;
        for (int i = 0; i < scene.store.GetFlags().GetCount(); ++i)
            static_cast<CFlag*>(scene.store.GetFlags().GetFlag(i))->SetWidth(width);
        scene.store.GetFlags().MakePolylines(scene.piece, &notches, &cutters, &holes, false);
        benchmark::DoNotOptimize(notches.GetCount());
    }
}
BENCHMARK(BM_BandNotchesChanged)->Unit(benchmark::kMicrosecond);

// Picking among the band rows with nothing changed: what every move of the
// pointer over the canvas asks. The middle lines are made once.
void BM_BandNotchesHitTest(benchmark::State& state)
{
    BandScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.store.GetFlags().HitTest(true, &scene.store, 100, 50, false));
}
BENCHMARK(BM_BandNotchesHitTest)->Unit(benchmark::kMicrosecond);

// The outlines and cut lines of 200 cutter marks (pairs) on the edges of a
// piece: the [Cutter] settings are not read again while the file stays as
// it is.
void BM_CutterMarksOutline(benchmark::State& state)
{
    CGarment garment;
    CDataManage store(&garment);
    CPiece* piece = store.AddPiece("P");
    for (int i = 0; i < 20; ++i)
    {
        CLine* edge = store.AddLine(NewPointAt(store.GetPM(), float(i) * 20, 0),
                                    NewPointAt(store.GetPM(), float(i + 1) * 20, 0));
        piece->AddObject(CPiece::FRAME, edge);
        for (int k = 0; k < 10; ++k)
        {
            CCutFlag* mark = new CCutFlag(&store);
            mark->SetEdge(edge->GetID());
            mark->SetPos(float(k) * 2);
            mark->SetSingle(false);
            store.GetFlags().AddFlag(mark);
        }
    }
    CPolylineFArray notches, cutters;
    for (auto _ : state)
    {
        cutters.Empty();
        store.GetFlags().MakePolylines(piece, &notches, &cutters, nullptr, false);
        benchmark::DoNotOptimize(cutters.GetCount());
    }
}
BENCHMARK(BM_CutterMarksOutline)->Unit(benchmark::kMicrosecond);

// Reading a flag block of 500 notches.
void BM_LoadFlagBlock(benchmark::State& state)
{
    CGarment garment;
    CDataManage store(&garment);
    CFlagGroup group;
    for (int i = 0; i < 500; ++i)
        group.AddFlag(new CFlag(&store));
    CMemFile block;
    group.Save(&block);
    for (auto _ : state)
    {
        block.SeekToBegin();
        benchmark::DoNotOptimize(group.Load(&store, &block));
    }
}
BENCHMARK(BM_LoadFlagBlock)->Unit(benchmark::kMicrosecond);
} // namespace
