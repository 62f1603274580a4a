// The game's side of the program entry: assets, scenes, input mode, and the autoplay bot.
#include "app/game_entry.h"

#include <cstdio>
#include <memory>

#include "app/autoplay.h"
#include "app/demo_scene.h"
#include "assets/game_assets.h"
#include "audio/AudioSystem.h"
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
    // When frames will be shown or saved, the first scene's pictures are painted from now on, by
    // workers, while the window opens; any other picture when first drawn. A headless run that
    // saves no frame draws nothing and paints nothing.
    const std::string first = options.scene.empty() ? DefaultScene() : options.scene;
    const bool drawn = !options.headless || !options.screenshot.empty();
    hs::assets::RegisterGameAssets(drawn && first == scenes::kGameSceneName ? scenes::GameScenePictures()
                                                                            : std::vector<std::string>{});
    RegisterDemoScene();
    scenes::RegisterScenes();
    Global::手机模式 = !options.computerMode;
    // The audio system comes first: the controller, loading the records before the first
    // scene, has it apply the volumes and mutes. Both outlive every load.
    AudioSystem::CreateKeptAcrossLoads();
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

int FinishGame(const AppOptions& options, LoopEnd end) {
    AutoplayState& st = State();
    if (!options.autoplay || st.finished) return 0;
    // Cut short (the frame limit, the window closed, a signal): still say how far the bot got.
    const char* reason = end == LoopEnd::Frames ? "frames" : end == LoopEnd::Interrupted ? "interrupted" : "quit";
    if (st.bot) {
        std::printf("%s\n", st.bot->ReportSoFar(reason).SummaryLine().c_str());
    } else {
        AutoplayReport none;
        none.ended = reason;
        std::printf("%s\n", none.SummaryLine().c_str());
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace hs::app
