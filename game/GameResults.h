// The results of one game: what the game-over view shows and the history keeps. A level
// (played from the level grid) adds its goal and stars through 当前关卡结果, which the levels
// fill; a free game leaves it empty. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "persistence/GameHistory.h"

namespace hs::game {

/// A level's part of the results.
struct 关卡结果 {
    /// 1..20.
    int32_t 关卡 = 0;
    /// The goal as the player reads it ("到达 30M").
    std::string 目标;
    /// 0 until the goal is reached: a cleared level has at least one star.
    int32_t 星数 = 0;
    int32_t 满星 = 3;
};

struct GameResults {
    /// The level of the game being played with its goal and the stars it earned, or nothing for
    /// a free game. Set by the levels; empty until they do.
    static inline std::function<std::optional<关卡结果>()> 当前关卡结果;

    /// This game's figures from the game scene (score, houses, perfects, best combo, level).
    static hs::persistence::对局记录 本局();
    /// The line under the score: how far this game is from the best height it started with, or
    /// by how much it beat it ("距纪录还差 3.5M", "超过纪录 2.1M", "追平纪录"; a first game with a
    /// height "首个纪录").
    static std::string 纪录差距(float score, float bestBefore);
    /// "★★☆" for `stars` of `max`.
    static std::string 星星(int32_t stars, int32_t max);
    /// Records the game that just ended in the history (once per game scene).
    static void 记录本局();
};

}  // namespace hs::game
