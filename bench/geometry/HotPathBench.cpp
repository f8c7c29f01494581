// The two hottest geometry paths beside outside floors, in one run on the
// same data, with the ratios printed at the end:
// - CCollision::Collide, one held piece against a marker of placed pieces
//   (hits and misses mixed), against GEOS's prepared intersection test of
//   the same polygons; once with 40-vertex pieces (100 placed) and once at
//   marker scale (250-vertex pieces, 200 placed on a 1.5 m x 10 m cloth).
// - CBSpline::GetSplinePts on a 20-point curve with an empty cache, against
//   the raw SISL work it cannot avoid (one s1240 length estimate and its
//   evenly spaced s1221 evaluations); and the cached call against a plain
//   copy of the samples.
//
// Ratios are taken from CPU time (the median when run with
// --benchmark_repetitions), which a busy machine disturbs less than the
// wall clock.
#include <math.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <geos_c.h>
#include <sisl.h>

#include "bspline/BSpline.h"
#include "garvel/marker/Collision.h"

namespace {
// ---------------------------------------------------------------- markers

struct MarkerLayout
{
    int columns;     // cells along the cloth (x)
    int rows;        // cells across it (y)
    float cellX;     // cm
    float cellY;     // cm
    float radius;    // of a placed piece, which reaches 1.2 times as far
    float heldRadius;
    int vertices;
};

// 100 pieces of 40 vertices ten by ten in cells of 40 cm.
const MarkerLayout Small{10, 10, 40, 40, 15, 8, 40};
// 200 pieces of 250 vertices on a cloth of 1000 x 150 cm: 40 cells of 25 cm
// along it, 5 of 30 cm across.
const MarkerLayout Large{40, 5, 25, 30, 9, 5, 250};

// A wavy outline of n vertices about (cx, cy), clockwise: between 0.8 and
// 1.2 times radius from the centre.
std::vector<_PointF> Outline(std::mt19937& rng, float cx, float cy, float radius, int n)
{
    std::uniform_real_distribution<float> wobble(-0.05f, 0.05f);
    std::vector<_PointF> v;
    for (int i = 0; i < n; ++i)
    {
        const double t = -2 * 3.14159265358979 * i / n;
        const double r = radius * (1 + 0.15 * std::sin(3 * t) + wobble(rng));
        v.emplace_back(float(cx + r * std::cos(t)), float(cy + r * std::sin(t)));
    }
    return v;
}

_PointF CellCentre(const MarkerLayout& m, int i, int j)
{
    return _PointF(m.cellX * (i + 0.5f), m.cellY * (j + 0.5f));
}

// Where the held piece is put: half of them on a placed piece (across its
// outline, across two outlines between neighbours, or wholly inside it),
// half in the gap between four pieces, where the outline circles meet but
// the outlines do not, or off the cloth.
std::vector<_PointF> HeldPlaces(const MarkerLayout& m)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> col(1, m.columns - 2);
    std::uniform_int_distribution<int> row(1, m.rows - 2);
    std::vector<_PointF> places;
    for (int k = 0; k < 8; ++k)
    {
        const int i = col(rng);
        const int j = row(rng);
        const _PointF c = CellCentre(m, i, j);
        switch (k % 4)
        {
        case 0: // across the outline
            places.emplace_back(c.x + m.radius * 0.95f, c.y);
            break;
        case 1: // between two neighbours, across both outlines
            places.emplace_back(c.x + m.cellX / 2, c.y);
            break;
        case 2: // wholly inside
            places.push_back(c);
            break;
        default: // across the outline from below
            places.emplace_back(c.x, c.y - m.radius * 0.95f);
            break;
        }
        // The corner between four cells.
        places.emplace_back(c.x + m.cellX / 2, c.y + m.cellY / 2);
    }
    places.back() = _PointF(-3 * m.radius, m.cellY * m.rows / 2);
    return places;
}

struct Scene
{
    std::vector<std::vector<_PointF>> placed;
    std::vector<std::vector<_PointF>> held;
};

Scene MakeScene(const MarkerLayout& m)
{
    Scene s;
    std::mt19937 rng(7);
    for (int i = 0; i < m.columns; ++i)
    {
        for (int j = 0; j < m.rows; ++j)
        {
            const _PointF c = CellCentre(m, i, j);
            s.placed.push_back(Outline(rng, c.x, c.y, m.radius, m.vertices));
        }
    }
    std::mt19937 heldRng(11);
    for (const _PointF& p : HeldPlaces(m))
        s.held.push_back(Outline(heldRng, p.x, p.y, m.heldRadius, m.vertices));
    return s;
}

// The marker's engine as it keeps it: inside test and depths on; fast mode
// as while a piece slides, full mode as while a drop looks for a place.
struct Engines
{
    CCollision marker;
    std::vector<CCollision> held;
};

