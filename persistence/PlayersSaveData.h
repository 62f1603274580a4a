// PlayersSaveData: one player save, P/Save/FileData/<FileName>, named by its creation time.
// Currencies, energy (kept within 0 and its limit by every 数据改变) and the current level.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "persistence/SaveData.h"

namespace hs::persistence {

class PlayersSaveData : public SaveRecord<PlayersSaveData> {
public:
    static constexpr const char* kTypeName = "PlayersSaveData";

    /// "yyyyMMdd_HHmmss.json" of the creation time.
    std::string FileName;
    /// Creation time, "MM/dd/yyyy HH:mm:ss".
    std::string Time;
    /// Time of the last write, same form.
    std::string LastSaveTime;
    std::string PlayerName;
    int32_t 金币 = 0;
    int32_t 钻石 = 0;
    int32_t 电量 = 100;
    int32_t 电量上限 = 100;
    /// Counted from 0.
    int32_t 当前关卡 = 0;
    HS_FIELDS_BASE(PlayersSaveData, SaveData, HS_FIELD(PlayersSaveData, FileName), HS_FIELD(PlayersSaveData, Time),
                   HS_FIELD(PlayersSaveData, LastSaveTime), HS_FIELD(PlayersSaveData, PlayerName),
                   HS_FIELD(PlayersSaveData, 金币), HS_FIELD(PlayersSaveData, 钻石), HS_FIELD(PlayersSaveData, 电量),
                   HS_FIELD(PlayersSaveData, 电量上限), HS_FIELD(PlayersSaveData, 当前关卡))

    std::string 文件名() const override { return FileName; }
    /// P/Save/FileData.
    std::string 文件所处文件夹() const override;
    /// 电量 × 100 / 电量上限, whole percent within 0..100; 0 when the limit is 0.
    int32_t 电量百分比() const;
    int32_t 当前关卡显示() const { return 当前关卡 + 1; }

    void Load() override { SaveData::Load(); }
    /// Stamps LastSaveTime with the local time, then writes.
    hs::FileResult Save(const std::string& 保存文件名 = "") override;

    /// Runs the change, keeps 电量 within 0..电量上限, marks the record for saving.
    void 数据改变(const std::function<void(PlayersSaveData&)>& fun);
    /// A new save made at `dateTime`, named after it, for the player "新存档". Nothing is written.
    static PlayersSaveData 新数据(std::chrono::system_clock::time_point dateTime);
    /// Shows the change of a counted value as a green (gain) or red (loss) toast for 3 seconds
    /// and logs it; false, showing nothing, when the value did not change.
    bool 点数改变提示(int32_t newV, int32_t oldV, const std::string& str) const;
    void 电量消耗(int32_t val);
    void 获得金币(int32_t 数量);
};

}  // namespace hs::persistence
