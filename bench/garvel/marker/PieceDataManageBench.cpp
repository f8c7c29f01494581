#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "bench/support/BenchProgram.h"
#include "bench/support/BenchScene.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/marker/PieceDataManage.h"
#include "tests/garvel/marker/GarmentPieces.h"

// One garment of 10 sizes with 30 pieces each (a rectangle with a seam
// allowance, grain line and texts): generation for marking, which drives
// the progress dialog, against the same generation for output without it;
// the difference is the dialog's share. Then the 300 pieces' section
// written and read.
namespace {
struct Garment
{
    CGarment g;
    wxArrayString sizes, names;
    Garment()
    {
        std::vector<std::string> s, p;
        for (int i = 0; i < 10; ++i)
            s.push_back("S" + std::to_string(i + 1));
        for (int i = 0; i < 30; ++i)
            p.push_back("Piece " + std::to_string(i + 1));
        GarmentPieces::Build(g, s, p);
        for (const auto& size : s)
            sizes.Add(size);
        for (const auto& name : p)
            names.Add(name);
        // The first texts load the fonts: not part of either measure.
        CPieceDataManage warm;
        warm.GenData(&g, names, sizes, true, false, false);
    }
};

Garment& TheGarment() { return TheBenchScene<Garment>(); }

// The dialog needs the GUI: started once, when there is a display.
bool StartGui()
{
    static const bool started = StartBenchToolkit<wxApp>("GarvelBench") && wxTheApp->CallOnInit();
    return started;
}

std::string SectionBytes()
{
    CPieceDataManage set;
    set.GenData(&TheGarment().g, TheGarment().names, TheGarment().sizes, true, false, false);
    CMemFile f;
    set.Save(&f);
    return std::string(f.GetData(), size_t(f.GetLength()));
}
} // namespace

static void BM_GenMarkData(benchmark::State& state)
{
    if (!StartGui())
        state.SetLabel("no display: without the dialog");
    Garment& garment = TheGarment();
    CPieceDataManage set;
    for (auto _ : state)
        set.GenMarkData(&garment.g, false);
    state.counters["pieces"] = set.GetDataCount();
}
BENCHMARK(BM_GenMarkData)->Unit(benchmark::kMillisecond);

static void BM_GenData(benchmark::State& state)
{
    Garment& garment = TheGarment();
    CPieceDataManage set;
    for (auto _ : state)
        set.GenData(&garment.g, garment.names, garment.sizes, true, false, false);
    state.counters["pieces"] = set.GetDataCount();
}
BENCHMARK(BM_GenData)->Unit(benchmark::kMillisecond);

static void BM_SectionSave(benchmark::State& state)
{
    const std::string bytes = SectionBytes();
    CPieceDataManage set;
    {
        CMemFile f;
        f.Write(bytes.data(), int(bytes.size()));
        f.SeekToBegin();
        set.Load(&f, "bench.zid");
    }
    for (auto _ : state)
    {
        CMemFile f;
        set.Save(&f);
        benchmark::DoNotOptimize(f.GetData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_SectionSave)->Unit(benchmark::kMillisecond);

static void BM_SectionLoad(benchmark::State& state)
{
    const std::string bytes = SectionBytes();
    CPieceDataManage set;
    bool ok = true;
    for (auto _ : state)
    {
        CMemFile f;
        f.Write(bytes.data(), int(bytes.size()));
        f.SeekToBegin();
        ok = set.Load(&f, "bench.zid") && ok;
    }
    if (!ok || set.GetDataCount() != 300)
        state.SkipWithError("the section did not read back");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["pieces"] = set.GetDataCount();
}
BENCHMARK(BM_SectionLoad)->Unit(benchmark::kMillisecond);
