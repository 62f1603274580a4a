// LevelProgress: which levels the player has cleared, with the stars and the best height of each,
// kept in a file of its own (P/Save/Progress.json) beside the records, whose files keep their
// members. A level is open when it is the first or the one before it is cleared. The file is
// written whole at each improvement through the safe store (LevelProgressStore.cpp); a file that
// cannot be read is set aside first, and the grid starts again from level 1 with a message.
// Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "persistence/SafeFile.h"

/// One level's entry of the progress file.
struct 关卡记录 {
    int32_t 关卡 = 0;       ///< 1 to 20
    bool 已通过 = false;
    int32_t 星级 = 0;       ///< 0 to 3, the best of the games played
    float 最高高度 = 0;     ///< metres, the best score of the level's games
    HS_FIELDS(关卡记录, HS_FIELD(关卡记录, 关卡), HS_FIELD(关卡记录, 已通过), HS_FIELD(关卡记录, 星级),
              HS_FIELD(关卡记录, 最高高度))
};

/// The progress file's content: its version and the levels played, in level order.
struct 关卡进度文件 {
    int32_t 版本 = 1;
    std::vector<关卡记录> 关卡;
    HS_FIELDS(关卡进度文件, HS_FIELD(关卡进度文件, 版本), HS_FIELD(关卡进度文件, 关卡))
};

class 关卡进度 {
public:
    static constexpr const char* 文件名 = "Progress.json";

    /// The progress of the current data folder, loaded on first use (again when the folder
    /// changes).
    static 关卡进度& Instance();
    /// P/Save/Progress.json.
    static std::string 文件路径();

    /// Reads the file. Missing: nothing cleared. Unreadable: set aside (Progress.json.damaged-…),
    /// nothing cleared, and 提示 says so. A member of the wrong kind or out of range is left out
    /// with a warning.
    void Load();
    /// The progress as file text (pretty JSON).
    std::string ToText() const;
    /// Reads file text into `out`; false when the text is not a progress file at all.
    /// `warnings` receives the members left out.
    static bool FromText(const std::string& text, 关卡进度文件& out, std::vector<std::string>& warnings);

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
    /// clears it.
    std::string 提示;

private:
    hs::FileResult Save();
    std::string loadedFrom_;
    bool loaded_ = false;
    std::vector<关卡记录> levels_;  ///< index level − 1
};

// The store the progress goes through (LevelProgressStore.cpp): one small seam, so that the file
// operations can follow the game's save store as it changes.
namespace LevelProgressStore {
hs::FileRead Read(const std::string& path);
hs::FileResult Write(const std::string& path, const std::string& text);
/// Moves an unreadable file aside; the new path, or empty when nothing was moved.
std::string SetAside(const std::string& path);
}  // namespace LevelProgressStore
