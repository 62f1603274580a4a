/*
 * Holds the rules for the values in the settings and player records: allowed ranges, energy
 * limits, percentages and time stamps. Player changes go through PlayersSaveData::数据改变, which
 * passes them to SaveDataSystem with the energy clamp added; writing is a separate step, except in
 * 数据改变存档.
 */
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/core/log.h"
#include "persistence/Asset.h"
#include "persistence/PlayersSaveData.h"
#include "persistence/SaveNotices.h"
#include "persistence/SaveTime.h"
#include "persistence/SettingData.h"

namespace hs::persistence {

namespace {
// Sums of two 32-bit counts stay in range instead of wrapping.
int32_t Saturate(int64_t v) {
    // The sum arrives in 64 bits: 2147483647 + 5 is clamped to 2147483647.
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

bool SettingData::InRange(std::string_view member, double value) {
    if (member == "最高记录") return value >= 0;
    // NaN fails both comparisons and is refused as well.
    if (member == "MainVolume" || member == "MusicVolume" || member == "SFXVolume" || member == "UIVolume")
        return value >= 0 && value <= 100;
    return true;
}

void SettingData::数据改变(const std::function<void(SettingData&)>& fun) { SaveDataSystem::数据改变(*this, fun); }

hs::FileResult SettingData::数据改变存档(const std::function<void(SettingData&)>& fun) {
    数据改变(fun);
    return Save();
}

std::string PlayersSaveData::文件所处文件夹() const { return Asset::PathData(SaveFilesName, "FileData", ""); }

int32_t PlayersSaveData::电量百分比() const {
    if (电量上限 == 0) return 0;
    // Multiplied before dividing, in 64 bits: 30 of 40 gives 3000 / 40 = 75, where dividing first
    // would give 0.
    int64_t p = static_cast<int64_t>(电量) * 100 / 电量上限;
    return static_cast<int32_t>(std::clamp<int64_t>(p, 0, 100));
}

hs::FileResult PlayersSaveData::Save(const std::string& 保存文件名) {
    LastSaveTime = SaveTime::General(SaveTime::Clock::now());
    return SaveData::Save(保存文件名);
}

void PlayersSaveData::数据改变(const std::function<void(PlayersSaveData&)>& fun) {
    SaveDataSystem::数据改变<PlayersSaveData>(*this, [&](PlayersSaveData& d) {
        if (fun) fun(d);
        // Runs inside the same change, after `fun`, so a lowered limit also pulls the energy down.
        // The outer max comes last, so a negative limit gives 0.
        d.电量 = std::max(0, std::min(d.电量, d.电量上限));
    });
}

PlayersSaveData PlayersSaveData::新数据(std::chrono::system_clock::time_point dateTime) {
    PlayersSaveData d;
    d.FileName = SaveTime::FileStamp(dateTime) + ".json";
    d.Time = d.LastSaveTime = SaveTime::General(dateTime);
    d.PlayerName = "新存档";
    return d;
}

bool PlayersSaveData::点数改变提示(int32_t newV, int32_t oldV, const std::string& str) const {
    if (newV == oldV) return false;
    // The toast ("金币 -6" in red) is worded by whoever shows notices.
    SaveNotice n;
    n.kind = SaveNotice::Kind::ValueChanged;
    n.name = str;
    n.before = oldV;
    n.after = newV;
    SaveNotices::Send(n);
    Log(str + "前后对比:" + std::to_string(oldV) + "=>" + std::to_string(newV));
    return true;
}

void PlayersSaveData::电量消耗(int32_t val) {
    // Spending 15 of 10 gives -5 here, which the clamp in 数据改变 turns into 0.
    数据改变([val](PlayersSaveData& d) { d.电量 = Saturate(static_cast<int64_t>(d.电量) - val); });
}

void PlayersSaveData::获得金币(int32_t 数量) {
    数据改变([数量](PlayersSaveData& d) { d.金币 = Saturate(static_cast<int64_t>(d.金币) + 数量); });
}

}  // namespace hs::persistence
