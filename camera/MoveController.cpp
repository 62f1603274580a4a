/*
 * Runs button callbacks looked up at click time, and turns a held mouse button into repeated
 * clicks by comparing game time with the last accepted one.
 */
#include "camera/MoveController.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/pressable.h"

using namespace hs;

namespace hs::camera {

移动按键* MoveController::Find(移动方向 d) {
    for (移动按键& k : 移动按键组)
        if (k.方向 == d) return &k;
    return nullptr;
}

void MoveController::OnStart() {
    Ref<MoveController> self(this);
    for (size_t i = 0; i < 移动按键组.size(); ++i) {
        if (!移动按键组[i].Button) continue;
        // By index, and the callback read when clicked: the owner assigns it after the wiring.
        移动按键组[i].Button->onClick.Add([self, i] {
            if (!self || i >= self->移动按键组.size()) return;
            // The copy keeps the callback alive even if running it replaces the entry or resizes
            // the group.
            auto fun = self->移动按键组[i].ClickFun;
            if (fun) fun();
        });
    }
}

bool MouseButton::单击(类型 type, const std::function<void()>& fun) {
    if (!Input::MouseHeld(static_cast<int>(type))) return false;
    const float now = static_cast<float>(Time::now);
    // Both mouse buttons share this time, so a left click also holds back a right click for the
    // interval.
    if (now - LastClickTime_ < ClickInterval) return false;
    LastClickTime_ = now;
    Log::Info(std::string("鼠标") + (type == 类型::左键 ? "左键" : "右键") + "按下（间隔控制）");
    if (fun) fun();
    return true;
}

}  // namespace hs::camera
