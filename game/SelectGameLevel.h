// SelectGameLevel: fills its grid with twenty numbered level buttons (whatever the scene placed
// there goes first), drawn from the level progress: a locked level shows its lock, a cleared one
// its stars, and the next level to play a ring. An open level's button stores its zero-based
// level in the player record, chooses it for the coming game and starts the game; a locked one
// only says which level opens it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hs {
class Template;
class GridLayout;
class Image;
class Text;
}  // namespace hs
namespace hs::toolkit {
class Panel;
}

namespace hs::game {

/// How one level button looks: open or locked, its stars, whether it is the next to play.
class LevelButtonView : public hs::Component {
public:
    hs::Ref<hs::Image> 底图;
    hs::Ref<hs::Text> 数字;
    std::array<hs::Ref<hs::Image>, 3> 星星{};
    hs::Ref<hs::Image> 光圈;

    enum class 状态 { 未解锁, 可玩, 已通过 };
    void 显示(状态 state, int stars, bool next);
    状态 state() const { return state_; }
    bool next() const { return next_; }
    int stars() const { return stars_; }

private:
    状态 state_ = 状态::可玩;
    bool next_ = false;
    int stars_ = 0;
};

class SelectGameLevel : public hs::Component {
public:
    /// How many level buttons the grid gets.
    static constexpr int32_t 关卡数量 = 20;

    /// The window holding the list; scene content, no behaviour reads it.
    hs::Ref<hs::toolkit::Panel> Panel;
    /// One level button, carrying a UI_Button (and a LevelButtonView, when it shows progress);
    /// designer value.
    const hs::Template* 预制体 = nullptr;
    /// Receives the level buttons; designer value.
    hs::Ref<hs::GridLayout> Grid;

    void OnStart() override;

private:
    void 创建();
    void 开始游戏(int32_t i);
};

}  // namespace hs::game
