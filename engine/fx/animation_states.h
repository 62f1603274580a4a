// AnimationStateMachine: named states, each a short key-framed animation of sprite frames and
// property curves (scale, alpha, colour, position offset, rotation) over the machine's object
// and the objects below it. One state is current; it plays at a speed that may be negative
// (backwards) or 0 (held), loops or stops at its end, and may hand over to a next state when a
// pass ends. Play switches by name; the normalised time says where the current state stands.
//
// Curves are relative to a rest pose: the first time a state drives an object, the machine
// notes its local position, rotation, scale, graphic colour, group alpha and picture, and every
// pose is that rest pose changed by the curves. A property that the previous state drove and the
// new one does not goes back to rest when the state changes.
//
// The machine advances in its OnFrame by the frame's game time (Time::delta; real time with
// `unscaledTime`), so a time scale of 0 holds it. Disabling the component holds it too. Main
// thread only; any call may be made from any phase, and Play shows its pose at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/tween/ease.h"

namespace hs {

class Graphic;
class Image;
class UiGroup;

enum class AnimatedProperty : uint8_t {
    Scale,     ///< x, y: factors on the rest local scale
    Alpha,     ///< x: factor on the rest alpha (of the object's UiGroup if it has one, else of its graphic)
    Color,     ///< r, g, b, a: the graphic's colour (its alpha times an Alpha track's, if both)
    Offset,    ///< x, y: added to the rest local position, in the parent's units
    Rotation,  ///< x: degrees about z added to the rest local rotation
};

/// One key of a property curve.
struct TrackKey {
    /// Normalised time in the state, 0 (start) to 1 (end).
    float time = 0;
    /// The value at `time`; which components count depends on the property (see AnimatedProperty).
    Vector4 value{};
    /// How the value moves from this key to the next.
    Ease ease = Ease::Linear;

    /// A key of one number (every component set to it: a uniform scale, an alpha, an angle).
    static TrackKey At(float time, float v, Ease ease = Ease::Linear) { return {time, {v, v, v, v}, ease}; }
    static TrackKey At(float time, Vector2 v, Ease ease = Ease::Linear) { return {time, {v.x, v.y, 0, 0}, ease}; }
    static TrackKey At(float time, Color c, Ease ease = Ease::Linear) { return {time, {c.r, c.g, c.b, c.a}, ease}; }
};

/// A property curve over one object.
struct PropertyTrack {
    AnimatedProperty property = AnimatedProperty::Scale;
    /// Path of the driven object below the machine's ("Face", "Body/Arm"); empty: its own.
    std::string target;
    /// Keys by time (AddState puts them in order). Before the first key its value holds, after
    /// the last the last's.
    std::vector<TrackKey> keys;
};

/// One picture of a frame track, shown from `time` until the next frame's time.
struct FrameKey {
    /// Normalised time in the state, 0 to 1.
    float time = 0;
    std::shared_ptr<Sprite> sprite;
};

/// Sprite frames shown on the Image of one object.
struct FrameTrack {
    /// Path of the object below the machine's; empty: its own.
    std::string target;
    /// Frames by time (AddState puts them in order); before the first frame's time the first is
    /// shown.
    std::vector<FrameKey> frames;
    /// The pictures, evenly spaced over the state.
    static FrameTrack Even(std::vector<std::shared_ptr<Sprite>> sprites, std::string target = {});
};

/// One state of the machine.
struct AnimationStateDef {
    /// Name that Play looks for; any text (the game's names are often Chinese).
    std::string name;
    /// Seconds of one pass at speed 1. 0 or less: a still pose, at its end at once.
    float duration = 1;
    /// Plays pass after pass; otherwise it stops at the end it plays towards.
    bool loop = false;
    /// State played from its start when a pass of this non-looping one ends going forward; empty:
    /// it holds its last pose.
    std::string next;
    std::vector<FrameTrack> frames;
    std::vector<PropertyTrack> tracks;
};

class AnimationStateMachine : public Component {
public:
    /// Normalised time gained per second is speed / duration: 1 plays forward at the states'
    /// own pace, -1 backwards, 0 holds.
    float speed = 1;
    /// Advances on real time (Time::realDelta) instead of game time.
    bool unscaledTime = false;

    /// Adds a state; one with the same name is replaced (with a warning). The first state added
    /// becomes the current one, at its start.
    void AddState(AnimationStateDef state);
    bool HasState(const std::string& name) const;
    std::vector<std::string> StateNames() const;

    /// Makes the named state current at `normalizedTime` (clamped to 0..1 unless it loops) and
    /// shows its pose. An unknown name logs a warning listing the states and changes nothing;
    /// the result says whether it switched.
    bool Play(const std::string& name, float normalizedTime = 0);
    /// The current state's name; empty while there is none.
    const std::string& current() const;
    /// Where the current state stands: 0 at its start, 1 at its end. A looping state keeps
    /// counting (2.25 is a quarter into the third pass, below 0 when played back past its
    /// start); the others stay within 0..1.
    double normalizedTime() const { return time_; }
    /// Puts the current state at `normalizedTime` (as Play does) and shows its pose.
    void SetNormalizedTime(double normalizedTime);
    /// The current state does not loop and stands at the end it plays towards (1 at a positive
    /// speed, 0 at a negative one).
    bool finished() const;

    /// Moves the current state on by `seconds` at `speed`, passes to the next state where one
    /// ends, and shows the pose. The frame calls it; tests may call it directly.
    void Advance(float seconds);
    /// Shows the current pose now.
    void Sample();
    /// Takes the driven objects' present pose as their new rest pose.
    void CaptureRest();

    void OnFrame() override;

private:
    struct Binding {
        std::string path;
        Ref<SceneObject> object;
        Ref<Graphic> graphic;
        Ref<Image> image;
        Ref<UiGroup> group;
        Vector3 position, scale;
        Quaternion rotation;
        Color color;
        float alpha = 1;
        std::shared_ptr<Sprite> sprite;
        uint8_t driven = 0;  // properties (bit per AnimatedProperty, and kSpriteBit) last written
        bool missing = false;
    };
    static constexpr uint8_t kSpriteBit = 1u << 5;

    const AnimationStateDef* Current() const;
    int IndexOf(const std::string& name) const;
    /// The binding of the object at `path`, made (and its rest pose noted) on first use; -1 while
    /// there is no such object.
    int Bind(const std::string& path);
    void Capture(Binding& b);
    void Restore(Binding& b, uint8_t bits);
    double Clamp(const AnimationStateDef& s, double t) const;

    std::vector<AnimationStateDef> states_;
    std::vector<Binding> bindings_;
    int current_ = -1;
    double time_ = 0;
};

}  // namespace hs
