// How many boxes of a column still stand after a minute, per solver setting and column height.
// Not a speed figure: each run reports `standing` (boxes still in place) and `of` (boxes in the
// column) as counters, so settings can be compared by one command:
//   build/bench/bench_physics --benchmark_filter=Tower
#include <benchmark/benchmark.h>

#include <iterator>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/tower.h"

using namespace hs;

namespace {

struct Setting {
    const char* name;
    float drag;
    int velocityIterations, positionIterations, subSteps;
    float dropInterval;
};

const Setting kSettings[] = {
    {"defaults_8_3", 0, 8, 3, 1, 0},        {"drag_3", 3, 8, 3, 1, 0},
    {"iterations_20_10", 0, 20, 10, 1, 0},  {"drag_3_iterations_20_10", 3, 20, 10, 1, 0},
    {"substeps_4", 0, 8, 3, 4, 0},          {"substeps_8_iterations_20_10", 0, 20, 10, 8, 0},
    {"dropped_defaults", 0, 8, 3, 1, 1.5f}, {"dropped_drag_3", 3, 8, 3, 1, 1.5f},
};

void BM_TowerStanding(benchmark::State& state) {
    const Setting& s = kSettings[state.range(0)];
    const int boxes = static_cast<int>(state.range(1));
    state.SetLabel(s.name);
    int standing = 0;
    for (auto _ : state) {
        Engine::Reset();
        Physics::ResetSettings();
        hs::testing::TowerOptions o;
        o.boxes = boxes;
        o.drag = s.drag;
        o.velocityIterations = s.velocityIterations;
        o.positionIterations = s.positionIterations;
        o.subSteps = s.subSteps;
        o.dropInterval = s.dropInterval;
        standing = hs::testing::RunTower(o).standing;
    }
    state.counters["standing"] = standing;
    state.counters["of"] = boxes;
    Engine::Reset();
}

void TowerArgs(benchmark::internal::Benchmark* b) {
    for (long i = 0; i < static_cast<long>(std::size(kSettings)); ++i)
        for (long n : {10L, 20L, 40L}) b->Args({i, n});
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TowerStanding)->Apply(TowerArgs);

}  // namespace
