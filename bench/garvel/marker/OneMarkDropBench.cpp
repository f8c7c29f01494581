#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"

// Dropping pieces on a full marker: 200 placed instances of 8 pieces (wavy
// outlines of 250 points in 25 edges), 25 of each, in rows across a cloth
// of 1.5 m and columns along 10 m; and on a half-full one, the first 100 of
// them over 5 m (the second argument 0). "collides" is the number of
// collision tests of the marker's engine per drop.
namespace {
constexpr int Pieces = 8;
constexpr int PerPiece = 25;
constexpr int Edges = 25;
constexpr int PointsPerEdge = 10;

std::unique_ptr<CPieceData> Piece(int k)
{
    auto d = std::make_unique<CPieceData>();
    d->SetFile("bench.dgn");
    d->SetSize("M");
    d->SetName(wxString::Format("P%d", k));
    const float rx = 14 + 0.5f * float(k), ry = 6 + float(k % 3);
    const int n = Edges * PointsPerEdge;
    for (int e = 0; e < Edges; ++e)
    {
        CPolylineFBase edge;
        for (int i = 0; i <= PointsPerEdge; ++i)
        {
            const double t = 2 * 3.14159265358979 * (e * PointsPerEdge + i) / n;
            const double r = 1 + 0.08 * std::sin(5 * t);
            edge.AddPoint(float(rx * r * std::cos(t)), float(ry * r * std::sin(t)));
        }
        d->GetFrame()->Add(edge);
    }
    d->GetDir()->AddPoint(-rx / 2, 0);
    d->GetDir()->AddPoint(rx / 2, 0);
    return d;
}

struct Lay
{
    CMarkData task;
    COneMark mark{&task};
    std::unique_ptr<CPieceData> pieces[Pieces];

    explicit Lay(bool full = true)
    {
        const int perPiece = full ? PerPiece : PerPiece / 2;
        mark.SetWidth(1.5f);
        CCurMarkPieces hands;
        for (int k = 0; k < Pieces; ++k)
        {
            pieces[k] = Piece(k);
            mark.AddTargetPiece(pieces[k].get(), false, PerPiece + 100);
            for (int i = 0; i < perPiece; ++i)
            {
                CURMARKPIECE h;
                h.file = "bench.dgn";
                h.size = "M";
                h.name = pieces[k]->GetName();
                h.piece = pieces[k].get();
                h.method.x = 20.0f + 40 * float(i);
                h.method.y = 9.5f + 18.75f * float(k);
                hands.Add(h);
            }
        }
        mark.AddMarkInfo(hands);
        mark.UpdateCollision();
        mark.GetMarkLength();
    }

    ONEPIECE Id(int k) const
    {
        ONEPIECE id;
        id.file = "bench.dgn";
        id.size = "M";
        id.name = pieces[k]->GetName();
        id.piece = pieces[k].get();
        return id;
    }

    // Picks the instance under (x, y) into the task's pieces in hand.
    CURMARKPIECE Pick(float x, float y)
    {
        CCurMarkPieces picked;
        mark.HitTest(x, y, picked);
        task.SetCurPieces(picked);
        return picked[0];
    }

    // Puts a picked instance back where it was.
    void PutBack(const CURMARKPIECE& original)
    {
        CCurMarkPieces back;
        back.Add(original);
        mark.AddMarkInfo(back);
    }
};

// The instance in the middle of the marker, dropped 8 cm to the right onto
// its neighbour's spacing (a click) or dragged there from its place.
void Drop(benchmark::State& state, bool drag, bool full)
{
    Lay lay(full);
    const long long before = COneMark::GetDropCollideCount();
    long long drops = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const CURMARKPIECE original = lay.Pick(full ? 500 : 260, 9.5f + 18.75f * 3);
        CCurMarkPieces* hands = lay.task.GetCurPieces();
        (*hands)[0].method.x += 8;
        const float x = (*hands)[0].method.x, y = (*hands)[0].method.y;
        state.ResumeTiming();
        const bool placed = drag ? lay.mark.DropPiece(hands, x - 8, y, x, y) : lay.mark.DropPiece(hands, x, y, x, y);
        benchmark::DoNotOptimize(placed);
        ++drops;
        state.PauseTiming();
        lay.PutBack(original);
        state.ResumeTiming();
    }
    state.counters["collides"] = double(COneMark::GetDropCollideCount() - before) / double(drops);
}

