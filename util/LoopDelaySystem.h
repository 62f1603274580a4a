// Delayed loops: run a callback a number of times, or once per element of a list, with a pause
// of game time between the calls, as a routine on a component. Start from the main thread in
// any phase; the first call (and, with nothing to do, the end callback) happens inside the
// start. The loop stops with its component's object, and then never calls its end callback.
#pragma once

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace hs::util {

struct LoopDelaySystem {
    using End = std::function<void()>;
    /// The shortest pause between two calls, so that a pause of 0 still yields to the frame.
    static constexpr float kMinimumPause = 0.01f;

    /// `fun` `num` times, `delayTime` seconds apart. With `funPriority` each call comes before its
    /// pause (so `endFun` follows one pause after the last call); without it, after its pause.
    static RoutineHandle LoopDelay(Component* self, int num, std::function<void()> fun, float delayTime,
                                   bool funPriority = true, End endFun = {});
    /// `fun(i)` for i = 0 .. num-1.
    static RoutineHandle LoopDelay(Component* self, int num, std::function<void(int)> fun, float delayTime = 1,
                                   bool funPriority = true, End endFun = {});
    /// `fun(i)` for i = 0 .. num-1, pausing `delayTime(i)` seconds after (or before) call i.
    static RoutineHandle LoopDelay(Component* self, int num, std::function<void(int)> fun,
                                   std::function<float(int)> delayTime, bool funPriority = true, End endFun = {});

    /// `fun(i, list[i])` for each element. The list is read as the loop goes (its length before
    /// each element, the element when its pause begins), so it must stay alive while the loop runs:
    /// keep it in `self` or in something that outlives it.
    template <class T>
    static RoutineHandle LoopDelay(Component* self, std::vector<T>& list,
                                   std::type_identity_t<std::function<void(int, T)>> fun, float delayTime = 1,
                                   bool funPriority = true, End endFun = {}) {
        if (!self) return {};
        return self->StartRoutine(ListLoop<T>(&list, std::move(fun), delayTime, funPriority, std::move(endFun)));
    }

private:
    template <class T>
    static Routine ListLoop(std::vector<T>* list, std::function<void(int, T)> fun, float delayTime, bool funPriority,
                            End endFun) {
        for (int i = 0; i < static_cast<int>(list->size()); ++i) {
            T element = (*list)[static_cast<size_t>(i)];
            if (funPriority && fun) fun(i, element);
            co_await Seconds(std::max(delayTime, kMinimumPause));
            if (!funPriority && fun) fun(i, element);
        }
        if (endFun) endFun();
    }
};

}  // namespace hs::util
