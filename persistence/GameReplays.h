// The saved games beside the settings: the game that set the best height (BestGameData,
// P/Save/Replays/BestGame.json) and each day's challenge (DailyChallengeData,
// P/Save/Daily/Daily_<YYYY-MM-DD>.json, one file per day). Each keeps its game as a challenge
// code (the compact form of a replay, with its own check), read strictly when it is played; the
// records themselves go through the one record base like every saved file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "persistence/SaveData.h"

namespace hs::persistence {

class BestGameData : public SaveRecord<BestGameData> {
public:
    static constexpr const char* kTypeName = "BestGameData";

    /// The score of the kept game, metres.
    float 高度 = 0;
    /// When it was played, in the invariant general date-time form.
    std::string 时间;
    /// The game as a challenge code with the whole replay; empty while none is kept.
    std::string 回放;
    HS_FIELDS_BASE(BestGameData, SaveData, HS_FIELD(BestGameData, 高度), HS_FIELD(BestGameData, 时间),
                   HS_FIELD(BestGameData, 回放))

    std::string 文件名() const override { return "BestGame.json"; }
    std::string 文件所处文件夹() const override;
    static bool InRange(std::string_view member, double value) { return member != "高度" || value >= 0; }

    /// The kept record, read now (defaults when there is none or it is damaged).
    static BestGameData Read();
};

class DailyChallengeData : public SaveRecord<DailyChallengeData> {
public:
    static constexpr const char* kTypeName = "DailyChallengeData";

    /// The day, "YYYY-MM-DD" (UTC); it names the file.
    std::string 日期;
    /// The best height of that day's challenge, metres.
    float 最高记录 = 0;
    /// Games of the day's challenge played to the end.
    int32_t 次数 = 0;
    /// The game that set 最高记录, as a challenge code with the whole replay.
    std::string 回放;
    HS_FIELDS_BASE(DailyChallengeData, SaveData, HS_FIELD(DailyChallengeData, 日期),
                   HS_FIELD(DailyChallengeData, 最高记录), HS_FIELD(DailyChallengeData, 次数),
                   HS_FIELD(DailyChallengeData, 回放))

    std::string 文件名() const override { return "Daily_" + 日期 + ".json"; }
    std::string 文件所处文件夹() const override;
    static bool InRange(std::string_view member, double value) {
        if (member == "最高记录") return value >= 0;
        if (member == "次数") return value >= 0;
        return true;
    }

    /// The record of `date` (a valid "YYYY-MM-DD"), read now; a day without a file starts at 0.
    static DailyChallengeData ForDay(const std::string& date);
};

}  // namespace hs::persistence