void BM_DropClick(benchmark::State& state)
{
    Drop(state, false, true);
}
BENCHMARK(BM_DropClick)->Unit(benchmark::kMillisecond);

void BM_DropDrag(benchmark::State& state)
{
    Drop(state, true, true);
}
BENCHMARK(BM_DropDrag)->Unit(benchmark::kMillisecond);

void BM_DropClickHalfFull(benchmark::State& state)
{
    Drop(state, false, false);
}
BENCHMARK(BM_DropClickHalfFull)->Unit(benchmark::kMillisecond);

void BM_DropDragHalfFull(benchmark::State& state)
{
    Drop(state, true, false);
}
BENCHMARK(BM_DropDragHalfFull)->Unit(benchmark::kMillisecond);

// The marker's contours built afresh and measured, as after opening it:
// what an automatic drop learnt on the contours before is gone.
void Reopen(Lay& lay)
{
    lay.mark.UpdateCollision();
    float x0, y0, x1, y1;
    lay.mark.GetCollisionEngine().GetVertexBox(x0, y0, x1, y1);
}

// One more instance of a piece, placed by the scan from the marker's end
// (arg 0) or from its start (arg 1), then taken away again; each drop on a
// marker as opened, so that it runs every search of its scan.
void AutoDrop(benchmark::State& state, bool full)
{
    Lay lay(full);
    const bool fromStart = state.range(0) != 0;
    ONEPIECE id = lay.Id(2);
    const long long before = COneMark::GetDropCollideCount();
    const long long repeated = COneMark::GetRepeatedStartCount();
    const long long known = COneMark::GetKnownFailureCount();
    long long drops = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Reopen(lay);
        state.ResumeTiming();
        const bool placed = lay.mark.AutoDropPiece(id, fromStart);
        benchmark::DoNotOptimize(placed);
        ++drops;
        state.PauseTiming();
        if (placed)
        {
            PIECEMARKINFO* info = lay.mark.GetMarkInfo(2);
            CCurMarkPieces added;
            CURMARKPIECE p;
            static_cast<ONEPIECE&>(p) = id;
            p.index = int32_t(info->methods.GetCount()) - 1;
            p.method = info->methods[size_t(p.index)];
            added.Add(p);
            lay.mark.DeleteMarkInfo(added, false);
        }
        state.ResumeTiming();
    }
    state.counters["collides"] = double(COneMark::GetDropCollideCount() - before) / double(drops);
    state.counters["repeated starts"] = double(COneMark::GetRepeatedStartCount() - repeated) / double(drops);
    state.counters["known failures"] = double(COneMark::GetKnownFailureCount() - known) / double(drops);
}

void BM_AutoDropPiece(benchmark::State& state)
{
    AutoDrop(state, true);
}
BENCHMARK(BM_AutoDropPiece)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AutoDropPieceHalfFull(benchmark::State& state)
{
    AutoDrop(state, false);
}
BENCHMARK(BM_AutoDropPieceHalfFull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Ten instances of one piece sent from the start of the full marker one
// after another, as the cutting room fills a marker; each stays where it
// lands, and the drops after the first pass over the searches that failed
// before while nothing changed within their reach. The marker is opened
// afresh before each run of ten and the ten taken away after it. The time
// is that of all ten drops.
void BM_AutoDropTen(benchmark::State& state)
{
    Lay lay(true);
    constexpr int Drops = 10;
    ONEPIECE id = lay.Id(2);
    const long long before = COneMark::GetDropCollideCount();
    long long runs = 0;
    int placed = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Reopen(lay);
        state.ResumeTiming();
        placed = 0;
        for (int k = 0; k < Drops; ++k)
            placed += lay.mark.AutoDropPiece(id, true) ? 1 : 0;
        ++runs;
        state.PauseTiming();
        PIECEMARKINFO* info = lay.mark.GetMarkInfo(2);
        CCurMarkPieces added;
        for (int k = 0; k < placed; ++k)
        {
            CURMARKPIECE p;
            static_cast<ONEPIECE&>(p) = id;
            p.index = int32_t(info->methods.GetCount()) - 1 - k;
            p.method = info->methods[size_t(p.index)];
            added.Add(p);
        }
        lay.mark.DeleteMarkInfo(added, false);
        state.ResumeTiming();
    }
    state.counters["placed"] = placed;
    state.counters["collides"] = double(COneMark::GetDropCollideCount() - before) / double(runs);
}
BENCHMARK(BM_AutoDropTen)->Unit(benchmark::kMillisecond);
} // namespace
