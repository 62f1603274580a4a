/*
 * Runs toggles and their groups, a draggable slider and a text field. Pointer and frame callbacks
 * change a stored value, the visuals are brought in line with it, and then the change event fires.
 * A toggle and its group call each other: Toggle::Set has the group turn the others off, which
 * calls Set on each of those.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace hs {

namespace {
// The nearest enabled canvas decides. Null is a valid result, which UiRectScreen takes for overlay
// canvases.
Camera* EventCameraOf(const SceneObject* go) {
    for (const SceneObject* g = go; g; g = g->parent())
        if (auto* c = g->Get<Canvas>(); c && c->enabled()) return c->projectionCamera();
    return nullptr;
}

int Utf8CharCount(const std::string& s) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
    // adds 1.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

// ---- Toggle ----

void Toggle::OnCreate() {
    Pressable::OnCreate();
    ShowGraphic();
}

void Toggle::OnActivate() {
    Pressable::OnActivate();
    if (group_) group_->Join(this);
    ShowGraphic();
}

void Toggle::OnDeactivate() {
    Pressable::OnDeactivate();
    if (group_) group_->Leave(this);
}

void Toggle::OnDestroy() {
    if (group_) group_->Leave(this);
}

void Toggle::set_group(ToggleGroup* g) {
    if (group_) group_->Leave(this);
    group_ = Ref(g);
    // An inactive toggle joins later, in OnActivate. A live one that is already on wins over the
    // members.
    if (g && isLive()) {
        g->Join(this);
        if (isOn_) g->TurnOthersOff(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    // When turning on, isOn_ is already true here, so the others' Set(false) finds this toggle
    // through AnyOn and lets them go off. When the last one is turned off, AnyOn finds nothing,
    // isOn_ goes back to true and no event fires for it.
    if (group_ && isLive()) {
        // Without allowNone the last toggle on stays on.
        if (isOn_ || (!group_->AnyOn() && !group_->allowNone)) {
            bool wasOn = on;
            isOn_ = true;
            group_->TurnOthersOff(this, notify);
            if (!wasOn) {
                ShowGraphic();
                return;
            }
        }
    }
    ShowGraphic();
    if (notify) onChange.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->set_enabled(isOn_);
}

void Toggle::OnPointerClick(PointerEvent& e) {
    if (e.button != PointerButton::Left || !isLive() || !IsInteractable()) return;
    set_isOn(!isOn_);
}

// ---- ToggleGroup ----

void ToggleGroup::Join(Toggle* t) {
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Leave(Toggle* t) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::TurnOthersOff(Toggle* t, bool notify) {
    // Works on a copy because change handlers run inside Set and may add or remove members.
    auto list = toggles_;
    for (auto& r : list)
        if (r && r.get() != t) r->Set(false, notify);
}

bool ToggleGroup::AnyOn() const { return FirstOn() != nullptr; }

std::vector<Toggle*> ToggleGroup::OnToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

Toggle* ToggleGroup::FirstOn() const {
    for (auto& r : toggles_)
        if (r && r->isOn()) return r.get();
    return nullptr;
}

void ToggleGroup::AllOff(bool notify) {
    bool old = allowNone;
    // Without this, the last toggle's Set(false) would switch it back on.
    allowNone = true;
    auto list = toggles_;
    for (auto& r : list)
        if (r) r->Set(false, notify);
    allowNone = old;
}

// If one must be on and none is, the earliest member is switched on directly. If several are on,
// the earliest of them stays: with A off and B and C on, only C is turned off.
void ToggleGroup::KeepOneOn() {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (!allowNone && !AnyOn() && !toggles_.empty()) {
        toggles_.front()->isOn_ = true;
        toggles_.front()->ShowGraphic();
        toggles_.front()->onChange.Invoke(true);
    }
    auto on = OnToggles();
    for (size_t i = 1; i < on.size(); ++i) on[i]->Set(false, true);
}

// ---- Slider ----

float Slider::ClampValue(float v) const {
    // The range may be given in reverse, and std::clamp needs the lower end first.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (integersOnly_) v = std::nearbyint(v);  // halves to even
    return v;
}

float Slider::value() const { return ClampValue(value_); }

float Slider::fraction() const {
    if (math::NearlyEqual(minValue_, maxValue_)) return 0;
    return math::Unlerp(minValue_, maxValue_, value());
}

void Slider::set_fraction(float n) { set_value(math::Lerp(minValue_, maxValue_, n)); }

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    // Compares after clamping, so dragging on past an end fires no further events.
    if (value_ == nv) return;
    value_ = nv;
    Refresh();
    if (notify) onChange.Invoke(nv);
}

void Slider::OnActivate() {
    Pressable::OnActivate();
    value_ = ClampValue(value_);
    Refresh();
}

void Slider::Refresh() {
    int a = axis();
    float n = fraction();
    if (UiRect* f = fillRect.get()) {
        // The fill stretches between its anchors: at fraction 0.3 it spans 0 to 0.3 along the
        // axis, or 0.7 to 1 when reversed.
        Vector2 mn{0, 0}, mx{1, 1};
        if (reversed()) (a == 0 ? mn.x : mn.y) = 1 - n;
        else (a == 0 ? mx.x : mx.y) = n;
        f->set_minAnchor(mn);
        f->set_maxAnchor(mx);
    }
    if (UiRect* h = handleRect.get()) {
        Vector2 mn = h->minAnchor(), mx = h->maxAnchor();
        // Both anchors share this position along the axis, so the handle's length there comes from
        // its extraSize alone.
        float p = reversed() ? 1 - n : n;
        if (a == 0) {
            mn = {p, 0};
            mx = {p, 1};
        } else {
            mn = {0, p};
            mx = {1, p};
        }
        h->set_minAnchor(mn);
        h->set_maxAnchor(mx);
    }
}

void Slider::UpdateDrag(const PointerEvent& e) {
    UiRect* area = nullptr;
    // Measures in the parent of the handle, or else of the fill, because the anchors set by
    // Refresh are fractions of that rectangle.
    if (handleRect && handleRect->parentUiRect()) area = handleRect->parentUiRect();
    else if (fillRect && fillRect->parentUiRect()) area = fillRect->parentUiRect();
    else area = ComponentCast<UiRect>(transform());
    if (!area) return;
    Rect r = area->rect();
    float size = axis() == 0 ? r.width : r.height;
    if (size <= 0) return;
    Vector2 local;
    if (!UiRectScreen::ScreenToLocal(area, e.position, EventCameraOf(sceneObject()), local)) return;
    // The local point is relative to the pivot, so the rectangle's lower edge is subtracted. With
    // width 200 and a centred pivot, r.x is -100 and local.x 50 gives 150 / 200 = 0.75.
    float t = math::Clamp01(((axis() == 0 ? local.x - r.x : local.y - r.y)) / size);
    set_fraction(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEvent& e) {
    Pressable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEvent& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    UpdateDrag(e);
}

// ---- InputField ----

void InputField::OnActivate() {
    Pressable::OnActivate();
    UpdateLabel();
}

void InputField::OnDeactivate() {
    // Ends the edit first, so switching the field off while it has focus still submits its text.
    if (focused_) Blur();
    Pressable::OnDeactivate();
}

// Returns the part of the input that may be appended to the current text. The sign, point and
// length rules test sofar, which is the current text plus what was accepted: for DecimalNumber on
// an empty field, -1.2.3 becomes -1.23.
std::string InputField::Filter(const std::string& current, const std::string& in) const {
    std::string out;
    std::string sofar = current;
    for (size_t i = 0; i < in.size();) {
        unsigned char c = in[i];
        // The lead byte gives the character's length; a byte that cannot start a character counts
        // as one.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        std::string ch = in.substr(i, n);
        i += n;
        if (c < 0x20 || c == 0x7F) continue;
        bool ok = true;
        switch (contentType) {
            case ContentType::IntegerNumber: ok = (c >= '0' && c <= '9') || (c == '-' && sofar.empty()); break;
            case ContentType::DecimalNumber:
                ok = (c >= '0' && c <= '9') || (c == '-' && sofar.empty()) ||
                    (c == '.' && sofar.find('.') == std::string::npos);
                break;
            case ContentType::Alphanumeric: ok = n == 1 && std::isalnum(c); break;
            default: break;
        }
        if (!ok) continue;
        if (maxChars > 0 && Utf8CharCount(sofar) >= maxChars) break;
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
    if (notify) onChange.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* tc = label.get())
        tc->set_text(contentType == ContentType::Password ? std::string(Utf8CharCount(text_), '*') : text_);
    if (Graphic* p = placeholder.get()) p->set_enabled(text_.empty());
}

void InputField::Focus() {
    if (!IsInteractable()) return;
    focused_ = true;
}

void InputField::Blur() {
    if (!focused_) return;
    focused_ = false;
    onSubmit.Invoke(text_);
}

void InputField::EndEdit() {
    // Blur clears focused_ first, so a later OnBlur returns early and onSubmit fires once. The
    // router's focus is cleared only if still on this field, as an onSubmit handler may have moved
    // it.
    Blur();
    if (auto* es = PointerRouter::Active(); es && es->focused().get() == sceneObject()) es->SetFocus(nullptr);
}

void InputField::OnPointerDown(PointerEvent& e) {
    Pressable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    if (auto* es = PointerRouter::Active()) es->SetFocus(sceneObject());
    else Focus();
}

void InputField::OnFocus() { Focus(); }
void InputField::OnBlur() { Blur(); }

void InputField::OnFrame() {
    Pressable::OnFrame();
    if (!focused_) return;
    std::string edited = text_;
    bool submit = false;
    // Removes a whole character: for a one-byte letter followed by a two-byte one, i steps from 2
    // back to 1 and the first letter remains.
    auto backspace = [&] {
        if (edited.empty()) return;
        size_t i = edited.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(edited[i]) & 0xC0) == 0x80) --i;
        edited.erase(i);
    };
    for (char c : Input::typedText()) {
        if (c == '\b') backspace();
        else if (c == '\n' || c == '\r') submit = true;
    }
    // Typed text arrives as one string; control characters were handled above.
    edited += Filter(edited, Input::typedText());
    if (Input::KeyPressed(Key::Backspace)) backspace();
    if (Input::KeyPressed(Key::Enter) || Input::KeyPressed(Key::KeypadEnter)) submit = true;
    // The change event comes before the submit, so onSubmit gets the text with this frame's typing
    // in it.
    if (edited != text_) {
        text_ = edited;
        UpdateLabel();
        onChange.Invoke(text_);
    }
    if (submit) EndEdit();
}

}  // namespace hs
