// Tweens: handles to running value tweens and sequences, and the Tweens entry points that make,
// find and kill them. Every running tween advances once per frame, after OnFrame and the
// routines (Phase::AfterFrame), by Time::delta (Time::realDelta with
// RealTime(true)); Engine::Reset drops them all without callbacks.
//
// A tween captures its start value when it first advances (after its delay), not when it is made.
// A tween with a target (Owner; the Transform shortcuts set it) checks that the target is alive
// before every write and every callback; once it is destroyed the tween ends quietly, calling none
// of its callbacks, since those usually belong to the dead object.
//
// Main thread only. Every call may be made from any phase, including from a tween's own callbacks.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace hs {

class Object;
class Tween;
namespace detail {
class TweenCore;
class SequenceCore;
/// Engine/tween use: registers a made core with the running tweens and hands out its handle.
Tween AdoptTween(std::shared_ptr<TweenCore> core);
}  // namespace detail

enum class LoopMode {
    Restart,     ///< every loop plays from the start
    PingPong,    ///< every second loop plays backwards
    Accumulate,  ///< every loop continues from where the last one ended (value tweens)
};

/// Shared handle to a tween. Copies name the same tween, and dropping every handle does not stop
/// it (the running list holds it too). A default-made or killed handle is inactive; calls on it do
/// nothing.
class Tween {
public:
    Tween() = default;

    bool IsAlive() const;
    explicit operator bool() const { return IsAlive(); }

    // Options. Set timing options (delay, loops) before adding a tween to a sequence.
    Tween& Curve(Ease ease);
    Tween& Curve(Ease ease, EaseParams params);
    Tween& Delay(float seconds);
    /// loops: how many times to play; -1 plays for ever (not allowed inside a sequence).
    Tween& Loops(int loops, LoopMode type = LoopMode::Restart);
    /// The object the tween belongs to: Tweens::Kill(target) finds it, and it ends quietly once
    /// the object is destroyed.
    Tween& Owner(const Object* target);
    /// false keeps the tween after it completes so it can be replayed (default true).
    Tween& AutoRelease(bool autoKill);
    /// true advances by real time, unaffected by Time::scale.
    Tween& RealTime(bool realTime);
    /// The end value given is an offset from the start value.
    Tween& Relative(bool relative = true);
    /// Plays from the given end value to the current one, and puts the value at the given end at
    /// once. Value tweens only; call Relative first if wanted.
    Tween& Inverted();

    // Callbacks; each replaces an earlier one of its kind.
    Tween& OnBegin(std::function<void()> fn);    ///< once, when it first advances
    Tween& OnTick(std::function<void()> fn);     ///< after every advance that wrote the value
    Tween& OnLoopEnd(std::function<void()> fn);  ///< at the end of every loop
    Tween& OnDone(std::function<void()> fn);     ///< when the last loop ends, going forward
    Tween& OnRewound(std::function<void()> fn);  ///< when playing backwards reaches the start
    Tween& OnEnd(std::function<void()> fn);      ///< when killed (also by completing)

    // Control. Tweens inside a sequence are controlled through the sequence.
    void Pause();
    void Play();
    void Forward();
    /// Plays back from the current point towards the start.
    void Backward();
    /// Back to the start values, delay included, and plays forward.
    void Restart();
    /// Runs to the end now, calling the callbacks it passes (an endless tween ends its current
    /// loop); then kills it unless auto-kill is off.
    void Finish();
    /// Stops it for good; with complete it first runs to the end as Finish does.
    void Kill(bool complete = false);
    /// Moves to `seconds` after the start (loops included, delay not), without callbacks.
    void Seek(float seconds);

    // State.
    bool IsPlaying() const;
    bool IsDone() const;
    bool IsReversed() const;
    /// Seconds played, all loops counted, delay not.
    float Elapsed() const;
    /// Seconds of one loop.
    float Duration() const;
    /// Seconds of all loops; infinity for an endless tween.
    float TotalDuration() const;
    int LoopsDone() const;
    const Object* target() const;

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> core_;
    friend struct Tweens;
    friend class Sequence;
    friend Tween detail::AdoptTween(std::shared_ptr<detail::TweenCore> core);
};

