// Timed transitions: a routine on a component that feeds a progress value in 0..1 to a callback
// once per frame for a given time, optionally holds at 1 and comes back to 0, then calls an end
// callback. Without a progress callback it is a plain delay. Call from the main thread in any
// phase; the routine itself runs in the frame routine pass and stops with its component.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace hs::util {

struct ComponentExtensions {
    using Progress = std::function<void(float)>;
    using End = std::function<void()>;

    /// Plain delay: `end` is called one frame after `duration` seconds of game time have passed
    /// since the frame after the call. Nothing runs, and an empty handle comes back, without `self`.
    static RoutineHandle Transition(Component* self, float duration = 1, End end = {});

    /// Rise from 0 to 1 over `duration` seconds, then `success(1)` and `end`.
    static RoutineHandle Transition(Component* self, Progress success, float duration = 1, End end = {});

    /// Rise over `duration`, hold at 1 for `keep` seconds and, with `reverse`, fall back to 0 over
    /// another `duration`; the last progress value is exactly 1 (plain) or 0 (reversed).
    static RoutineHandle Transition(Component* self, Progress success, float duration, bool reverse, float keep = 0,
                                    End end = {});

    // A captureless lambda as `end` could also become the `reverse` flag (through its function
    // pointer); this exact-match form keeps such calls on the (success, duration, end) overload.
    template <class F>
    requires(std::is_invocable_v<F&> && !std::is_same_v<std::remove_cvref_t<F>, End> &&
             !std::is_same_v<std::remove_cvref_t<F>, bool>) static RoutineHandle
        Transition(Component* self, Progress success, float duration, F&& end) {
        return Transition(self, std::move(success), duration, End(std::forward<F>(end)));
    }

    /// The progress at elapsed time t: rises linearly to 1 at `duration`, holds until
    /// `duration + keep`, falls to 0 at `2 * duration + keep`; only the upper bound is clamped.
    /// `duration` must be positive (the routine finishes at once otherwise and never asks).
    static float Progress01(float t, float duration, float keep);
};

}  // namespace hs::util
