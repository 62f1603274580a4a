/*
 * Changes the preferences record and saves it in the same call, and hands out the one shared copy.
 */
#include "persistence/Preferences.h"

#include "persistence/SharedRecord.h"

namespace hs::persistence {

hs::FileResult PreferencesData::数据改变存档(const std::function<void(PreferencesData&)>& fun) {
    SaveDataSystem::数据改变(*this, fun);
    return Save();
}

PreferencesData& PreferencesData::Shared() { return SharedRecordOf<PreferencesData>("PreferencesData"); }

}  // namespace hs::persistence
