#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/support/StoreBenchFixture.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Grid.h"
#include "garvel/marker/PieceData.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PieceFillGrid.h"

namespace {
// A size of 30 pieces (or as many as asked) as a garment has them: each a
// 12-sided outline with two curved sides, a seam of 1, two notches, two
// inner lines (one to cut), a hatch fill, a material and shrinkage.
struct Size30
{
    CGarment garment;
    std::unique_ptr<CDataManage> store;

    explicit Size30(int pieces = 30)
    {
        garment.SetFile("/work/coats/Winter coat.zid");
        CGrid* table = garment.GetSizeGrid();
        for (const char* size : {"S", "M", "L", "..."})
            table->AddColumn(size, 60);
        store = std::make_unique<CDataManage>(&garment);
        store->SetSize("M");
        CPointManage* pm = store->GetPM();
        for (int p = 0; p < pieces; ++p)
        {
            const float ox = float(p % 6) * 60, oy = float(p / 6) * 60;
            CPiece* piece = store->AddPiece(wxString::Format("Piece %d", p + 1));
            std::vector<CPointF*> corners;
            for (int i = 0; i < 12; ++i)
            {
                const double a = 2 * M_PI * i / 12;
                const double r = i % 2 ? 22 : 25;
                corners.push_back(NewPointAt(pm, ox + float(r * std::cos(a)), oy + float(r * std::sin(a))));
            }
            for (int i = 0; i < 12; ++i)
            {
                CPointF* a = corners[size_t(i)];
                CPointF* b = corners[size_t((i + 1) % 12)];
                if (i == 2 || i == 8)
                {
                    CSpline* s = store->AddSpline();
                    s->AddPoint(a);
                    const double m = 2 * M_PI * (i + 0.5) / 12;
                    s->AddPoint(NewPointAt(pm, ox + float(26 * std::cos(m)), oy + float(26 * std::sin(m))));
                    s->AddPoint(b);
                    piece->AddObject(CPiece::FRAME, s);
                }
                else
                    piece->AddObject(CPiece::FRAME, store->AddLine(a, b));
            }
            CLine* dart = store->AddLine(NewPointAt(pm, ox - 10, oy), NewPointAt(pm, ox + 10, oy + 2));
            CLine* cut = store->AddLine(NewPointAt(pm, ox - 5, oy - 8), NewPointAt(pm, ox + 5, oy - 8));
            cut->EnableCut(true);
            piece->AddObject(CPiece::INNER, dart);
            piece->AddObject(CPiece::INNER, cut);
            piece->SetMaterial("Wool");
            piece->SetShrink(0.02f, 0.01f);
            piece->SetGrainType(3);
            piece->ResetSewEdge(1);
            for (int k : {0, 6})
            {
                CFlag* notch = new CFlag(store.get());
                notch->SetEdge(piece->GetFrame()[size_t(k)]);
                notch->SetType(1);
                notch->SetPos(3);
                store->GetFlags().AddFlag(notch);
            }
            CPieceFillGrid grid(nullptr);
            grid.SetStyle(3);
            grid.SetDist(4);
            piece->AddFillGrid(grid);
        }
    }
};
} // namespace

// The marker side asks every piece of every size for its marker piece.
static void BM_MakePieceDataSize30(benchmark::State& state)
{
    Size30 size;
    for (auto _ : state)
        for (const auto& entry : size.store->GetPieces())
        {
            CPieceData data;
            entry.second->MakePieceData(true, true, true, &data, false, true);
            benchmark::DoNotOptimize(data.GetFrame()->GetCount());
        }
}
BENCHMARK(BM_MakePieceDataSize30)->Unit(benchmark::kMillisecond);

// The plot outlines of every piece of a size of 10 to 1,000 pieces: the
// time a piece should not grow with the number of pieces.
static void BM_MakePieceDataOfPieces(benchmark::State& state)
{
    Size30 size(int(state.range(0)));
    for (auto _ : state)
        for (const auto& entry : size.store->GetPieces())
        {
            CPieceData data;
            entry.second->MakePieceData(true, true, true, &data, false, true);
            benchmark::DoNotOptimize(data.GetFrame()->GetCount());
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MakePieceDataOfPieces)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(1000);

// The first drawing of a size outlines every text. The argument: with the
// seam widths (twelve more texts a piece). No OpenGL context is needed: the
// calls go nowhere, what is measured is the model's own work.
static void BM_DrawSize30First(benchmark::State& state)
{
    std::unique_ptr<Size30> size;
    for (auto _ : state)
    {
        state.PauseTiming();
        size = std::make_unique<Size30>();
        state.ResumeTiming();
        size->store->Draw(true, true, false, true, state.range(0) != 0, 0xFFFF80);
    }
}
BENCHMARK(BM_DrawSize30First)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

// Every repaint draws the size again: the texts come from the last drawing.
static void BM_RedrawSize30(benchmark::State& state)
{
    Size30 size;
    const bool seamWidths = state.range(0) != 0;
    size.store->Draw(true, true, false, true, seamWidths, 0xFFFF80);
    for (auto _ : state)
        size.store->Draw(true, true, false, true, seamWidths, 0xFFFF80);
}
BENCHMARK(BM_RedrawSize30)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
