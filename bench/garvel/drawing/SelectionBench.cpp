#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "bench/support/StoreBenchFixture.h"
#include "garvel/drawing/SelObjInfoArray.h"

static void BM_StoreHitTest(benchmark::State& state)
{
    CGarment garment;
    CDataManage store(&garment);
    FillStore(store, int(state.range(0)));
    float x = 0;
    for (auto _ : state)
    {
        x = x > 190 ? 0 : x + 1.7f;
        benchmark::DoNotOptimize(store.HitTest(true, x, 20.5f, 0.2f));
    }
}
BENCHMARK(BM_StoreHitTest)->Arg(2000);

static void BM_StoreRectangleSelect(benchmark::State& state)
{
    CGarment garment;
    CDataManage store(&garment);
    FillStore(store, int(state.range(0)));
    wxArrayInt ids;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Select(true, 30.5f, 10.5f, 90.5f, 70.5f, ids));
}
BENCHMARK(BM_StoreRectangleSelect)->Arg(2000);

namespace {
// A garment of 10 sizes of 2,000 objects (FillGarmentSize), made once; the
// queries go to the shown size, the fifth.
struct GarmentSizes
{
    CGarment garment;
    std::vector<std::unique_ptr<CDataManage>> sizes;

    GarmentSizes()
    {
        for (int i = 0; i < 10; ++i)
        {
            sizes.push_back(std::make_unique<CDataManage>(&garment));
            sizes.back()->SetSize(wxString::Format("S%d", i));
            FillGarmentSize(*sizes.back(), i);
        }
    }

    CDataManage& Shown() { return *sizes[4]; }
};

GarmentSizes& Garment10()
{
    static GarmentSizes garment;
    return garment;
}

// Click positions over the whole ground, many of them near outlines.
std::vector<std::pair<float, float>> ClickPlaces()
{
    std::vector<std::pair<float, float>> places;
    for (int i = 0; i < 64; ++i)
        places.emplace_back(float((i * 41) % 360) + 0.13f * float(i % 7), float((i * 29) % 280) + 0.11f * float(i % 5));
    return places;
}

// The pick tolerance of 12 pixels at a zoom that shows the whole garment.
constexpr float ClickTol = 0.9f;
} // namespace

static void BM_GarmentClickHitTest(benchmark::State& state)
{
    CDataManage& store = Garment10().Shown();
    const auto places = ClickPlaces();
    size_t i = 0;
    for (auto _ : state)
    {
        const auto& p = places[i++ % places.size()];
        benchmark::DoNotOptimize(store.HitTest(true, p.first, p.second, ClickTol));
    }
}
BENCHMARK(BM_GarmentClickHitTest);

// What a capture asks at one click: the nearest point, the nearest object
// and the next nearest one.
static void BM_GarmentPointCapture(benchmark::State& state)
{
    CDataManage& store = Garment10().Shown();
    const auto places = ClickPlaces();
    size_t i = 0;
    for (auto _ : state)
    {
        const auto& p = places[i++ % places.size()];
        benchmark::DoNotOptimize(store.HitPoint(true, p.first, p.second, ClickTol));
        CDataObj* obj = store.HitTest(true, p.first, p.second, ClickTol);
        benchmark::DoNotOptimize(store.HitTestExclude(true, obj, p.first, p.second, ClickTol));
    }
}
BENCHMARK(BM_GarmentPointCapture);

// A box round one piece (1) or round the whole garment (0): objects with
// their near-start flags, and points.
static void BM_GarmentBoxSelection(benchmark::State& state)
{
    CDataManage& store = Garment10().Shown();
    const bool small = state.range(0) != 0;
    const float x1 = small ? 45 : -10, y1 = small ? 55 : -10, x2 = small ? 85 : 400, y2 = small ? 110 : 300;
    CSelObjInfoArray objects;
    wxArrayInt points;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(store.Select(true, x1, y1, x2, y2, objects));
        benchmark::DoNotOptimize(store.SelectPts(true, x1, y1, x2, y2, points));
    }
}
BENCHMARK(BM_GarmentBoxSelection)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Length mode's candidates: the objects crossing one outline spline.
static void BM_GarmentCrossedObj(benchmark::State& state)
{
    CDataManage& store = Garment10().Shown();
    unsigned long cursor = 0;
    CDataObj* spline = store.GetFirstObject(cursor);
    while (spline && !spline->IsSpline())
        spline = store.GetNextObject(cursor);
    wxArrayInt crossed;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetCrossedObj(true, spline, &crossed));
}
BENCHMARK(BM_GarmentCrossedObj)->Unit(benchmark::kMicrosecond);

// A click right after a step changed the drawing: the first search after a
// change pays for the grid being made again.
static void BM_GarmentClickAfterChange(benchmark::State& state)
{
    CDataManage& store = Garment10().Shown();
    const auto places = ClickPlaces();
    CPointF* moved = store.GetPoint(1);
    size_t i = 0;
    for (auto _ : state)
    {
        moved->x(moved->x());
        const auto& p = places[i++ % places.size()];
        benchmark::DoNotOptimize(store.HitTest(true, p.first, p.second, ClickTol));
    }
}
BENCHMARK(BM_GarmentClickAfterChange);
