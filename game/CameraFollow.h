// CameraFollow: moves the game camera with the tower. While the game runs the camera height
// follows the crane's rectangle (1280 canvas pixels ↔ y 5, 192 pixels ↔ 0.6 units); after game
// over it glides to the mean height of the landed houses, never below 5.
#pragma once

#include "engine/core/component.h"

namespace hs {
class Camera;
}

namespace hs::game {

class CameraFollow : public hs::Component {
public:
    static inline CameraFollow* Instance = nullptr;

    /// Offset of the camera target above the highest house top (how much room stays above).
    float 上方留白 = 3;
    /// How far the highest house must rise above the camera centre before the crane is raised.
    float 触发阈值 = 2;
    /// Smoothing time of the camera's climb (seconds).
    float 平滑时间 = 0.8f;
    float 最高点 = 0;

    /// The camera y for a crane rectangle `h` canvas pixels high.
    static float 相机高度(float h) { return (h - 1280.0f) * 0.6f / 192.0f + 5.0f; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void 倒塌跟随();
    hs::Ref<hs::Camera> 相机;
    float 目标Y = 0;
    bool 动画中 = false;
};

}  // namespace hs::game
