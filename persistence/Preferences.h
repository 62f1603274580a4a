// PreferencesData: the player's preferences that the settings record does not hold,
// P/Save/Preferences.json: vibration on phones and reduced motion (no camera shake and no
// flash). Written at once when changed; a damaged file is set aside and the defaults apply.
// Main thread only.
#pragma once

#include <functional>

#include "persistence/SaveData.h"

namespace hs::persistence {

class PreferencesData : public SaveRecord<PreferencesData> {
public:
    static constexpr const char* kTypeName = "Preferences";

    /// Short pulses on a landing, a perfect and the end of a game, where the device has them.
    bool 震动 = true;
    /// Leaves out the camera shake and the flash of a perfect.
    bool 减少动态 = false;
    HS_FIELDS_BASE(PreferencesData, SaveData, HS_FIELD(PreferencesData, 震动), HS_FIELD(PreferencesData, 减少动态))

    /// Runs the change and writes the file at once.
    hs::FileResult 数据改变存档(const std::function<void(PreferencesData&)>& fun);

    /// The preferences of the present data folder, read on first use (and again after the
    /// folder changes or the engine is reset).
    static PreferencesData& Shared();
};

}  // namespace hs::persistence
