// DialogueController: the place where dialogues will react to the game's moments. For now it
// registers an empty reaction to the opening of a game. The trigger enumerations name the
// moments a dialogue may wait for; nothing reads them yet.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "persistence/Listen.h"

namespace hs::game {

enum class 骑手_触发条件 : int32_t {
    游戏开局 = 0,
    订单剩余时间不足 = 1,
    订单完成 = 2,
    档位切换 = 3,
    档位下移动格数 = 4,
    订单超时数量超过 = 5,
    开工_接取所有刷新的订单 = 6,
    补单_接取所有刷新的订单 = 7,
    完成当日所有订单 = 8,
};

enum class 顾客_触发条件 : int32_t {
    订单完成时_剩余时间低于 = 0,
    订单完成时_剩余时间高于 = 1,
    订单未接取时_剩余时间低于 = 2,
    随机 = 3,
};

class DialogueController : public hs::Component {
public:
    static inline DialogueController* Instance = nullptr;

    /// Raised when a game opens.
    hs::persistence::Listen 监听_游戏开局;

    void OnCreate() override { Instance = this; }
    void OnStart() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    void 游戏开局() {}
};

}  // namespace hs::game
