#include "shell/TouchSystem.h"

#include <vector>

#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "shell/Global.h"

using namespace hs;

void TouchSystem::Awake() { Instance = this; }

void TouchSystem::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TouchSystem::Update() { 检测松开输入(); }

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
                Debug::Log("触摸");
                检查点(t.position);
            }
        }
    } else if (Input::GetMouseButtonUp(0)) {
        Vector3 p = Input::mousePosition();
        检查点({p.x, p.y});
    }
}

bool TouchSystem::在界面上(Vector2 screenPos) {
    EventSystem* es = EventSystem::current();
    if (!es) return false;
    PointerEventData data;
    data.position = screenPos;
    std::vector<RaycastResult> hits;
    es->RaycastAll(data, hits);
    for (const RaycastResult& hit : hits) {
        GameObject* go = hit.gameObject;
        if (!go) continue;
        Canvas* canvas = go->GetComponentInParent<Canvas>();
        if (canvas && canvas->renderMode() == RenderMode::ScreenSpaceOverlay) return true;
    }
    return false;
}

void TouchSystem::检查点(Vector2 screenPos) {
    if (在界面上(screenPos)) return;
    if (单击) 单击();
}
