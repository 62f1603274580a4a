// Fixed-step timing helpers for code that runs in every physics step (OnStep): they add
// Time::step to a caller-held accumulator and fire when it reaches a limit.
#pragma once

#include <functional>

namespace hs::util {

struct TimeExtensions {
    /// Adds the fixed step to `time` and logs the new value; once `duration` <= `time`, resets
    /// `time` to 0, calls `fun` and returns true.
    static bool FixedOverTime(float& time, float duration, std::function<void()> fun = {});
    /// Adds the fixed step to `time`; once `interval` <= `time`, resets `time` to 0 (the surplus
    /// of that step is dropped) and calls `fun`.
    static void FixedInterval(float& time, float interval, std::function<void()> fun = {});
};

}  // namespace hs::util
