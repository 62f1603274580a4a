// Cost of one frame of the tween registry with many running float tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/tween.h"

using namespace hs;

static void BM_UpdateFloatTweens(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<float> values(n, 0.0f);
    Tweens::Clear();
    for (size_t i = 0; i < n; ++i) {
        float* v = &values[i];
        // Endless yoyo keeps every tween running however many frames the benchmark takes.
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * static_cast<float>(i % 100))
            .Loops(-1, LoopMode::PingPong);
    }
    for (auto _ : state) {
        Tweens::Advance(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(Tweens::Count());
    Tweens::Clear();
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_CreateAndFinishFloatTweens(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<float> values(n, 0.0f);
    Tweens::Clear();
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i) {
            float* v = &values[i];
            Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.01f);
        }
        Tweens::Advance(0.02f, 0.02f);  // all complete and are dropped
        benchmark::DoNotOptimize(values.data());
    }
    Tweens::Clear();
}
BENCHMARK(BM_CreateAndFinishFloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);
