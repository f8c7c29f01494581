#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/StoreBenchFixture.h"
#include "garvel/drawing/Line.h"
#include "garvel/piece/MulEdge.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/SewEdge.h"

namespace {
// A star of 20 points (40 edges, every other corner concave); every fourth
// edge a spline bowing out, every fifth with a section; the corners take
// the six treatments in turn.
CPiece* StarPiece(CDataManage& store, int edges)
{
    CPointManage* pm = store.GetPM();
    std::vector<CPointF*> corners;
    for (int i = 0; i < edges; ++i)
    {
        const double a = 2 * M_PI * i / edges;
        const double r = i % 2 ? 16 : 20;
        corners.push_back(NewPointAt(pm, float(r * std::cos(a)), float(r * std::sin(a))));
    }
    CPiece* piece = store.AddPiece("Star");
    for (int i = 0; i < edges; ++i)
    {
        CPointF* p = corners[size_t(i)];
        CPointF* q = corners[size_t((i + 1) % edges)];
        if (i % 4 == 3)
        {
            CSpline* s = store.AddSpline();
            s->AddPoint(p);
            const double a = 2 * M_PI * (i + 0.5) / edges;
            s->AddPoint(NewPointAt(pm, float(19 * std::cos(a)), float(19 * std::sin(a))));
            s->AddPoint(q);
            piece->AddObject(CPiece::FRAME, s);
        }
        else
            piece->AddObject(CPiece::FRAME, store.AddLine(p, q));
    }
    piece->ResetSewEdge(1);
    MULEDGE section;
    section.edgeWidth = 1.5f;
    section.edgeLength = 0.4f;
    section.cornerType = MULEDGE::FILLET;
    section.cornerDist = 0.3f;
    section.startPos = 0.5f;
    section.scale = true;
    for (int i = 0; i < edges; i += 5)
        piece->SetMulEdge(piece->GetFrame()[size_t(i)], &section);
    for (int i = 0; i < edges; ++i)
        piece->SetCornerData(corners[size_t(i)], unsigned(1 + i % 6), piece->GetFrame()[size_t(i)], 0.5f);
    return piece;
}
} // namespace

// Every step that changes a piece's geometry ends by making its seam again.
static void BM_UpdateSewEdgeStar(benchmark::State& state)
{
    CGarment garment;
    CDataManage store(&garment);
    CPiece* piece = StarPiece(store, int(state.range(0)));
    for (auto _ : state)
    {
        piece->UpdateSewEdge();
        benchmark::DoNotOptimize(piece->GetSewEdgeObj().GetEdges().size());
    }
}
BENCHMARK(BM_UpdateSewEdgeStar)->Arg(40)->Unit(benchmark::kMicrosecond);
