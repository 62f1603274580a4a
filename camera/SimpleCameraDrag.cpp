/*
 * Pans the camera by bringing a grabbed world point back under the pointer, then holds the result
 * inside cached bounds. While idle, a frame tests availability and looks for a press or touch;
 * while dragging, it moves the camera until the button or finger is released. One timer,
 * AliveTime_, serves both the hold before a mouse drag and the delay before the follow binding
 * resumes, so stopping it cancels whichever is running. The clamp also filters the binding's
 * positions, and needs 重新计算限制位置 to run first and after the corners or the view size change.
 */
#include "camera/SimpleCameraDrag.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/debug_overlay.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/text.h"
#include "toolkit/WorldUi.h"
#include "util/EditorDrawExtensions.h"

using namespace hs;
using namespace hs::util;
using namespace hs::toolkit;

namespace hs::camera {

const char* NameOf(操控模式 m) { return m == 操控模式::触屏 ? "触屏" : "鼠标"; }
const char* NameOf(拖拽状态 s) { return s == 拖拽状态::开始拖拽 ? "开始拖拽" : "空闲"; }
const char* NameOf(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "Canceled";
}

void SimpleCameraDrag::OnCreate() {
    Instance = this;
    模式 = hs::Input::phoneMode ? 操控模式::触屏 : 操控模式::鼠标;
    BindFilter();
}

// Scenes usually wire the binding after adding the component; clamp its target all the same.
void SimpleCameraDrag::OnActivate() { BindFilter(); }

void SimpleCameraDrag::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SimpleCameraDrag::BindFilter() {
    if (!BindObj) return;
    Ref<SimpleCameraDrag> self(this);
    // The filter stays stored in the binding, so it checks that the drag still exists and
    // otherwise passes the position through.
    BindObj->SetPosFun = [self](Vector3 p) { return self ? self->计算限制位置(p) : p; };
}

void SimpleCameraDrag::OnFrame() {
    // Availability is tested only while idle, so a drag under way goes on when the pointer crosses
    // the interface.
    if (状态 != 拖拽状态::空闲) {
        拖拽中();
    } else {
        可用拖拽 = 可拖拽();
        if (可用拖拽) 检测拖拽();
    }
    if (Text) 信息显示();
}

void SimpleCameraDrag::OnStep() { AliveTime_.FixedUpDate(); }

void SimpleCameraDrag::OnLateFrame() {
    if (!DebugOverlay::enabled) return;
    const Color before = EditorDrawExtensions::color;
    EditorDrawExtensions::color = Color{1, 0.2f, 0.2f, 1};
    EditorDrawExtensions::DrawPoints(四角.vector3s());
    EditorDrawExtensions::color = before;
}

void SimpleCameraDrag::检测拖拽() {
    if (模式 == 操控模式::鼠标) PC_检测拖拽();
    else 移动端_检测拖拽();
}

void SimpleCameraDrag::拖拽中() {
    if (模式 == 操控模式::鼠标) PC_拖拽中();
    else 移动端_拖拽中();
}

bool SimpleCameraDrag::可拖拽() {
    PointerRouter* router = PointerRouter::Active();
    if (模式 == 操控模式::鼠标) {
        // The lines are written when the answer changes, not in every frame the pointer rests.
        int line = 0;
        bool ok = true;
        if (!router) line = 1;
        else if (router->IsPointerOverUi()) {
            line = 2;
            ok = false;
        }
        if (line != 0 && line != lastAvailabilityLog_) Log::Info(std::to_string(line));
        lastAvailabilityLog_ = line;
        return ok;
    }
    if (Input::touchCount() == 0) return true;
    const Touch t = Input::touch(0);
    // Only the frame in which a touch begins is tested; a finger already down counts as available
    // wherever it slides.
    if (t.phase != TouchPhase::Began) return true;
    return !(router && router->IsPointerOverUi(t.fingerId));
}

void SimpleCameraDrag::PC_检测拖拽() {
    if (Input::MousePressed(0)) 拖拽生效计时开始();
    if (Input::MouseReleased(0)) 拖拽生效计时结束();
}

void SimpleCameraDrag::拖拽生效计时开始() {
    // While the return to the binding is still pending after a drag or zoom, a new press grabs at
    // once, without the hold.
    if (回归中_) {
        开始拖拽(Input::pointer());
        return;
    }
    Ref<SimpleCameraDrag> self(this);
    AliveTime_.StartTime(生效时间, [self] {
        // The pointer is read when the hold completes, so the grabbed point is where the mouse is
        // then, not where it was pressed.
        if (self) self->开始拖拽(Input::pointer());
    });
}

void SimpleCameraDrag::拖拽生效计时结束() { AliveTime_.Stop(); }

void SimpleCameraDrag::移动端_检测拖拽() {
    if (Input::touchCount() != 1) return;
    const Touch t = Input::touch(0);
    if (t.phase != TouchPhase::Began) return;
    触摸id = t.fingerId;
    开始拖拽({t.position.x, t.position.y, 0});
}

void SimpleCameraDrag::开始拖拽(Vector3 position) {
    touchStart = 获取对应的世界坐标(position);
    状态 = 拖拽状态::开始拖拽;
    停止回归();
}

void SimpleCameraDrag::PC_拖拽中() {
    if (Input::MouseHeld(0)) 拖拽进行(Input::pointer());
    if (Input::MouseReleased(0)) 拖拽结束();
}

void SimpleCameraDrag::移动端_拖拽中() {
    const Touch t = DragTouch();
    const bool present = t.fingerId == 触摸id && t.fingerId >= 0;
    if (present && t.phase == TouchPhase::Moved) 拖拽进行({t.position.x, t.position.y, 0});
    // A finger that has vanished from the list ends the drag too, even if other fingers are still
    // down.
    if (Input::touchCount() == 0 || !present || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
        拖拽结束();
}

Touch SimpleCameraDrag::DragTouch() const {
    for (const Touch& t : Input::touches())
        if (t.fingerId == 触摸id) return t;
    Touch none;
    none.fingerId = -1;
    none.phase = TouchPhase::Canceled;
    return none;
}

void SimpleCameraDrag::拖拽进行(Vector3 position) {
    if (!mainCamera) return;
    const Vector3 w = 获取对应的世界坐标(position);
    Transform* cam = mainCamera->transform();
    // Moving the camera by the difference puts touchStart back under the pointer, so touchStart is
    // never updated during a drag. If x = 3 was grabbed and the pointer is now over x = 5, the
    // camera moves by -2 and the pointer is over 3 again.
    cam->set_position(cam->position() + (touchStart - w));
    限制位置();
}

Vector3 SimpleCameraDrag::获取对应的世界坐标(Vector3 screenPoint) const {
    if (!mainCamera) return {};
    if (mainCamera->orthographic) return mainCamera->ScreenToWorld(screenPoint);
    const Ray ray = mainCamera->RayThroughScreen(screenPoint);
    // The plane z = 0; a ray along it or away from it does not meet it.
    if (std::abs(ray.direction.z) < 1e-6f) return {};
    // Solves origin.z + t * direction.z = 0: from z = -10 with a direction z of 0.5, t is 20.
    const float t = -ray.origin.z / ray.direction.z;
    if (t < 0) return {};
    return ray.At(t);
}

void SimpleCameraDrag::拖拽结束() {
    状态 = 拖拽状态::空闲;
    touchStart = {};
    延迟回归();
}

void SimpleCameraDrag::延迟回归() {
    回归中_ = true;
    Ref<SimpleCameraDrag> self(this);
    AliveTime_.StartTime(2, [self] {
        if (self) self->视野回归();
    });
}

void SimpleCameraDrag::视野回归() {
    if (BindObj && BindObj->IsBind) return;
    AliveTime_.Stop();
    if (BindObj) BindObj->IsBind = true;
    回归中_ = false;
}

void SimpleCameraDrag::停止回归() {
    AliveTime_.Stop();
    if (BindObj) BindObj->IsBind = false;
}

void SimpleCameraDrag::限制位置() {
    if (!mainCamera) return;
    Transform* cam = mainCamera->transform();
    cam->set_position(计算限制位置(cam->position()));
}

Vector3 SimpleCameraDrag::计算限制位置(Vector3 目标位置) const {
    Vector3 p = 目标位置;
    const Rect& R = 世界边界矩形_;
    // Clamps a view centre x so that the view's edges stay inside the area, less a buffer
    // proportional to the view. With an area of 0 to 100, a view of 20 and a buffer of 0.05, lo is
    // 1 and hi is 99; x = 5 puts the left edge at -5, so x becomes 11. A view at least as large as
    // the area is centred.
    auto clampAxis = [this](float x, float view, float size, float lo0, float hi0, float centre) {
        if (view >= size) return centre;
        const float half = view * 0.5f, lo = lo0 + view * 边界缓冲, hi = hi0 - view * 边界缓冲;
        if (x - half < lo) return x + (lo - (x - half));
        if (x + half > hi) return x - ((x + half) - hi);
        return x;
    };
    if (启用X限制) p.x = clampAxis(p.x, 相机视野大小_.x, R.width, R.minX(), R.maxX(), R.center().x);
    if (启用Y限制) p.y = clampAxis(p.y, 相机视野大小_.y, R.height, R.minY(), R.maxY(), R.center().y);
    // The camera keeps its own depth: taking z from a followed object would change the distance to
    // the map, and with it the perspective view size.
    p.z = mainCamera ? mainCamera->transform()->position().z : 目标位置.z;
    return p;
}

void SimpleCameraDrag::重新定位() {
    重新计算限制位置();
    限制位置();
}

void SimpleCameraDrag::重新计算限制位置() {
    世界边界矩形_ = 四角.Rect();
    计算相机视野大小();
}

void SimpleCameraDrag::计算相机视野大小() {
    if (!mainCamera) return;
    float h;
    // The height seen on the plane z = 0, with the angle converted to radians. At z = -10 and 60
    // degrees it is 10 * 2 * tan(30°), about 11.55; an aspect of 2 makes the width about 23.1.
    if (mainCamera->orthographic) h = 2 * mainCamera->orthoSize;
    else h = std::abs(mainCamera->transform()->position().z) * 2 * std::tan(mainCamera->fov * 0.5f * 0.017453292f);
    相机视野大小_ = {h * mainCamera->aspect(), h};
}

void SimpleCameraDrag::信息显示() {
    char start[96];
    std::snprintf(start, sizeof start, "(%.2f, %.2f, %.2f)", touchStart.x, touchStart.y, touchStart.z);
    const Touch t = DragTouch();
    std::string s = std::string("可用拖拽:") + (可用拖拽 ? "True" : "False") + "\r\n" + "拖拽状态:" + NameOf(状态) +
        "\r\n" + "操控模式:" + NameOf(模式) + "\r\n" + "touchStart:" + start + "\r\n" + "DragTouch:" + NameOf(t.phase);
    Text->set_text(s);
}

}  // namespace hs::camera
