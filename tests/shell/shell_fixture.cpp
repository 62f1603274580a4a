#include "tests/shell/shell_fixture.h"

#include "assets/game_assets.h"
#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "persistence/PlayersDataController.h"
#include "scenes/GameScene.h"
#include "shell/Global.h"

using namespace hs;

namespace shelltest {

void ShellTest::SetUp() {
    EngineTest::SetUp();
    expectedErrors = {"游戏结束!"};
    Input::Reset();
    Application::ResetState();
    Screen::width = 720;
    Screen::height = 1280;
    Global::手机模式 = false;
    data = std::make_unique<hs::testing::ScopedDataFolder>();
    PlayersDataController::CreateKeptAcrossLoads();
    static bool once = false;
    if (!once) {
        assets::RegisterGameAssets();
        scenes::RegisterScenes();
        once = true;
    }
}

void ShellTest::TearDown() {
    Scenes::UnloadAll();
    data.reset();
    Input::Reset();
    Time::scale = 1;
    EngineTest::TearDown();
}

void ShellTest::Step(const std::function<void()>& input, float dt) {
    Input::BeginFrame(dt);
    if (input) input();
    Engine::Frame(dt);
}

void ShellTest::Tap(Vector2 pos) {
    Step([pos] { Input::InjectTouchBegan(0, pos); });
    Step([pos] { Input::InjectTouchEnded(0, pos); });
}

bool ShellTest::RunUntil(const std::function<bool()>& pred, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (pred()) return true;
        Step();
    }
    return pred();
}

StepProbe* ShellTest::KeptProbe() {
    SceneObject* go = SceneObject::Create("StepProbe");
    Scenes::KeepAcrossLoads(go);
    return go->Add<StepProbe>();
}

int ShellTest::WarningsWith(const std::string& part) const {
    int n = 0;
    for (const auto& e : log->entries)
        if (e.type == LogLevel::Warning && e.message.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace shelltest
