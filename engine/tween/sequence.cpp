// Sequences: items placed on one timeline, driven in time order so that later items win where
// they overlap, and in reverse order going backward so earlier items' start values come back.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/internal/tween_core.h"

namespace hs {

namespace detail {

// Keeps the items sorted by start time. upper_bound places an item after those with the same time,
// so ties keep the order they were added in: a new item at 1 among 0, 1, 1, 2 lands just before
// the 2.
void SequenceCore::Insert(Item item) {
    auto pos =
        std::upper_bound(items.begin(), items.end(), item.at, [](float at, const Item& it) { return at < it.at; });
    items.insert(pos, std::move(item));
}

// Moving all items by the same amount keeps them sorted. lastTweenAt moves too, so a following
// With still lines up with the same tween.
void SequenceCore::Shift(float seconds) {
    for (auto& it : items) it.at += seconds;
    duration += seconds;
    lastTweenAt += seconds;
}

void SequenceCore::Move(float /*fromU*/, float toU, int /*loopIndex*/, MoveMode mode) {
    float to = duration;
    if (toU < 1) {
        // The ease bends the time of the whole sequence, and the clamp keeps an overshooting curve
        // inside the timeline. With duration 2 and Linear, toU 0.25 gives 0.5, so an item placed
        // at 0.3 is driven to its own 0.2.
        const float w = ease == Ease::Linear ? toU : Evaluate(ease, toU, easeParams);
        to = duration * std::clamp(w, 0.0f, 1.0f);
    }
    // A jump takes its direction from the old playhead, so this must come before time is
    // overwritten.
    const bool ascending = mode == MoveMode::Forward || (mode == MoveMode::Jump && to >= time);
    time = to;
    const uint32_t e0 = epoch;
    const size_t n = items.size();
    for (size_t k = 0; k < n; ++k) {
        Item& it = items[ascending ? k : n - 1 - k];
        const float t = to - it.at;
        if (it.callback) {
            if (mode == MoveMode::Forward) {
                // Later forward moves also see t >= 0; the flag limits the callback to one call
                // per pass.
                if (!it.fired && t >= 0) {
                    it.fired = true;
                    Fire(it.callback);
                }
            } else if (mode == MoveMode::Backward) {
                // Going backward only re-arms the callback, ready for the next forward pass.
                if (t <= 0) it.fired = false;
            } else {
                // A callback exactly at the landing point stays armed, so a jump to 0 lets one
                // placed at 0 run on the next forward move.
                it.fired = t > 0;
            }
        } else {
            it.tween->DriveTo(t, mode);
        }
        // A callback or a child's write may have killed or moved this sequence, and the remaining
        // items must not be driven to the outdated time.
        if (epoch != e0 || killed || TargetGone()) return;
    }
}

void SequenceCore::OnKilled(bool quiet) {
    for (auto& it : items) {
        if (!it.tween) continue;
        // A quiet end passes down quietly, so the children's onKill is skipped as well.
        if (quiet) it.tween->KillQuiet();
        else it.tween->KillNow(false);
    }
}

}  // namespace detail

detail::SequenceCore* Sequence::seq() const { return static_cast<detail::SequenceCore*>(core_.get()); }

namespace {
// Structure changes are refused once the timeline has run: items already passed would never play.
bool Editable(detail::SequenceCore* s, const char* op) {
    if (!s) return false;
    if (s->started || s->killed || s->nested) {
        Log::Error(std::string("Sequence::") + op +
                   ": a sequence cannot change once it has started, been killed or been nested");
        return false;
    }
    return true;
}

std::shared_ptr<detail::TweenCore> Adoptable(detail::SequenceCore* s, const std::shared_ptr<detail::TweenCore>& c,
                                             const char* op) {
    const char* why = nullptr;
    // The empty case must come first, since the later tests dereference c.
    if (!c) why = "the tween is empty";
    else if (c.get() == s) why = "a sequence cannot contain itself";
    else if (c->nested) why = "the tween is already in a sequence";
    else if (c->killed) why = "the tween has been killed";
    else if (c->started) why = "the tween is already playing";
    if (why) {
        Log::Error(std::string("Sequence::") + op + ": " + why);
        return nullptr;
    }
    if (c->Endless()) {
        Log::Error(std::string("Sequence::") + op + ": endless loops inside a sequence play once");
        // An endless child would have infinite length and leave no end for later items to follow.
        c->loops = 1;
    }
    return c;
}
}  // namespace

Sequence& Sequence::Add(float at, const Tween& t, const char* op) {
    auto* s = seq();
    if (!Editable(s, op)) return *this;
    auto c = Adoptable(s, t.core_, op);
    if (!c) return *this;
    c->nested = true;
    // The slot covers the child's delay as well as its loops, because DriveTo subtracts the delay
    // from the time it is given.
    const float length = c->delay + c->TotalDuration();
    if (at < 0) {  // prepend
        // Shifting first makes room at 0. With duration 2, prepending a child of delay 0.5 and
        // total 1 moves the rest by 1.5 and makes the duration 3.5.
        s->Shift(length);
        at = 0;
    }
    s->Insert({at, length, c, {}, false});
    s->duration = std::max(s->duration, at + length);
    s->lastTweenAt = at;
    return *this;
}

Sequence& Sequence::Then(const Tween& t) { return seq() ? Add(seq()->duration, t, "Then") : *this; }
Sequence& Sequence::With(const Tween& t) { return seq() ? Add(seq()->lastTweenAt, t, "With") : *this; }
// A negative time must not reach Add, which would take it as a request to prepend.
Sequence& Sequence::At(float seconds, const Tween& t) { return Add(std::max(seconds, 0.0f), t, "At"); }
Sequence& Sequence::Before(const Tween& t) { return Add(-1, t, "Before"); }

Sequence& Sequence::Wait(float seconds) {
    // A wait is no item, just a longer duration, so a trailing one also counts in the length of
    // each loop.
    if (Editable(seq(), "Wait") && seconds > 0) seq()->duration += seconds;
    return *this;
}

Sequence& Sequence::WaitBefore(float seconds) {
    if (Editable(seq(), "WaitBefore") && seconds > 0) seq()->Shift(seconds);
    return *this;
}

Sequence& Sequence::Call(std::function<void()> fn) {
    if (!seq()) return *this;
    return CallAt(seq()->duration, std::move(fn));
}

Sequence& Sequence::CallAt(float seconds, std::function<void()> fn) {
    auto* s = seq();
    // An empty function is refused because Move tells the two kinds of item apart by the callback
    // and would otherwise dereference the null tween.
    if (!Editable(s, "CallAt") || !fn) return *this;
    seconds = std::max(seconds, 0.0f);
    s->Insert({seconds, 0, nullptr, std::move(fn), false});
    // lastTweenAt is left alone, so With after a Call still joins the last tween.
    s->duration = std::max(s->duration, seconds);
    return *this;
}

}  // namespace hs
