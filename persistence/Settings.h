// Settings: the service in front of the settings record (RecordService<SettingData>), which the
// save-slot controller attaches as it is created. Game, audio and interface code read, change and
// save the settings through it, and the audio system listens to it.
#pragma once

#include "persistence/RecordService.h"
#include "persistence/SettingData.h"

namespace hs::persistence {

using Settings = RecordService<SettingData>;

}  // namespace hs::persistence
