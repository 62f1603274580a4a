#include "persistence/GameReplays.h"

#include "persistence/Asset.h"

namespace hs::persistence {

std::string BestGameData::文件所处文件夹() const { return Asset::PathData(SaveFilesName, "Replays", ""); }

BestGameData BestGameData::Read() {
    BestGameData r;
    r.显示Log = false;
    r.Load();
    return r;
}

std::string DailyChallengeData::文件所处文件夹() const { return Asset::PathData(SaveFilesName, "Daily", ""); }

DailyChallengeData DailyChallengeData::ForDay(const std::string& date) {
    DailyChallengeData r;
    r.显示Log = false;
    r.日期 = date;
    r.Load();
    // The file is the day's by its name, whatever it says inside; a missing one reset it.
    r.日期 = date;
    return r;
}

}  // namespace hs::persistence
