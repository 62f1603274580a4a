// Pointer buttons: driven by raw pointer events rather than an engine Button. A press shrinks the
// button image to 80 % and springs it back over 0.2 s; the click action fires at the start, the
// middle or the end of that animation, or (precise press) only on a release without any pointer
// movement since the press. UIButton adds three coloured layers with normal, hover and disabled
// colours and dims its whole group while disabled. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_router.h"
#include "toolkit/EffectButton.h"

namespace hs {
class Image;
class Text;
class UiGroup;
}  // namespace hs

namespace hs::toolkit {

/// One coloured layer of a UIButton.
struct ButtonStatusColor {
    hs::Ref<hs::Image> Image;
    hs::Color Default = hs::Color::white();
    hs::Color Hover = hs::Color::white();
    hs::Color Disable = hs::Color::white();

    void ToHover(bool isHover) const;
    void ToDisable(bool isDisable) const;
};

class UIButtonBase : public hs::Component,
                     public hs::PointerMoveHandler,
                     public hs::PointerEnterHandler,
                     public hs::PointerExitHandler,
                     public hs::PointerDownHandler,
                     public hs::PointerUpHandler {
public:
    /// Shrinks on a press; the image on this object when not set.
    hs::Ref<hs::Image> ButtonImage;
    hs::Ref<hs::Text> ButtonText;
    bool IsHover = false;
    bool IsDisable = false;
    std::string DefaultStr;
    std::string DisableStr;
    UIButtonPointStatus Status = UIButtonPointStatus::正常;
    UIButtonTriggerMode Mode = UIButtonTriggerMode::动画中间;
    std::function<void()> ClickFun;

    static constexpr float kPressSeconds = 0.1f;  ///< the shrink; the spring back takes as long
    static constexpr float kPressDepth = 0.2f;    ///< 80 % at the deepest

    void OnPointerMove(hs::PointerEvent& e) override;
    void OnPointerEnter(hs::PointerEvent& e) override;
    void OnPointerExit(hs::PointerEvent& e) override;
    void OnPointerDown(hs::PointerEvent& e) override;
    void OnPointerUp(hs::PointerEvent& e) override;
    virtual void Hover(bool isHover);
    virtual void Disable(bool isDisable);
    void Disable() { Disable(!IsDisable); }

    void SetClickFun(std::function<void()> fun) { ClickFun = std::move(fun); }
    void SetTextStr(const std::string& str);
    void SetTextColorA(float alpha);
    hs::Vector3 originalScaleNoted() const { return originalScale; }

    void OnCreate() override;

protected:
    void PressAnimation();
    void Fire();
    hs::Vector3 originalScale{1, 1, 1};
};

class UIButton : public UIButtonBase {
public:
    hs::Ref<hs::UiGroup> Group;
    ButtonStatusColor BoxImage;
    ButtonStatusColor BackImage;
    ButtonStatusColor LineImage;

    void Hover(bool isHover) override;
    void Disable(bool isDisable) override;
    using UIButtonBase::Disable;
};

}  // namespace hs::toolkit
