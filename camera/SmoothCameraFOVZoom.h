// SmoothCameraFOVZoom: zooms a perspective camera by its vertical field of view, with the mouse
// wheel (in either control mode) or a two-finger pinch (touch mode). Input moves only a target inside [最小视野, 最大视野]; every frame
// the field of view eases towards it (critically damped), and while it still changes the drag
// re-measures its view and clamps the camera, so the view never leaves the world area. A zoom
// lets go of the follow binding like a drag does and hands it back 2 seconds after it ends.
// Main thread, once per frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/input.h"

namespace hs {
class Camera;
}

namespace hs::camera {

class SimpleCameraDrag;
enum class 操控模式;

enum class 缩放状态 { 空闲 = 0, 开始缩放 = 1 };

class SmoothCameraFOVZoom : public hs::Component {
public:
    hs::Ref<hs::Camera> 目标相机;  ///< when not set, the primary camera at start
    float 最小视野 = 20;           ///< degrees
    float 最大视野 = 60;           ///< degrees; also set by 计算最大视野
    float 缩放灵敏度 = 0.5f;       ///< degrees per pixel of pinch; a twentieth of those per wheel unit
    float 平滑时间 = 0.2f;         ///< seconds
    hs::Ref<camera::SimpleCameraDrag> SimpleCameraDrag;  ///< required
    缩放状态 状态 = 缩放状态::空闲;
    int 触摸1id = 0;
    int 触摸2id = 0;
    hs::Vector2 初始A点;

    操控模式 模式() const;
    bool 可拖拽() const;
    hs::Touch ZoomTouchA() const;
    hs::Touch ZoomTouchB() const;
    float 目标视野() const { return 目标视野_; }
    float 初始距离() const { return 初始距离_; }

    /// The field of view that shows the whole map (the larger of height and width), rounded up
    /// to whole degrees; stored in 最大视野 and returned.
    float 计算最大视野(hs::Rect 地图);

    void OnStart() override;
    void OnFrame() override;
    void OnOverlayText() override;

    /// The critically damped step of `current` towards `target` (velocity carried in `speed`);
    /// a step that would pass the target stops on it with velocity 0.
    static float SmoothStep(float current, float target, float& speed, float smoothTime, float dt);

private:
    void PC_缩放中();
    void 移动端_检测缩放();
    void 移动端_缩放中();
    void 缩放开始(hs::Vector2 a, hs::Vector2 b);
    void 缩放结束();
    void 应用平滑视野();
    /// The limits low first, whichever order the scene gave them in.
    float Low() const;
    float High() const;

    float 初始距离_ = 0;
    float 目标视野_ = 0;
    float 视野变化速度_ = 0;
};

}  // namespace hs::camera
