// Selectable and Button: interactive elements with a colour-tint transition over a target
// graphic (normal, highlighted, pressed, disabled) driven by pointer events. A Button invokes
// onClick on a left click while interactable (its own flag and every CanvasGroup above it).
// Events arrive from the EventSystem in the Update phase.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace hs {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic tinted by the transition (the Image on this object when not set).
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void set_interactable(bool on) { interactable_ = on; UpdateState(false); }
    /// Interactable and not blocked by a CanvasGroup.
    bool IsInteractable() const;
    State currentState() const;

    void Awake() override;
    void OnEnable() override { UpdateState(true); }
    void OnDisable() override;
    void Update() override;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void UpdateState(bool instant);
    bool hovered_ = false;
    bool pressed_ = false;

private:
    bool interactable_ = true;
    State shown_ = State::Normal;
    bool groupInteractable_ = true;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace hs
