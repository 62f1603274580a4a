/*
 * Turns the state of a game into a history record and into the short texts of the game-over view.
 * 记录本局 stores what 本局 reads from the live controllers and the level hook, so it must run while
 * they still hold that game's figures.
 */
#include "game/GameResults.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/GameSystem.h"
#include "game/HouseController.h"
#include "persistence/PlayersDataController.h"
#include "util/FloatExtensions.h"

using namespace hs::persistence;

namespace hs::game {

对局记录 GameResults::本局() {
    对局记录 r;
    r.日期 = 对局日期();
    if (GameSystem* gs = GameSystem::Instance) r.高度 = gs->得分();
    if (HouseController* hc = HouseController::Instance) {
        r.房子数 = static_cast<int32_t>(hc->Houses.size());
        r.完美数 = hc->完美总数;
        r.最佳连击 = hc->最高连击;
    }
    if (当前关卡结果) {
        if (std::optional<关卡结果> level = 当前关卡结果()) r.关卡 = level->关卡;
    }
    return r;
}

std::string GameResults::纪录差距(float score, float bestBefore) {
    // A score of 8.5 against 12 gives -3.5, shown as "距纪录还差 3.5M". Without an earlier best there
    // is nothing to compare, so the difference goes unused.
    const float d = hs::util::FloatExtensions::Round(score - bestBefore, 1);
    if (bestBefore <= 0) return score > 0 ? "首个纪录" : "";
    if (d > 0) return "超过纪录 " + 常规格式(d) + "M";
    if (d == 0) return "追平纪录";
    return "距纪录还差 " + 常规格式(-d) + "M";
}

std::string GameResults::星星(int32_t stars, int32_t max) {
    // max is limited first because it is the upper bound for stars, and std::clamp needs bounds in
    // order. A negative max yields an empty string.
    max = std::clamp(max, 0, 10);
    stars = std::clamp(stars, 0, max);
    std::string s;
    for (int i = 0; i < max; ++i) s += i < stars ? "★" : "☆";
    return s;
}

void GameResults::记录本局() {
    // A scene without the save-slot controller keeps no records at all, nor any history.
    if (!PlayersDataController::Instance) return;
    const 对局记录 r = 本局();
    hs::FileResult w = GameHistoryData::Shared().记录(r);
    if (!w.ok) hs::Log::Warning("GameResults: the game was not written to the history: " + w.error);
}

}  // namespace hs::game
