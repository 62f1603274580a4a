#include "engine/input/input.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"

namespace hs {

namespace {

// A press and its release arriving in the same frame (a quick tap, a click between two polls)
// would otherwise show either no "down" or no "up" to the game. Events that would undo an edge
// made this frame are held back and applied at the next BeginFrame, in order, so every press is
// visible for at least one frame and every release is seen on its own frame.
enum class EventKind { MouseButton, Key, TouchBegan, TouchMoved, TouchEnded };

struct PendingEvent {
    EventKind kind;
    int id = 0;  // button, key or finger
    bool down = false;
    bool canceled = false;
    Vector2 pos;
    float pressure = 1;
    float radius = 0;
    bool fromMouse = false;
};

struct ButtonState {
    bool held = false;
    bool down = false;  // pressed this frame
    bool up = false;    // released this frame
};

struct TouchExtra {
    float sinceChange = 0;  // seconds since the touch last moved
};

// Consecutive taps close in time and place count up (double tap).
constexpr float kMultiTapSeconds = 0.5f;
constexpr float kMultiTapDistance = 40.0f;

struct InputState {
    std::vector<Touch> touches;
    std::vector<TouchExtra> extras;  // parallel to touches
    std::array<ButtonState, 3> mouse{};
    std::array<ButtonState, static_cast<size_t>(Key::Count)> keys{};
    Vector2 mousePos;
    Vector2 mouseDelta;
    Vector2 scroll;
    std::string text;
    std::vector<PendingEvent> pending;
    bool applyingPending = false;
    bool held = false;            // the last poll's edges were not seen by a frame yet (Input::HoldFrame)
    bool mouseTouchDown = false;  // the left button is mirrored as a finger right now
    double clock = 0;
    // last finished tap
    double lastTapTime = -1e9;
    Vector2 lastTapPos;
    int lastTapCount = 0;
};

InputState& S() {
    static InputState s;
    return s;
}

int FindTouch(int fingerId) {
    auto& t = S().touches;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].fingerId == fingerId) return static_cast<int>(i);
    return -1;
}

bool HasPendingFor(EventKind kind, int id) {
    bool touch = kind == EventKind::TouchBegan || kind == EventKind::TouchMoved || kind == EventKind::TouchEnded;
    for (auto& e : S().pending) {
        bool eTouch =
            e.kind == EventKind::TouchBegan || e.kind == EventKind::TouchMoved || e.kind == EventKind::TouchEnded;
        if (e.id == id && (touch ? eTouch : e.kind == kind)) return true;
    }
    return false;
}

void Defer(const PendingEvent& e) { S().pending.push_back(e); }

// Returns false when the event must wait for the next frame.
bool ApplyButton(ButtonState& b, bool down) {
    if (down) {
        if (b.held) return true;
        if (b.up) return false;  // released this frame: press again next frame
        b.held = true;
        b.down = true;
    } else {
        if (!b.held) return true;
        if (b.down) return false;  // pressed this frame: release next frame
        b.held = false;
        b.up = true;
    }
    return true;
}

void BeginTouch(int fingerId, Vector2 pos, float pressure, float radius, bool fromMouse) {
    auto& s = S();
    Touch t;
    t.fingerId = fingerId;
    t.fromMouse = fromMouse;
    t.position = t.rawPosition = pos;
    t.phase = TouchPhase::Began;
    t.pressure = pressure;
    t.radius = radius;
    bool near = Vector2::Distance(pos, s.lastTapPos) <= kMultiTapDistance;
    t.tapCount = (s.clock - s.lastTapTime <= kMultiTapSeconds && near) ? s.lastTapCount + 1 : 1;
    s.touches.push_back(t);
    s.extras.push_back({});
}

