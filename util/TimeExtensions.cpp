/*
 * Counts fixed steps in a float the caller owns, and zeroes it before calling back, so a callback
 * that reads or refills the same float starts from 0.
 */
#include "util/TimeExtensions.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "util/detail/FloatText.h"

namespace hs::util {

bool TimeExtensions::FixedOverTime(float& time, float duration, std::function<void()> fun) {
    time += Time::step;
    Log::Info(util_detail::FloatText(time));
    if (duration <= time) {
        time = 0;
        if (fun) fun();
        return true;
    }
    return false;
}

void TimeExtensions::FixedInterval(float& time, float interval, std::function<void()> fun) {
    time += Time::step;
    if (interval <= time) {
        time = 0;
        if (fun) fun();
    }
}

}  // namespace hs::util
