/*
 * Turns wheel and two-finger input into a target field of view and eases the camera towards it.
 * Input is handled before the easing, so a change begins to show in the same frame. A pinch is a
 * state that lasts across frames, from the second finger's landing until the touch count is no
 * longer two, whereas a wheel turn is finished as soon as it is applied. Either ending asks the
 * drag to start its return delay.
 */
#include "camera/SmoothCameraFOVZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "camera/SimpleCameraDrag.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/overlay_text.h"

using namespace hs;

namespace hs::camera {

namespace {
std::string F(const char* fmt, double v) {
    char b[64];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}
}  // namespace

操控模式 SmoothCameraFOVZoom::模式() const { return SimpleCameraDrag ? SimpleCameraDrag->模式 : 操控模式::鼠标; }

bool SmoothCameraFOVZoom::可拖拽() const { return SimpleCameraDrag && SimpleCameraDrag->可拖拽(); }

Touch SmoothCameraFOVZoom::ZoomTouchA() const {
    for (const Touch& t : Input::touches())
        if (t.fingerId == 触摸1id) return t;
    Touch none;
    none.fingerId = -1;
    none.phase = TouchPhase::Canceled;
    return none;
}

Touch SmoothCameraFOVZoom::ZoomTouchB() const {
    for (const Touch& t : Input::touches())
        if (t.fingerId == 触摸2id) return t;
    Touch none;
    none.fingerId = -1;
    none.phase = TouchPhase::Canceled;
    return none;
}

// std::clamp has undefined behaviour when its low bound exceeds its high one, so the limits are
// ordered here.
float SmoothCameraFOVZoom::Low() const { return std::min(最小视野, 最大视野); }
float SmoothCameraFOVZoom::High() const { return std::max(最小视野, 最大视野); }

void SmoothCameraFOVZoom::OnStart() {
    if (!目标相机) 目标相机 = hs::Ref(Camera::Primary());
    // The target starts on the camera's present view; left at 0, it would make the first frames
    // zoom in unasked.
    if (目标相机) 目标视野_ = 目标相机->fov;
}

void SmoothCameraFOVZoom::OnFrame() {
    if (!SimpleCameraDrag || !目标相机) return;
    if (状态 == 缩放状态::开始缩放) {
        if (模式() == 操控模式::鼠标) PC_缩放中();
        else 移动端_缩放中();
    } else {
        // A wheel zooms in either mode: a phone has none, and a desktop run in touch mode still
        // has its mouse. A pinch under way is left alone (its own branch above).
        PC_缩放中();
        if (模式() == 操控模式::触屏 && SimpleCameraDrag->可拖拽()) 移动端_检测缩放();
    }
    应用平滑视野();
}

void SmoothCameraFOVZoom::PC_缩放中() {
    const float axis = Input::Axis("wheel");
    if (std::abs(axis) <= 0.01f) return;
    // At a sensitivity of 0.5 one wheel unit is worth -10 degrees, so +1 takes a target of 60 to
    // 50.
    目标视野_ = std::clamp(目标视野_ + axis * 缩放灵敏度 * -20, Low(), High());
    缩放结束();
}

void SmoothCameraFOVZoom::移动端_检测缩放() {
    if (Input::touchCount() != 2) return;
    触摸1id = Input::touch(0).fingerId;
    触摸2id = Input::touch(1).fingerId;
    if (Input::touch(1).phase == TouchPhase::Began) 缩放开始(ZoomTouchA().position, ZoomTouchB().position);
}

void SmoothCameraFOVZoom::缩放开始(Vector2 a, Vector2 b) {
    初始A点 = a;
    初始距离_ = Vector2::Distance(a, b);
    状态 = 缩放状态::开始缩放;
    SimpleCameraDrag->停止回归();
}

void SmoothCameraFOVZoom::移动端_缩放中() {
    if (Input::touchCount() != 2) {
        缩放结束();
        return;
    }
    const Touch b = ZoomTouchB();
    if (b.phase != TouchPhase::Moved) return;
    const float d = Vector2::Distance(初始A点, b.position);
    // A NaN would pass through std::clamp and stay in the target.
    if (!std::isfinite(d)) return;
    // Spreading the fingers narrows the view: from 200 to 240 pixels at 0.5 the target drops by 20
    // degrees. The new distance is then stored, so the next frame adds only further movement.
    目标视野_ = std::clamp(目标视野_ + 缩放灵敏度 * (初始距离_ - d), Low(), High());
    初始距离_ = d;
}

void SmoothCameraFOVZoom::缩放结束() {
    初始距离_ = 0;
    状态 = 缩放状态::空闲;
    SimpleCameraDrag->延迟回归();
}

// Here e approximates exp(-omega * dt). From 60 towards 40 at speed 0, with smoothTime 0.2 and dt
// 0.02, omega is 10, e about 0.819 and temp 4, giving about 59.65 and a speed of about -32.8. A dt
// of 0 or less changes nothing.
float SmoothCameraFOVZoom::SmoothStep(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0) return current;
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never past the target.
    if ((target - current > 0) == (out > target)) {
        // The equality covers both directions: a rising value stops once above the target, a
        // falling one once at or below it.
        out = target;
        speed = 0;
    }
    return out;
}

