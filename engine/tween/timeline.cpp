// The shared timeline: how the playhead walks through delay, loops and completion.
#include <algorithm>
#include <cmath>

#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/tween/internal/tween_core.h"

namespace hs::detail {

namespace {
// As a time step this means "run to the end": subtracting loop lengths from it never uses it up,
// so Advance stops at completion, at the start, on an interruption or at its segment limit.
constexpr float kInf = std::numeric_limits<float>::infinity();
// A frame is capped at a third of a second, so only a near-zero loop length reaches this; the
// rest of such a frame is dropped rather than spinning.
constexpr int kSegmentsPerTick = 4096;
constexpr int kSegmentsToComplete = 1 << 24;
// Sequence arithmetic (item start + child time) is not exact; closer than this is "there".
constexpr float kTimeEpsilon = 1e-6f;
}  // namespace

void TweenCore::Owner(const Object* o) {
    target = o;
    // The raw pointer alone cannot show that the object was destroyed; the weak token can, without
    // prolonging the object's life.
    targetToken = o ? std::weak_ptr<const void>(o->aliveToken()) : std::weak_ptr<const void>();
}

void TweenCore::Fire(const std::function<void()>& fn) const {
    if (fn && !TargetGone()) Guarded(target, "a tween callback", fn);
}

// Turns time within a loop into progress 0..1, mirrored where Odd holds: 0.5 of a 2 second loop
// gives 0.25, or 0.75 mirrored. A zero duration counts as finished, which also avoids dividing by
// zero.
float TweenCore::MapU(int loopIndex, float localTime) const {
    float u = duration > 0 ? localTime / duration : 1.0f;
    return Odd(loopIndex) ? 1 - u : u;
}

void TweenCore::EnsureStarted() {
    if (started) return;
    // Set before Startup, so a call back into here during it does not run it twice.
    started = true;
    Startup();
}

// Spends dt in segments that stop at loop boundaries, so each loop end is written and reported
// even if one step crosses several. With duration 1, local 0.75 and dt 0.5, the first segment
// reaches 1 and the second goes 0.25 into the next loop, if there is one.
void TweenCore::Advance(float dt, bool forward, int maxSegments) {
    const uint32_t e0 = epoch;
    // Writes and callbacks may kill, restart or seek this tween. After that, loop and local belong
    // to the newer call, so Advance must return without touching them.
    auto interrupted = [&] { return epoch != e0 || killed || TargetGone(); };

    if (!started) {
        if (!forward) return;
        EnsureStarted();
        if (interrupted()) return;
        Fire(onStart);
        if (interrupted()) return;
    }

    if (duration <= 0) {
        // No time to walk: the tween is either before its start or past its end.
        const int last = Endless() ? 0 : loops - 1;
        if (forward && !complete) {
            // Loops of no length are not walked one by one: the tween goes straight to the last,
            // and onStepComplete fires once whatever the loop count.
            loop = last;
            Move(0, 1, last, MoveMode::Forward);
            if (interrupted()) return;
            Fire(onUpdate);
            if (interrupted()) return;
            Fire(onStepComplete);
            if (interrupted()) return;
            complete = true;
            Fire(onComplete);
        } else if (!forward && complete) {
            complete = false;
            loop = 0;
            Move(1, 0, 0, MoveMode::Backward);
            if (interrupted()) return;
            Fire(onUpdate);
            if (interrupted()) return;
            // A nested tween leaves stopping and the rewind callback to the sequence that drives
            // it.
            if (!nested) {
                playing = false;
                Fire(onRewind);
            }
        }
        return;
    }

    float remaining = dt;
    if (forward) {
        if (complete) return;
        for (int seg = 0; remaining > 0 && seg < maxSegments; ++seg) {
            // A loop that ends exactly on a step rests at its end value; the next one is entered
            // only when more time arrives.
            if (local >= duration) {
                if (!Endless() && loop + 1 >= loops) {  // re-entered from a callback at the very end
                    if (!complete) {
                        complete = true;
                        Fire(onComplete);
                    }
                    return;
                }
                // A finished loop with time left: into the next one. Restart loops teleport back.
                ++loop;
                local = 0;
                if (loopType != LoopMode::PingPong) {
                    // Progress has to return from 1 to 0 before the new loop. In a sequence this
                    // jump also re-arms the callbacks, which would otherwise run in the first loop
                    // only. A ping-pong loop starts where the last one stopped and needs no jump.
                    Move(1, 0, loop, MoveMode::Jump);
                    if (interrupted()) return;
                }
            }
            const float from = local;
            if (remaining >= duration - local) {
                remaining -= duration - local;
                // Assigned rather than summed, so rounding cannot leave local just short of the
                // end and miss the tests below.
                local = duration;
            } else {
                local += remaining;
                remaining = 0;
            }
            // On a mirrored loop time runs forward while progress falls, so the mode is Backward
            // and a sequence walks its items in reverse.
            Move(MapU(loop, from), MapU(loop, local), loop, Odd(loop) ? MoveMode::Backward : MoveMode::Forward);
            if (interrupted()) return;
            Fire(onUpdate);
            if (interrupted()) return;
            if (local >= duration) {
                Fire(onStepComplete);
                if (interrupted()) return;
                if (!Endless() && loop + 1 >= loops) {
                    // Set before the callback, so code called from it already sees the tween as
                    // done.
                    complete = true;
                    Fire(onComplete);
                    return;
                }
            }
        }
        return;
    }

    // Separates arriving at the start from already being there, so onRewind is not repeated by a
    // call that moved nothing.
    bool moved = false;
    for (int seg = 0; remaining > 0 && seg < maxSegments; ++seg) {
        if (local <= 0) {
            if (loop == 0) break;
            --loop;
            local = duration;
            if (loopType != LoopMode::PingPong) {
                // Entering the previous loop from its end needs the opposite jump, from progress 0
                // to 1.
                Move(0, 1, loop, MoveMode::Jump);
                if (interrupted()) return;
            }
        }
        // Stepping back from the end reopens the tween, so it can complete again later.
        complete = false;
        const float from = local;
        if (remaining >= local) {
            remaining -= local;
            local = 0;
        } else {
            local -= remaining;
            remaining = 0;
        }
        moved = true;
        Move(MapU(loop, from), MapU(loop, local), loop, Odd(loop) ? MoveMode::Forward : MoveMode::Backward);
        if (interrupted()) return;
        Fire(onUpdate);
        if (interrupted()) return;
    }
    if (moved && loop == 0 && local <= 0 && !nested) {
        playing = false;
        Fire(onRewind);
    }
}

// Places the playhead directly, without firing this tween's callbacks. The position counts all
// loops but not the delay: with duration 2, position 5 is loop 2 at local 1.
void TweenCore::JumpTo(float position) {
    if (duration <= 0) {
        const bool end = position > 0;
        if (end) EnsureStarted();
        if (!started) return;
        complete = end;
        loop = end && !Endless() ? loops - 1 : 0;
        Move(end ? 0.f : 1.f, end ? 1.f : 0.f, loop, MoveMode::Jump);
        return;
    }
    position = std::max(position, 0.0f);
    if (!Endless()) position = std::min(position, TotalDuration());
    if (!started) {
        // Seeking an unstarted tween to its start changes nothing, so Startup still waits for the
        // first real advance.
        if (position <= 0) return;
        EnsureStarted();
    }
    // Must be read before loop and local are overwritten.
    const float fromU = MapU(loop, local);
    if (!Endless() && position >= TotalDuration()) {
        // The exact end belongs to the last loop. For three loops of 1 second, dividing position 3
        // would give loop 3 at 0 instead of loop 2 at 1.
        loop = loops - 1;
        local = duration;
        complete = true;
    } else {
        loop = static_cast<int>(std::floor(position / duration));
        if (!Endless()) loop = std::min(loop, loops - 1);
        local = std::clamp(position - static_cast<float>(loop) * duration, 0.0f, duration);
        complete = false;
    }
    Move(fromU, MapU(loop, local), loop, MoveMode::Jump);
}

void TweenCore::Tick(float dt) {
    // Written as a negation so that a NaN step is refused too.
    if (killed || !playing || !(dt > 0)) return;
    if (TargetGone()) {
        KillQuiet();
        return;
    }
    if (!backwards) {
        if (!complete) {
            if (delayElapsed < delay) {
                delayElapsed += dt;
                if (delayElapsed < delay) return;
                // Time beyond the delay is carried into the tween: with delay 1, elapsed 0.9 and
                // dt 0.25, the tween advances by about 0.15.
                dt = delayElapsed - delay;
                delayElapsed = delay;
                if (!(dt > 0)) return;
            }
            Advance(dt, true, kSegmentsPerTick);
        }
        // Tested again because callbacks during Advance may have killed, reversed or restarted it.
        if (!killed && complete && !backwards && !TargetGone()) {
            if (autoKill) KillNow(false);
            else playing = false;
        }
    } else {
        // A completed zero-length tween may also have loop 0 and local 0, yet it still has to be
        // undone, hence the test of complete.
        if (!started || (loop == 0 && local <= 0 && !complete)) {
            playing = false;
            return;
        }
        Advance(dt, false, kSegmentsPerTick);
    }
    if (!killed && TargetGone()) KillQuiet();
}

void TweenCore::DriveTo(float t, MoveMode mode) {
    if (killed || TargetGone()) return;
    const float p = t - delay;
    if (mode == MoveMode::Jump) {
        JumpTo(duration <= 0 ? p : std::max(p, 0.0f));
        return;
    }
    if (duration <= 0) {
        // An instant: reached going forward at its time, left going backward at its time.
        if (mode == MoveMode::Forward && p >= 0 && !complete) Advance(kInf, true, kSegmentsToComplete);
        if (mode == MoveMode::Backward && p <= 0 && complete) Advance(kInf, false, kSegmentsToComplete);
        return;
    }
    const float full = TotalDuration();
    if (p <= 0) {
        // Running back without a time limit lands exactly on the start, however large the last
        // step was.
        if (started && (complete || Position() > 0)) Advance(kInf, false, kSegmentsToComplete);
        return;
    }
    if (p >= full) {
        if (!complete) Advance(kInf, true, kSegmentsToComplete);
        return;
    }
    const float delta = p - Position();
    // Without this, rounding noise would cause tiny steps back and forth, each with its own
    // onUpdate.
    if (std::fabs(delta) <= kTimeEpsilon && started) return;
    if (delta > 0 || !started) Advance(std::max(delta, 0.0f), true, kSegmentsToComplete);
    else Advance(-delta, false, kSegmentsToComplete);
}

void TweenCore::CompleteNow() {
    if (killed || complete || completing) return;
    completing = true;
    // Clears the flag on each of the return paths below.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{completing};
    // Makes an Advance already on the stack stop when control returns to it, since its saved epoch
    // no longer matches.
    ++epoch;
    const uint32_t e0 = epoch;
    delayElapsed = delay;
    backwards = false;
    // Infinite time would never finish an endless tween, so it jumps to the end of its current
    // loop instead.
    if (Endless()) {
        if (!started) {
            EnsureStarted();
            Fire(onStart);
            if (epoch != e0 || killed) return;
        }
        const float fromU = MapU(loop, local);
        local = duration;
        complete = true;
        Move(fromU, MapU(loop, local), loop, MoveMode::Jump);
        if (epoch != e0 || killed) return;
        Fire(onStepComplete);
        if (epoch != e0 || killed) return;
        Fire(onComplete);
        return;
    }
    Advance(kInf, true, kSegmentsToComplete);
    if (epoch == e0 && !killed && !complete) {
        // Only a pathological loop count gets here; land on the end without the rest.
        JumpTo(TotalDuration());
        complete = true;
        Fire(onComplete);
    }
}

void TweenCore::KillNow(bool completeFirst) {
    if (killed || dying) return;
    dying = true;  // a callback run while completing may ask again
    if (completeFirst) CompleteNow();
    // Completing may have ended it by another route, such as KillQuiet, which does not look at
    // dying.
    if (killed) return;
    // Marked dead before OnKilled and onKill, so anything they call finds the tween already ended.
    killed = true;
    playing = false;
    ++epoch;
    OnKilled(false);
    Fire(onKill);
}

void TweenCore::KillQuiet() {
    if (killed) return;
    killed = true;
    playing = false;
    ++epoch;
    OnKilled(true);
}

void TweenCore::RestartNow() {
    if (killed) return;
    ++epoch;
    // Puts the start values back. started stays true, so Startup and onStart are not run a second
    // time.
    if (started) JumpTo(0);
    loop = 0;
    local = 0;
    complete = false;
    delayElapsed = 0;
    backwards = false;
    playing = true;
}

void TweenCore::GotoNow(float position) {
    if (killed) return;
    ++epoch;
    // The delay counts as spent; otherwise the next ticks would wait it out before moving on from
    // the new position.
    delayElapsed = delay;
    JumpTo(position);
}

}  // namespace hs::detail
