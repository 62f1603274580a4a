/*
 * Derives one visual state from interactability, press and hover, and cross-fades a target graphic
 * to that state's colour. Pointer handlers and the per-frame group check all go through
 * UpdateState, which compares the fresh state with shown_ and acts on a difference or when forced.
 * Button invokes its callback on left clicks that pass the same interactability test.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace hs {

void Selectable::Awake() {
    gameObject()->AddComponent<RectTransform>();
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::Effective(gameObject()).interactable;
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::UpdateState(bool instant) {
    State s = currentState();
    if (!instant && s == shown_) return;
    // Recorded before the transition check, so shown_ follows the state even when no colour is
    // applied.
    shown_ = s;
    if (transition != Transition::ColorTint) return;
    // Looked up again while empty, which picks up a Graphic added after Awake.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = s == State::Disabled      ? colors.disabledColor
              : s == State::Pressed     ? colors.pressedColor
              : s == State::Highlighted ? colors.highlightedColor
                                        : colors.normalColor;
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration, true);
}

void Selectable::OnDisable() {
    // Cleared so that a hover or press interrupted by disabling does not carry over into the next
    // enable.
    hovered_ = pressed_ = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
        g->CrossFadeColor(colors.normalColor * colors.colorMultiplier, 0);
    shown_ = State::Normal;
}

void Selectable::Update() {
    // A CanvasGroup above may change interactability without telling us.
    bool gi = CanvasGroup::Effective(gameObject()).interactable;
    // Comparing with the cached answer limits the work to the frame in which the groups' result
    // flips.
    if (gi != groupInteractable_) {
        groupInteractable_ = gi;
        UpdateState(false);
    }
}

void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; UpdateState(false); }
void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; UpdateState(false); }
void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Recorded even while not interactable: currentState reports Disabled first, and the pressed
    // colour appears if interactability returns before the button is released.
    pressed_ = true;
    UpdateState(false);
}
void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    pressed_ = false;
    UpdateState(false);
}

void Button::OnPointerClick(PointerEventData& e) {
    // Interactability is tested at the click itself, so a button disabled between press and
    // release does not fire.
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace hs
