// A tower as it is played: a steady player plays the game scene headless (phone mode, the crane
// swinging, every house dropped by a touch tap when the hook crosses the tower's axis) and the
// frame is measured once 10, 30, 60 and 120 houses have landed, over the next three seconds of
// play (drops, falls and landings included).
// Counters: the physics step's share of those frames in µs, the most bodies the solver worked
// on in any of them (awake), and how many were held settled. Then twenty whole games in a row,
// as a headless run without a screenshot plays them: how much faster than real time, and the
// physics step's share of the wall time. Each run fails when its houses did not land.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "bench/support/game_scene.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "game/Crane.h"
#include "game/GameSystem.h"
#include "persistence/PlayersDataController.h"
#include "shell/Global.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::shell;
using namespace hs::game;
using namespace hs::app;
using hs::bench::Frame;

namespace {

// Saves go to a folder of the run's own, removed at the end.
struct ScratchData {
    std::filesystem::path dir;
    ScratchData() {
        dir = std::filesystem::temp_directory_path() / ("hs-bench-tower-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Application::SetPersistentDataFolder(dir.string());
    }
    ~ScratchData() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void LoadGame() {
    hs::bench::LoadGameScene();
    Global::手机模式 = true;  // taps are touches, as on a phone
    PlayersDataController::CreateKeptAcrossLoads();
}

AutoplayBot* StartBot(uint32_t seed, std::ostringstream& sink) {
    LoadGame();
    auto* bot = SceneObject::Create("Autoplay")->Add<AutoplayBot>();
    bot->options.seed = seed;
    bot->out = &sink;
    return bot;
}

// Taps the way a player who watches the tower's axis does: a moment after a house hangs, when
// the swinging hook is about to pass over the foundation. The bot aims at the last house
// instead, so its towers wander off their base within a hundred houses or so; this one's stand
// as long as its drops land.
class SteadyPlayer : public Component {
public:
    void OnCreate() override {
        Ref<SteadyPlayer> self(this);
        Engine::AddHook(Phase::Input, "steady-player", [self] {
            if (self) self->Inject();
        });
    }
    void OnDestroy() override { Engine::RemoveHook(Phase::Input, "steady-player"); }
    void OnFrame() override {
        Crane* crane = Crane::Instance;
        GameSystem* gs = GameSystem::Instance;
        if (!crane || !gs || pending_ != 0 || gs->游戏Status == 游戏状态::游戏结束) return;
        House* hanging = crane->吊起的房子.get();
        if (!hanging) return;
        if (hanging != aimed_) {
            aimed_ = hanging;
            readyAt_ = Time::now + 0.5;
            haveLast_ = false;
        }
        if (Time::now < readyAt_) return;
        if (!crane->吊机摆动()) {
            pending_ = 1;
            return;
        }                                             // the first tap starts the swing
        const float diff = crane->悬吊点().x - 0.0f;  // the foundation stands on the field's axis
        const float v = diff - last_;
        // Down next frame, up the one after, and the house goes on the lift.
        if (haveLast_ && ((diff + v) <= 0) != ((diff + 2 * v) <= 0)) {
            pending_ = 1;
            haveLast_ = false;
            return;
        }
        last_ = diff;
        haveLast_ = true;
    }

private:
    void Inject() {
        const Vector2 p{Screen::width * 0.5f, Screen::height * 0.4f};
        if (pending_ == 1) {
            Input::InjectTouchBegan(0, p);
            pending_ = 2;
        } else if (pending_ == 2) {
            Input::InjectTouchEnded(0, p);
            pending_ = 0;
        }
    }
    int pending_ = 0;  // 1: press next frame, 2: lift next frame
    House* aimed_ = nullptr;
    double readyAt_ = 0;
    float last_ = 0;
    bool haveLast_ = false;
};

size_t Landed() { return HouseController::Instance ? HouseController::Instance->Houses.size() : 0; }

void EndGame() {
    Scenes::UnloadAll();
    Engine::Reset();
}

void BM_PlayedTowerFrame(benchmark::State& state) {
    ScratchData data;
    const size_t houses = static_cast<size_t>(state.range(0));
    LoadGame();
    SceneObject::Create("SteadyPlayer")->Add<SteadyPlayer>();
    auto over = [] { return GameSystem::Instance->游戏Status == 游戏状态::游戏结束; };
    while (Landed() < houses && !over() && Time::now < 1200) Frame();
    if (Landed() < houses || over()) {
        state.SkipWithError(("the game ended at " + std::to_string(Landed()) + " houses, before " +
                             std::to_string(houses) + ": nothing to measure")
                                .c_str());
        EndGame();
        return;
    }
    PhysicsWorld& world = Physics::WorldOf(Scenes::Active());
    const double p0 = PhysicsWorld::simulatedWallSeconds();
    const size_t landedBefore = Landed();
    int awake = 0, settled = 0;
    for (auto _ : state) {
        Frame();
        state.PauseTiming();
        awake = std::max(awake, world.awakeBodyCount());
        settled = world.settledBodyCount();
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations());
    if (GameSystem::Instance->游戏Status != 游戏状态::进行中 || Landed() == landedBefore)
        state.SkipWithError("the game did not go on while measured (no landing, or game over)");
    state.counters["houses"] = static_cast<double>(Landed());
    state.counters["physics_us"] = (PhysicsWorld::simulatedWallSeconds() - p0) / frames * 1e6;
    state.counters["awake"] = awake;
    state.counters["settled"] = settled;
    EndGame();
}

void BM_HeadlessAutoplayGames(benchmark::State& state) {
    ScratchData data;
    const int games = static_cast<int>(state.range(0));
    double sim = 0, wall = 0, physics = 0;
    long houses = 0;
    int empty = 0;
    for (auto _ : state) {
        for (int g = 0; g < games; ++g) {
            std::ostringstream sink;
            AutoplayBot* bot = StartBot(static_cast<uint32_t>(1 + g), sink);
            DrawList::SetWanted(false);  // a headless run draws only for a screenshot
            const double p0 = PhysicsWorld::simulatedWallSeconds();
            const double s0 = Time::now;
            const auto t0 = std::chrono::steady_clock::now();
            while (!bot->finished() && Time::now - s0 < 1200) Frame();
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            physics += PhysicsWorld::simulatedWallSeconds() - p0;
            sim += Time::now - s0;
            houses += bot->report().houses;
            if (bot->report().houses == 0) ++empty;
            DrawList::SetWanted(true);
            EndGame();
        }
    }
    if (empty > 0) state.SkipWithError((std::to_string(empty) + " games landed no house").c_str());
    const double runs = static_cast<double>(state.iterations());
    state.counters["games"] = games;
    state.counters["houses_per_game"] = static_cast<double>(houses) / runs / games;
    state.counters["sim_s"] = sim / runs;
    state.counters["sim_to_wall"] = wall > 0 ? sim / wall : 0;
    state.counters["physics_share"] = wall > 0 ? physics / wall : 0;
}

}  // namespace

BENCHMARK(BM_PlayedTowerFrame)->Arg(10)->Arg(30)->Arg(60)->Arg(120)->Iterations(180)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessAutoplayGames)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
