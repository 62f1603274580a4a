// Crane: the swinging crane at the top of the play field. The gear swings through a fixed arc,
// the hoisted house hangs at the hook point, a tap lets it go. The crane's interface rectangle
// grows as the tower climbs, and the camera follows that rectangle's height.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace hs {
class SceneObject;
class UiRect;
}  // namespace hs

namespace hs::game {

class House;

class Crane : public hs::Component {
public:
    static inline Crane* Instance = nullptr;

    hs::Ref<hs::SceneObject> Body;
    /// The gear: the pivot of the swing, turned to the current angle every frame.
    hs::Ref<hs::SceneObject> 吊机齿轮;
    float 中心角度 = -90;    ///< degrees; 0 points along +x
    float 半角范围 = 30;     ///< degrees to each side of the centre
    float 单次动画时长 = 1;  ///< seconds of one sweep from one end of the arc to the other
    float 当前角度 = 0;      ///< degrees, written by the swing
    float 吊钩距离 = 500;    ///< world units from the gear to the hook point
    /// The crane's own rectangle (canvas pixels); its height sets the camera height.
    hs::Ref<hs::UiRect> Rect;
    int 完美重置 = 0;  ///< ends of the arc since the last release or perfect stack
    hs::Ref<House> 吊起的房子;
    float 初始高度 = 0;
    bool 动画中 = false;  ///< true while the rectangle grows
    /// Each full swing is built anew with the 单次动画时长 of that moment, so a level can speed
    /// the swing up as the tower grows; off, the first swing loops for ever as built.
    bool 每轮重算 = false;

    /// The gear's world position moved by 吊钩距离 along 当前角度, z 0.
    hs::Vector3 悬吊点() const;
    /// The pivot of the swing: the gear's world position (the crane's own without a gear).
    hs::Vector3 吊机齿轮位置() const;

    void 开始摆动();
    void 吊起房子();
    /// The tap action.
    void 松开();
    /// Grows the rectangle so that the crane follows a tower whose highest house is at `value`.
    void 吊机升高(float value);

    bool 吊机摆动() const { return 吊机摆动_; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void 贴边();
    /// One full swing from the centre and back, looping for ever unless 每轮重算.
    void 摆动一轮();
    bool 吊机摆动_ = false;
    hs::Tween seq;
};

}  // namespace hs::game