Engines MakeEngines(const Scene& s, bool fast)
{
    Engines e;
    int id = 1;
    for (const std::vector<_PointF>& v : s.placed)
    {
        CContour c;
        c.vertices = v;
        c.id = id++;
        e.marker.AddContour(c);
    }
    e.marker.EnableInsideTest(true);
    e.marker.EnableCalcuDepth(true);
    e.marker.EnableFastCollision(fast);
    for (const std::vector<_PointF>& v : s.held)
    {
        CCollision h;
        CContour c;
        c.vertices = v;
        c.id = 0;
        h.AddContour(c);
        e.held.push_back(h);
    }
    return e;
}

struct Geos
{
    GEOSContextHandle_t context = GEOS_init_r();
    std::vector<GEOSGeometry*> placed;
    std::vector<const GEOSPreparedGeometry*> prepared;
    std::vector<GEOSGeometry*> held;

    Geos() = default;
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;
    ~Geos()
    {
        for (const GEOSPreparedGeometry* p : prepared)
            GEOSPreparedGeom_destroy_r(context, p);
        for (GEOSGeometry* g : placed)
            GEOSGeom_destroy_r(context, g);
        for (GEOSGeometry* g : held)
            GEOSGeom_destroy_r(context, g);
        GEOS_finish_r(context);
    }

    GEOSGeometry* Polygon(const std::vector<_PointF>& v)
    {
        const unsigned int n = unsigned(v.size());
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(context, n + 1, 2);
        for (unsigned int i = 0; i <= n; ++i)
            GEOSCoordSeq_setXY_r(context, seq, i, v[i % n].x, v[i % n].y);
        GEOSGeometry* ring = GEOSGeom_createLinearRing_r(context, seq);
        return GEOSGeom_createPolygon_r(context, ring, nullptr, 0);
    }

    // The placed pieces are prepared once, as the marker's engine is built
    // once; each test asks them in turn until one meets the held piece.
    explicit Geos(const Scene& s)
    {
        for (const std::vector<_PointF>& v : s.placed)
        {
            placed.push_back(Polygon(v));
            prepared.push_back(GEOSPrepare_r(context, placed.back()));
        }
        for (const std::vector<_PointF>& v : s.held)
            held.push_back(Polygon(v));
    }

    bool Intersects(size_t k) const
    {
        for (const GEOSPreparedGeometry* p : prepared)
        {
            if (GEOSPreparedIntersects_r(context, p, held[k]) == 1)
                return true;
        }
        return false;
    }
};

const Scene& SceneOf(const MarkerLayout& m)
{
    static const Scene small = MakeScene(Small);
    static const Scene large = MakeScene(Large);
    return &m == &Small ? small : large;
}

// Both sides must give the same answers, and both hits and misses must be
// among them.
bool SameAnswers(const MarkerLayout& m)
{
    const Scene& s = SceneOf(m);
    Engines e = MakeEngines(s, true);
    Geos g(s);
    int hits = 0;
    for (size_t k = 0; k < s.held.size(); ++k)
    {
        const bool ours = e.marker.Collide(e.held[k], true);
        if (ours != g.Intersects(k))
            return false;
        hits += ours ? 1 : 0;
    }
    return hits > 0 && hits < int(s.held.size());
}

void CollideAll(benchmark::State& state, const MarkerLayout& m, bool fast)
{
    if (!SameAnswers(m))
    {
        state.SkipWithError("the engine and GEOS disagree, or the places are not mixed");
        return;
    }
    Engines e = MakeEngines(SceneOf(m), fast);
    for (auto _ : state)
    {
        for (CCollision& h : e.held)
            benchmark::DoNotOptimize(e.marker.Collide(h, true));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(e.held.size()));
}

void GeosAll(benchmark::State& state, const MarkerLayout& m)
{
    if (!SameAnswers(m))
    {
        state.SkipWithError("the engine and GEOS disagree, or the places are not mixed");
        return;
    }
    const Geos g(SceneOf(m));
    for (auto _ : state)
    {
        for (size_t k = 0; k < g.held.size(); ++k)
            benchmark::DoNotOptimize(g.Intersects(k));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(g.held.size()));
}

void Collide40Fast(benchmark::State& state) { CollideAll(state, Small, true); }
void Collide40Full(benchmark::State& state) { CollideAll(state, Small, false); }
void Geos40(benchmark::State& state) { GeosAll(state, Small); }
void Collide250Fast(benchmark::State& state) { CollideAll(state, Large, true); }
void Collide250Full(benchmark::State& state) { CollideAll(state, Large, false); }
void Geos250(benchmark::State& state) { GeosAll(state, Large); }
BENCHMARK(Collide40Fast);
BENCHMARK(Collide40Full);
BENCHMARK(Geos40);
BENCHMARK(Collide250Fast);
BENCHMARK(Collide250Full);
BENCHMARK(Geos250);

// ---------------------------------------------------------------- curves

