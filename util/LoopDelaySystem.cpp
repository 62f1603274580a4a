/*
 * Runs a counted callback loop as a routine. The three public overloads reduce their arguments to
 * one form, an indexed callback and a delay function, and StartCount starts CountLoop with them on
 * the component.
 */
#include "util/LoopDelaySystem.h"

namespace hs::util {

namespace {

// Parameters are taken by value because the routine outlives the call that starts it. With num 0
// or less it goes straight to endFun.
Routine CountLoop(int num, std::function<void(int)> fun, std::function<float(int)> delayTime, bool funPriority,
                  LoopDelaySystem::End endFun) {
    for (int i = 0; i < num; ++i) {
        // Asked before fun(i) even when fun has priority, so delayTime(i) can't depend on what
        // that call does.
        const float pause = delayTime ? delayTime(i) : 0.0f;
        if (funPriority && fun) fun(i);
        co_await Seconds(std::max(pause, LoopDelaySystem::kMinimumPause));
        if (!funPriority && fun) fun(i);
    }
    if (endFun) endFun();
}

RoutineHandle StartCount(Component* self, int num, std::function<void(int)> fun, std::function<float(int)> delayTime,
                         bool funPriority, LoopDelaySystem::End endFun) {
    if (!self) return {};
    return self->StartRoutine(CountLoop(num, std::move(fun), std::move(delayTime), funPriority, std::move(endFun)));
}

std::function<float(int)> Constant(float d) {
    return [d](int) { return d; };
}

}  // namespace

RoutineHandle LoopDelaySystem::LoopDelay(Component* self, int num, std::function<void()> fun, float delayTime,
                                         bool funPriority, End endFun) {
    std::function<void(int)> each;
    // Wrapped only when set: a wrapper around an empty function would look callable and throw when
    // called.
    if (fun) each = [f = std::move(fun)](int) { f(); };
    return StartCount(self, num, std::move(each), Constant(delayTime), funPriority, std::move(endFun));
}

RoutineHandle LoopDelaySystem::LoopDelay(Component* self, int num, std::function<void(int)> fun, float delayTime,
                                         bool funPriority, End endFun) {
    return StartCount(self, num, std::move(fun), Constant(delayTime), funPriority, std::move(endFun));
}

RoutineHandle LoopDelaySystem::LoopDelay(Component* self, int num, std::function<void(int)> fun,
                                         std::function<float(int)> delayTime, bool funPriority, End endFun) {
    return StartCount(self, num, std::move(fun), std::move(delayTime), funPriority, std::move(endFun));
}

}  // namespace hs::util