bool ApplyTouch(const PendingEvent& e) {
    auto& s = S();
    int i = FindTouch(e.id);
    switch (e.kind) {
        case EventKind::TouchBegan:
            if (i < 0) {
                BeginTouch(e.id, e.pos, e.pressure, e.radius, e.fromMouse);
                return true;
            }
            if (s.touches[i].phase == TouchPhase::Ended || s.touches[i].phase == TouchPhase::Canceled)
                return false;  // the same finger touched again before its release was seen
            break;             // a down for a finger already down: its up was lost; treat it as a move
        case EventKind::TouchMoved:
            if (i < 0) {
                BeginTouch(e.id, e.pos, e.pressure, e.radius, e.fromMouse);
                return true;
            }
            if (s.touches[i].phase == TouchPhase::Ended || s.touches[i].phase == TouchPhase::Canceled)
                return true;  // stray move after the release
            break;
        case EventKind::TouchEnded: {
            if (i < 0) return true;  // release of a finger we never saw go down
            Touch& t = s.touches[i];
            if (t.phase == TouchPhase::Began) return false;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return true;
            t.delta += e.pos - t.position;
            t.position = t.rawPosition = e.pos;
            t.deltaTime += s.extras[i].sinceChange;
            s.extras[i].sinceChange = 0;
            t.phase = e.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            if (!e.canceled) {
                s.lastTapTime = s.clock;
                s.lastTapPos = e.pos;
                s.lastTapCount = t.tapCount;
            }
            return true;
        }
        default: return true;
    }
    // move
    Touch& t = s.touches[i];
    t.delta += e.pos - t.position;
    t.position = t.rawPosition = e.pos;
    t.pressure = e.pressure;
    t.radius = e.radius;
    // Several moves in one frame add up to one frame's movement over the time since the last.
    t.deltaTime += s.extras[i].sinceChange;
    s.extras[i].sinceChange = 0;
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    return true;
}

void Dispatch(const PendingEvent& e) {
    auto& s = S();
    // Keep a control's events in order: once one waits, later ones wait behind it.
    if (!s.applyingPending && HasPendingFor(e.kind, e.id)) {
        Defer(e);
        return;
    }
    bool applied = true;
    switch (e.kind) {
        case EventKind::MouseButton: applied = ApplyButton(s.mouse[e.id], e.down); break;
        case EventKind::Key: applied = ApplyButton(s.keys[e.id], e.down); break;
        default: applied = ApplyTouch(e); break;
    }
    if (!applied) Defer(e);
}

