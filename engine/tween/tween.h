// Tweens: handles to running value tweens and sequences, and the DOTween entry points that make,
// find and kill them. Every running tween advances once per frame, after Update and the
// coroutines (Phase::AfterUpdate), by Time::deltaTime (Time::unscaledDeltaTime with
// SetUpdate(true)); Engine::Reset drops them all without callbacks.
//
// A tween captures its start value when it first advances (after its delay), not when it is made.
// A tween with a target (SetTarget; the Transform shortcuts set it) checks that the target is alive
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

enum class LoopType {
    Restart,      ///< every loop plays from the start
    Yoyo,         ///< every second loop plays backwards
    Incremental,  ///< every loop continues from where the last one ended (value tweens)
};

/// Shared handle to a tween. Copies name the same tween, and dropping every handle does not stop
/// it (the running list holds it too). A default-made or killed handle is inactive; calls on it do
/// nothing.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    // Options. Set timing options (delay, loops) before adding a tween to a sequence.
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, EaseParams params);
    Tween& SetDelay(float seconds);
    /// loops: how many times to play; -1 plays for ever (not allowed inside a sequence).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// The object the tween belongs to: DOTween::Kill(target) finds it, and it ends quietly once
    /// the object is destroyed.
    Tween& SetTarget(const Object* target);
    /// false keeps the tween after it completes so it can be replayed (default true).
    Tween& SetAutoKill(bool autoKill);
    /// true advances by real time, unaffected by Time::timeScale.
    Tween& SetUpdate(bool independentUpdate);
    /// The end value given is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    /// Plays from the given end value to the current one, and puts the value at the given end at
    /// once. Value tweens only; call SetRelative first if wanted.
    Tween& From();

    // Callbacks; each replaces an earlier one of its kind.
    Tween& OnStart(std::function<void()> fn);         ///< once, when it first advances
    Tween& OnUpdate(std::function<void()> fn);        ///< after every advance that wrote the value
    Tween& OnStepComplete(std::function<void()> fn);  ///< at the end of every loop
    Tween& OnComplete(std::function<void()> fn);      ///< when the last loop ends, going forward
    Tween& OnRewind(std::function<void()> fn);        ///< when playing backwards reaches the start
    Tween& OnKill(std::function<void()> fn);          ///< when killed (also by completing)

    // Control. Tweens inside a sequence are controlled through the sequence.
    void Pause();
    void Play();
    void PlayForward();
    /// Plays back from the current point towards the start.
    void PlayBackwards();
    /// Back to the start values, delay included, and plays forward.
    void Restart();
    /// Runs to the end now, calling the callbacks it passes (an endless tween ends its current
    /// loop); then kills it unless auto-kill is off.
    void Complete();
    /// Stops it for good; with complete it first runs to the end as Complete does.
    void Kill(bool complete = false);
    /// Moves to `seconds` after the start (loops included, delay not), without callbacks.
    void Goto(float seconds);

    // State.
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    /// Seconds played, all loops counted, delay not.
    float Elapsed() const;
    /// Seconds of one loop.
    float Duration() const;
    /// Seconds of all loops; infinity for an endless tween.
    float FullDuration() const;
    int CompletedLoops() const;
    const Object* target() const;

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> core_;
    friend struct DOTween;
    friend class Sequence;
    friend Tween detail::AdoptTween(std::shared_ptr<detail::TweenCore> core);
};

