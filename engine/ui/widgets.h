// Toggle and ToggleGroup, Slider, InputField: the interactive widgets built on Pressable.
// A toggle flips on click and shows its graphic while on; a group keeps at most one of its
// toggles on (exactly one unless allowNone). A slider maps a value in [minValue, maxValue]
// to its fill and handle rectangles and follows the pointer while pressed or dragged. An input
// field takes focus on a click, then reads Input::typedText, Backspace and Enter each frame.
// Events arrive in the OnFrame phase; setters may be called from any phase on the main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/pressable.h"
#include "engine/ui/text.h"

namespace hs {

class ToggleGroup;

class Toggle : public Pressable, public PointerClickHandler {
public:
    /// Shown while on (enabled/disabled with the state).
    Ref<Graphic> graphic;
    UiEvent<bool> onChange;

    bool isOn() const { return isOn_; }
    void set_isOn(bool on) { Set(on, true); }
    void SetOnQuietly(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.get(); }
    void set_group(ToggleGroup* g);

    void OnPointerClick(PointerEvent& e) override;
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    /// When false, one toggle is always on (clicking the lit one keeps it on).
    bool allowNone = false;

    void Join(Toggle* t);
    void Leave(Toggle* t);
    /// Turns every other toggle off (with notification).
    void TurnOthersOff(Toggle* t, bool notify = true);
    bool AnyOn() const;
    std::vector<Toggle*> OnToggles() const;
    Toggle* FirstOn() const;
    void AllOff(bool notify = true);
    /// Without allowNone: exactly one toggle on (the first, when none is).
    void KeepOneOn();
    void OnStart() override { KeepOneOn(); }

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Slider : public Pressable, public DragHandler, public DragPrepareHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    Direction direction = Direction::LeftToRight;
    UiEvent<float> onChange;

    float minValue() const { return minValue_; }
    void set_minValue(float v) {
        minValue_ = v;
        Set(value_, true);
        Refresh();
    }
    float maxValue() const { return maxValue_; }
    void set_maxValue(float v) {
        maxValue_ = v;
        Set(value_, true);
        Refresh();
    }
    bool integersOnly() const { return integersOnly_; }
    void set_integersOnly(bool w) {
        integersOnly_ = w;
        Set(value_, true);
        Refresh();
    }
    /// Clamped to [minValue, maxValue], rounded when integersOnly.
    float value() const;
    void set_value(float v) { Set(v, true); }
    void SetValueQuietly(float v) { Set(v, false); }
    float fraction() const;
    void set_fraction(float n);

    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnDragPrepare(PointerEvent& e) override { e.usesDragThreshold = false; }
    void OnActivate() override;
    /// Places the fill and handle for the current value.
    void Refresh();

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateDrag(const PointerEvent& e);
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    float minValue_ = 0, maxValue_ = 1;
    bool integersOnly_ = false;
    float value_ = 0;
};

class InputField : public Pressable, public PointerClickHandler, public FocusHandler, public BlurHandler {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4, Password = 7 };
    /// Shows the text (stars for passwords).
    Ref<Text> label;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    /// Maximum number of characters (0: no limit).
    int maxChars = 0;
    ContentType contentType = ContentType::Standard;
    UiEvent<const std::string&> onChange;
    /// Called when editing ends: Enter, or focus lost.
    UiEvent<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    void set_text(const std::string& t) { SetText(t, true); }
    void SetTextQuietly(const std::string& t) { SetText(t, false); }
    bool isFocused() const { return focused_; }
    void Focus();
    void Blur();

    void OnPointerDown(PointerEvent& e) override;
    void OnPointerClick(PointerEvent&) override {}
    void OnFocus() override;
    void OnBlur() override;
    void OnFrame() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void SetText(const std::string& t, bool notify);
    /// The part of `in` this field accepts after `current`, given the content type and limit.
    std::string Filter(const std::string& current, const std::string& in) const;
    void UpdateLabel();
    void EndEdit();
    std::string text_;
    bool focused_ = false;
};

}  // namespace hs
