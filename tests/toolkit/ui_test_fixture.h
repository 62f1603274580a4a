// The toolkit tests' fixture: the interface test screen (800 × 600, a monospace font), a pointer
// router, the game's pictures and sounds, a fresh data folder with the save-slot controller,
// the audio system, and computer mode (so that hover shows) unless a test turns phone mode on.
#pragma once

#include <memory>
#include <string>

#include "audio/AudioSystem.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/platform/application.h"
#include "persistence/PlayersDataController.h"
#include "shell/Global.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/testing/data_folder.h"
#include "tests/testing/game_assets_once.h"

namespace uitest {

class ToolkitTest : public hs::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        hs::Application::ResetState();
        hs::testing::RegisterGameAssetsOnce();
        hs::shell::Global::手机模式 = false;
        data = std::make_unique<hs::testing::ScopedDataFolder>();
        hs::persistence::PlayersDataController::CreateKeptAcrossLoads();
        audio = hs::audio::AudioSystem::CreateKeptAcrossLoads();
        router = hs::SceneObject::Create("PointerRouter")->Add<hs::PointerRouter>();
        canvas = MakeCanvas();
    }
    void TearDown() override {
        hs::Scenes::UnloadAll();
        hs::shell::Global::手机模式 = true;
        data.reset();
        UiTest::TearDown();
    }
    /// Whether the interface channel sounds (a click cue plays there).
    bool UiSounds() const { return audio && audio->UISource && audio->UISource->isPlaying(); }
    void Click(hs::Vector2 pos) {
        MouseFrame(pos, 0, true);
        MouseFrame(pos, 0, false);
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) MouseFrame(away);
    }
    hs::Vector2 away{5, 5};
    hs::Vector2 centre{400, 300};
    std::unique_ptr<hs::testing::ScopedDataFolder> data;
    hs::audio::AudioSystem* audio = nullptr;
    hs::PointerRouter* router = nullptr;
    hs::Canvas* canvas = nullptr;
};

}  // namespace uitest
