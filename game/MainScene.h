// MainScene: the menu between games. Shows the best height, plays the menu music and starts the
// game from its start button through the global object (loading screen and all).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hs {
class Text;
}
namespace hs::toolkit {
class UI_Button;
}

namespace hs::game {

class MainScene : public hs::Component {
public:
    static inline MainScene* Instance = nullptr;

    /// The start-game button; designer value.
    hs::Ref<hs::toolkit::UI_Button> Button_开始游戏;
    /// Shows the best height; designer value.
    hs::Ref<hs::Text> 最高纪录;

    /// "吉尼斯纪录:  {0}m" with `best` in the general number format (12.5, 12, 0).
    static std::string 纪录文本(float best);

    void 开始游戏();
    /// Nothing: the level grid starts its games itself.
    void 选择关卡() {}

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace hs::game
