#pragma once

#include <benchmark/benchmark.h>

// The one scene of a benchmark program (its application, window and data),
// made at its first use and kept until the program ends.
template <class Scene>
Scene& TheBenchScene()
{
    static Scene scene;
    return scene;
}

// Whether the program's scene could be made; when not, the benchmark is
// skipped with the reason.
template <class Scene>
bool BenchSceneReady(benchmark::State& state, const char* reason)
{
    if (TheBenchScene<Scene>().Ok())
        return true;
    state.SkipWithError(reason);
    return false;
}
