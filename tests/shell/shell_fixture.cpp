/*
 * Prepares the game's scenes and input mode for shell cases, then moves them along one Step() at a
 * time.
 */
#include "tests/shell/shell_fixture.h"

#include "scenes/GameScene.h"
#include "shell/Global.h"

using namespace hs;
using namespace hs::shell;

namespace shelltest {

void ShellTest::SetUp() {
    GameSceneTest::SetUp();
    frameTime = 1.0f / 60.0f;  // the shell's own scenes run at the display's rate
    // Static, and cases overwrite it, so every setup puts it back.
    Global::手机模式 = false;
    static bool once = false;
    if (!once) {
        hs::scenes::RegisterScenes();
        once = true;
    }
}

void ShellTest::Tap(Vector2 pos) {
    // Down and up go into separate steps, so one frame sees the finger held.
    Step([pos] { Input::InjectTouchBegan(0, pos); });
    Step([pos] { Input::InjectTouchEnded(0, pos); });
}

bool ShellTest::RunUntil(const std::function<bool()>& pred, float seconds) {
    // At 60 steps a second, 3 seconds allows 180 steps; the condition is tested before each and
    // once after the last.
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
