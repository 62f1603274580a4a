// Guarded calls into game code. Every call the engine makes into code it does not own (the
// lifecycle calls of components, contact and pointer events, routine steps, tween callbacks, the
// overlay text pass) goes through Guarded: an exception that escapes is caught there, logged as
// an error naming the object and the call, and the frame goes on. The first failure of a given
// object and call is logged with its message; repeats of the same pair are counted quietly, so
// a component that throws every frame does not flood the log. Main thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

namespace hs {

class Object;

/// Logs an exception that escaped `call` on `who` (may be null) and returns.
void ReportEscapedException(const Object* who, const char* call, std::exception_ptr error) noexcept;
/// How many escaped exceptions were reported since the last Engine::Reset (repeats included).
int64_t EscapedExceptionCount() noexcept;
/// Forgets which object and call pairs were logged already (Engine::Reset calls it).
void ClearEscapedExceptions() noexcept;

/// Runs `f`; an exception it throws is reported for `who` and `call`. True when `f` returned.
template <class F>
bool Guarded(const Object* who, const char* call, F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        ReportEscapedException(who, call, std::current_exception());
        return false;
    }
}

}  // namespace hs