void SmoothCameraFOVZoom::应用平滑视野() {
    目标相机->fov = SmoothStep(目标相机->fov, 目标视野_, 视野变化速度_, 平滑时间, Time::delta);
    if (std::abs(目标视野_ - 目标相机->fov) > 0.1f) {
        // The clamp uses the cached view size, so it is measured again before the camera is
        // clamped.
        SimpleCameraDrag->重新计算限制位置();
        SimpleCameraDrag->限制位置();
    }
}

float SmoothCameraFOVZoom::计算最大视野(Rect 地图) {
    Camera* cam = 目标相机 ? 目标相机.get() : Camera::Primary();
    if (!cam) {
        Log::Error("计算最大视野: no camera");
        return 最大视野;
    }
    const float W = 地图.width, H = 地图.height;
    const float D = std::abs(cam->transform()->position().z), A = cam->aspect();
    Log::Info("W:" + F("%g", W) + ",H:" + F("%g", H) + ",D:" + F("%g", D) + ",A:" + F("%g", A));
    // A camera on the map's plane, or a degenerate screen, sees no finite view of it.
    if (D <= 0 || A <= 0 || !(W >= 0) || !(H >= 0)) {
        // The negated comparisons also bring NaN sizes here.
        Log::Error("计算最大视野: camera distance and aspect must be positive; 最大视野 stays " + F("%g", 最大视野));
        return 最大视野;
    }
    // Inverts the view height formula for each side and keeps the larger angle. For a map 30 wide
    // and 10 high, at distance 10 and aspect 2, the height needs 53.13 degrees and the width
    // 73.74, so the result is 74.
    const float fromHeight = 2 * std::atan(H / (2 * D)) * 57.29578f;
    const float fromWidth = 2 * std::atan(W / (2 * D * A)) * 57.29578f;
    Log::Info(F("%g", fromHeight));
    Log::Info(F("%g", fromWidth));
    // A view of 180 degrees or more is no perspective view at all.
    const float result = std::min(std::ceil(std::max(fromHeight, fromWidth)), 179.f);
    Log::Info(F("%g", result));
    最大视野 = result;
    return result;
}

void SmoothCameraFOVZoom::OnOverlayText() {
    if (!目标相机) return;
    OverlayTextStack::Label("当前视野: " + F("%.1f", 目标相机->fov) + "°");
    OverlayTextStack::Label("目标视野: " + F("%.1f", 目标视野_) + "°");
    OverlayTextStack::Label("范围: " + F("%g", 最小视野) + "° - " + F("%g", 最大视野) + "°");
}

}  // namespace hs::camera
