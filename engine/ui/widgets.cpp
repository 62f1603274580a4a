#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace hs {

namespace {
Camera* EventCameraOf(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) return c->eventCamera();
    return nullptr;
}

int Utf8CharCount(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

// ---- Toggle ----

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group_) group_->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (group_) group_->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
    if (group_) group_->UnregisterToggle(this);
}

void Toggle::set_group(ToggleGroup* g) {
    if (group_) group_->UnregisterToggle(this);
    group_ = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    if (group_ && isActiveAndEnabled()) {
        // Without allowSwitchOff the last toggle on stays on.
        if (isOn_ || (!group_->AnyTogglesOn() && !group_->allowSwitchOff)) {
            bool wasOn = on;
            isOn_ = true;
            group_->NotifyToggleOn(this, notify);
            if (!wasOn) { ShowGraphic(); return; }
        }
    }
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->set_enabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    set_isOn(!isOn_);
}

// ---- ToggleGroup ----

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
    auto list = toggles_;
    for (auto& r : list)
        if (r && r.get() != t) r->Set(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& r : toggles_)
        if (r && r->isOn()) return r.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    allowSwitchOff = true;
    auto list = toggles_;
    for (auto& r : list)
        if (r) r->Set(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->isOn_ = true;
        toggles_.front()->ShowGraphic();
        toggles_.front()->onValueChanged.Invoke(true);
    }
    auto on = ActiveToggles();
    for (size_t i = 1; i < on.size(); ++i) on[i]->Set(false, true);
}

// ---- Slider ----

float Slider::ClampValue(float v) const {
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::nearbyint(v);  // halves to even
    return v;
}

float Slider::value() const { return ClampValue(value_); }

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::set_normalizedValue(float n) { set_value(Mathf::Lerp(minValue_, maxValue_, n)); }

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    if (value_ == nv) return;
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(nv);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int a = axis();
    float n = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        if (reversed()) (a == 0 ? mn.x : mn.y) = 1 - n;
        else (a == 0 ? mx.x : mx.y) = n;
        f->set_anchorMin(mn);
        f->set_anchorMax(mx);
    }
    if (RectTransform* h = handleRect.get()) {
        Vector2 mn = h->anchorMin(), mx = h->anchorMax();
        float p = reversed() ? 1 - n : n;
        if (a == 0) { mn = {p, 0}; mx = {p, 1}; }
        else { mn = {0, p}; mx = {1, p}; }
        h->set_anchorMin(mn);
        h->set_anchorMax(mx);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    if (handleRect && handleRect->parentRectTransform()) area = handleRect->parentRectTransform();
    else if (fillRect && fillRect->parentRectTransform()) area = fillRect->parentRectTransform();
    else area = dynamic_cast<RectTransform*>(transform());
    if (!area) return;
    Rect r = area->rect();
    float size = axis() == 0 ? r.width : r.height;
    if (size <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, EventCameraOf(gameObject()), local))
        return;
    float t = Mathf::Clamp01(((axis() == 0 ? local.x - r.x : local.y - r.y)) / size);
    set_normalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    UpdateDrag(e);
}

// ---- InputField ----

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    if (focused_) DeactivateInputField();
    Selectable::OnDisable();
}

std::string InputField::Filter(const std::string& current, const std::string& in) const {
    std::string out;
    std::string sofar = current;
    for (size_t i = 0; i < in.size();) {
        unsigned char c = in[i];
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        std::string ch = in.substr(i, n);
        i += n;
        if (c < 0x20 || c == 0x7F) continue;
        bool ok = true;
        switch (contentType) {
            case ContentType::IntegerNumber:
                ok = (c >= '0' && c <= '9') || (c == '-' && sofar.empty());
                break;
            case ContentType::DecimalNumber:
                ok = (c >= '0' && c <= '9') || (c == '-' && sofar.empty()) ||
                     (c == '.' && sofar.find('.') == std::string::npos);
                break;
            case ContentType::Alphanumeric:
                ok = n == 1 && std::isalnum(c);
                break;
            default: break;
        }
        if (!ok) continue;
        if (characterLimit > 0 && Utf8CharCount(sofar) >= characterLimit) break;
        sofar += ch;
        out += ch;
    }
    return out;
}

void InputField::SetText(const std::string& t, bool notify) {
    std::string filtered = Filter("", t);
    if (filtered == text_) return;
    text_ = filtered;
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* tc = textComponent.get())
        tc->set_text(contentType == ContentType::Password ? std::string(Utf8CharCount(text_), '*') : text_);
    if (Graphic* p = placeholder.get()) p->set_enabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::EndEdit() {
    DeactivateInputField();
    if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject().get() == gameObject())
        es->SetSelectedGameObject(nullptr);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    else ActivateInputField();
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    std::string edited = text_;
    bool submit = false;
    auto backspace = [&] {
        if (edited.empty()) return;
        size_t i = edited.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(edited[i]) & 0xC0) == 0x80) --i;
        edited.erase(i);
    };
    for (char c : Input::inputString()) {
        if (c == '\b') backspace();
        else if (c == '\n' || c == '\r') submit = true;
    }
    // Typed text arrives as one string; control characters were handled above.
    edited += Filter(edited, Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace)) backspace();
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) submit = true;
    if (edited != text_) {
        text_ = edited;
        UpdateLabel();
        onValueChanged.Invoke(text_);
    }
    if (submit) EndEdit();
}

}  // namespace hs
