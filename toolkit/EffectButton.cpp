/*
 * Gives UI elements hover and click feedback and gives buttons their actions. EffectManager
 * records the normal scale, sprite and colour, and 悬停效果 switches between them and the hover look,
 * with 是否悬停 as the shared state. For buttons a click takes two paths: the pointer event plays the
 * feedback, while the engine button's onClick runs OnClick and so ClickFun.
 */
#include "toolkit/EffectButton.h"

#include "audio/AudioFile.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pressable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

using namespace hs;
using namespace hs::audio;

namespace hs::toolkit {

void EffectManager::OnCreate() { originalScale = transform()->localScale(); }

void EffectManager::OnStart() {
    if (!Image) Image = hs::Ref(sceneObject()->Get<hs::Image>());
    if (!Image) return;
    正常图片 = Image->sprite;
    正常颜色 = Image->color;
}

// Leaves the hover state on the way out; if 是否悬停 stayed true, the next pointer enter would be
// ignored as a repeat.
void EffectManager::OnDeactivate() { 悬停效果(false); }

void EffectManager::OnPointerEnter(PointerEvent&) { 悬停效果(true); }
void EffectManager::OnPointerExit(PointerEvent&) { 悬停效果(false); }

void EffectManager::点击效果() {
    Transform* t = transform();
    // Running tweens are stopped and the scale put back to its resting size first, so that quick
    // clicks do not punch from a half-finished scale and let the size drift.
    KillTweens(t);
    t->set_localScale(是否悬停 ? originalScale * 悬浮扩大倍率 : originalScale);
    PunchScale(t, {-0.1f, -0.1f, -0.1f}, 动画时间, 6, 0.4f);
    if (Audio) {
        Audio();
    } else {
        AudioFile::鼠标点击音效();
    }
}

void EffectManager::悬停效果(bool 进入悬停) {
    // Repeats of the current state are dropped, so the tweens start only on a real change; in
    // phone mode there is no hover at all.
    if (hs::Input::phoneMode || 进入悬停 == 是否悬停) return;
    是否悬停 = 进入悬停;
    TweenScale(transform(), 进入悬停 ? originalScale * 悬浮扩大倍率 : originalScale, 动画时间).Curve(Ease::OutBack);
    if (图片变化 && Image && 悬浮后图片) Image->sprite = 进入悬停 ? 悬浮后图片 : 正常图片;
    if (颜色变化 && Image) TweenColor(Image.get(), 进入悬停 ? 悬浮后颜色 : 正常颜色, 动画时间);
}

void BtnEffectManager::OnCreate() {
    EffectManager::OnCreate();
    HasButton = hs::Ref(sceneObject()->Get<Button>());
    if (!HasButton) {
        // The family needs the engine button beside it; without one it only shows hover looks.
        Log::Warning("BtnEffectManager: \"" + sceneObject()->name() + "\" has no Button, so it has no click action",
                     sceneObject());
        return;
    }
    Ref<BtnEffectManager> self(this);
    HasButton->onClick.Add([self] {
        if (self) self->OnClick();
    });
}

void BtnEffectManager::OnStart() { EffectManager::OnStart(); }

bool BtnEffectManager::按钮可用() const { return HasButton && HasButton->IsInteractable(); }

void BtnEffectManager::OnPointerEnter(PointerEvent& e) {
    if (按钮可用()) EffectManager::OnPointerEnter(e);
}

void BtnEffectManager::OnPointerClick(PointerEvent& e) {
    // Only the left button clicks an engine button; the feedback follows the same rule.
    if (e.button != PointerButton::Left) return;
    if (按钮可用()) 点击效果();
}

void BtnEffectManager::OnClick() {
    if (ClickFun) ClickFun();
}

void UI_Button::Disable(bool isDisable) {
    是否失效 = isDisable;
    const float a = isDisable ? 0.235f : 1.0f;
    if (Image) Image->color.a = a;
    SetTextColorA(a);
    SetTextStr(isDisable ? 失效文字 : 默认文字);
}

void UI_Button::SetTextStr(const std::string& str) {
    if (ButtonText) ButtonText->set_text(str);
}

void UI_Button::SetTextColorA(float alpha) {
    if (ButtonText) ButtonText->color.a = alpha;
}

void ChangeButton::OnClick() {
    if (ClickFun) ClickFun();
    // Flips after ClickFun, which therefore still sees the old On. A callback that sets On itself
    // is reversed here: if it turns false into true, this line makes it false again.
    ChangeStatus(!On);
}

void ChangeButton::ChangeStatus(bool b) {
    On = b;
    if (未激活状态) 未激活状态->SetActive(!b);
    if (激活状态) 激活状态->SetActive(b);
}

}  // namespace hs::toolkit
