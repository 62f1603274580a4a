// Input: touches, mouse buttons, pointer position, scroll wheel and keys, as one state per
// frame. A backend calls BeginFrame() and then the Inject* functions (the SDL backend from SDL
// events, the headless backend from scripts or the autoplay bot) before Engine::Frame; game code
// reads it during the frame. Positions are screen pixels, origin bottom-left, y up (Screen).
// A press and its release injected before the same frame are split: the press shows this frame,
// the release on the next one, so no tap is lost between two polls (touches likewise: an Ended
// touch is always preceded by a frame where it was Began). Ended and Canceled touches stay
// listed for exactly one frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hs {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;
    Vector2 delta;
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
    float pressure = 1;
    float maxPressure = 1;
    float radius = 0;
    float radiusError = 0;
    /// True for the touch mirrored from the left mouse button (Input::mouseAsFinger()).
    bool fromMouse = false;
};

enum class Key {
    None,
    Space,
    Enter,
    KeypadEnter,
    Escape,
    Backspace,
    Tab,
    Delete,
    Up,
    Down,
    Left,
    Right,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Back,  ///< the phone's Back key
    Count
};

struct Input {
    // ---- read by game code ----
    static int touchCount();
    static Touch touch(int index);  ///< throws std::out_of_range for a bad index
    static const std::vector<Touch>& touches();
    static inline bool hasTouchScreen = false;
    static inline bool multiTouch = true;
    /// The input mode, the one place it is kept: phone mode (true) plays by touch, computer mode
    /// (false) by mouse and keyboard. The game's shell sets it from its configuration (and the
    /// command line); everything that asks which mode the game is in reads it here.
    static inline bool phoneMode = false;
    /// The mouse acts as one finger: phone mode until a real touch screen has reported a finger
    /// (fingerReported, set by the SDL backend). While so, the left button is reported as usual
    /// AND mirrored as finger `kMouseFingerId`: Began on press, Moved when the pointer moves while
    /// held, Ended on release, with Touch::fromMouse set. One click is thus both a button release
    /// and an ended touch: code that reads both must count them once (skip touches with
    /// fromMouse, or ignore the button while this holds). The tap input reads touches in phone
    /// mode and the button in computer mode, so it sees one tap.
    static bool mouseAsFinger() { return phoneMode && !fingerReported; }
    static constexpr int kMouseFingerId = 0;
    /// Mouse button 0 left, 1 right, 2 middle.
    static bool MouseHeld(int button);
    static bool MousePressed(int button);
    static bool MouseReleased(int button);
    static Vector3 pointer();
    /// Wheel movement this frame (y: positive away from the user).
    static Vector2 wheel();
    /// "wheel" (wheel y × 0.1), "pointer x" / "pointer y" (pointer movement × 0.1), "horizontal"
    /// (A/D, arrows) and "vertical" (S/W, arrows) in -1..1; 0 for unknown names.
    static float Axis(const std::string& name);
    static bool KeyHeld(Key k);
    static bool KeyPressed(Key k);
    static bool KeyReleased(Key k);
    static bool AnyKeyPressed();
    /// Text typed this frame (UTF-8), for input fields.
    static const std::string& typedText();

    // ---- written by backends ----
    /// A real touch screen has reported a finger: from then on the mouse is only a mouse.
    static inline bool fingerReported = false;
    /// Clears per-frame edges (down/up, deltas, ended touches) and ages touches:
    /// Began/Moved become Stationary, Ended/Canceled are removed.
    static void BeginFrame(float deltaTime);
    /// No frame saw the state since the last BeginFrame (the engine held the frame back): the
    /// next BeginFrame keeps its presses, releases and ended touches instead of clearing them.
    static void HoldFrame();
    static void InjectMousePosition(Vector2 pos);
    static void InjectMouseButton(int button, bool down);
    static void InjectScroll(Vector2 delta);
    static void InjectKey(Key k, bool down);
    static void InjectText(const std::string& utf8);
    /// Touch down/move/up for one finger; the phase follows from the call.
    static void InjectTouchBegan(int fingerId, Vector2 pos, float pressure = 1, float radius = 0);
    static void InjectTouchMoved(int fingerId, Vector2 pos, float pressure = 1, float radius = 0);
    static void InjectTouchEnded(int fingerId, Vector2 pos, bool canceled = false);
    /// Forgets everything (tests).
    static void Reset();
};

}  // namespace hs
