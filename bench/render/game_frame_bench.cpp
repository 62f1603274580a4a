// The software renderer on the game's own frame: the game scene at 720×1280 with 300 landed
// houses (most of them below the screen, as in a long game), its draw list built once and then
// rasterised by a renderer kept across frames, the way headless screenshots are made.
#include <benchmark/benchmark.h>

#include "bench/support/game_scene.h"
#include "engine/render/software_frame.h"

using namespace hs;

namespace {

void BM_GameSceneSoftwareFrame(benchmark::State& state) {
    hs::bench::LoadGameScene();
    hs::bench::StandHouses(static_cast<int>(state.range(0)));
    hs::bench::Frame();
    const DrawList& list = DrawList::Current();
    SoftwareFrameRenderer frame(Screen::width, Screen::height);
    frame.Render(list, Color(0, 0, 0, 1));  // first uploads
    for (auto _ : state) {
        const auto& px = frame.Render(list, Color(0, 0, 0, 1));
        benchmark::DoNotOptimize(px.data());
    }
    state.counters["quads"] = static_cast<double>(list.QuadCount());
    Scenes::UnloadAll();
    Engine::Reset();
}
BENCHMARK(BM_GameSceneSoftwareFrame)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
