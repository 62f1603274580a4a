/*
 * Checks, orders and trims the two game lists, both when they are read from the file and when a
 * game ends. Both ways use the same plausibility test, which drops a NaN height before heights are
 * compared. Loading sorts the highest list, and recording relies on that order to find a new
 * game's place by binary search.
 */
#include "persistence/GameHistory.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/log.h"
#include "persistence/SharedRecord.h"

namespace hs::persistence {

// The counts nest: with 12 in 房子数 and 5 in 完美数, a 最佳连击 of 5 passes and 6 fails.
bool 对局记录::合理() const {
    return std::isfinite(高度) && 高度 >= 0 && 房子数 >= 0 && 完美数 >= 0 && 最佳连击 >= 0 && 完美数 <= 房子数 &&
        最佳连击 <= 完美数 && 关卡 >= 0 && 关卡 <= 99;
}

std::string 对局日期() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

namespace {
// Highest first; stable, so of equal heights the earlier game stays ahead.
void SortBest(std::vector<对局记录>& v) {
    std::stable_sort(v.begin(), v.end(), [](const 对局记录& a, const 对局记录& b) { return a.高度 > b.高度; });
}
}  // namespace

void GameHistoryData::整理() {
    auto dropBad = [this](std::vector<对局记录>& v, const char* list) {
        const size_t before = v.size();
        std::erase_if(v, [](const 对局记录& g) { return !g.合理(); });
        if (v.size() != before)
            hs::Log::Warning(std::string(文件类名()) + "." + list + ": " + std::to_string(before - v.size()) +
                             " entries that cannot belong to a game were left out");
    };
    // Bad entries go before the cut to size, so they take no place from good ones: 22 read with 3
    // bad leave 19, and nothing is cut.
    dropBad(最近, "最近");
    dropBad(最佳, "最佳");
    if (最近.size() > 最近上限) 最近.resize(最近上限);
    SortBest(最佳);
    if (最佳.size() > 最佳上限) 最佳.resize(最佳上限);
}

void GameHistoryData::Load() {
    SaveData::Load();
    整理();
}

hs::FileResult GameHistoryData::记录(const 对局记录& game) {
    if (!game.合理()) {
        hs::Log::Warning(std::string(文件类名()) + ": a game with figures that cannot be is not recorded");
        return hs::FileResult::Fail("not a game");
    }
    最近.insert(最近.begin(), game);
    if (最近.size() > 最近上限) 最近.resize(最近上限);
    // After every equal height already there: the earlier game keeps its place.
    auto at =
        std::upper_bound(最佳.begin(), 最佳.end(), game.高度, [](float h, const 对局记录& g) { return h > g.高度; });
    // With heights 30, 20, 20, 10 a new 20 lands at index 3. A game below a full list goes in last
    // and the resize cuts it off again.
    最佳.insert(at, game);
    if (最佳.size() > 最佳上限) 最佳.resize(最佳上限);
    等待存档();
    return Save();
}

GameHistoryData& GameHistoryData::Shared() { return SharedRecordOf<GameHistoryData>("GameHistoryData"); }

}  // namespace hs::persistence
