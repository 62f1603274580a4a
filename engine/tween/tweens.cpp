// The running-tween registry, its frame hook, the handle operations and the Tweens entry points.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/internal/tween_core.h"
#include "engine/tween/internal/value_tweens.h"
#include "engine/tween/tween.h"

namespace hs {

namespace detail {

// The hook lambdas and the callers below share one registry through this function, so the hooks
// are in place before the first tween is stored.
TweenRegistry& TweenList() {
    static TweenRegistry r;
    // Hooked on first use, so a program that never tweens pays nothing per frame.
    static const bool hooked = [] {
        // Both deltas are read when the hook runs, not when it is added, so Advance gets the
        // current values.
        Engine::AddHook(Phase::AfterFrame, "tween", [] { Tweens::Advance(Time::delta, Time::realDelta); });
        Engine::AddHook(Phase::Reset, "tween", [] { Tweens::Clear(); });
        return true;
    }();
    (void)hooked;
    return r;
}

// The registry and the returned handle share ownership of the core, so a tween runs on after the
// caller drops the handle.
Tween AdoptTween(std::shared_ptr<TweenCore> core) {
    TweenList().tweens.push_back(core);
    return Tween(std::move(core));
}

}  // namespace detail

namespace {
// NaN, infinity, zero and negative lengths become 0. The isfinite test is needed because infinity
// would pass d > 0.
float SafeDuration(float d) { return std::isfinite(d) && d > 0 ? d : 0.0f; }

// The gate in front of the control methods: an empty handle or a killed tween is ignored silently,
// a nested one with a warning. After a true result the caller may use core_ without a null check.
bool Controllable(const std::shared_ptr<detail::TweenCore>& c, const char* op) {
    if (!c || c->killed) return false;
    if (c->nested) {
        Log::Warning(std::string("Tween::") + op + ": a tween inside a sequence follows the sequence");
        return false;
    }
    return true;
}

// After Finish or Kill(true) a top-level tween either dies or waits at its end.
void Settle(detail::TweenCore& c) {
    // Callbacks run by CompleteNow may have killed or reversed the tween, so its state is read
    // afresh here.
    if (c.killed || !c.complete || c.backwards) return;
    if (c.autoKill) c.KillNow(false);
    else c.playing = false;
}
}  // namespace

// ---- handle: options ----

bool Tween::IsAlive() const { return core_ && !core_->killed; }

// Keeps easeParams, so parameters set earlier through the other overload stay stored.
Tween& Tween::Curve(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}
Tween& Tween::Curve(Ease ease, EaseParams params) {
    if (core_) {
        core_->ease = ease;
        core_->easeParams = params;
    }
    return *this;
}
Tween& Tween::Delay(float seconds) {
    // Non-finite delays are caught before max, which would let infinity through.
    if (core_) core_->delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    return *this;
}
Tween& Tween::Loops(int loops, LoopMode type) {
    if (core_) {
        // Any negative count is stored as -1 and 0 is raised to 1: Loops(-5) gives -1, Loops(0)
        // gives 1, Loops(3) gives 3.
        core_->loops = loops < 0 ? -1 : std::max(loops, 1);
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::Owner(const Object* target) {
    if (core_) core_->Owner(target);
    return *this;
}
Tween& Tween::AutoRelease(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
    return *this;
}
Tween& Tween::RealTime(bool realTime) {
    if (core_) core_->realTime = realTime;
    return *this;
}
Tween& Tween::Relative(bool relative) {
    // Has to be set before Inverted, because MakeFrom reads this flag at once to work out the
    // start value.
    if (core_) core_->relative = relative;
    return *this;
}
Tween& Tween::Inverted() {
    // For a value tween that has not started, this swaps the ends and writes the start value
    // immediately, without waiting for a tick.
    if (core_ && !core_->MakeFrom()) Log::Error("Tween::Inverted: only value tweens can play from a value");
    return *this;
}
// Like the other callback setters, this replaces the stored function instead of adding to it.
Tween& Tween::OnBegin(std::function<void()> fn) {
    if (core_) core_->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnTick(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnLoopEnd(std::function<void()> fn) {
    if (core_) core_->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnDone(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnRewound(std::function<void()> fn) {
    if (core_) core_->onRewind = std::move(fn);
    return *this;
}
Tween& Tween::OnEnd(std::function<void()> fn) {
    if (core_) core_->onKill = std::move(fn);
    return *this;
}

// ---- handle: control ----

void Tween::Pause() {
    if (!Controllable(core_, "Pause")) return;
    core_->playing = false;
    ++core_->epoch;
}
void Tween::Play() {
    if (!Controllable(core_, "Play")) return;
    // A tween that finished forward has nowhere left to go, so Play leaves it stopped.
    if (core_->complete && !core_->backwards) return;
    core_->playing = true;
}
void Tween::Forward() {
    if (!Controllable(core_, "Forward")) return;
    // epoch moves only on a real change of direction, so Forward on a tween already going forward
    // leaves it alone.
    if (core_->backwards) ++core_->epoch;
    core_->backwards = false;
    // A tween marked complete stays stopped here, while Backward plays regardless of complete.
    core_->playing = !core_->complete;
}
void Tween::Backward() {
    if (!Controllable(core_, "Backward")) return;
    if (!core_->backwards) ++core_->epoch;
    core_->backwards = true;
    core_->playing = true;
}
void Tween::Restart() {
    if (Controllable(core_, "Restart")) core_->RestartNow();
}
void Tween::Finish() {
    if (!Controllable(core_, "Complete")) return;
    auto keep = core_;  // a callback may drop the last other handle
    keep->CompleteNow();
    Settle(*keep);
}
void Tween::Kill(bool complete) {
    if (!Controllable(core_, "Kill")) return;
    // A callback run by KillNow may drop the other references; keep holds the core until the call
    // returns.
    auto keep = core_;
    keep->KillNow(complete);
}
void Tween::Seek(float seconds) {
    if (Controllable(core_, "Seek") && std::isfinite(seconds)) core_->GotoNow(seconds);
}

// ---- handle: state ----

bool Tween::IsPlaying() const { return IsAlive() && core_->playing; }
// Unlike IsPlaying, this does not ask whether the tween is alive, so a handle can still report
// completion after a kill.
bool Tween::IsDone() const { return core_ && core_->complete; }
bool Tween::IsReversed() const { return core_ && core_->backwards; }
float Tween::Elapsed() const { return core_ ? core_->Position() : 0.0f; }
float Tween::Duration() const { return core_ ? core_->duration : 0.0f; }
float Tween::TotalDuration() const { return core_ ? core_->TotalDuration() : 0.0f; }
int Tween::LoopsDone() const {
    if (!core_) return 0;
    // loop is zero-based, so a loop that has reached its end is added: in loop 2 with local at
    // duration the result is 3. The started test keeps a zero-length tween, where 0 >= 0 holds,
    // from counting a loop before it begins.
    return core_->loop + (core_->local >= core_->duration && core_->started ? 1 : 0);
}
const Object* Tween::target() const { return core_ ? core_->target : nullptr; }

// ---- Tweens ----

Tween Tweens::Make(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    // The tween is registered last, once its duration is set, so the registry receives it fully
    // set up.
    auto c = detail::MakeValueCore(std::move(get), std::move(set), end);
    c->duration = SafeDuration(duration);
    return detail::AdoptTween(std::move(c));
}
Tween Tweens::Make(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
    auto c = detail::MakeValueCore(std::move(get), std::move(set), end);
    c->duration = SafeDuration(duration);
    return detail::AdoptTween(std::move(c));
}
Tween Tweens::Make(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    auto c = detail::MakeValueCore(std::move(get), std::move(set), end);
    c->duration = SafeDuration(duration);
    return detail::AdoptTween(std::move(c));
}
Tween Tweens::Make(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    auto c = detail::MakeValueCore(std::move(get), std::move(set), end);
    c->duration = SafeDuration(duration);
    return detail::AdoptTween(std::move(c));
}

Tween Tweens::Punch(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 punch, float duration,
                    int vibrato, float elasticity) {
    auto c = detail::MakePunchCore(std::move(get), std::move(set), punch, vibrato, elasticity);
    // Must be set before the tween starts, since Startup derives the number of swings from it.
    c->duration = SafeDuration(duration);
    return detail::AdoptTween(std::move(c));
}

hs::Sequence Tweens::NewSequence() {
    auto c = std::make_shared<detail::SequenceCore>();
    detail::TweenList().tweens.push_back(c);
    return hs::Sequence(std::move(c));
}

namespace {
// Nested tweens are left out because they follow their sequence. TargetGone rejects a tween whose
// object is gone, even if another object now has the same address.
bool Targets(const detail::TweenCore& c, const Object* target) {
    return !c.killed && !c.nested && c.target == target && target != nullptr && !c.TargetGone();
}

// Kill may run from a tween callback while the registry is walked, so it works on a copy.
int KillWhere(const std::function<bool(const detail::TweenCore&)>& match, bool complete) {
    auto list = detail::TweenList().tweens;
    int n = 0;
    for (auto& c : list) {
        // Callbacks of an earlier KillNow may have killed a later entry, so killed is tested again
        // at each step and such a tween is not counted.
        if (c->killed || c->nested || !match(*c)) continue;
        c->KillNow(complete);
        ++n;
    }
    return n;
}
}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const detail::TweenCore& c) { return Targets(c, target); }, complete);
}

int Tweens::KillAll(bool complete) {
    return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

bool Tweens::HasTweens(const Object* target) {
    if (!target) return false;
    for (auto& c : detail::TweenList().tweens)
        if (Targets(*c, target)) return true;
    return false;
}

size_t Tweens::Count() {
    size_t n = 0;
    // Killed and nested cores can stay listed until the outermost Advance sweeps them, so the size
    // of the list would be too high.
    for (auto& c : detail::TweenList().tweens)
        if (!c->killed && !c->nested) ++n;
    return n;
}

void Tweens::Advance(float deltaTime, float unscaledDeltaTime) {
    auto& r = detail::TweenList();
    // A depth, not a flag: if a callback calls Advance again, the sweep below waits for the
    // outermost walk, or indices would shift under it.
    ++r.updating;
    // Tweens made during this walk are appended and first advance next frame.
    const size_t n = r.tweens.size();
    // The second bound is needed because Clear can empty the list in the middle of the walk.
    for (size_t i = 0; i < n && i < r.tweens.size(); ++i) {
        // A copy of the pointer, since an append may reallocate the vector and Clear may drop the
        // registry's share during Tick.
        std::shared_ptr<detail::TweenCore> c = r.tweens[i];
        if (c->killed || c->nested) continue;
        // A getter or setter that throws ends its own tween; the others go on.
        const float step = c->realTime ? unscaledDeltaTime : deltaTime;
        if (!Guarded(c->target, "a tween's value", [&] { c->Tick(step); })) c->KillQuiet();
    }
    --r.updating;
    if (r.updating == 0)
        std::erase_if(r.tweens, [](const std::shared_ptr<detail::TweenCore>& c) { return c->killed || c->nested; });
}

void Tweens::Clear() {
    auto& r = detail::TweenList();
    // The list is emptied before the first KillQuiet, so anything that call sets off finds an
    // empty registry.
    auto list = std::move(r.tweens);
    r.tweens.clear();
    for (auto& c : list) c->KillQuiet();
}

}  // namespace hs
