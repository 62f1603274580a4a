// The game state of one stacking game.
#pragma once

#include <cstdint>

namespace hs::game {

enum class 游戏状态 : int32_t {
    未开始 = 0,    ///< from creation until the game starts
    进行中 = 1,    ///< houses can be released; the camera and crane climb
    游戏结束 = 2,  ///< final; the game-over view is shown
};

}  // namespace hs::game
