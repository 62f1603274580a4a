// TouchSystem: turns the end of a touch (phone mode) or the release of the left mouse button
// (computer mode) into one call of `单击`, unless the point lies on a screen-overlay canvas.
// Runs in OnFrame; the callback is called synchronously from within the frame.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"

class TouchSystem : public hs::Component {
public:
    static inline TouchSystem* Instance = nullptr;

    /// The tap action; whoever installs it replaces the previous one.
    std::function<void()> 单击;

    /// Calls `单击` if set, without any test (keyboard taps, tools).
    void 触发单击();

    /// True when an element of a screen-overlay canvas lies under `screenPos`.
    static bool 在界面上(hs::Vector2 screenPos);

    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void 检测松开输入();
    void 检查点(hs::Vector2 screenPos);
};
