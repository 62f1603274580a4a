/*
 * Keeps hover and press flags from pointer events and combines them with interactability into one
 * shown state, which picks the colour a target graphic fades to. The event handlers set a flag and
 * call UpdateState, which works the state out afresh through currentState; OnFrame does the same
 * when the groups above change their answer. Button adds a click callback behind the same
 * interactability test.
 */
#include "engine/ui/pressable.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace hs {

void Pressable::OnCreate() {
    sceneObject()->Add<UiRect>();
    if (!tintTarget) tintTarget = Ref(Get<Graphic>());
}

bool Pressable::IsInteractable() const { return interactable_ && UiGroup::Effective(sceneObject()).interactable; }

Pressable::State Pressable::currentState() const {
    // The order of the tests is the priority: a pressed element that the pointer has left stays
    // Pressed until the up event, because exit clears only hovered_.
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Pressable::UpdateState(bool instant) {
    State s = currentState();
    // Returning on an unchanged state keeps a running fade from being restarted; instant passes
    // this test so that activation always applies the colour.
    if (!instant && s == shown_) return;
    shown_ = s;
    if (tinting != Tinting::ColorTint) return;
    if (!tintTarget) tintTarget = Ref(Get<Graphic>());
    Graphic* g = tintTarget.get();
    if (!g) return;
    Color c = s == State::Disabled ? colors.disabledColor
        : s == State::Pressed      ? colors.pressedColor
        : s == State::Highlighted  ? colors.highlightedColor
                                   : colors.normalColor;
    g->FadeTint(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration, true);
}

void Pressable::OnDeactivate() {
    // PointerDispatch::Send skips inactive objects, so an exit or up event may not arrive after
    // this; flags left set would show as Pressed or Highlighted on the next activation.
    hovered_ = pressed_ = false;
    if (Graphic* g = tintTarget.get(); g && tinting == Tinting::ColorTint)
        g->FadeTint(colors.normalColor * colors.colorMultiplier, 0);
    shown_ = State::Normal;
}

void Pressable::OnFrame() {
    // A UiGroup above may change interactability without telling us.
    bool gi = UiGroup::Effective(sceneObject()).interactable;
    if (gi != groupInteractable_) {
        groupInteractable_ = gi;
        UpdateState(false);
    }
}

void Pressable::OnPointerEnter(PointerEvent&) {
    hovered_ = true;
    UpdateState(false);
}
void Pressable::OnPointerExit(PointerEvent&) {
    hovered_ = false;
    UpdateState(false);
}
void Pressable::OnPointerDown(PointerEvent& e) {
    if (e.button != PointerButton::Left) return;
    pressed_ = true;
    UpdateState(false);
}
void Pressable::OnPointerUp(PointerEvent& e) {
    if (e.button != PointerButton::Left) return;
    pressed_ = false;
    UpdateState(false);
}

void Button::OnPointerClick(PointerEvent& e) {
    if (e.button != PointerButton::Left || !isLive() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace hs
