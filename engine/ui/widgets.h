// Toggle and ToggleGroup, Slider, InputField: the interactive widgets built on Selectable.
// A toggle flips on click and shows its graphic while on; a group keeps at most one of its
// toggles on (exactly one unless allowSwitchOff). A slider maps a value in [minValue, maxValue]
// to its fill and handle rectangles and follows the pointer while pressed or dragged. An input
// field takes focus on a click, then reads Input::inputString, Backspace and Enter each frame.
// Events arrive in the Update phase; setters may be called from any phase on the main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace hs {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Shown while on (enabled/disabled with the state).
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void set_isOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.get(); }
    void set_group(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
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
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    /// Turns every other toggle off (with notification).
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    /// Without allowSwitchOff: exactly one toggle on (the first, when none is).
    void EnsureValidState();
    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    void set_minValue(float v) { minValue_ = v; Set(value_, true); UpdateVisuals(); }
    float maxValue() const { return maxValue_; }
    void set_maxValue(float v) { maxValue_ = v; Set(value_, true); UpdateVisuals(); }
    bool wholeNumbers() const { return wholeNumbers_; }
    void set_wholeNumbers(bool w) { wholeNumbers_ = w; Set(value_, true); UpdateVisuals(); }
    /// Clamped to [minValue, maxValue], rounded when wholeNumbers.
    float value() const;
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void set_normalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnEnable() override;
    /// Places the fill and handle for the current value.
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateDrag(const PointerEventData& e);
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    float minValue_ = 0, maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4, Password = 7 };
    /// Shows the text (stars for passwords).
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    /// Maximum number of characters (0: no limit).
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    UiEvent<const std::string&> onValueChanged;
    /// Called when editing ends: Enter, or focus lost.
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void set_text(const std::string& t) { SetText(t, true); }
    void SetTextWithoutNotify(const std::string& t) { SetText(t, false); }
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData&) override {}
    void OnSelect() override;
    void OnDeselect() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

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
