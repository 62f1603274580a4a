// Cost of the game scene: one headless frame (update, physics, layout and the draw list; no
// rasterising) with 50, 150 and 300 landed houses, and how much faster than real time the
// autoplay bot plays a whole game on the virtual clock.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/autoplay.h"
#include "assets/game_assets.h"
#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/draw_list.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "scenes/GameScene.h"

using namespace hs;

namespace {

constexpr float kDt = 1.0f / 60.0f;

void Frame() {
    Input::BeginFrame(kDt);
    DrawList::Current().Clear();
    Engine::Frame(kDt);
}

void LoadGameScene() {
    Engine::Reset();
    Log::ClearSinks();
    Input::Reset();
    Screen::width = 720;
    Screen::height = 1280;
    static bool assets = false;
    if (!assets) {
        assets::RegisterGameAssets();
        scenes::RegisterScenes();
        assets = true;
    }
    Scenes::Load(scenes::kGameSceneName);
    Frame();
}

/// Stands `count` landed houses in columns on a static slab above the floor (so that none
/// touches the floor and ends the game), and lets them settle.
void StandHouses(int count) {
    HouseController* hc = HouseController::Instance;
    SceneObject* slab = SceneObject::Create("Slab");
    slab->transform()->set_position({0, 0.1f, 0});
    slab->Add<BoxCollider>()->set_size({20, 0.2f});
    constexpr int kColumns = 12;
    std::vector<House*> made;
    for (int i = 0; i < count; ++i) {
        SceneObject* go = Spawn(*hc->房子预制体, hc->transform());
        made.push_back(go->Get<House>());
    }
    Frame();  // their first frame hangs them on the hook; place them afterwards
    for (int i = 0; i < count; ++i) {
        House* h = made[i];
        const int col = i % kColumns, row = i / kColumns;
        h->transform()->set_position({-8.8f + 1.6f * col, 0.2f + 0.4f + 0.8f * row, 0});
        h->transform()->set_rotation(Quaternion::FromEuler(0, 0, 0));
        h->被吊起 = false;
        h->已落地 = true;
        h->Body->set_simulated(true);
        h->Body->set_detection(CollisionDetection::Discrete);  // as on landing
        hc->Houses.emplace_back(h);
    }
    for (int i = 0; i < 120; ++i) Frame();
}

void BM_GameSceneFrame(benchmark::State& state) {
    LoadGameScene();
    StandHouses(static_cast<int>(state.range(0)));
    for (auto _ : state) Frame();
    state.counters["houses"] = static_cast<double>(HouseController::Instance->Houses.size());
    state.counters["quads"] = static_cast<double>(DrawList::Current().QuadCount());
    Scenes::UnloadAll();
    Engine::Reset();
}

void BM_AutoplayGame(benchmark::State& state) {
    double sim = 0, wall = 0;
    int houses = 0;
    for (auto _ : state) {
        LoadGameScene();
        auto* bot = SceneObject::Create("Autoplay")->Add<AutoplayBot>();
        bot->options.seed = 1;
        std::ostringstream sink;
        bot->out = &sink;
        const auto t0 = std::chrono::steady_clock::now();
        const double s0 = Time::now;
        while (!bot->finished() && Time::now - s0 < 1200) Frame();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        sim += Time::now - s0;
        houses = bot->report().houses;
        Scenes::UnloadAll();
        Engine::Reset();
    }
    state.counters["houses"] = houses;
    state.counters["sim_s"] = sim / state.iterations();
    state.counters["sim_to_wall"] = wall > 0 ? sim / wall : 0;
}

}  // namespace

BENCHMARK(BM_GameSceneFrame)->Arg(50)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoplayGame)->Iterations(3)->Unit(benchmark::kMillisecond);
