// Pressable and Button: interactive elements with a colour-tint transition over a target
// graphic (normal, highlighted, pressed, disabled) driven by pointer events. A Button invokes
// onClick on a left click while interactable (its own flag and every UiGroup above it).
// Events arrive from the PointerRouter in the OnFrame phase.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_event.h"

namespace hs {

struct TintColors {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Pressable : public Component,
                  public PointerEnterHandler,
                  public PointerExitHandler,
                  public PointerDownHandler,
                  public PointerUpHandler {
public:
    enum class Tinting { None = 0, ColorTint = 1 };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Tinting tinting = Tinting::ColorTint;
    TintColors colors;
    /// The graphic tinted by the transition (the Image on this object when not set).
    Ref<Graphic> tintTarget;

    bool interactable() const { return interactable_; }
    void set_interactable(bool on) {
        interactable_ = on;
        UpdateState(false);
    }
    /// Interactable and not blocked by a UiGroup.
    bool IsInteractable() const;
    State currentState() const;

    void OnCreate() override;
    void OnActivate() override { UpdateState(true); }
    void OnDeactivate() override;
    void OnFrame() override;

    void OnPointerEnter(PointerEvent& e) override;
    void OnPointerExit(PointerEvent& e) override;
    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;

protected:
    void UpdateState(bool instant);
    bool hovered_ = false;
    bool pressed_ = false;

private:
    bool interactable_ = true;
    State shown_ = State::Normal;
    bool groupInteractable_ = true;
};

class Button : public Pressable, public PointerClickHandler {
public:
    UiEvent<> onClick;
    void OnPointerClick(PointerEvent& e) override;
};

}  // namespace hs
