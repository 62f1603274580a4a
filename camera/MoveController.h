// Direction buttons and interval-limited mouse clicks. MoveController wires on-screen up, down,
// left and right buttons to callbacks the owner assigns later (read at click time) and finds the
// button of a direction. MouseButton turns a held mouse button into clicks spaced by at least
// ClickInterval seconds of game time. Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hs {
class Button;
}

namespace hs::camera {

enum class 移动方向 { 上 = 0, 下 = 1, 左 = 2, 右 = 3 };

struct 移动按键 {
    移动方向 方向 = 移动方向::上;
    hs::Ref<hs::Button> Button;
    std::function<void()> ClickFun;  ///< may be empty
};

class MoveController : public hs::Component {
public:
    std::vector<移动按键> 移动按键组;

    /// The first entry of that direction, or nullptr.
    移动按键* 上() { return Find(移动方向::上); }
    移动按键* 下() { return Find(移动方向::下); }
    移动按键* 左() { return Find(移动方向::左); }
    移动按键* 右() { return Find(移动方向::右); }
    移动按键* Find(移动方向 d);

    void OnStart() override;
};

class MouseButton {
public:
    enum class 类型 { 左键 = 0, 右键 = 1 };
    float ClickInterval = 0.5f;  ///< least game seconds between accepted clicks

    /// Meant to be called every frame: true (and `fun` run) when the button is held and the
    /// interval since the last accepted click has passed.
    bool 左键单击(const std::function<void()>& fun = {}) { return 单击(类型::左键, fun); }
    bool 右键单击(const std::function<void()>& fun = {}) { return 单击(类型::右键, fun); }
    float LastClickTime() const { return LastClickTime_; }

private:
    bool 单击(类型 type, const std::function<void()>& fun);
    float LastClickTime_ = 0;
};

}  // namespace hs::camera
