// The game's side of the program entry: configuration, assets, scenes, the objects that live for
// the whole run, and the autoplay bot.
#include "app/game_entry.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/autoplay.h"
#include "app/demo_scene.h"
#include "assets/game_assets.h"
#include "audio/AudioSystem.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/application.h"
#include "engine/platform/file_output.h"
#include "game/GameSystem.h"
#include "game/GameTape.h"
#include "game/GlobalSystem.h"
#include "game/Levels.h"
#include "game/Replay.h"
#include "persistence/PlayersDataController.h"
#include "persistence/SafeFile.h"
#include "persistence/SaveFailures.h"
#include "scenes/GameScene.h"
#include "scenes/MainScene.h"
#include "scenes/StartScene.h"
#include "shell/BasicConfig.h"
#include "shell/Global.h"
#include "toolkit/SaveNoticeToasts.h"

using namespace hs::persistence;
using namespace hs::shell;
using namespace hs::audio;
using namespace hs::toolkit;
using namespace hs::game;

namespace hs::app {
namespace {
struct AutoplayState {
    AutoplayOptions options;
    bool finished = false;
    AutoplayReport report;
    Ref<AutoplayBot> bot;
    Ref<AutoplayRoad> road;
};
AutoplayState& State() {
    static AutoplayState s;
    return s;
}

// The pictures of the road from `scene` on, in the order they are first shown: the start scene's,
// then the menu's, then the game's, so the workers paint the menu and the game while the logos
// play.
std::vector<std::string> RoadPictures(const std::string& scene) {
    std::vector<std::string> out;
    auto add = [&out](const std::vector<std::string>& pictures) {
        for (const std::string& p : pictures)
            if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    };
    const bool start = scene == scenes::kStartSceneName;
    const bool menu = start || scene == scenes::kMainSceneName;
    if (start) add(scenes::StartScenePictures());
    if (menu) add(scenes::MainScenePictures());
    if (menu || scene == scenes::kGameSceneName) add(scenes::GameScenePictures());
    return out;
}

// --report without --autoplay: the player plays; each game scene gets a bot that only watches and
// reports (its summary once the game ends, or after --max-houses landings, while the game goes
// on), and each visit of the menu prints the record it shows.
void WatchPlayer() {
    State().options.watchOnly = true;
    auto previous = Scenes::onLoaded;
    Scenes::onLoaded = [previous](Scene& scene) {
        if (previous) previous(scene);
        AutoplayState& s = State();
        if (scene.name() == scenes::kMainSceneName) {
            SceneObject::CreateIn(scene, "MenuRecordReport")->Add<MenuRecordReport>();
        } else if (scene.name() == scenes::kGameSceneName) {
            auto* bot = SceneObject::CreateIn(scene, "Report")->Add<AutoplayBot>();
            bot->options = s.options;
            bot->onFinished = [](const AutoplayReport& r) { State().report = r; };
            s.bot = hs::Ref(bot);
        }
    };
}

// What the flags chose for the games, read once by PrepareGameOptions.
struct GamesChosen {
    std::optional<Replay> replay;     ///< --replay with a whole game
    std::optional<Replay> challenge;  ///< --replay with a seed and level alone: that game is played
    bool startInGame = false;
    bool finished = false;  ///< the replay played to its end
    ReplayCheck check;
};
GamesChosen& Chosen() {
    static GamesChosen c;
    return c;
}

std::string Fixed3(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// The games of the run: where they are written, and what the first one plays.
void SetupGames(const AppOptions& options) {
    GamesChosen& c = Chosen();
    GameTape::记录路径 = options.recordPath;
    GameTape::记录失败.clear();
    GameTape::指定日期 = options.date;
    GameTape::回放完成 = nullptr;
    GameSetup first;
    if (c.replay) {
        first.kind = GameSetup::Kind::Replay;
        first.replay = c.replay;
        const Replay& r = *c.replay;
        std::printf("replay seed=%u level=%d taps=%zu landings=%zu program=%s\n", r.seed, r.level, r.taps.size(),
                    r.landings.size(), r.program.c_str());
        // The same game as a challenge code: a link is the page's address with ?c= and it.
        std::printf("replay code=%s\n", ChallengeCode::Encode(r, true).c_str());
        if (r.program != Application::version())
            std::printf(
                "replay recorded by housestack %s, this is %s: the landings may differ, and the check says where\n",
                r.program.c_str(), Application::version().c_str());
        std::fflush(stdout);
        const bool headless = options.headless;
        GameTape::回放完成 = [headless](const ReplayCheck& check) {
            GamesChosen& g = Chosen();
            if (g.finished) return;
            g.finished = true;
            g.check = check;
            const Replay* now = GameTape::Instance ? &GameTape::Instance->记录() : nullptr;
            std::string line = std::string("replay matched=") + (check.matched ? "yes" : "no") +
                " landings=" + std::to_string(check.landingsChecked);
            if (now && now->end) {
                line += " end=" + now->end->reason + " steps=" + std::to_string(now->end->step) +
                    " height_m=" + 常规格式(now->end->height);
            }
            if (!check.matched) line += " drift=\"" + check.firstDrift + "\"";
            std::printf("%s\n", line.c_str());
            if (now)
                for (size_t i = 0; i < now->landings.size(); ++i)
                    std::printf("replay landing n=%zu step=%lld x=%s y=%s\n", i + 1,
                                static_cast<long long>(now->landings[i].step),
                                Fixed3(now->landings[i].x / 1000.0).c_str(),
                                Fixed3(now->landings[i].y / 1000.0).c_str());
            std::fflush(stdout);
            // Headless, the run is the replay; in a window the player watches on and leaves.
            if (headless) Application::Quit();
        };
    } else if (c.challenge) {
        first.seed = c.challenge->seed;
        first.level = c.challenge->level;
    } else if (options.daily) {
        first.kind = GameSetup::Kind::Daily;
        first.date = GameTape::今天();
        first.level = 0;
    }
    GameTape::安排(first);
}

}  // namespace

int PrepareGameOptions(const AppOptions& options) {
    GamesChosen& c = Chosen();
    c = GamesChosen{};
    if (!options.date.empty() && !ValidDate(options.date)) {
        std::fprintf(stderr, "housestack: --date %s is not a day of the calendar\n", options.date.c_str());
        return 2;
    }
    if (!options.recordPath.empty()) {
        if (FileResult r = CheckFileWritable(options.recordPath); !r) {
            std::fprintf(stderr, "housestack: --record: cannot write %s: %s\n", options.recordPath.c_str(),
                         r.error.c_str());
            return 2;
        }
    }
    if (!options.replay.empty()) {
        ReplayRead read = ReadReplayArgument(options.replay);
        if (!read) {
            std::fprintf(stderr, "housestack: --replay: %s\n", read.error.c_str());
            return 2;
        }
        if (read.replay->HasGame()) c.replay = std::move(read.replay);
        else c.challenge = std::move(read.replay);
    }
    if (!options.challenge.empty()) {
        // From a page's address: a bad link is said, and the game starts as it would without it.
        ReplayRead read = ChallengeCode::Decode(options.challenge);
        if (!read) {
            std::fprintf(stderr, "housestack: --challenge: %s; the game starts as usual\n", read.error.c_str());
            Log::Warning("挑战链接打不开: " + read.error);
        } else if (read.replay->HasGame()) {
            c.replay = std::move(read.replay);
        } else {
            c.challenge = std::move(read.replay);
        }
    }
    c.startInGame = c.replay || c.challenge || options.daily;
    return 0;
}

void SetupGame(const AppOptions& options) {
    // --levels FILE: a designer's table in place of the built-in one; a fault in it stops the run
    // with the level and the field.
    if (!options.levelsPath.empty()) {
        hs::persistence::FileRead r = hs::persistence::SafeFile::Read(options.levelsPath);
        if (!r.ok())
            throw std::runtime_error("--levels: cannot read " + options.levelsPath +
                                     (r.error.empty() ? std::string(": no such file") : ": " + r.error));
        关卡表 table = 关卡表::FromJson(r.text);
        if (!table.ok()) throw std::runtime_error("--levels: " + options.levelsPath + ": " + table.error);
        关卡表::Use(table);
    } else {
        关卡表::Use(关卡表::Shipped());
    }
    // When frames will be shown or saved, the first scene's pictures are painted from now on, by
    // workers, while the window opens; any other picture when first drawn. A headless run that
    // saves no frame draws nothing and paints nothing.
    const std::string first = options.scene.empty() ? DefaultScene() : options.scene;
    const bool drawn = !options.headless || !options.screenshot.empty();
    hs::assets::RegisterGameAssets(drawn ? RoadPictures(first) : std::vector<std::string>{});
    RegisterDemoScene();
    scenes::RegisterScenes();

    // The configuration; the command line has the last word on the input mode.
    auto config = std::make_shared<BasicConfig>(BasicConfig::Load(options.configPath));
    if (options.computerMode) config->游戏模式 = ::游戏模式::电脑模式;
    config->Apply();
    GlobalSystem::打包环境 = static_cast<打包环境类型>(config->打包环境);

    // The records' notices ("存档成功!") are the game's toasts, in whichever scene shows them.
    SaveNoticeToasts::Show();

    // The audio system comes first: the controller, loading the records before the first
    // scene, has it apply the volumes and mutes. These, and the global object with the loading
    // screen, outlive every load, whichever scene the program starts in.
    AudioSystem::CreateKeptAcrossLoads();
    PlayersDataController::CreateKeptAcrossLoads();
    scenes::EnsureGlobalObjects(config);

    // A second set-up in the same process (the tests make one per case) starts from what the
    // first found: no bot, and none of the first one's scene-load handlers.
    static const std::function<void(Scene&)> loadedBefore = Scenes::onLoaded;
    Scenes::onLoaded = loadedBefore;
    SaveFailures::Reset();
    // --level: the coming game plays that level (the menu's buttons choose again); a replay or a
    // challenge names its own.
    关卡选择::待玩关卡 = options.level;
    SetupGames(options);
    AutoplayState& st = State();
    st = AutoplayState{};
    if (!options.autoplay && !options.report) return;
    st.options.seed = options.hasSeed ? options.seed : 1;
    st.options.timingErrorMs = static_cast<float>(options.botErrorMs);
    st.options.maxHouses = options.maxHouses > 0 ? options.maxHouses : 0;
    st.options.computerMode = options.computerMode;
    if (!options.autoplay) {
        WatchPlayer();
        return;
    }
    // From the start scene the bot walks the road: through the logos, the menu's start button,
    // the game, the return button, as many games as asked. Started in the game scene, it plays
    // that one game and ends the program.
    const bool road = first == scenes::kStartSceneName || first == scenes::kMainSceneName;
    if (road) {
        SceneObject* go = SceneObject::Create("AutoplayRoad");
        Scenes::KeepAcrossLoads(go);
        auto* r = go->Add<AutoplayRoad>();
        r->games = options.autoplayGames;
        r->level = options.level;
        r->computerMode = options.computerMode;
        r->onFinished = [] {
            State().finished = true;
            Application::Quit();
        };
        st.road = hs::Ref(r);
    }
    // The bot joins every game scene that loads.
    auto previous = Scenes::onLoaded;
    Scenes::onLoaded = [previous, road](Scene& scene) {
        if (previous) previous(scene);
        AutoplayState& s = State();
        if (scene.name() != scenes::kGameSceneName || s.bot) return;
        SceneObject* go = SceneObject::CreateIn(scene, "Autoplay");
        auto* bot = go->Add<AutoplayBot>();
        bot->options = s.options;
        if (road && s.road) {
            // Each game of a row aims with its own errors.
            bot->options.seed = s.options.seed + static_cast<uint32_t>(s.road->gamesPlayed());
            Ref<AutoplayRoad> r = s.road;
            bot->onFinished = [r](const AutoplayReport& rep) {
                State().report = rep;
                if (r) r->GameFinished(rep);
            };
        } else {
            bot->onFinished = [](const AutoplayReport& r) {
                State().finished = true;
                State().report = r;
                Application::Quit();
            };
        }
        s.bot = hs::Ref(bot);
    };
}

std::string DefaultScene() { return Chosen().startInGame ? scenes::kGameSceneName : scenes::kStartSceneName; }

int FinishGame(const AppOptions& options, LoopEnd end) {
    GamesChosen& c = Chosen();
    int status = 0;
    // The game still on screen is written now, so that a --record that fails shows in the status.
    if (GameTape::Instance) GameTape::Instance->收尾();
    if (c.replay && !c.finished) {
        std::printf("replay matched=unknown: the replay did not play to its end (%s)\n",
                    end == LoopEnd::Frames            ? "frames"
                        : end == LoopEnd::Interrupted ? "interrupted"
                                                      : "quit");
        status = 1;
    } else if (c.replay && !c.check.matched) {
        status = 1;
    }
    if (!GameTape::记录失败.empty()) {
        std::fprintf(stderr, "housestack: --record: %s\n", GameTape::记录失败.c_str());
        status = 1;
    }
    std::fflush(stdout);
    AutoplayState& st = State();
    // The level asked for was locked: nothing was played.
    if (st.road && st.road->levelLocked()) return 1;
    if ((!options.autoplay && !options.report) || st.finished) return status;
    // Cut short (the frame limit, the window closed, a signal): still say how far the bot got.
    const char* reason = end == LoopEnd::Frames ? "frames" : end == LoopEnd::Interrupted ? "interrupted" : "quit";
    if (st.bot && !st.bot->finished()) {
        std::printf("%s\n", st.bot->ReportSoFar(reason).SummaryLine().c_str());
    } else if (options.autoplay && !st.bot && !(st.road && st.road->gamesPlayed() > 0)) {
        AutoplayReport none;
        none.ended = reason;
        none.failedSaves = SaveFailures::Count();
        std::printf("%s\n", none.SummaryLine().c_str());
    }
    std::fflush(stdout);
    return status;
}

}  // namespace hs::app
