// Internal to engine/tween: the timeline every tween shares (delay, duration, loops, ease, play
// state, callbacks) and the sequence that drives nested timelines. What a tween writes lives in a
// subclass's Startup/Move; the timeline never knows the value type. Not for game code.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace hs::detail {

enum class MoveMode {
    Forward,   ///< the playhead passes from `from` to `to` going forward: callbacks fire
    Backward,  ///< going backward
    Jump,      ///< teleports: no callbacks
};

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Options.
    float delay = 0;
    float duration = 0;
    int loops = 1;  ///< -1: endless
    LoopMode loopType = LoopMode::Restart;
    Ease ease = kDefaultEase;
    EaseParams easeParams;
    bool autoKill = true;
    bool realTime = false;
    bool relative = false;
    const Object* target = nullptr;
    std::weak_ptr<const void> targetToken;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onRewind, onKill;

    // State. The playhead is (loop, local) rather than one float so loop ends are exact.
    float delayElapsed = 0;
    int loop = 0;
    float local = 0;  ///< seconds into `loop`, 0..duration
    bool started = false;
    bool complete = false;
    bool playing = true;
    bool backwards = false;
    bool killed = false;
    bool nested = false;                     ///< owned by a sequence
    bool completing = false, dying = false;  ///< re-entry guards
    /// Bumped by every outside change of the playhead, so a walk interrupted by a callback stops.
    uint32_t epoch = 0;

    bool Endless() const { return loops < 0; }
    bool TargetGone() const { return target != nullptr && targetToken.expired(); }
    float TotalDuration() const {
        return Endless() ? std::numeric_limits<float>::infinity() : duration * static_cast<float>(loops);
    }
    float Position() const { return static_cast<float>(loop) * duration + local; }
    void Owner(const Object* o);

    /// Top-level per-frame advance.
    void Tick(float dt);
    /// Nested: puts the playhead `t` seconds after the item's start (delay included; may lie
    /// outside the item), walking there with callbacks unless mode is Jump.
    void DriveTo(float t, MoveMode mode);
    /// Runs to the end with callbacks (an endless tween: to the end of its current loop).
    void CompleteNow();
    void KillNow(bool complete);
    /// Killed because its target died: no callbacks at all.
    void KillQuiet();
    void RestartNow();
    void GotoNow(float position);
    /// Value tweens: swap start and end (see Tween::Inverted). Returns false if not a value tween.
    virtual bool MakeFrom() { return false; }

protected:
    /// Captures start values; called once, just before the first write.
    virtual void Startup() {}
    /// Writes the state at normalised loop time `toU` (0..1, ping-pong already applied) of `loopIndex`.
    virtual void Move(float fromU, float toU, int loopIndex, MoveMode mode) = 0;
    /// Sequences kill what they own, quietly or with callbacks.
    virtual void OnKilled(bool /*quiet*/) {}
    /// Calls fn unless the target has died.
    void Fire(const std::function<void()>& fn) const;

private:
    void EnsureStarted();
    /// Walks the playhead by `dt` seconds; stops early at the end, at the start, or when a callback
    /// changes the tween.
    void Advance(float dt, bool forward, int maxSegments);
    void JumpTo(float position);
    float MapU(int loopIndex, float localTime) const;
    bool Odd(int loopIndex) const { return loopType == LoopMode::PingPong && (loopIndex & 1); }
};

class SequenceCore final : public TweenCore {
public:
    struct Item {
        float at = 0;
        float length = 0;
        std::shared_ptr<TweenCore> tween;  ///< or
        std::function<void()> callback;
        bool fired = false;
    };
    SequenceCore() { ease = Ease::Linear; }

    std::vector<Item> items;
    float lastTweenAt = 0;
    /// Where the children were last put, in sequence seconds.
    float time = 0;

    void Insert(Item item);
    void Shift(float seconds);

protected:
    void Move(float fromU, float toU, int loopIndex, MoveMode mode) override;
    void OnKilled(bool quiet) override;
};

/// The list of top-level tweens.
struct TweenRegistry {
    std::vector<std::shared_ptr<TweenCore>> tweens;
    int updating = 0;
};
TweenRegistry& TweenList();

}  // namespace hs::detail
