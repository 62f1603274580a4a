/*
 * Counts a lifetime and a repeating interval from one fixed-step tick. Start and StartTime zero
 * both counts and switch the timer on, SetInterval installs the tick callback and draws its first
 * length, and FixedUpDate advances both counts while On is set, the lifetime first.
 */
#include "util/AliveTime.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "util/detail/FloatText.h"

namespace hs::util {

void AliveTime::Start() {
    AliveSecond = 0;
    LastAlive = 0;
    On = true;
}

void AliveTime::Stop() { On = false; }

void AliveTime::StartTime(float time, std::function<void()> endFun) {
    OverFun = std::move(endFun);
    Duration = time;
    AliveSecond = 0;
    On = true;
    LastAlive = 0;
}

void AliveTime::SetInterval(IntervalCallback intervalFun, float second, float change) {
    IntervalFun = std::move(intervalFun);
    Interval = second;
    Change = change;
    LastInterval = DrawInterval();
}

void AliveTime::SetInterval(std::function<void()> intervalFun, float second, float change) {
    IntervalCallback wrapped;
    // An empty function stays an empty callback, so FixedUpDate's test skips it rather than
    // calling a wrapper around nothing.
    if (intervalFun) wrapped = [f = std::move(intervalFun)](float, float) { f(); };
    SetInterval(std::move(wrapped), second, change);
}

void AliveTime::SetLastInterval(float delay) {
    Log::Info("设置初次触发延迟" + util_detail::FloatText(delay) + "秒");
    // Call this after Start or StartTime, which reset LastAlive to 0. The delay precedes a whole
    // interval: 1 with an interval of 0.25 ticks first after 1.25 seconds.
    LastAlive = -delay;
}

void AliveTime::RefreshTime() { AliveSecond = 0; }

void AliveTime::ExtendTime(float time) { Duration += time; }

float AliveTime::SurplusTime() const {
    const float left = Duration - AliveSecond;
    return left > 0 ? left : 0;
}

float AliveTime::DrawInterval() const {
    if (Change == 0) return Interval;
    return Interval + Random::Range(-Change, Change);
}

void AliveTime::FixedUpDate() {
    if (!On) return;
    const float step = Time::step;
    AliveSecond += step;
    if (OverFun && AliveSecond >= Duration) {
        On = false;
        // Copy first: the end callback may restart this timer with a new one.
        auto over = OverFun;
        over();
    }
    // Also in the step that has just ended the timer, as the owner may rely on a last tick.
    if (IntervalFun) {
        LastAlive += step;
        if (LastAlive >= LastInterval) {
            // Subtracting keeps the surplus, so ticks don't drift; one step fires at most one
            // tick.
            LastAlive -= LastInterval;
            auto tick = IntervalFun;
            tick(AliveSecond, LastAlive);
            LastInterval = DrawInterval();
        }
    }
}

}  // namespace hs::util
