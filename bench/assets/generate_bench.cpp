// Start-up cost of the generated art: all of it at once, the game scene's share, and each
// painter alone.
#include <benchmark/benchmark.h>

#include "assets/art_parts.h"
#include "assets/game_assets.h"
#include "engine/resources/resources.h"
#include "scenes/GameScene.h"

namespace {

// Registering, then drawing the pictures the way the program starts: named ahead, painted in
// bands on the workers and by the drawing thread. Wall time, as the start-up sees it.
void PaintAheadAndLoad(benchmark::State& state, const std::vector<std::string>& paths) {
    for (auto _ : state) {
        hs::Resources::Clear();
        hs::assets::RegisterGameAssets(paths);
        // Loading gives the sprite; its pixels are painted (or waited for) when first read.
        for (const std::string& p : paths)
            benchmark::DoNotOptimize(hs::Resources::Load<hs::Sprite>(p)->texture->pixels().data());
    }
    hs::Resources::Clear();
}
void BM_PaintAllPictures(benchmark::State& state) { PaintAheadAndLoad(state, hs::assets::GameSpritePaths()); }
BENCHMARK(BM_PaintAllPictures)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PaintGameScenePictures(benchmark::State& state) { PaintAheadAndLoad(state, hs::scenes::GameScenePictures()); }
BENCHMARK(BM_PaintGameScenePictures)->Unit(benchmark::kMillisecond)->UseRealTime();

template <hs::art::Canvas (*Paint)()>
void BM_Paint(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Paint().ToTexture("bench"));
}
hs::art::Canvas House0() { return hs::art::PaintHouse(0); }
hs::art::Canvas House3() { return hs::art::PaintHouse(3); }
BENCHMARK(BM_Paint<House0>)->Name("Paint/house_0")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint<House3>)->Name("Paint/house_3")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint<hs::art::PaintSky>)->Name("Paint/sky")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint<hs::art::PaintGround>)->Name("Paint/ground")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint<hs::art::PaintCity>)->Name("Paint/city")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint<hs::art::PaintArm>)->Name("Paint/arm")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint<hs::art::PaintGear>)->Name("Paint/gear")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint<hs::art::PaintPanel>)->Name("Paint/panel")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint<hs::art::PaintStudioLogo>)->Name("Paint/logo_studio")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint<hs::art::PaintGameLogo>)->Name("Paint/logo_game")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint<hs::art::PaintEngineLogo>)->Name("Paint/logo_engine")->Unit(benchmark::kMillisecond);

}  // namespace
