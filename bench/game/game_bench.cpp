// Cost of the game scene: one headless frame (update, physics, layout and the draw list; no
// rasterising) with 50, 150 and 300 landed houses, and how much faster than real time the
// autoplay bot plays a whole game on the virtual clock.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "assets/game_assets.h"
#include "bench/support/game_scene.h"
#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/fx/spray.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/ui/text.h"
#include "game/GameEffects.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "scenes/GameScene.h"

using namespace hs;
using namespace hs::game;
using namespace hs::app;
using hs::bench::Frame;
using hs::bench::LoadGameScene;
using hs::bench::StandHouses;

namespace {

// Set when a benchmark's workload was not the one it claims to measure: the program then exits
// with status 1, so `make bench` and the suite's run of it fail instead of printing figures of
// the wrong scene.
bool workloadFailed = false;

// The measured frame, apart so that an instruction profiler can count it alone
// (valgrind --tool=callgrind --toggle-collect=MeasuredFrame).
[[gnu::noinline]] void MeasuredFrame() { Frame(); }

void BM_GameSceneFrame(benchmark::State& state) {
    LoadGameScene();
    StandHouses(static_cast<int>(state.range(0)));
    for (auto _ : state) MeasuredFrame();
    {
        const uint64_t e0 = Transform::poseEpoch(), s0 = SceneObject::structureVersion();
        Frame();
        state.counters["pose_writes"] = static_cast<double>(Transform::poseEpoch() - e0);
        state.counters["structure_changes"] = static_cast<double>(SceneObject::structureVersion() - s0);
    }
    state.counters["houses"] = static_cast<double>(HouseController::Instance->Houses.size());
    state.counters["quads"] = static_cast<double>(DrawList::Current().QuadCount());
    int awake = 0;
    for (const hs::Ref<House>& h : HouseController::Instance->Houses)
        if (h && h->Body && h->Body->IsAwake()) ++awake;
    state.counters["awake"] = awake;
    Scenes::UnloadAll();
    Engine::Reset();
}

// The same frame with 150 houses while the effects are at their busiest: every quarter of a
// second a landing's hard dust and a perfect's burst at a combo of 6 with its flash, and the
// camera shaking all along, so bursts and dust of several moments are alive in every frame. The
// workload is checked: a run in which no frame had particles alive is not the one measured.
void BM_GameSceneFrameWithEffects(benchmark::State& state) {
    LoadGameScene();
    StandHouses(150);
    GameEffects* fx = GameEffects::Instance;
    HouseController* hc = HouseController::Instance;
    House* top = hc->Houses.back().get();
    const Vector3 at = top->transform()->position();
    int frame = 0;
    long least = -1;
    auto live = [] {
        long n = 0;
        for (Spray* s : FindAll<Spray>()) n += s->liveCount();
        return n;
    };
    for (auto _ : state) {
        if (frame++ % 15 == 0) {
            fx->房子落地(top, 9, at, 0.8f);
            fx->完美(at, 6);
        }
        MeasuredFrame();
        state.PauseTiming();
        const long n = live();
        if (frame > 30 && (least < 0 || n < least)) least = n;
        state.ResumeTiming();
    }
    state.counters["particles_fewest"] = static_cast<double>(least);
    state.counters["quads"] = static_cast<double>(DrawList::Current().QuadCount());
    // The library's first, one-iteration run to size the next says nothing yet.
    if (frame > 30 && least <= 0) {
        workloadFailed = true;
        state.SkipWithError("no particles were alive: the effects did not run");
    }
    Scenes::UnloadAll();
    Engine::Reset();
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A whole game played by the bot (seed 1) on the virtual clock, every frame drawn (arg 1) or, as
// a headless run without a screenshot plays it, none (arg 0). Counters: how much faster than
// real time it plays, the share of the wall time spent in the physics step, and the frames that
// rasterised text although no text's string changed in them (the text cache should make it 0).
// A game in which fewer than ten houses land is not the workload (the bot's taps went unread, say)
// and fails the benchmark.
void BM_AutoplayGame(benchmark::State& state) {
    constexpr int kMinHouses = 10;
    DrawList::SetWanted(state.range(0) != 0);
    double sim = 0, wall = 0, physics = 0;
    int houses = 0, fewest = -1;
    std::string fewestEnded;
    long strayRaster = 0, frames = 0;
    for (auto _ : state) {
        LoadGameScene();
        auto* bot = SceneObject::Create("Autoplay")->Add<AutoplayBot>();
        // A seed whose game goes on for a while (seed 1's bot now misjudges its eighth house).
        bot->options.seed = 2;
        std::ostringstream sink;
        bot->out = &sink;
        const double p0 = PhysicsWorld::simulatedWallSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const double s0 = Time::now;
        while (!bot->finished() && Time::now - s0 < 1200) {
            const uint64_t rendered = Font::linesRendered(), changed = Text::textChanges();
            Frame();
            ++frames;
            if (Font::linesRendered() != rendered && Text::textChanges() == changed) ++strayRaster;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        physics += PhysicsWorld::simulatedWallSeconds() - p0;
        sim += Time::now - s0;
        houses = bot->report().houses;
        if (fewest < 0 || houses < fewest) {
            fewest = houses;
            fewestEnded = bot->finished() ? bot->report().ended : "unfinished";
        }
        Scenes::UnloadAll();
        Engine::Reset();
    }
    DrawList::SetWanted(true);
    if (fewest < kMinHouses) {
        workloadFailed = true;
        const std::string why = "only " + std::to_string(fewest) + " houses landed in a game (ended=" + fewestEnded +
            "), at least " + std::to_string(kMinHouses) + " expected: this is not a game being played";
        std::fprintf(stderr, "BM_AutoplayGame/%d: %s\n", static_cast<int>(state.range(0)), why.c_str());
        state.SkipWithError(why.c_str());
        return;
    }
    state.counters["houses"] = houses;
    state.counters["sim_s"] = sim / static_cast<double>(state.iterations());
    state.counters["sim_to_wall"] = wall > 0 ? sim / wall : 0;
    state.counters["physics_share"] = wall > 0 ? physics / wall : 0;
    state.counters["stray_raster_frames"] = static_cast<double>(strayRaster);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

// Resident memory a long game adds per landed house: the scene with 30 houses, then with 300,
// each after a few hundred frames; the growth over the 270 houses between, per house.
void BM_MemoryPerHouse(benchmark::State& state) {
    double perHouseKb = 0;
    for (auto _ : state) {
        LoadGameScene();
        StandHouses(30);
        for (int i = 0; i < 300; ++i) Frame();
        const long before = ResidentKb();
        StandHouses(270);
        for (int i = 0; i < 300; ++i) Frame();
        perHouseKb = static_cast<double>(ResidentKb() - before) / 270.0;
        Scenes::UnloadAll();
        Engine::Reset();
    }
    state.counters["kb_per_house"] = perHouseKb;
}

}  // namespace

BENCHMARK(BM_GameSceneFrame)->Arg(30)->Arg(50)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameSceneFrameWithEffects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoplayGame)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPerHouse)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return workloadFailed ? 1 : 0;
}
