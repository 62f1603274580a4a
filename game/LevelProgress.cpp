/*
 * Reads, repairs, queries and saves the player's progress through the levels. Load takes in the
 * file and passes it to 整理, which leaves the entries valid, unique and sorted by level. The
 * queries go through 记录, and 记录成绩 relies on the sorted order to find or insert an entry before
 * saving.
 */
#include "game/LevelProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/Levels.h"
#include "persistence/Asset.h"
#include "persistence/SharedRecord.h"

using namespace hs::persistence;

namespace hs::game {

namespace {
constexpr int32_t kLevels = 关卡表::关卡数;
}

bool 关卡进度::InRange(std::string_view member, double value) {
    if (member == "版本") return value >= 1;
    return true;
}

关卡进度& 关卡进度::Instance() { return SharedRecordOf<关卡进度>("LevelProgress"); }

std::string 关卡进度::文件路径() { return Asset::PathData(SaveFilesName, 文件名, ""); }

void 关卡进度::Load() {
    const std::string path = 文件保存路径();
    // Taken before the read, because reading a damaged file can move it away; the second IsExists
    // below then tells whether that happened.
    const bool existed = IsExists();
    const bool read =
        SaveDataSystem::获取存档数据(*this, [this](SaveData& r) { SaveDataSystem::CopyDataFrom(*this, r); });
    整理();
    if (!existed || read) return;
    // The record base has set the file aside (or, when it could not, holds the record back
    // from saving over it) and said why; the player hears that the levels start again.
    const bool kept = !IsExists();
    hs::Log::Warning("关卡进度: " + path + " could not be read" + (kept ? " and was set aside" : "") +
                     "; the levels start again from level 1");
    提示 = kept ? "关卡进度文件已损坏，已另存备份；从第 1 关重新开始" : "关卡进度文件无法读取；从第 1 关重新开始";
}

// An entry with a bad level or a repeated one is dropped, while bad stars or a bad height are just
// set to 0. Levels 3, 1, 3, 25 become 1, 3. The range test has to come first, since the level
// indexes `seen`.
void 关卡进度::整理() {
    std::vector<bool> seen(kLevels + 1, false);
    std::vector<关卡记录> kept;
    for (size_t i = 0; i < 关卡.size(); ++i) {
        关卡记录 r = 关卡[i];
        const std::string where = 文件名 + std::string(": 关卡[") + std::to_string(i) + "]";
        if (r.关卡 < 1 || r.关卡 > kLevels) {
            hs::Log::Warning(where + ".关卡: " + std::to_string(r.关卡) + " is not a level from 1 to 20 (left out)");
            continue;
        }
        if (seen[r.关卡]) {
            hs::Log::Warning(where + ": level " + std::to_string(r.关卡) + " appears twice (the first stays)");
            continue;
        }
        seen[r.关卡] = true;
        if (r.星级 < 0 || r.星级 > 3) {
            hs::Log::Warning(where + ".星级: " + std::to_string(r.星级) + " is not 0 to 3 (left out)");
            r.星级 = 0;
        }
        if (!std::isfinite(r.最高高度) || r.最高高度 < 0) {
            hs::Log::Warning(where + ".最高高度: out of range (left out)");
            r.最高高度 = 0;
        }
        kept.push_back(r);
    }
    std::sort(kept.begin(), kept.end(), [](const 关卡记录& a, const 关卡记录& b) { return a.关卡 < b.关卡; });
    关卡 = std::move(kept);
}

// An unlisted level yields a shared default entry, so 已通过 and 星级 give false and 0 for it.
const 关卡记录& 关卡进度::记录(int32_t level) const {
    static const 关卡记录 none{};
    for (const 关卡记录& e : 关卡)
        if (e.关卡 == level) return e;
    return none;
}

bool 关卡进度::已解锁(int32_t level) const {
    if (level < 1 || level > kLevels) return false;
    return level == 1 || 已通过(level - 1);
}

int32_t 关卡进度::下一关() const {
    for (int32_t l = 1; l <= kLevels; ++l)
        if (已解锁(l) && !已通过(l)) return l;
    return kLevels;
}

// Each figure improves on its own: with 2 stars and 30 m stored, a game of 1 star and 35 m keeps
// the 2 stars and stores 35. A game with 0 stars can still raise the height without clearing the
// level. If the save fails, the improvement stays in memory and the error is logged and returned.
hs::FileResult 关卡进度::记录成绩(int32_t level, float height, int32_t stars) {
    if (level < 1 || level > kLevels) return {};
    auto it =
        std::lower_bound(关卡.begin(), 关卡.end(), level, [](const 关卡记录& e, int32_t l) { return e.关卡 < l; });
    const bool fresh = it == 关卡.end() || it->关卡 != level;
    关卡记录 e = fresh ? 关卡记录{level} : *it;
    bool changed = false;
    if (stars > 0 && !e.已通过) e.已通过 = changed = true;
    if (stars > e.星级) {
        e.星级 = std::min(stars, 3);
        changed = true;
    }
    if (std::isfinite(height) && height > e.最高高度) {
        e.最高高度 = height;
        changed = true;
    }
    if (!changed) return {};
    if (fresh) 关卡.insert(it, e);
    else *it = e;
    等待存档();
    hs::FileResult r = Save();
    if (!r) hs::Log::Error("关卡进度: " + r.error);
    return r;
}

}  // namespace hs::game
