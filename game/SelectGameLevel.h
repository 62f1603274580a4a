// SelectGameLevel: fills its grid with twenty numbered level buttons (whatever the scene placed
// there goes first); each stores its zero-based level in the player record and starts the game.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hs { class Template; class GridLayout; }
class Panel;

class SelectGameLevel : public hs::Component {
public:
    /// How many level buttons the grid gets.
    static constexpr int32_t 关卡数量 = 20;

    /// The window holding the list; scene content, no behaviour reads it.
    hs::Ref<::Panel> Panel;
    /// One level button, carrying a UI_Button; designer value.
    const hs::Template* 预制体 = nullptr;
    /// Receives the level buttons; designer value.
    hs::Ref<hs::GridLayout> Grid;

    void OnStart() override;

private:
    void 创建();
    void 开始游戏(int32_t i);
};
