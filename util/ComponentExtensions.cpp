#include "util/ComponentExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace hs::util {

namespace {

void Finish(const ComponentExtensions::Progress& success, bool reverse, const ComponentExtensions::End& end) {
    if (success) success(reverse ? 0.0f : 1.0f);
    if (end) end();
}

// Parameters by value: the routine outlives the call that made it.
Routine TransitionRoutine(ComponentExtensions::Progress success, float duration, bool reverse, float keep,
                          ComponentExtensions::End end) {
    if (duration <= 0) {
        Finish(success, reverse, end);
        co_return;
    }
    co_await NextFrame();
    const double start = Time::now;
    const float total = reverse ? keep + 2 * duration : keep + duration;
    // The loop tests the elapsed time of the previous step, so the frame that first reaches the
    // total still delivers its (slightly overshooting) value and the end comes one frame later.
    float last = 0;
    while (last < total) {
        const float t = static_cast<float>(Time::now - start);
        last = t;
        if (success) success(ComponentExtensions::Progress01(t, duration, keep));
        co_await NextFrame();
    }
    Finish(success, reverse, end);
}

RoutineHandle StartOn(Component* self, ComponentExtensions::Progress success, float duration, bool reverse, float keep,
                      ComponentExtensions::End end) {
    if (!self) return {};
    return self->StartRoutine(TransitionRoutine(std::move(success), duration, reverse, keep, std::move(end)));
}

}  // namespace

float ComponentExtensions::Progress01(float t, float duration, float keep) {
    const float a = duration + keep * 0.5f;
    const float r = a / duration;
    return std::min(1.0f, r * (1.0f - std::fabs(t - a) / a));
}

RoutineHandle ComponentExtensions::Transition(Component* self, float duration, End end) {
    return StartOn(self, {}, duration, false, 0, std::move(end));
}

RoutineHandle ComponentExtensions::Transition(Component* self, Progress success, float duration, End end) {
    return StartOn(self, std::move(success), duration, false, 0, std::move(end));
}

RoutineHandle ComponentExtensions::Transition(Component* self, Progress success, float duration, bool reverse,
                                              float keep, End end) {
    return StartOn(self, std::move(success), duration, reverse, keep, std::move(end));
}

}  // namespace hs::util