// Events held back from earlier polls, in order.
void ApplyPending() {
    auto& s = S();
    auto pending = std::move(s.pending);
    s.pending.clear();
    s.applyingPending = true;
    for (auto& e : pending) {
        // Anything after an event that still has to wait keeps waiting behind it.
        if (HasPendingFor(e.kind, e.id)) {
            Defer(e);
            continue;
        }
        Dispatch(e);
    }
    s.applyingPending = false;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::touch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("Input::touch: index " + std::to_string(index) + " with " + std::to_string(t.size()) +
                                " touches");
    return t[index];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::MouseHeld(int b) { return b >= 0 && b < 3 && S().mouse[b].held; }
bool Input::MousePressed(int b) { return b >= 0 && b < 3 && S().mouse[b].down; }
bool Input::MouseReleased(int b) { return b >= 0 && b < 3 && S().mouse[b].up; }
Vector3 Input::pointer() { return Vector3(S().mousePos.x, S().mousePos.y, 0); }
Vector2 Input::wheel() { return S().scroll; }

float Input::Axis(const std::string& name) {
    auto& s = S();
    if (name == "wheel") return s.scroll.y * 0.1f;
    if (name == "pointer x") return s.mouseDelta.x * 0.1f;
    if (name == "pointer y") return s.mouseDelta.y * 0.1f;
    auto pair = [](Key neg1, Key neg2, Key pos1, Key pos2) {
        float v = 0;
        if (KeyHeld(neg1) || KeyHeld(neg2)) v -= 1;
        if (KeyHeld(pos1) || KeyHeld(pos2)) v += 1;
        return v;
    };
    if (name == "horizontal") return pair(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "vertical") return pair(Key::Down, Key::S, Key::Up, Key::W);
    return 0;
}

static bool ValidKey(Key k) { return k > Key::None && k < Key::Count; }

bool Input::KeyHeld(Key k) { return ValidKey(k) && S().keys[static_cast<size_t>(k)].held; }
bool Input::KeyPressed(Key k) { return ValidKey(k) && S().keys[static_cast<size_t>(k)].down; }
bool Input::KeyReleased(Key k) { return ValidKey(k) && S().keys[static_cast<size_t>(k)].up; }

bool Input::AnyKeyPressed() {
    for (auto& k : S().keys)
        if (k.down) return true;
    for (auto& m : S().mouse)
        if (m.down) return true;
    return false;
}

const std::string& Input::typedText() { return S().text; }

void Input::HoldFrame() { S().held = true; }

void Input::BeginFrame(float deltaTime) {
    static const bool hooked = [] {
        // Frames the engine holds back or runs several at a time (whole steps, see Engine).
        Engine::AddHook(Phase::FrameHeld, "input", [] { Input::HoldFrame(); });
        Engine::AddHook(Phase::SubFrame, "input", [] { Input::BeginFrame(0); });
        return true;
    }();
    (void)hooked;
    auto& s = S();
    if (!(deltaTime >= 0) || !std::isfinite(deltaTime)) deltaTime = 0;  // NaN, infinity, negative
    s.clock += deltaTime;
    if (s.held) {
        // No frame saw the last poll: its presses, releases and ended touches stay for this one,
        // and what arrives now joins them (or waits, where it would undo one).
        s.held = false;
        for (auto& x : s.extras) x.sinceChange += deltaTime;
        ApplyPending();
        return;
    }
    for (auto& b : s.mouse) b.down = b.up = false;
    for (auto& k : s.keys) k.down = k.up = false;
    s.scroll = {};
    s.mouseDelta = {};
    s.text.clear();

    size_t w = 0;
    for (size_t r = 0; r < s.touches.size(); ++r) {
        Touch t = s.touches[r];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.delta = {};
        t.deltaTime = 0;
        TouchExtra x = s.extras[r];
        x.sinceChange += deltaTime;
        s.touches[w] = t;
        s.extras[w] = x;
        ++w;
    }
    s.touches.resize(w);
    s.extras.resize(w);

    ApplyPending();
}

void Input::InjectMousePosition(Vector2 pos) {
    auto& s = S();
    if (pos == s.mousePos) return;
    s.mouseDelta += pos - s.mousePos;
    s.mousePos = pos;
    if (mouseAsFinger() && s.mouseTouchDown)
        Dispatch({EventKind::TouchMoved, kMouseFingerId, true, false, pos, 1, 0, true});
}

void Input::InjectMouseButton(int button, bool down) {
    if (button < 0 || button >= 3) return;
    auto& s = S();
    Dispatch({EventKind::MouseButton, button, down, false, {}, 1, 0, false});
    if (button != 0) return;
    if (down && mouseAsFinger() && !s.mouseTouchDown) {
        s.mouseTouchDown = true;
        Dispatch({EventKind::TouchBegan, kMouseFingerId, true, false, s.mousePos, 1, 0, true});
    } else if (!down && s.mouseTouchDown) {
        // Ends the mirrored finger even if simulation was switched off while it was down.
        s.mouseTouchDown = false;
        Dispatch({EventKind::TouchEnded, kMouseFingerId, false, false, s.mousePos, 1, 0, true});
    }
}

void Input::InjectScroll(Vector2 delta) { S().scroll += delta; }

void Input::InjectKey(Key k, bool down) {
    if (!ValidKey(k)) return;
    Dispatch({EventKind::Key, static_cast<int>(k), down, false, {}, 1, 0, false});
}

void Input::InjectText(const std::string& utf8) { S().text += utf8; }

void Input::InjectTouchBegan(int fingerId, Vector2 pos, float pressure, float radius) {
    Dispatch({EventKind::TouchBegan, fingerId, true, false, pos, pressure, radius, false});
}

void Input::InjectTouchMoved(int fingerId, Vector2 pos, float pressure, float radius) {
    Dispatch({EventKind::TouchMoved, fingerId, true, false, pos, pressure, radius, false});
}

void Input::InjectTouchEnded(int fingerId, Vector2 pos, bool canceled) {
    Dispatch({EventKind::TouchEnded, fingerId, false, canceled, pos, 1, 0, false});
}

void Input::Reset() {
    S() = InputState{};
    fingerReported = false;
}

}  // namespace hs
