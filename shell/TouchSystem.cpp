#include "shell/TouchSystem.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"
#include "shell/Global.h"

using namespace hs;

void TouchSystem::OnCreate() { Instance = this; }

void TouchSystem::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TouchSystem::OnFrame() { 检测松开输入(); }

void TouchSystem::触发单击() {
    if (单击) 单击();
}

void TouchSystem::检测松开输入() {
    if (!单击) return;
    if (Global::手机模式) {
        if (Input::touchCount() <= 0) return;
        // Copy: the callback may start a scene load or inject nothing, but keep the walk stable.
        const std::vector<Touch> touches = Input::touches();
        for (const Touch& t : touches) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                Log::Info("触摸");
                检查点(t.position);
            }
        }
    } else if (Input::MouseReleased(0)) {
        Vector3 p = Input::pointer();
        检查点({p.x, p.y});
    }
}

bool TouchSystem::在界面上(Vector2 screenPos) {
    PointerRouter* es = PointerRouter::Active();
    if (!es) return false;
    PointerEvent data;
    data.position = screenPos;
    std::vector<PointerHit> hits;
    es->HitTest(data, hits);
    for (const PointerHit& hit : hits) {
        SceneObject* go = hit.sceneObject;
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
