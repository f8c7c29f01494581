// The nesting engine on the garment instances of the public strip-packing
// benchmark, each run once for a given time, its result set beside the best
// published one. The layout reported last before 30 s, 60 s and 300 s (those
// within the run) and at its end are each checked independently (polygon
// clipping) for overlaps and for pieces off the strip before their figures
// count; the places weighed per second tell the search's speed.
//
//   LayrunBench [--seconds=S] [--threads=T] [--seed=N] [--cpu] [--moves=M]
//               [--instances=DIR] [benchmark flags]
//
// The defaults are short (a few seconds) so that the suite can run it; the
// figures worth reading come from long runs, such as --seconds=300
// --threads=2. With --cpu the time is the process's CPU time shared out
// over the threads, which keeps runs on a loaded machine comparable; with
// --moves the run ends once the search has weighed M places, whatever the
// time (a budget that does not depend on the machine's load).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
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
uint64_t g_seed = 1;
bool g_cpu = false;
double g_moves = 0;
std::string g_folder = LAYRUN_BENCH_DATA;

double ProcessCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

struct REPORTED
{
    double at;
    CNestLayout layout;
};

void NestInstance(benchmark::State& state, const std::string& file)
{
    CNestingInstance instance;
    std::string error;
    if (!instance.Load(g_folder + "/" + file, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<REPORTED> reported;
    uint64_t moves = 0;
    double wall = 0;
    double cpu = 0;
    for (auto _ : state)
    {
        reported.clear();
        CNestEngine engine;
        NESTOPTIONS options;
        options.seconds = g_moves > 0 ? g_moves : g_seconds;
        options.threads = g_threads;
        options.seed = g_seed;
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        auto clock = [&]() {
            if (g_moves > 0)
                return double(engine.Moves());
            if (g_cpu)
                return (ProcessCpuSeconds() - cpuStart) / g_threads;
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        };
        // The engine plans its phases by the same clock.
        options.clock = clock;
        std::atomic<bool> stop{false};
        std::atomic<bool> over{false};
        std::thread watch;
        if (g_cpu || g_moves > 0)
        {
            watch = std::thread([&]() {
                while (!over.load() && clock() < (g_moves > 0 ? g_moves : g_seconds))
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                stop = true;
            });
        }
        const bool ran = engine.Run(
            instance.problem, options, &stop,
            [&](const CNestLayout& layout) { reported.push_back({clock(), layout}); }, error);
        over = true;
        if (watch.joinable())
            watch.join();
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        cpu = ProcessCpuSeconds() - cpuStart;
        moves = engine.Moves();
        if (!ran)
        {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const double width = instance.problem.width;
    const CNestingInstance::PUBLISHED best = instance.Best();
    std::vector<double> marks;
    for (double t : {30.0, 60.0, 300.0})
    {
        if (t < g_seconds - 1e-9 && !(g_moves > 0))
            marks.push_back(t);
    }
    marks.push_back(g_moves > 0 ? g_moves : g_seconds);
    double utilisation = 0;
    double length = 0;
    for (double t : marks)
    {
        const REPORTED* last = nullptr;
        for (const REPORTED& r : reported)
        {
            if (r.at <= t)
                last = &r;
        }
        if (!last)
        {
            std::printf("%-9s %5.0f %s  no layout yet\n", instance.name.c_str(), g_moves > 0 ? t / 1e6 : t,
                        g_moves > 0 ? "M" : "s");
            continue;
        }
        const std::string fault =
            CLayoutCheck::Check(instance.problem, last->layout, 1e-9 * width * width, 1e-6 * width);
        if (!fault.empty())
        {
            state.SkipWithError(("layout not sound: " + fault).c_str());
            return;
        }
        utilisation = 100 * last->layout.Efficiency(width);
        length = last->layout.length;
        std::printf("%-9s %5.0f %s  utilisation %6.2f %%  length %10.3f\n", instance.name.c_str(),
                    g_moves > 0 ? t / 1e6 : t, g_moves > 0 ? "M" : "s", utilisation, length);
    }
    const double perSecond = wall > 0 ? double(moves) / wall : 0;
    const double perCpuSecond = cpu > 0 ? double(moves) / cpu : 0;
    std::printf("%-9s moves %.3g per second, %.3g per CPU second   published best %6.2f %%  length %10.3f (%s)\n",
                instance.name.c_str(), perSecond, perCpuSecond, 100 * best.utilisation, best.length,
                best.method.c_str());
    std::fflush(stdout);
    state.counters["util_pct"] = utilisation;
    state.counters["length"] = length;
    state.counters["best_pct"] = 100 * best.utilisation;
    state.counters["gap_pts"] = 100 * best.utilisation - utilisation;
    state.counters["moves_per_s"] = perSecond;
    state.counters["moves_per_cpu_s"] = perCpuSecond;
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
        else if (std::strncmp(argv[i], "--seed=", 7) == 0)
            g_seed = std::strtoull(argv[i] + 7, nullptr, 10);
        else if (std::strncmp(argv[i], "--moves=", 8) == 0)
            g_moves = std::atof(argv[i] + 8);
        else if (std::strcmp(argv[i], "--cpu") == 0)
            g_cpu = true;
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
