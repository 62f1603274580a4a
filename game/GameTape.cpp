#include "game/GameTape.h"

#include <climits>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/share.h"
#include "game/Crane.h"
#include "game/Game.h"
#include "game/GameHud.h"
#include "game/GamePause.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "game/Levels.h"
#include "persistence/GameReplays.h"
#include "persistence/SaveTime.h"
#include "shell/TouchSystem.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::shell;

namespace hs::game {

namespace {
int32_t Thousandths(float v) {
    const double t = std::round(static_cast<double>(v) * 1000.0);
    return static_cast<int32_t>(std::clamp(t, -1e9, 1e9));
}

// What playing a game again means: the same game for a replay, a challenge or the day; a fresh
// seed for an ordinary one.
GameSetup AgainOf(const GameSetup& s, uint32_t seed, int32_t level) {
    GameSetup again;
    switch (s.kind) {
        case GameSetup::Kind::Replay:
            again.seed = seed;
            again.level = level;
            break;
        case GameSetup::Kind::Daily:
            again.kind = GameSetup::Kind::Daily;
            again.date = s.date;
            again.level = level;
            break;
        case GameSetup::Kind::Play:
            again.seed = s.seed;
            again.level = s.level;
            break;
    }
    return again;
}
}  // namespace

void GameTape::安排(const GameSetup& setup) {
    下一局 = setup;
    if (setup.kind == GameSetup::Kind::Replay && setup.replay) 关卡选择::待玩关卡 = setup.replay->level;
    else if (setup.level) 关卡选择::待玩关卡 = *setup.level;
}

void GameTape::回到菜单() {
    下一局 = GameSetup{};
    // The menu's buttons choose the level again (开始游戏 the endless game).
    关卡选择::待玩关卡 = 0;
}

namespace {
// The game a scene about to be built plays: decided, seeded and its level set by 开局, taken by
// the scene's tape.
struct Opening {
    GameSetup setup;
    uint32_t seed = 0;
    int32_t level = 0;
    uint64_t freshSeedBefore = 0;
};
std::optional<Opening>& Opened() {
    static std::optional<Opening> o;
    return o;
}
}  // namespace

void GameTape::开局() {
    Opening o;
    o.setup = 下一局;
    const GameSetup& s = o.setup;
    const bool replay = s.kind == GameSetup::Kind::Replay && s.replay;
    switch (s.kind) {
        case GameSetup::Kind::Replay:
            if (s.replay) o.seed = s.replay->seed;
            break;
        case GameSetup::Kind::Daily: o.seed = DailySeed(s.date); break;
        case GameSetup::Kind::Play:
            o.seed = s.seed ? *s.seed : static_cast<uint32_t>(FreshRandom::Between(1, INT_MAX));
            break;
    }
    o.freshSeedBefore = FreshRandom::seed();
    Random::Seed(o.seed);
    // Never 0, which would hand the fresh generators back to entropy.
    FreshRandom::SetSeed((uint64_t{1} << 32) | o.seed);
    if (replay) o.level = s.replay->level;
    else if (s.level) o.level = *s.level;
    else o.level = 关卡选择::待玩关卡;
    关卡选择::待玩关卡 = o.level;
    下一局 = AgainOf(s, o.seed, o.level);
    Opened() = std::move(o);
}

void GameTape::OnCreate() {
    Instance = this;
    // A scene built without 开局 first (it comes first in the game scene's builder) opens now.
    if (!Opened()) 开局();
    Opening o = std::move(*Opened());
    Opened().reset();
    setup_ = std::move(o.setup);
    freshSeedBefore_ = o.freshSeedBefore;
    // The game depends on its steps alone from its first frame on.
    Time::wholeSteps = true;
    record_.program = Application::version();
    record_.seed = o.seed;
    record_.level = o.level;
}

std::string GameTape::分享() {
    // A finished game goes whole (a friend can watch it, then play it); one still running goes as
    // its seed and level.
    Replay r = record_;
    if (!r.end) r.end = ReplayEnd{step_, "left", 得分_};
    const std::string code = ChallengeCode::Encode(r, ended_ || 回放中());
    Log::Info("挑战链接: ?c=" + code);
    std::string shared = ShareLink("叠叠楼挑战", "?c=" + code);
    if (Game::Instance) Game::提示(shared.empty() ? "没能复制挑战链接" : "挑战链接已复制, 发给朋友吧", 3);
    return shared;
}

void GameTape::OnStart() {
    // After the crane, which installs its own release: the tape stands between the taps and it.
    if (TouchSystem* touch = TouchSystem::Instance) {
        touch->单击 = [this] { 单击(); };
        if (回放中()) touch->脚本单击 = [this] { 回放单击(); };
    }
    static const char* kKinds[] = {"play", "replay", "daily"};
    Log::Info("对局 seed=" + std::to_string(record_.seed) + " level=" + std::to_string(record_.level) +
              " kind=" + kKinds[static_cast<int>(setup_.kind)]);
    if (回放标记) 回放标记->SetActive(回放中());
    if (!回放中()) return;
    // Nobody is asked to tap in a replay.
    if (DropHint* hint = FindFirst<DropHint>()) hint->sceneObject()->SetActive(false);
    // A replay counts for no record, and Esc or Back leave it rather than pause it.
    if (GameSystem::Instance) GameSystem::Instance->计入纪录 = false;
    if (GamePause::Instance)
        GamePause::Instance->离开 = [] {
            if (GameSystem::Instance) GameSystem::Instance->返回大厅();
        };
    const Replay& r = *setup_.replay;
    if (r.program != Application::version())
        Log::Warning("回放: recorded by housestack " + (r.program.empty() ? std::string("?") : r.program) +
                     ", this is " + Application::version() + ": the landings may differ, and the check will say where");
}

void GameTape::单击() {
    if (回放中()) return;  // the player's taps do not reach a replay
    // A tap while the game holds (paused, the settings window open) drops nothing.
    if (GamePause::Instance && GamePause::Instance->停住()) return;
    if (!ended_) record_.taps.push_back(step_);
    松开();
}

void GameTape::回放单击() {
    const Replay& r = *setup_.replay;
    while (nextTap_ < r.taps.size() && r.taps[nextTap_] <= step_) {
        ++nextTap_;
        if (!ended_) record_.taps.push_back(step_);
        松开();
    }
}

void GameTape::松开() {
    if (Crane* crane = Crane::Instance) crane->松开();
}

void GameTape::OnStep() {
    观察();
    ++step_;
    if (!回放中() || finished_) return;
    const ReplayEnd& end = *setup_.replay->end;
    if (!ended_ && (end.reason == "left" ? step_ >= end.step : step_ >= end.step + 等待结束步数)) 结束("left");
    if (ended_) 回放结束();
}

void GameTape::观察() {
    GameSystem* gs = GameSystem::Instance;
    HouseController* hc = HouseController::Instance;
    if (!gs || !hc) return;
    if (!ended_) {
        得分_ = gs->得分();
        新纪录_ = 新纪录_ || gs->新纪录();
        // Landings since the last step, where each house touched down.
        for (; seenHouses_ < hc->Houses.size(); ++seenHouses_) {
            House* h = hc->Houses[seenHouses_].get();
            if (!h) continue;
            const Vector3 p = h->transform()->position();
            record_.landings.push_back({step_, Thousandths(p.x), Thousandths(p.y)});
        }
        if (gs->游戏Status == 游戏状态::游戏结束) 结束(gs->结束原因.empty() ? "game_over" : gs->结束原因);
    }
}

void GameTape::结束(const std::string& reason) {
    if (ended_) return;
    ended_ = true;
    record_.end = ReplayEnd{step_, reason, 得分_};
    if (!回放中()) 保存();
}

void GameTape::回放结束() {
    finished_ = true;
    check_ = ReplayCheck::Compare(*setup_.replay, record_);
    if (check_.matched) Log::Info("回放: every landing matched (" + std::to_string(check_.landingsChecked) + ")");
    else Log::Warning("回放: the game drifted from the recording at " + check_.firstDrift);
    if (!记录路径.empty()) {
        记录失败 = ReplayFile::Write(记录路径, record_);
        if (!记录失败.empty()) Log::Warning("--record: " + 记录失败);
    }
    if (Game::Instance)
        Game::提示(check_.matched ? "回放结束: 每次落地都与记录一致" : "回放与记录不同: " + check_.firstDrift, 4);
    if (回放完成) 回放完成(check_);
}

void GameTape::保存() {
    if (saved_) return;
    saved_ = true;
    if (!记录路径.empty()) {
        记录失败 = ReplayFile::Write(记录路径, record_);
        if (!记录失败.empty()) Log::Warning("--record: " + 记录失败);
    }
    if (!record_.end) return;
    const std::string code = ChallengeCode::Encode(record_, true);
    const std::string now = SaveTime::General(SaveTime::Clock::now());
    // The game that holds the best height is kept to be watched from the menu.
    if (新纪录_) {
        BestGameData best;
        best.显示Log = false;
        best.高度 = 得分_;
        best.时间 = now;
        best.回放 = code;
        best.Save();
    }
    if (setup_.kind == GameSetup::Kind::Daily && ValidDate(setup_.date)) {
        DailyChallengeData day = DailyChallengeData::ForDay(setup_.date);
        day.次数 += 1;
        if (得分_ > day.最高记录 || day.回放.empty()) {
            day.最高记录 = std::max(day.最高记录, 得分_);
            day.回放 = code;
        }
        day.Save();
    }
}

void GameTape::收尾() {
    // A game left before its end is still a game: written, and kept if it raised the best.
    if (ended_ || 回放中()) return;
    ended_ = true;
    record_.end = ReplayEnd{step_, "left", 得分_};
    保存();
}

void GameTape::OnDestroy() {
    收尾();
    if (TouchSystem* touch = TouchSystem::Instance) touch->脚本单击 = nullptr;
    if (Instance == this) Instance = nullptr;
    Time::wholeSteps = false;
    // An unseeded run goes back to fresh randomness after the game.
    if (freshSeedBefore_ == 0) FreshRandom::SetSeed(0);
}

}  // namespace hs::game
