// The game's side of the program entry: assets, scenes, input mode, and the autoplay bot.
#include "app/game_entry.h"

#include <cstdio>
#include <memory>

#include "app/autoplay.h"
#include "app/demo_scene.h"
#include "assets/game_assets.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "persistence/PlayersDataController.h"
#include "scenes/GameScene.h"
#include "shell/Global.h"

namespace hs::app {
namespace {
struct AutoplayState {
    bool enabled = false;
    AutoplayOptions options;
    bool finished = false;
    AutoplayReport report;
    Ref<AutoplayBot> bot;
};
AutoplayState& State() {
    static AutoplayState s;
    return s;
}
}  // namespace

void SetupGame(const AppOptions& options) {
    hs::assets::RegisterGameAssets();
    RegisterDemoScene();
    scenes::RegisterScenes();
    Global::手机模式 = !options.computerMode;
    // The records are loaded before the first scene, and the controller outlives every load.
    PlayersDataController::CreateKeptAcrossLoads();

    AutoplayState& st = State();
    st.enabled = options.autoplay;
    if (!st.enabled) return;
    st.options.seed = options.hasSeed ? options.seed : 1;
    st.options.maxHouses = options.maxHouses > 0 ? options.maxHouses : 0;
    st.options.computerMode = options.computerMode;
    // The bot joins every game scene that loads; it ends the program when its game is over.
    auto previous = Scenes::onLoaded;
    Scenes::onLoaded = [previous](Scene& scene) {
        if (previous) previous(scene);
        AutoplayState& s = State();
        if (scene.name() != scenes::kGameSceneName || s.bot) return;
        SceneObject* go = SceneObject::CreateIn(scene, "Autoplay");
        auto* bot = go->Add<AutoplayBot>();
        bot->options = s.options;
        bot->onFinished = [](const AutoplayReport& r) {
            State().finished = true;
            State().report = r;
            Application::Quit();
        };
        s.bot = bot;
    };
}

std::string DefaultScene() { return scenes::kGameSceneName; }

int FinishGame(const AppOptions& options) {
    AutoplayState& st = State();
    if (!options.autoplay) return 0;
    if (!st.finished) {
        // Cut short (a frame limit or the window closed): still say how far the bot got.
        if (st.bot) std::printf("%s\n", st.bot->report().SummaryLine().c_str());
        return 1;
    }
    return 0;
}

}  // namespace hs::app
