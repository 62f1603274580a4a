// SimpleCameraDrag: pans a camera over a 2D world by dragging, with the left mouse button after
// a short hold or with one finger at once. The world point first grabbed stays under the
// pointer, and after every move the camera is clamped so that its view stays inside 四角 less a
// small buffer. A drag lets go of the camera's follow binding; 2 seconds after it ends the
// binding takes the camera back. The zoom shares the mode, the availability test, the bounds and
// the return logic. Main thread, from the per-frame and per-step calls.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "util/AliveTime.h"

namespace hs {
class Camera;
class Text;
}  // namespace hs
namespace hs::toolkit {
class BindObj;
}

namespace hs::camera {

/// A world area in world units, given by its corners and widened by Margin on every side.
struct 长方形 {
    hs::Vector3 左上角;  ///< not read
    hs::Vector3 右上角;  ///< gives the right and top edges
    hs::Vector3 左下角;  ///< gives the left and bottom edges
    hs::Vector3 右下角;  ///< not read
    float Margin = 0;

    float left() const { return 左下角.x - Margin; }
    float right() const { return 右上角.x + Margin; }
    float bottom() const { return 左下角.y - Margin; }
    float top() const { return 右上角.y + Margin; }
    float width() const { return right() - left(); }
    float height() const { return top() - bottom(); }
    hs::Vector3 LeftTop() const { return {left(), top(), 0}; }
    hs::Vector3 RightTop() const { return {right(), top(), 0}; }
    hs::Vector3 RightBottom() const { return {right(), bottom(), 0}; }
    hs::Vector3 LeftBottom() const { return {left(), bottom(), 0}; }
    hs::Rect Rect() const { return {left(), bottom(), width(), height()}; }
    std::vector<hs::Vector3> vector3s() const { return {LeftTop(), RightTop(), RightBottom(), LeftBottom()}; }
};

enum class 操控模式 { 鼠标 = 0, 触屏 = 1 };
enum class 拖拽状态 { 空闲 = 0, 开始拖拽 = 1 };

const char* NameOf(操控模式 m);
const char* NameOf(拖拽状态 s);
const char* NameOf(hs::TouchPhase p);

class SimpleCameraDrag : public hs::Component {
public:
    hs::Ref<hs::toolkit::BindObj> BindObj;  ///< optional: the camera's follow binding
    hs::Ref<hs::Camera> mainCamera;         ///< required
    float 生效时间 = 0.5f;                  ///< seconds the mouse button is held before a drag begins
    hs::Ref<hs::Text> Text;                 ///< optional readout
    hs::Vector3 touchStart;
    bool 可用拖拽 = true;
    拖拽状态 状态 = 拖拽状态::空闲;
    操控模式 模式 = 操控模式::鼠标;
    static inline SimpleCameraDrag* Instance = nullptr;
    int 触摸id = 0;
    长方形 四角;
    bool 启用X限制 = true;
    bool 启用Y限制 = true;
    float 边界缓冲 = 0.05f;

    bool 触屏滑动中() const { return 模式 == 操控模式::触屏 && 状态 == 拖拽状态::开始拖拽; }
    /// The availability test: the pointer (or a finger just down) is not over the interface.
    bool 可拖拽();
    void 限制位置();
    void 视野回归();
    void 延迟回归();
    void 停止回归();
    void 重新定位();
    void 重新计算限制位置();
    /// The current touch with finger id 触摸id, or an empty touch (phase Canceled, id -1).
    hs::Touch DragTouch() const;
    hs::Vector3 计算限制位置(hs::Vector3 目标位置) const;
    hs::Vector3 获取对应的世界坐标(hs::Vector3 screenPoint) const;

    bool 回归中() const { return 回归中_; }
    const hs::util::AliveTime& Timer() const { return AliveTime_; }
    hs::Rect 世界边界矩形() const { return 世界边界矩形_; }
    hs::Vector2 相机视野大小() const { return 相机视野大小_; }

    void OnCreate() override;
    void OnActivate() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnStep() override;
    /// With the debug overlay on, outlines 四角 in red.
    void OnLateFrame() override;

private:
    void 检测拖拽();
    void 拖拽中();
    void PC_检测拖拽();
    void 移动端_检测拖拽();
    void PC_拖拽中();
    void 移动端_拖拽中();
    void 拖拽生效计时开始();
    void 拖拽生效计时结束();
    void 开始拖拽(hs::Vector3 position);
    void 拖拽进行(hs::Vector3 position);
    void 拖拽结束();
    void 计算相机视野大小();
    void 信息显示();
    void BindFilter();

    hs::util::AliveTime AliveTime_{};
    bool 回归中_ = false;
    hs::Rect 世界边界矩形_{};
    hs::Vector2 相机视野大小_{};
    int lastAvailabilityLog_ = 0;  ///< the last availability line written (0: none)
};

}  // namespace hs::camera