/// A timeline of tweens and callbacks that plays as one tween. Items are placed when added;
/// a sequence cannot be changed once it has started playing.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// At the end of the sequence.
    Sequence& Then(const Tween& t);
    /// At the start of the tween added last (Then, With, At, Before), so both run together.
    Sequence& With(const Tween& t);
    /// At `seconds` from the sequence's start.
    Sequence& At(float seconds, const Tween& t);
    /// At the start, moving everything else later by its length.
    Sequence& Before(const Tween& t);
    Sequence& Wait(float seconds);
    Sequence& WaitBefore(float seconds);
    /// Called when the playhead reaches the end of the sequence so far, going forward.
    Sequence& Call(std::function<void()> fn);
    Sequence& CallAt(float seconds, std::function<void()> fn);

    // The Tween options, returning the sequence for chaining. A sequence's default ease is Linear.
    Sequence& Curve(Ease e) {
        Tween::Curve(e);
        return *this;
    }
    Sequence& Curve(Ease e, EaseParams p) {
        Tween::Curve(e, p);
        return *this;
    }
    Sequence& Delay(float s) {
        Tween::Delay(s);
        return *this;
    }
    Sequence& Loops(int n, LoopMode t = LoopMode::Restart) {
        Tween::Loops(n, t);
        return *this;
    }
    Sequence& Owner(const Object* o) {
        Tween::Owner(o);
        return *this;
    }
    Sequence& AutoRelease(bool k) {
        Tween::AutoRelease(k);
        return *this;
    }
    Sequence& RealTime(bool independent) {
        Tween::RealTime(independent);
        return *this;
    }
    Sequence& OnBegin(std::function<void()> f) {
        Tween::OnBegin(std::move(f));
        return *this;
    }
    Sequence& OnTick(std::function<void()> f) {
        Tween::OnTick(std::move(f));
        return *this;
    }
    Sequence& OnLoopEnd(std::function<void()> f) {
        Tween::OnLoopEnd(std::move(f));
        return *this;
    }
    Sequence& OnDone(std::function<void()> f) {
        Tween::OnDone(std::move(f));
        return *this;
    }
    Sequence& OnRewound(std::function<void()> f) {
        Tween::OnRewound(std::move(f));
        return *this;
    }
    Sequence& OnEnd(std::function<void()> f) {
        Tween::OnEnd(std::move(f));
        return *this;
    }

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
    detail::SequenceCore* seq() const;
    Sequence& Add(float at, const Tween& t, const char* op);
    friend struct Tweens;
};

namespace detail {
template <class V, class = void>
struct TweenValueOf {
    static_assert(sizeof(V) == 0, "Tweens::To: the getter must return a number, Vector2, Vector3 or Color");
};
template <class V>
struct TweenValueOf<V, std::enable_if_t<std::is_arithmetic_v<V>>> {
    using type = float;
};
template <>
struct TweenValueOf<Vector2> {
    using type = Vector2;
};
template <>
struct TweenValueOf<Vector3> {
    using type = Vector3;
};
template <>
struct TweenValueOf<Color> {
    using type = Color;
};
template <class Get>
using tween_value_t = typename TweenValueOf<std::decay_t<std::invoke_result_t<Get&>>>::type;
}  // namespace detail

struct Tweens {
    /// Tweens whatever `get` reads and `set` writes (a float, Vector2, Vector3 or Color, chosen by
    /// the getter's type) to `end` over `duration` seconds, with the default ease (OutQuad).
    template <class Get, class Set>
    static Tween To(Get get, Set set, detail::tween_value_t<Get> end, float duration) {
        using V = detail::tween_value_t<Get>;
        return Make(std::function<V()>(std::move(get)), std::function<void(V)>(std::move(set)), end, duration);
    }
    /// Shakes the value away from where it starts and back: first towards `punch`, then
    /// `vibrato` swings per second of decreasing size, each opposite swing scaled by `elasticity`
    /// (0..1). Ends exactly on the start value.
    static Tween Punch(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 punch, float duration,
                       int vibrato = 10, float elasticity = 1);
    /// An empty sequence, playing (Linear ease) from the next frame unless paused.
    static hs::Sequence NewSequence();

    /// Kills the tweens (not those inside sequences) whose target is `target`; with complete they
    /// first run to their end. Returns how many were killed.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    /// Whether a live tween has this target.
    static bool HasTweens(const Object* target);
    /// Live tweens outside sequences.
    static size_t Count();

    /// Advances every playing tween; the frame hook calls it, tests may too.
    static void Advance(float deltaTime, float unscaledDeltaTime);
    /// Drops every tween without callbacks (Engine::Reset does this).
    static void Clear();

private:
    static Tween Make(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween Make(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
    static Tween Make(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
    static Tween Make(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
};

}  // namespace hs
