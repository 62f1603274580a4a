// LevelProgress: which levels the player has cleared, with the stars and the best height of each,
// a record of its own (P/Save/Progress.json) beside the others, whose files keep their members.
// A level is open when it is the first or the one before it is cleared. The file is written at
// each improvement through the records' safe writer; a file that cannot be read is set aside like
// any record's, and the grid starts again from level 1 with a message. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/SaveData.h"

namespace hs::game {

/// One level's entry of the progress file.
struct 关卡记录 {
    int32_t 关卡 = 0;  ///< 1 to 20
    bool 已通过 = false;
    int32_t 星级 = 0;    ///< 0 to 3, the best of the games played
    float 最高高度 = 0;  ///< metres, the best score of the level's games
    HS_FIELDS(关卡记录, HS_FIELD(关卡记录, 关卡), HS_FIELD(关卡记录, 已通过), HS_FIELD(关卡记录, 星级),
              HS_FIELD(关卡记录, 最高高度))
};

class 关卡进度 : public hs::persistence::SaveRecord<关卡进度> {
public:
    static constexpr const char* kTypeName = "Progress";
    static constexpr const char* 文件名 = "Progress.json";

    /// The format of the file.
    int32_t 版本 = 1;
    /// The levels played, in level order, each at most once.
    std::vector<关卡记录> 关卡;
    HS_FIELDS_BASE(关卡进度, SaveData, HS_FIELD(关卡进度, 版本), HS_FIELD(关卡进度, 关卡))
    static bool InRange(std::string_view member, double value);

    /// The progress of the present data folder, read on first use (and again after the folder
    /// changes or the engine is reset).
    static 关卡进度& Instance();
    /// P/Save/Progress.json.
    static std::string 文件路径();

    /// Reads the file. Missing: nothing cleared. Unreadable: set aside (Progress.json.damaged-…),
    /// nothing cleared, and 提示 says so. A member of the wrong kind or out of range, and an entry
    /// of no level or of a level already listed, is left out with a warning.
    void Load() override;

    const 关卡记录& 记录(int32_t level) const;
    bool 已通过(int32_t level) const { return 记录(level).已通过; }
    int32_t 星级(int32_t level) const { return 记录(level).星级; }
    /// Level 1, and every level whose predecessor is cleared.
    bool 已解锁(int32_t level) const;
    /// The level to play next: the first open one not cleared yet (the last level when all are).
    int32_t 下一关() const;

    /// Takes in a game of `level` that reached `height` metres with `stars` stars: marks it
    /// cleared when stars > 0 and keeps the best stars and height. Writes the file when anything
    /// improved; the result says whether the write worked (an unchanged record writes nothing).
    hs::FileResult 记录成绩(int32_t level, float height, int32_t stars);

    /// The message for the player after a damaged file was set aside; the menu shows it once and
    /// clears it. Never written.
    std::string 提示;

private:
    void 整理();
};

}  // namespace hs::game
