#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "garvel/marker/Collision.h"

// A marker of 100 placed pieces of 40 vertices each, ten by ten in cells of
// 40 cm, and one more 40-vertex piece tested against it: dropped on a placed
// piece (hit) or in the gap between four of them, where the outline circles
// meet but the outlines do not (miss). Pieces with curved edges have many
// more vertices: the same marker with 250 of them shows what that costs.
namespace {
constexpr int Vertices = 40;
constexpr int ManyVertices = 250;
constexpr int Rows = 10;
constexpr float Cell = 40;

// A wavy outline of n vertices about (cx, cy), clockwise like the marker's
// contours: at most radius * 1.2 from the centre.
CContour Piece(std::mt19937& rng, float cx, float cy, float radius, int id, int n)
{
    std::uniform_real_distribution<float> wobble(-0.05f, 0.05f);
    CContour c;
    c.id = id;
    for (int i = 0; i < n; ++i)
    {
        const double t = -2 * 3.14159265358979 * i / n;
        const double r = radius * (1 + 0.15 * std::sin(3 * t) + wobble(rng));
        c.vertices.emplace_back(float(cx + r * std::cos(t)), float(cy + r * std::sin(t)));
    }
    return c;
}

std::vector<CContour> MarkerPieces(int n = Vertices)
{
    std::mt19937 rng(7);
    std::vector<CContour> pieces;
    for (int i = 0; i < Rows; ++i)
    {
        for (int j = 0; j < Rows; ++j)
            pieces.push_back(Piece(rng, Cell / 2 + Cell * i, Cell / 2 + Cell * j, 15, 1 + i * Rows + j, n));
    }
    return pieces;
}

CCollision Marker(bool fast, int n = Vertices)
{
    CCollision marker;
    for (CContour c : MarkerPieces(n))
        marker.AddContour(c);
    marker.EnableInsideTest(true);
    marker.EnableCalcuDepth(true);
    marker.EnableFastCollision(fast);
    return marker;
}

// The piece in hand, about (x, y).
CCollision Held(float x, float y, int n = Vertices)
{
    std::mt19937 rng(11);
    CCollision held;
    CContour c = Piece(rng, x, y, 8, 0, n);
    held.AddContour(c);
    return held;
}

// Between the pieces of cells (4, 4), (4, 5), (5, 4) and (5, 5).
const float GapX = 5 * Cell;
const float GapY = 5 * Cell;
// Over the right side of the piece in cell (4, 4).
const float HitX = 4 * Cell + Cell / 2 + 14;
const float HitY = 4 * Cell + Cell / 2;

void Run(benchmark::State& state, bool fast, float x, float y, bool hits, int n = Vertices)
{
    CCollision marker = Marker(fast, n);
    CCollision held = Held(x, y, n);
    if (marker.Collide(held, true) != hits)
    {
        state.SkipWithError("the piece does not lie as intended");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(marker.Collide(held, true));
    state.SetItemsProcessed(state.iterations());
}
} // namespace

// As the slide after a drop tests each step: stop at the first crossing.
static void BM_CollideFastMiss(benchmark::State& state)
{
    Run(state, true, GapX, GapY, false);
}
BENCHMARK(BM_CollideFastMiss);

static void BM_CollideFastHit(benchmark::State& state)
{
    Run(state, true, HitX, HitY, true);
}
BENCHMARK(BM_CollideFastHit);

// As the drop looks for a free place: every crossing, inside test, depth.
static void BM_CollideFullMiss(benchmark::State& state)
{
    Run(state, false, GapX, GapY, false);
}
BENCHMARK(BM_CollideFullMiss);

static void BM_CollideFullHit(benchmark::State& state)
{
    Run(state, false, HitX, HitY, true);
}
BENCHMARK(BM_CollideFullHit);

static void BM_CollideFullHit250(benchmark::State& state)
{
    Run(state, false, HitX, HitY, true, ManyVertices);
}
BENCHMARK(BM_CollideFullHit250);

// One step of a slide: move the piece in hand, test, move it back.
static void BM_SlideStepMiss(benchmark::State& state)
{
    CCollision marker = Marker(true);
    CCollision held = Held(GapX, GapY);
    for (auto _ : state)
    {
        held.Offset(0.1f, 0);
        benchmark::DoNotOptimize(marker.Collide(held, true));
        held.Offset(-0.1f, 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SlideStepMiss);

// Building the marker's engine from its 100 contours, as after loading,
// undo or a whole-marker transform. Items are contours.
static void BM_BuildMarkerContours(benchmark::State& state)
{
    const std::vector<CContour> pieces = MarkerPieces();
    for (auto _ : state)
    {
        CCollision marker;
        for (CContour c : pieces)
            marker.AddContour(c);
        benchmark::DoNotOptimize(marker.GetContours());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(pieces.size()));
}
BENCHMARK(BM_BuildMarkerContours);

// Fresh circles and bound for 100 contours edited in place.
static void BM_PrepareMarkerContours(benchmark::State& state)
{
    CCollision marker = Marker(false);
    for (auto _ : state)
    {
        marker.PrepareCollide();
        benchmark::DoNotOptimize(marker.GetContours());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(Rows * Rows));
}
BENCHMARK(BM_PrepareMarkerContours);

// The overlap-check engine the marker hands out by value.
static void BM_CopyMarker(benchmark::State& state)
{
    const CCollision marker = Marker(false);
    for (auto _ : state)
    {
        CCollision copy(marker);
        benchmark::DoNotOptimize(copy.GetContours());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyMarker);
