// GameHistoryData: the games a player has played, P/Save/GameHistory.json. It keeps the last
// 最近上限 games (newest first) and the 最佳上限 highest (highest first; of two equal heights the
// earlier game stays ahead). A game is recorded once, when it ends, and the file is written at
// once through the records' one safe writer. A damaged file is set aside like any record's and
// the history starts empty; an entry that makes no sense (a negative height or count, a level
// outside 0..99) is dropped with a warning, the others are kept. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "persistence/SaveData.h"

namespace hs::persistence {

/// One finished game.
struct 对局记录 {
    /// Local date and time the game ended, "yyyy-MM-dd HH:mm".
    std::string 日期;
    /// The score, metres.
    float 高度 = 0;
    int32_t 房子数 = 0;
    int32_t 完美数 = 0;
    int32_t 最佳连击 = 0;
    /// 1..20 for a level, 0 for a free game.
    int32_t 关卡 = 0;
    HS_FIELDS(对局记录, HS_FIELD(对局记录, 日期), HS_FIELD(对局记录, 高度), HS_FIELD(对局记录, 房子数),
              HS_FIELD(对局记录, 完美数), HS_FIELD(对局记录, 最佳连击), HS_FIELD(对局记录, 关卡))

    /// Whether the figures can belong to a game (finite, not negative, a known level).
    bool 合理() const;
};

class GameHistoryData : public SaveRecord<GameHistoryData> {
public:
    static constexpr const char* kTypeName = "GameHistory";
    static constexpr size_t 最近上限 = 20;
    static constexpr size_t 最佳上限 = 10;

    std::vector<对局记录> 最近;
    std::vector<对局记录> 最佳;
    HS_FIELDS_BASE(GameHistoryData, SaveData, HS_FIELD(GameHistoryData, 最近), HS_FIELD(GameHistoryData, 最佳))

    /// Adds a finished game to both lists and writes the file; the result says whether it was
    /// written (the game stays in the lists either way, and the next record tries again).
    hs::FileResult 记录(const 对局记录& game);
    /// Reads the file; drops entries that make no sense and puts both lists in order and size.
    void Load() override;

    /// The history of the present data folder, read on first use (and again after the folder
    /// changes or the engine is reset).
    static GameHistoryData& Shared();

private:
    void 整理();
};

/// The local date and time of now in the history's form, "yyyy-MM-dd HH:mm".
std::string 对局日期();

}  // namespace hs::persistence
