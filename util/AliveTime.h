// AliveTime: a timer record its owner ticks in every physics step (FixedUpDate from
// OnStep). It counts a lifetime towards Duration and calls OverFun when it is reached, and
// can call IntervalFun at a base interval varied at random on every tick. A plain record, not a
// component: its settings are designer values of the owning component and are reflected for
// JSON and field copies (the two callbacks are runtime wiring and are not reflected).
#pragma once

#include <functional>

#include "engine/core/reflection.h"

namespace hs::util {

struct AliveTime {
    using IntervalCallback = std::function<void(float aliveSecond, float surplus)>;

    float Duration = 1;             ///< seconds of the lifetime
    float AliveSecond = 0;          ///< seconds lived since the last start
    float Interval = 0.25f;         ///< base interval, seconds
    float LastAlive = 0;            ///< seconds counted towards the next interval tick (negative: first delay pending)
    float Change = 0;               ///< largest random deviation of an interval from Interval, seconds
    float LastInterval = 0.25f;     ///< length of the interval being counted, seconds
    bool On = false;                ///< running
    std::function<void()> OverFun;  ///< end callback; without it the timer never stops by itself
    IntervalCallback IntervalFun;   ///< (seconds lived, surplus seconds carried into the next interval)

    HS_FIELDS(AliveTime, HS_FIELD(AliveTime, Duration), HS_FIELD(AliveTime, AliveSecond), HS_FIELD(AliveTime, Interval),
              HS_FIELD(AliveTime, LastAlive), HS_FIELD(AliveTime, Change), HS_FIELD(AliveTime, LastInterval),
              HS_FIELD(AliveTime, On))

    void Start();
    void Stop();
    void StartTime(float time, std::function<void()> endFun = {});
    void SetInterval(IntervalCallback intervalFun, float second = 1, float change = 0);
    void SetInterval(std::function<void()> intervalFun, float second = 1, float change = 0);
    /// Delays the next interval tick by `delay` seconds (logged).
    void SetLastInterval(float delay);
    /// Restarts the lifetime count; nothing else changes.
    void RefreshTime();
    void ExtendTime(float time);
    /// Duration - AliveSecond, or 0 once that is not positive.
    float SurplusTime() const;
    /// The tick; the owner calls it in every physics step.
    void FixedUpDate();

private:
    float DrawInterval() const;
};

}  // namespace hs::util
