// The effect buttons: interface feedback that sits beside an engine Button on the same object.
// EffectManager grows its element while hovered (not in phone mode, where nothing hovers),
// can tint or swap its image, and punches the scale with a click sound on a click;
// BtnEffectManager adds the click action ClickFun and stays quiet while its button is not
// interactable; UI_Button adds a caption with a normal and a disabled text and a dimmed look;
// ChangeButton is an on/off toggle that shows one of two objects. The click action (listener of
// the engine button) and the click feedback (a pointer-click handler) are separate handlers of
// the same click and run in the order of the object's components. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_router.h"

namespace hs {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace hs

namespace hs::toolkit {

enum class UIButtonPointStatus : int { 正常 = 0, 按下 = 1, 松开 = 2 };
enum class UIButtonTriggerMode : int { 动画开始 = 0, 动画中间 = 1, 动画结束 = 2, 精准按下 = 3 };

class EffectManager : public hs::Component, public hs::PointerEnterHandler, public hs::PointerExitHandler {
public:
    /// The image that changes colour and picture; the image on this object when not set.
    hs::Ref<hs::Image> Image;
    bool 颜色变化 = false;
    hs::Color 悬浮后颜色 = hs::Color::white();
    bool 图片变化 = false;
    std::shared_ptr<hs::Sprite> 悬浮后图片;
    float 悬浮扩大倍率 = 1.2f;
    bool 是否悬停 = false;
    bool 是否失效 = false;
    /// The click sound; the cue 鼠标点击音效 when empty.
    std::function<void()> Audio;

    virtual void 点击效果();
    virtual void 悬停效果(bool 进入悬停 = true);

    /// The scale noted at creation.
    hs::Vector3 originalScaleNoted() const { return originalScale; }
    float animationSeconds() const { return 动画时间; }

    void OnCreate() override;
    void OnStart() override;
    void OnDeactivate() override;
    void OnPointerEnter(hs::PointerEvent& e) override;
    void OnPointerExit(hs::PointerEvent& e) override;

protected:
    hs::Vector3 originalScale{1, 1, 1};
    std::shared_ptr<hs::Sprite> 正常图片;
    hs::Color 正常颜色 = hs::Color::white();
    float 动画时间 = 0.2f;
};

class BtnEffectManager : public EffectManager, public hs::PointerClickHandler {
public:
    std::function<void()> ClickFun;

    void SetClickFun(std::function<void()> fun) { ClickFun = std::move(fun); }
    virtual void OnClick();
    hs::Button* button() const { return HasButton.get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnPointerEnter(hs::PointerEvent& e) override;
    void OnPointerClick(hs::PointerEvent& e) override;

protected:
    bool 按钮可用() const;
    hs::Ref<hs::Button> HasButton;
};

class UI_Button : public BtnEffectManager {
public:
    hs::Ref<hs::Text> ButtonText;
    std::string 默认文字;
    std::string 失效文字;
    UIButtonPointStatus Status = UIButtonPointStatus::正常;
    UIButtonTriggerMode Mode = UIButtonTriggerMode::动画中间;

    virtual void Disable(bool isDisable);
    void Disable() { Disable(!是否失效); }
    void SetTextStr(const std::string& str);
    void SetTextColorA(float alpha);
};

class ChangeButton : public UI_Button {
public:
    hs::Ref<hs::SceneObject> 未激活状态;
    hs::Ref<hs::SceneObject> 激活状态;
    bool On = false;

    void OnClick() override;
    /// Sets the state and the shown object without running ClickFun.
    void ChangeStatus(bool b);
};

}  // namespace hs::toolkit
