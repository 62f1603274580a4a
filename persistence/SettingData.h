// SettingData: the settings record, P/Save/SettingData.json: four volumes in percent, two mutes
// and the best height of the stacking game. A change goes through 数据改变 (marked, written by
// the automatic save) or 数据改变存档 (written before the call returns).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "persistence/SaveData.h"

namespace hs::persistence {

class SettingData : public SaveRecord<SettingData> {
public:
    static constexpr const char* kTypeName = "SettingData";

    int32_t MainVolume = 100;
    int32_t MusicVolume = 100;
    int32_t SFXVolume = 100;
    int32_t UIVolume = 100;
    bool 音乐静音 = false;
    bool 音效静音 = false;
    /// Best height reached, in the units of the height display (metres).
    float 最高记录 = 0;
    HS_FIELDS_BASE(SettingData, SaveData, HS_FIELD(SettingData, MainVolume), HS_FIELD(SettingData, MusicVolume),
                   HS_FIELD(SettingData, SFXVolume), HS_FIELD(SettingData, UIVolume), HS_FIELD(SettingData, 音乐静音),
                   HS_FIELD(SettingData, 音效静音), HS_FIELD(SettingData, 最高记录))

    /// Runs the change and marks the record for saving.
    void 数据改变(const std::function<void(SettingData&)>& fun);
    /// 数据改变, then Save at once; the result says whether the file was written.
    hs::FileResult 数据改变存档(const std::function<void(SettingData&)>& fun);
    void Load() override { SaveData::Load(); }

    /// The values a file may bring: volumes are percentages from 0 to 100, and a best height is
    /// never below 0. A member out of range keeps its default, as one of the wrong type does.
    static bool InRange(std::string_view member, double value);
};

}  // namespace hs::persistence
