// The game scene's small views around the rules: the first-game hint, the game-over view and
// the desktop keys. None of them changes what the rules decide.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/pressable.h"

namespace hs {
class Text;
class Transform;
class SceneObject;
}  // namespace hs

namespace hs::game {

struct 关卡结果;

/// "点击屏幕放下房子" until the first drop of the first game of this run.
class DropHint : public hs::Component {
public:
    static inline bool 已提示 = false;
    void OnStart() override;
    void OnFrame() override;
};

/// A button that takes only presses that began at `readyAt` (real seconds) or later: a finger
/// already coming down when the button appeared does not press it, wherever it lifts.
class ReadyButton : public hs::Button {
public:
    float readyAt = 0;
    bool ready() const;
    void OnPointerClick(hs::PointerEvent& e) override;
};

/// The game-over view: shows the score the counter ended on, how far it is from the best height
/// the game started with (or by how much it beat it), the best height, whether this game set
/// it, this game's houses, perfects and best combo, and in a level its goal and stars. For its
/// first half second it takes no press, so a tap meant for the falling house cannot start a new
/// game; after that Enter and Space press 再来一次.
class GameOverView : public hs::Component {
public:
    hs::Ref<hs::Text> 高度;
    hs::Ref<hs::Text> 最高;
    /// "新纪录!", shown only when this game raised the best height.
    hs::Ref<hs::Text> 新纪录;
    /// "距纪录还差 3.5M" / "超过纪录 2.1M" (GameResults::纪录差距).
    hs::Ref<hs::Text> 差距;
    /// The figures of the game: houses, perfects, best combo.
    hs::Ref<hs::Text> 房子数;
    hs::Ref<hs::Text> 完美数;
    hs::Ref<hs::Text> 最佳连击;
    /// The level's part, inactive in a free game: "第3关 · 目标 …" and the stars.
    hs::Ref<hs::SceneObject> 关卡区;
    hs::Ref<hs::Text> 关卡文本;
    hs::Ref<hs::Text> 星星文本;

    /// Shows a level's goal and stars (GameResults::当前关卡结果 gives them when the view opens).
    void 显示关卡(const 关卡结果& level);
    hs::Ref<ReadyButton> 再来一次;
    /// Back to the menu from the end of a game (the view's dimmer covers the return arrow).
    hs::Ref<ReadyButton> 返回大厅;
    /// Real seconds after the view appears during which presses and keys are ignored.
    float 静候时间 = 0.5f;
    void OnActivate() override;
    void OnFrame() override;
};

/// Lays out the results inside the game-over view's `panel` (600 × 800 canvas units, its title
/// at the top, the two buttons at the bottom) and wires them to `view`.
void BuildGameOverResults(GameOverView* view, hs::Transform* panel);

/// "最高  {0}M": the best height, refreshed when it changes. It looks after the tweens of the
/// frame, so it is never a frame behind the height counter that raised it.
class BestHeightLabel : public hs::Component {
public:
    hs::Ref<hs::Text> text;
    void OnStart() override;
    void OnLateFrame() override;

private:
    float shown_ = -1;
};

/// Desktop keys: Space or Enter taps (at game over they belong to the game-over view), R
/// restarts the game scene, Q quits.
class GameKeys : public hs::Component {
public:
    std::function<void()> restart;
    std::function<void()> quit;
    void OnFrame() override;
};

}  // namespace hs::game
