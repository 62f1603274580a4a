/*
 * Turns pointer events into a press animation and a click. OnPointerDown or, in the precise mode,
 * OnPointerUp starts PressAnimation, which calls Fire at the moment Mode picks. Status carries the
 * press from down to up, and UIButton replaces the hover and disable looks.
 */
#include "toolkit/UIButtonBase.h"

#include <algorithm>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "util/ComponentExtensions.h"

using namespace hs;
using namespace hs::util;

namespace hs::toolkit {

void ButtonStatusColor::ToHover(bool isHover) const {
    if (Image) Image->color = isHover ? Hover : Default;
}

void ButtonStatusColor::ToDisable(bool isDisable) const {
    if (Image) Image->color = isDisable ? Disable : Default;
}

void UIButtonBase::OnCreate() {
    // Noted once, so a press during a running animation still works from the full scale.
    originalScale = transform()->localScale();
    if (!ButtonImage) ButtonImage = hs::Ref(sceneObject()->Get<Image>());
}

// Any movement clears 按下, and OnPointerUp then ignores the release.
void UIButtonBase::OnPointerMove(PointerEvent&) { Status = UIButtonPointStatus::正常; }
void UIButtonBase::OnPointerEnter(PointerEvent&) { Hover(true); }
void UIButtonBase::OnPointerExit(PointerEvent&) { Hover(false); }

void UIButtonBase::OnPointerDown(PointerEvent&) {
    if (IsDisable) return;
    Status = UIButtonPointStatus::按下;
    if (Mode != UIButtonTriggerMode::精准按下) PressAnimation();
}

void UIButtonBase::OnPointerUp(PointerEvent&) {
    if (Mode != UIButtonTriggerMode::精准按下 || Status != UIButtonPointStatus::按下) return;
    Status = UIButtonPointStatus::松开;
    PressAnimation();
}

void UIButtonBase::Fire() {
    Status = UIButtonPointStatus::正常;
    if (ClickFun) ClickFun();
}

void UIButtonBase::PressAnimation() {
    // Shared because the callbacks hold copies of fire. Progress can stay at or above 0.5 over
    // several frames, and without the flag 动画中间 would click in each of them.
    auto fired = std::make_shared<bool>(false);
    auto fire = [this, fired] {
        Fire();
        *fired = true;
    };
    if (Mode == UIButtonTriggerMode::精准按下 || Mode == UIButtonTriggerMode::动画开始) fire();
    Ref<Image> image(ButtonImage);
    Vector3 noted = originalScale;
    ComponentExtensions::Transition(
        this,
        [this, image, noted, fired, fire](float p) {
            p = std::clamp(p, 0.f, 1.f);
            // With noted at 1, p = 0.5 gives a scale of 0.9 and p = 1 gives 0.8.
            if (image) image->transform()->set_localScale(noted * (1 - kPressDepth * p));
            if (Mode == UIButtonTriggerMode::动画中间 && !*fired && p >= 0.5f) fire();
        },
        kPressSeconds, true, 0,
        [this, fire] {
            if (Mode == UIButtonTriggerMode::动画结束) fire();
        });
}

void UIButtonBase::Hover(bool) {}

void UIButtonBase::Disable(bool isDisable) {
    IsDisable = isDisable;
    float a = isDisable ? 0.235f : 1.f;
    if (ButtonImage) ButtonImage->color.a = a;
    SetTextColorA(a);
    SetTextStr(isDisable ? DisableStr : DefaultStr);
}

void UIButtonBase::SetTextStr(const std::string& str) {
    if (ButtonText) ButtonText->set_text(str);
}

void UIButtonBase::SetTextColorA(float alpha) {
    if (ButtonText) ButtonText->color.a = alpha;
}

void UIButton::Hover(bool isHover) {
    // Leaves IsHover as it was, for Disable(false) to restore.
    if (IsDisable) return;
    IsHover = isHover;
    BoxImage.ToHover(isHover);
    BackImage.ToHover(isHover);
    LineImage.ToHover(isHover);
}

void UIButton::Disable(bool isDisable) {
    if (Group) Group->alpha = isDisable ? 0.2f : 1.f;
    // Must come before the Hover call below, which returns early while IsDisable is set and would
    // leave the disabled colours on.
    IsDisable = isDisable;
    if (isDisable) {
        BoxImage.ToDisable(true);
        BackImage.ToDisable(true);
        LineImage.ToDisable(true);
    } else {
        Hover(IsHover);
    }
    SetTextStr(isDisable ? DisableStr : DefaultStr);
}

}  // namespace hs::toolkit
