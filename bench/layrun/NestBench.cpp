// The nesting engine on the garment instances of the public strip-packing
// benchmark, each run once for a given time, its result set beside the best
// published one. Every layout is checked independently (polygon clipping)
// for overlaps and for pieces off the strip before its figures count.
//
//   LayrunBench [--seconds=S] [--threads=T] [--instances=DIR] [benchmark flags]
//
// The defaults are short (a few seconds) so that the suite can run it; the
// figures worth reading come from long runs, such as --seconds=300
// --threads=2.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/layrun/NestingInstance.h"
#include "layrun/nest/NestEngine.h"
#include "tests/layrun/LayoutCheck.h"

#ifndef LAYRUN_BENCH_DATA
#define LAYRUN_BENCH_DATA "bench/data/nesting"
#endif

namespace {
double g_seconds = 2;
int g_threads = 2;
std::string g_folder = LAYRUN_BENCH_DATA;

void NestInstance(benchmark::State& state, const std::string& file)
{
    CNestingInstance instance;
    std::string error;
    if (!instance.Load(g_folder + "/" + file, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    CNestLayout layout;
    for (auto _ : state)
    {
        CNestEngine engine;
        NESTOPTIONS options;
        options.seconds = g_seconds;
        options.threads = g_threads;
        if (!engine.Run(instance.problem, options, nullptr, nullptr, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        layout = engine.Best();
    }
    const double width = instance.problem.width;
    const std::string fault = CLayoutCheck::Check(instance.problem, layout, 1e-9 * width * width, 1e-6 * width);
    if (!fault.empty())
    {
        state.SkipWithError(("layout not sound: " + fault).c_str());
        return;
    }
    const CNestingInstance::PUBLISHED best = instance.Best();
    const double utilisation = 100 * layout.Efficiency(width);
    state.counters["util_pct"] = utilisation;
    state.counters["length"] = layout.length;
    state.counters["best_pct"] = 100 * best.utilisation;
    state.counters["best_length"] = best.length;
    state.counters["gap_pts"] = 100 * best.utilisation - utilisation;
    std::printf("%-9s utilisation %6.2f %%  length %10.3f   published best %6.2f %%  length %10.3f (%s)\n",
                instance.name.c_str(), utilisation, layout.length, 100 * best.utilisation, best.length,
                best.method.c_str());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            g_seconds = std::atof(argv[i] + 10);
        else if (std::strncmp(argv[i], "--threads=", 10) == 0)
            g_threads = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--instances=", 12) == 0)
            g_folder = argv[i] + 12;
        else
            rest.push_back(argv[i]);
    }
    for (const char* name : {"shirts", "trousers", "albano"})
    {
        benchmark::RegisterBenchmark((std::string("Nest/") + name).c_str(), NestInstance,
                                     std::string(name) + ".json")
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