// A wavy curve of 20 points, about 300 units long: a typical pattern edge.
CBSpline Wave()
{
    CBSpline curve;
    for (int i = 0; i < 20; i++)
        curve.AddPoint(float(i) * 15.0f, 20.0f * sinf(float(i) * 0.7f));
    curve.Generate();
    return curve;
}

// Calls per timed stretch: the pause that makes fresh curves (whose caches
// are empty) is spread over this many, and the floor pauses alike.
constexpr int Batch = 64;

void SplineUncached(benchmark::State& state)
{
    const CBSpline source = Wave();
    std::vector<CBSpline> curves(Batch);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (CBSpline& c : curves)
            c = source;
        state.ResumeTiming();
        for (CBSpline& c : curves)
        {
            double* pts = nullptr;
            benchmark::DoNotOptimize(c.GetSplinePts(&pts));
            delete[] pts;
        }
    }
    state.SetItemsProcessed(state.iterations() * Batch);
}

// What the call above must ask of SISL: the length estimate, and the points
// at evenly spaced parameters (ten a unit, at least two per list point, at
// most 501), the knot span carried from one to the next.
void SplineRawSisl(benchmark::State& state)
{
    const CBSpline source = Wave();
    std::vector<CBSpline> curves(Batch);
    std::vector<double> xy(2 * 501);
    const int points = source.GetPointCount();
    for (auto _ : state)
    {
        state.PauseTiming();
        for (CBSpline& c : curves)
            c = source;
        state.ResumeTiming();
        for (CBSpline& c : curves)
        {
            SISLCurve* handle = static_cast<SISLCurve*>(c.GetHandle());
            double length = 0, t0 = 0, t1 = 0;
            int status = 0;
            s1240(handle, 0.001, &length, &status);
            double spans = trunc(10 * length);
            if (spans < points)
                spans = 2.0 * points;
            spans = std::min(spans, 500.0);
            s1363(handle, &t0, &t1, &status);
            const int n = int(spans);
            int left = 0;
            for (int i = 0; i <= n; i++)
                s1221(handle, 0, i == n ? t1 : t0 + i * (t1 - t0) / n, &left, &xy[2 * size_t(i)], &status);
            benchmark::DoNotOptimize(xy.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * Batch);
}

void SplineCached(benchmark::State& state)
{
    CBSpline curve = Wave();
    double* pts = nullptr;
    curve.GetSplinePts(&pts);
    delete[] pts;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.GetSplinePts(&pts));
        delete[] pts;
    }
    state.SetItemsProcessed(state.iterations());
}

// The least a cached call can do: hand out a new copy of the samples.
void SplineCopy(benchmark::State& state)
{
    CBSpline curve = Wave();
    double* pts = nullptr;
    const int count = curve.GetSplinePts(&pts);
    const std::vector<double> samples(pts, pts + 2 * count);
    delete[] pts;
    for (auto _ : state)
    {
        double* copy = new double[samples.size()];
        std::copy(samples.begin(), samples.end(), copy);
        benchmark::DoNotOptimize(copy);
        delete[] copy;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SplineUncached);
BENCHMARK(SplineRawSisl);
BENCHMARK(SplineCached);
BENCHMARK(SplineCopy);

// ---------------------------------------------------------------- ratios

// The console report as usual, and each benchmark's CPU time per iteration
// kept for the ratios (the median of the repetitions when there are some).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate)
            {
                if (run.aggregate_name == "median")
                {
                    m_times[name] = run.GetAdjustedCPUTime();
                    m_median[name] = true;
                }
            }
            else if (!m_median[name])
                m_times[name] = run.GetAdjustedCPUTime();
        }
    }

    void PrintRatios()
    {
        std::printf("\nRatios (CPU time; goal in brackets)\n");
        Ratio("GEOS / Collide, 40 vertices x 100, fast mode", "Geos40", "Collide40Fast", "at least 5");
        Ratio("GEOS / Collide, 40 vertices x 100, full mode", "Geos40", "Collide40Full", "at least 5");
        Ratio("GEOS / Collide, 250 vertices x 200, fast mode", "Geos250", "Collide250Fast", "at least 5");
        Ratio("GEOS / Collide, 250 vertices x 200, full mode", "Geos250", "Collide250Full", "at least 5");
        Ratio("GetSplinePts uncached / raw SISL work", "SplineUncached", "SplineRawSisl", "at most 1.5");
        Ratio("GetSplinePts cached / plain copy", "SplineCached", "SplineCopy", "at most 2");
    }

private:
    void Ratio(const char* what, const std::string& over, const std::string& under, const char* goal)
    {
        if (m_times.count(over) == 0 || m_times.count(under) == 0 || m_times[under] <= 0)
            return;
        std::printf("  %-48s %6.2f  [%s]\n", what, m_times[over] / m_times[under], goal);
    }

    std::map<std::string, double> m_times;
    std::map<std::string, bool> m_median;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