/// A timeline of tweens and callbacks that plays as one tween. Items are placed when added;
/// a sequence cannot be changed once it has started playing.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// At the end of the sequence.
    Sequence& Append(const Tween& t);
    /// At the start of the tween added last (Append, Join, Insert, Prepend), so both run together.
    Sequence& Join(const Tween& t);
    /// At `seconds` from the sequence's start.
    Sequence& Insert(float seconds, const Tween& t);
    /// At the start, moving everything else later by its length.
    Sequence& Prepend(const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    /// Called when the playhead reaches the end of the sequence so far, going forward.
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float seconds, std::function<void()> fn);

    // The Tween options, returning the sequence for chaining. A sequence's default ease is Linear.
    Sequence& SetEase(Ease e) { Tween::SetEase(e); return *this; }
    Sequence& SetEase(Ease e, EaseParams p) { Tween::SetEase(e, p); return *this; }
    Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
    Sequence& SetLoops(int n, LoopType t = LoopType::Restart) { Tween::SetLoops(n, t); return *this; }
    Sequence& SetTarget(const Object* o) { Tween::SetTarget(o); return *this; }
    Sequence& SetAutoKill(bool k) { Tween::SetAutoKill(k); return *this; }
    Sequence& SetUpdate(bool independent) { Tween::SetUpdate(independent); return *this; }
    Sequence& OnStart(std::function<void()> f) { Tween::OnStart(std::move(f)); return *this; }
    Sequence& OnUpdate(std::function<void()> f) { Tween::OnUpdate(std::move(f)); return *this; }
    Sequence& OnStepComplete(std::function<void()> f) { Tween::OnStepComplete(std::move(f)); return *this; }
    Sequence& OnComplete(std::function<void()> f) { Tween::OnComplete(std::move(f)); return *this; }
    Sequence& OnRewind(std::function<void()> f) { Tween::OnRewind(std::move(f)); return *this; }
    Sequence& OnKill(std::function<void()> f) { Tween::OnKill(std::move(f)); return *this; }

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
    detail::SequenceCore* seq() const;
    Sequence& Add(float at, const Tween& t, const char* op);
    friend struct DOTween;
};

namespace detail {
template <class V, class = void> struct TweenValueOf {
    static_assert(sizeof(V) == 0, "DOTween::To: the getter must return a number, Vector2, Vector3 or Color");
};
template <class V> struct TweenValueOf<V, std::enable_if_t<std::is_arithmetic_v<V>>> { using type = float; };
template <> struct TweenValueOf<Vector2> { using type = Vector2; };
template <> struct TweenValueOf<Vector3> { using type = Vector3; };
template <> struct TweenValueOf<Color> { using type = Color; };
template <class Get>
using tween_value_t = typename TweenValueOf<std::decay_t<std::invoke_result_t<Get&>>>::type;
}  // namespace detail

struct DOTween {
    /// Tweens whatever `get` reads and `set` writes (a float, Vector2, Vector3 or Color, chosen by
    /// the getter's type) to `end` over `duration` seconds, with the default ease (OutQuad).
    template <class Get, class Set>
    static Tween To(Get get, Set set, detail::tween_value_t<Get> end, float duration) {
        using V = detail::tween_value_t<Get>;
        return Make(std::function<V()>(std::move(get)), std::function<void(V)>(std::move(set)), end,
                    duration);
    }
    /// Shakes the value away from where it starts and back: first towards `punch`, then
    /// `vibrato` swings per second of decreasing size, each opposite swing scaled by `elasticity`
    /// (0..1). Ends exactly on the start value.
    static Tween Punch(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 punch,
                       float duration, int vibrato = 10, float elasticity = 1);
    /// An empty sequence, playing (Linear ease) from the next frame unless paused.
    static hs::Sequence Sequence();

    /// Kills the tweens (not those inside sequences) whose target is `target`; with complete they
    /// first run to their end. Returns how many were killed.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    /// Whether a live tween has this target.
    static bool IsTweening(const Object* target);
    /// Live tweens outside sequences.
    static size_t ActiveCount();

    /// Advances every playing tween; the frame hook calls it, tests may too.
    static void Update(float deltaTime, float unscaledDeltaTime);
    /// Drops every tween without callbacks (Engine::Reset does this).
    static void Clear();

private:
    static Tween Make(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween Make(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
    static Tween Make(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
    static Tween Make(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
};

}  // namespace hs
