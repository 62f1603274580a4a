// World-anchored interface: BindObj holds its object at a world point (a bound object, a fixed
// point or a point function, plus an offset) after all other per-frame work. With a limit camera
// (窗口限制) a bound object that leaves the view is shown at the edge of the view, on the line
// from the view's centre towards it, with the whole element inside the window; an object in view
// keeps its element on it (offset included) even where that reaches past the window, a point or
// a point function is never clamped, and an object behind the camera hides the element rather
// than showing it mirrored.
//
// The element may sit on a world canvas (its world position is the world point) or on an
// overlay canvas (its position is the point's pixel on the limit camera, or on the primary
// camera without one). ChatBubble is a speech bubble on BindObj that fades in once its message
// is measured and destroys itself 5 seconds after Set; Mood plays a named expression;
// RouteArrow draws a numbered arrow between two points.
//
// From code:
//   auto* b = ChatBubble::生成气泡(canvasRect)->Set("你好");
//   b->Bind(someObject); b->Offset = {0, 1.2f, 0}; b->窗口限制(camera);
//   RouteArrow::生成箭头(canvasRect)->设置({0, 0}, {300, 400}, 7);
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "util/AliveTime.h"

namespace hs {
class Camera;
class Text;
class Image;
class UiGroup;
class UiRect;
class LayoutItem;
class LayoutGroup;
class Transform;
class AnimationStateMachine;
}  // namespace hs

namespace hs::toolkit {

class BindObj : public hs::Component {
public:
    hs::Ref<hs::SceneObject> 绑定对象;
    hs::Vector3 BindPoint{};
    std::function<hs::Vector3()> BindPointFun;
    hs::Vector3 Offset{};
    std::function<void()> BeforeDestroy;
    bool IsBind = false;
    bool 强制更新 = false;
    std::function<hs::Vector3(hs::Vector3)> SetPosFun = [](hs::Vector3 p) { return p; };
    float 百分比边距 = 0.05f;
    float 固定边距 = 0.05f;
    hs::Ref<hs::Camera> 限制相机;
    /// For an element on an overlay canvas: the camera whose pixels place it (the limit camera,
    /// then this, then the primary camera).
    hs::Ref<hs::Camera> 投影相机;

    void Bind(hs::SceneObject* obj);
    void Bind(hs::Vector3 point);
    void Bind(std::function<hs::Vector3()> fun);
    /// Turns the edge clamp on with `camera` and moves the element just before drawing.
    void 窗口限制(hs::Camera* camera);
    hs::Vector3 屏幕外(hs::Vector3 pos);
    hs::Vector3 计算屏幕边界交点(hs::Vector3 世界位置, float 边距, float 固定像素边距);
    hs::Vector3 使用数学方法计算(hs::Vector3 世界位置, float 百分比边距, float 固定像素边距);
    void 更新位置();
    /// The last computed position, before SetPosFun.
    hs::Vector3 pos() const { return Pos; }
    /// True while the bound object is behind the limit camera (the element is hidden then).
    bool hiddenBehindCamera() const { return hidden_; }
    /// True while the bound object is out of view and the element stands at the view's edge.
    bool atViewEdge() const { return atEdge_; }

    void OnStart() override;
    void OnLateFrame() override { 更新位置(); }
    void OnDestroy() override;

    /// The pre-draw pass over every BindObj (run by the engine's late hook).
    static void PreDrawPass();

protected:
    hs::Vector3 Pos{};

private:
    void Apply();
    /// 屏幕外, telling whether the position was moved to the view's edge.
    hs::Vector3 EdgeClamp(hs::Vector3 pos, bool& atEdge);
    void SetHidden(bool hide);
    /// Moves the element back inside the window (its whole rectangle, not only its pivot).
    void KeepInWindow(hs::Camera* cam);
    hs::Camera* ViewCamera() const;
    bool hidden_ = false;
    bool atEdge_ = false;
    bool registered_ = false;
    std::vector<hs::Ref<hs::Component>> hiddenGraphics_;
    std::vector<hs::Ref<hs::SceneObject>> hiddenChildren_;
};

enum class Mood类型 : int { 愤怒 = 0, 咒骂 = 1, 幸福 = 101, 满意 = 102 };

/// Plays an expression on its animation state machine, whose states are named exactly like the
/// members of Mood类型 (the mood bubble's machine has the four, each a colour and a face that
/// moves).
class Mood : public hs::Component {
public:
    hs::Ref<hs::AnimationStateMachine> Anim;
    /// Plays the state named like `type`; a value outside the enumeration asks for a state named
    /// like the number, which warns and changes nothing.
    void 播放表情(Mood类型 type);
    static std::string StateName(Mood类型 type);
};

class ChatBubble : public BindObj {
public:
    hs::Ref<Mood> 表情;
    float maxWidth = 200;
    static constexpr float kLifeSeconds = 5;

    static ChatBubble* 生成气泡(hs::Transform* parent);
    static ChatBubble* 生成表情气泡(hs::Transform* parent);
    ChatBubble* Set(const std::string& mes);
    ChatBubble* SetMood(Mood类型 type);
    void RefreshSet(const std::string& mes);
    void Destroy();

    hs::Text* text() const { return MesText.get(); }
    hs::UiGroup* group() const { return Group.get(); }
    bool settled() const { return 设定完毕; }
    const hs::util::AliveTime& aliveTime() const { return AliveTime_; }

    void OnCreate() override;
    void OnFrame() override;
    void OnStep() override { AliveTime_.FixedUpDate(); }

    static void RegisterTemplates();

private:
    friend struct ChatBubbleBuild;
    hs::Ref<hs::Text> MesText;
    hs::util::AliveTime AliveTime_;
    hs::Ref<hs::LayoutGroup> LayoutGroup;
    hs::Ref<hs::UiGroup> Group;
    hs::Ref<hs::UiRect> textRect;
    hs::Ref<hs::LayoutItem> textLayout;
    bool 设定完毕 = false;
};

class RouteArrow : public hs::Component {
public:
    hs::Ref<hs::Image> 箭头;
    hs::Ref<hs::Text> 编号;
    void 设置(hs::Vector2 start, hs::Vector2 end, int32_t id);
    static RouteArrow* 生成箭头(hs::Transform* parent);
    static void RegisterTemplate();
};

}  // namespace hs::toolkit
