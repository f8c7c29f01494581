#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "output/StringPolys.h"

// A marker of 200 placed instances of 8 pieces (wavy outlines of 64
// points, a grain line and the name and garment texts), 25 of each, in rows
// across a cloth of 1.5 m. Building one cached instance clones, lays out
// and outlines its texts and transforms it (no OpenGL context: the display
// list is left out); the engine rebuild takes every cached instance's
// contour, with an edge delta on one piece.
namespace {
constexpr int Pieces = 8;
constexpr int PerPiece = 25;
constexpr int OutlinePoints = 64;

std::unique_ptr<CPieceData> Piece(int k)
{
    auto d = std::make_unique<CPieceData>();
    d->SetFile("bench.dgn");
    d->SetSize("M");
    d->SetName(wxString::Format("P%d", k));
    d->SetTextHeight(1.5f);
    const float rx = 12 + k, ry = 8 + k % 3;
    // Sixteen edges of four points each, counter-clockwise.
    for (int e = 0; e < 16; ++e)
    {
        CPolylineFBase edge;
        for (int i = 0; i <= OutlinePoints / 16; ++i)
        {
            const double t = 2 * 3.14159265358979 * (e * (OutlinePoints / 16) + i) / OutlinePoints;
            const double r = 1 + 0.08 * std::sin(5 * t);
            edge.AddPoint(float(rx * r * std::cos(t)), float(ry * r * std::sin(t)));
        }
        d->GetFrame()->Add(edge);
    }
    d->GetDir()->AddPoint(-rx / 2, 0);
    d->GetDir()->AddPoint(rx / 2, 0);
    GetStringPolys(0, 0, d->GetName(), *d->GetCharName(), 1.5f, 0, false, 17);
    GetStringPolys(0, 0, "Garment 2027", *d->GetCharGarment(), 1.5f, 0, false, 17);
    return d;
}

struct Lay
{
    CMarkData task;
    COneMark mark{&task};
    std::unique_ptr<CPieceData> pieces[Pieces];

    Lay()
    {
        task.EnableShowName(true);
        task.EnableShowGarment(true);
        mark.SetWidth(1.5f);
        CCurMarkPieces hands;
        for (int k = 0; k < Pieces; ++k)
        {
            pieces[k] = Piece(k);
            mark.AddTargetPiece(pieces[k].get(), false, PerPiece);
            for (int i = 0; i < PerPiece; ++i)
            {
                CURMARKPIECE h;
                h.file = "bench.dgn";
                h.size = "M";
                h.name = pieces[k]->GetName();
                h.piece = pieces[k].get();
                h.method.x = 20.0f + 30 * float(i);
                h.method.y = 10.0f + 18 * float(k);
                h.method.flags = i % 2 ? 2 : 0;
                hands.Add(h);
            }
        }
        mark.SetPieceEdgeDelta("bench.dgn", "P3", 2, 1.0f);
        mark.AddMarkInfo(hands);
    }
};
} // namespace

static void BM_BuildCachedInstance(benchmark::State& state)
{
    Lay lay;
    for (auto _ : state)
    {
        lay.mark.DeletePieceData(3, 7, false);
        benchmark::DoNotOptimize(lay.mark.GetPieceData(3, 7, true));
    }
}
BENCHMARK(BM_BuildCachedInstance)->Unit(benchmark::kMicrosecond);

static void BM_UpdateCollision200(benchmark::State& state)
{
    Lay lay;
    for (auto _ : state)
    {
        lay.mark.UpdateCollision();
        benchmark::DoNotOptimize(lay.mark.GetCollisionEngine().GetContours()->size());
    }
}
BENCHMARK(BM_UpdateCollision200)->Unit(benchmark::kMillisecond);
