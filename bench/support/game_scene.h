// The game scene as the benchmarks build it: loaded headless at 720×1280 in phone mode, with N
// landed houses standing in columns that come to rest. Header-only; each benchmark program
// includes it.
#pragma once

#include <vector>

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
#include "shell/Global.h"

namespace hs::bench {

inline constexpr float kDt = 1.0f / 60.0f;

inline void Frame() {
    Input::BeginFrame(kDt);
    DrawList::Current().Clear();
    Engine::Frame(kDt);
}

inline void LoadGameScene() {
    Engine::Reset();
    Log::ClearSinks();
    Input::Reset();
    Screen::width = 720;
    Screen::height = 1280;
    // As the shipped configuration sets it at start-up (no Global object is made here): the game
    // is played by touch, so the tap input reads the touches the bot makes.
    hs::shell::Global::手机模式 = true;
    static bool assets = false;
    if (!assets) {
        assets::RegisterGameAssets();
        hs::scenes::RegisterScenes();
        assets = true;
    }
    Scenes::Load(hs::scenes::kGameSceneName);
    Frame();
}

/// Stands `count` landed houses in columns of at most ten on a static slab above the floor (so
/// that none touches the floor and ends the game), and lets them settle: columns this short come
/// to rest, so the frame measured is that of a standing tower, not of a collapse.
inline void StandHouses(int count) {
    hs::game::HouseController* hc = hs::game::HouseController::Instance;
    constexpr int kRows = 10;
    constexpr float kPitch = 1.6f;
    const int columns = (count + kRows - 1) / kRows;
    SceneObject* slab = SceneObject::Create("Slab");
    slab->transform()->set_position({0, 0.1f, 0});
    slab->Add<BoxCollider>()->set_size({static_cast<float>(columns) * kPitch + 2, 0.2f});
    std::vector<hs::game::House*> made;
    for (int i = 0; i < count; ++i) {
        SceneObject* go = Spawn(*hc->房子预制体, hc->transform());
        made.push_back(go->Get<hs::game::House>());
    }
    Frame();  // their first frame hangs them on the hook; place them afterwards
    const float left = -0.5f * kPitch * static_cast<float>(columns - 1);
    for (int i = 0; i < count; ++i) {
        hs::game::House* h = made[i];
        const int col = i / kRows, row = i % kRows;
        h->transform()->set_position(
            {left + kPitch * static_cast<float>(col), 0.2f + 0.4f + 0.8f * static_cast<float>(row), 0});
        h->transform()->set_rotation(Quaternion::FromEuler(0, 0, 0));
        h->被吊起 = false;
        h->已落地 = true;
        h->Body->set_simulated(true);
        h->Body->set_detection(CollisionDetection::Discrete);  // as on landing
        hc->Houses.emplace_back(h);
    }
    for (int i = 0; i < 120; ++i) Frame();
}

}  // namespace hs::bench
