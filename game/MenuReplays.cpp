/*
 * Turns the two menu buttons into game setups. Each hands a GameSetup to GameTape and then loads
 * the game scene; the daily one carries today's date, the replay one the best game decoded from
 * its stored challenge code. A best game that is missing or unreadable ends in a message, and no
 * scene is loaded.
 */
#include "game/MenuReplays.h"

#include "engine/core/log.h"
#include "game/GameSystem.h"
#include "game/GameTape.h"
#include "game/Replay.h"
#include "persistence/GameReplays.h"
#include "shell/Global.h"
#include "toolkit/EffectButton.h"
#include "toolkit/Tip.h"

using namespace hs::persistence;
using namespace hs::shell;
using namespace hs::toolkit;

namespace hs::game {

namespace {
void 提示(const std::string& text) {
    if (TipController::Instance) TipController::Instance->提示(text, 3);
    else hs::Log::Info("提示: " + text);
}
}  // namespace

std::string MenuReplays::每日挑战文字(float dayBest) {
    // A best of 0 leaves the label bare instead of showing "0m".
    return dayBest > 0 ? "每日挑战 " + 常规格式(dayBest) + "m" : "每日挑战";
}

void MenuReplays::OnCreate() { Instance = this; }

void MenuReplays::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MenuReplays::OnStart() {
    GameTape::回到菜单();
    if (每日挑战按钮) {
        每日挑战按钮->ClickFun = [this] { 每日挑战(); };
        const DailyChallengeData day = DailyChallengeData::ForDay(GameTape::今天());
        每日挑战按钮->SetTextStr(每日挑战文字(day.最高记录));
    }
    if (回放按钮) {
        回放按钮->ClickFun = [this] { 回放(); };
        // Dimmed while there is nothing to watch; a press still says why.
        if (BestGameData::Read().回放.empty()) 回放按钮->SetTextColorA(0.45f);
    }
}

void MenuReplays::每日挑战() {
    GameSetup s;
    s.kind = GameSetup::Kind::Daily;
    s.date = GameTape::今天();
    // The daily challenge runs on the endless game's settings, whatever level was chosen before.
    s.level = 0;
    GameTape::安排(s);
    Global::加载游戏场景();
}

void MenuReplays::回放() {
    const BestGameData best = BestGameData::Read();
    if (best.回放.empty()) {
        提示("还没有可以回放的最佳对局");
        return;
    }
    ReplayRead read = ChallengeCode::Decode(best.回放);
    // A code may carry just a seed and a level, which decodes without error but leaves nothing to
    // show.
    if (!read || !read.replay->HasGame()) {
        hs::Log::Warning("回放: the kept best game cannot be read: " +
                         (read ? std::string("it holds no game") : read.error));
        提示("最佳对局的回放已损坏, 无法播放");
        return;
    }
    GameSetup s;
    s.kind = GameSetup::Kind::Replay;
    s.replay = std::move(read.replay);
    GameTape::安排(s);
    Global::加载游戏场景();
}

}  // namespace hs::game
