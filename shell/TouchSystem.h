// TouchSystem: turns the end of a touch (phone mode) or the release of the left mouse button
// (computer mode) into one call of `单击`, unless the point lies on a screen-overlay canvas.
// A release counts where its press began: one whose press began on a screen-overlay element or
// outside the game's viewport (the letterbox bars) calls nothing, wherever it ends.
// Runs in OnFrame; the callback is called synchronously from within the frame.
// A replay's taps come in through 脚本单击 at the start of the same OnFrame.
#pragma once

#include <functional>
#include <map>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hs::shell {

class TouchSystem : public hs::Component {
public:
    static inline TouchSystem* Instance = nullptr;

    /// The tap action; whoever installs it replaces the previous one.
    std::function<void()> 单击;
    /// Called first in every frame, before the input is read: taps that come from a script (a
    /// replay) go from here, at the same point of the frame as a player's.
    std::function<void()> 脚本单击;

    /// Calls `单击` if set, without any test (keyboard taps, tools).
    void 触发单击();

    /// True when an element of a screen-overlay canvas lies under `screenPos`.
    static bool 在界面上(hs::Vector2 screenPos);
    /// True when `screenPos` lies outside the game's viewport (on a letterbox bar).
    static bool 在画面外(hs::Vector2 screenPos);

    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void 记录按下();
    void 检测松开输入();
    void 检查点(hs::Vector2 screenPos);
    /// Whether a press that began at `screenPos` may drop a house when it ends.
    static bool 按下有效(hs::Vector2 screenPos);
    /// Presses in progress, by finger: whether each began on the play field.
    std::map<int, bool> 触摸按下_;
    /// The left button's press in progress, if any, and whether it began on the play field.
    bool 鼠标按下_ = false;
    bool 鼠标有效_ = false;
};

}  // namespace hs::shell
