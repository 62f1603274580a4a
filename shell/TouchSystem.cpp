#include "shell/TouchSystem.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"
#include "shell/Global.h"

using namespace hs;

namespace hs::shell {

void TouchSystem::OnCreate() { Instance = this; }

void TouchSystem::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TouchSystem::OnFrame() {
    if (脚本单击) 脚本单击();
    if (!单击) return;
    记录按下();
    检测松开输入();
}

void TouchSystem::触发单击() {
    if (单击) 单击();
}

void TouchSystem::记录按下() {
    // Presses are noted in both modes, so a change of mode in the middle of a press still knows
    // where it began.
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began) 触摸按下_[t.fingerId] = 按下有效(t.position);
    }
    if (Input::MousePressed(0)) {
        const Vector3 p = Input::pointer();
        鼠标按下_ = true;
        鼠标有效_ = 按下有效({p.x, p.y});
    }
}

void TouchSystem::检测松开输入() {
    if (Global::手机模式) {
        if (Input::touchCount() <= 0) return;
        // Copy: the callback may start a scene load or inject nothing, but keep the walk stable.
        const std::vector<Touch> touches = Input::touches();
        for (const Touch& t : touches) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                Log::Info("触摸");
                // A touch whose press was not seen here (it began before the tap input listened)
                // does not count either.
                auto it = 触摸按下_.find(t.fingerId);
                const bool began = it != 触摸按下_.end() && it->second;
                if (it != 触摸按下_.end()) 触摸按下_.erase(it);
                if (began) 检查点(t.position);
            }
        }
    } else if (Input::MouseReleased(0)) {
        const bool began = 鼠标按下_ && 鼠标有效_;
        鼠标按下_ = false;
        if (!began) return;
        Vector3 p = Input::pointer();
        检查点({p.x, p.y});
    }
}

bool TouchSystem::在画面外(Vector2 p) {
    return !(p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width) &&
             p.y < static_cast<float>(Screen::height));
}

bool TouchSystem::按下有效(Vector2 screenPos) { return !在画面外(screenPos) && !在界面上(screenPos); }

bool TouchSystem::在界面上(Vector2 screenPos) {
    PointerRouter* es = PointerRouter::Active();
    if (!es) return false;
    PointerEvent data;
    data.position = screenPos;
    std::vector<PointerHit> hits;
    es->HitTest(data, hits);
    for (const PointerHit& hit : hits) {
        SceneObject* go = hit.sceneObject.get();
        if (!go) continue;
        Canvas* canvas = go->FindInParents<Canvas>();
        if (canvas && canvas->mode() == CanvasMode::Overlay) return true;
    }
    return false;
}

void TouchSystem::检查点(Vector2 screenPos) {
    if (在界面上(screenPos)) return;
    if (单击) 单击();
}

}  // namespace hs::shell
