// Levels: the tuning of the twenty levels, one row each, read from the level table
// (game/LevelTable.json, built into the program, where a designer changes a level in one
// place), and the choice of the level the coming game plays. Level 0 is the endless game of the
// menu's start button: the game as it always was, with no goal. Level 1 plays that same game with
// a goal; the later ones change the swing, the houses and the wind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace hs::game {

/// One level's row of the table. Every value is range-checked on load.
struct 关卡设定 {
    int32_t 关卡 = 0;        ///< 1 to 20
    float 目标高度 = 0;      ///< metres; reaching it clears the level
    float 二星高度 = 0;      ///< metres; the second star (above 目标高度)
    int32_t 三星完美 = 0;    ///< perfect landings in the game for the third star (with 二星高度)
    float 摆动时长 = 1;      ///< seconds of one sweep of the crane at the start
    float 摆动半角 = 30;     ///< degrees to each side of the centre
    float 提速 = 0;          ///< each landed house shortens the sweep by this fraction of 摆动时长
    float 最短摆动时长 = 1;  ///< seconds; the sweep never gets shorter than this
    float 房子宽度 = 1;      ///< times the house of the endless game (1.5 world units)
    float 房子质量 = 1;      ///< kg
    float 风力 = 0;          ///< newtons, the steady push on a falling house
    float 阵风 = 0;          ///< newtons, the largest gust on top of it
    bool 风向随机 = false;   ///< each drop draws its wind's direction (else it blows to the right)
    HS_FIELDS(关卡设定, HS_FIELD(关卡设定, 关卡), HS_FIELD(关卡设定, 目标高度), HS_FIELD(关卡设定, 二星高度),
              HS_FIELD(关卡设定, 三星完美), HS_FIELD(关卡设定, 摆动时长), HS_FIELD(关卡设定, 摆动半角),
              HS_FIELD(关卡设定, 提速), HS_FIELD(关卡设定, 最短摆动时长), HS_FIELD(关卡设定, 房子宽度),
              HS_FIELD(关卡设定, 房子质量), HS_FIELD(关卡设定, 风力), HS_FIELD(关卡设定, 阵风),
              HS_FIELD(关卡设定, 风向随机))

    bool 有风() const { return 风力 > 0 || 阵风 > 0; }
    /// Stars for a game that reached `height` metres with `perfects` perfect landings: 0 below
    /// the goal, 1 at it, 2 from 二星高度, 3 from 二星高度 with 三星完美 perfects.
    int 星级(float height, int perfects) const;
};

/// The table of levels, rows 1 to 关卡数.
class 关卡表 {
public:
    static constexpr int32_t 关卡数 = 20;

    /// Reads a table from JSON text: an object whose member "关卡" is an array of 关卡数 rows,
    /// levels 1 to 关卡数 in order. On any problem the result is not ok and `error` names the
    /// level and the field ("第 7 关: 摆动时长 = 0, expected 0.2 to 5").
    static 关卡表 FromJson(const std::string& text);
    /// The table built into the program; a fault in it stops the program with the error (the
    /// suite reads it, so a bad edit fails the tests).
    static const 关卡表& Shipped();
    static const std::string& ShippedText();
    /// The table the game plays: the built-in one unless another was put in its place (a
    /// designer trying a table with --levels FILE).
    static const 关卡表& Current();
    /// Plays `table` from now on (it must be ok); Use(Shipped()) goes back.
    static void Use(const 关卡表& table);

    bool ok() const { return error.empty(); }
    /// Row of `level` (1 to 关卡数); the endless game's row for anything else.
    const 关卡设定& 设定(int32_t level) const;
    /// The endless game (level 0): the game of the menu's start button, no goal.
    static const 关卡设定& 无尽();

    std::vector<关卡设定> rows;
    std::string error;
};

/// The level of the coming game: set by the menu (its start button: 0, a level button: that
/// level) and by --level, read when the game scene is built. Kept apart from the player record's
/// 当前关卡, which the start button does not write; 再来一次 and a restart play the same level.
struct 关卡选择 {
    static inline int32_t 待玩关卡 = 0;
};

}  // namespace hs::game
