// Routines on components (C++20). A function returning Routine is a resumable routine; start
// it with component->StartRoutine(f(...)). It runs at once up to its first co_await, then is
// resumed by the loop: NextFrame / Seconds / RealSeconds / Until /
// While / another Routine / a SceneLoad after the frame's OnFrame calls, NextStep
// after the physics step. It ends when it returns, is stopped, or its object is deactivated or
// destroyed. Do not write routines as capturing lambdas (the lambda dies before the routine):
// use functions whose parameters are taken by value.
// g++ 12 destroys the captures of a lambda written inside a co_await expression twice, so a
// captured shared_ptr, Ref or string is freed under the routine's feet. Name the lambda first:
//     auto ready = [r] { return r->isDone(); };
//     co_await Until(ready);
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

namespace hs {

class SceneLoad;
class Component;

struct WaitNextFrame {
    int64_t afterFrame;
};
struct WaitGameTime {
    double until;
};
struct WaitRealTime {
    double until;
};
struct WaitFixed {
    int64_t afterStep;
};
struct WaitPredicate {
    std::function<bool()> ready;
};
struct WaitChild {
    std::shared_ptr<bool> done;
};
struct WaitAsync {
    std::shared_ptr<SceneLoad> op;
};
using WaitState = std::variant<std::monostate, WaitNextFrame, WaitGameTime, WaitRealTime, WaitFixed, WaitPredicate,
                               WaitChild, WaitAsync>;

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            *done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() {
        auto h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it as a child on the same component and waits for its end.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

/// Handle of a started routine; tests false once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id, std::shared_ptr<bool> done) : id_(id), done_(std::move(done)) {}
    uint64_t id() const { return id_; }
    bool running() const { return done_ && !*done_; }
    explicit operator bool() const { return id_ != 0; }

private:
    uint64_t id_ = 0;
    std::shared_ptr<bool> done_;
};

namespace detail {
template <class W>
struct Awaiter {
    W w;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(w); }
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::Awaiter<WaitNextFrame> NextFrame();
detail::Awaiter<WaitGameTime> Seconds(float seconds);
detail::Awaiter<WaitRealTime> RealSeconds(float seconds);
detail::Awaiter<WaitFixed> NextStep();
detail::Awaiter<WaitPredicate> Until(std::function<bool()> pred);
detail::Awaiter<WaitPredicate> While(std::function<bool()> pred);
detail::Awaiter<WaitAsync> Await(std::shared_ptr<SceneLoad> op);

/// The scheduler behind StartRoutine; the loop calls the Run* passes.
class Routines {
public:
    static RoutineHandle Start(Component* owner, Routine r);
    static void Stop(uint64_t id);
    static void StopAll(const Component* owner);
    /// Resumes routines whose frame or time wait is over (after OnFrame).
    static void RunFramePass();
    /// Resumes routines waiting for the fixed step (after the physics step).
    static void RunFixedPass();
    static size_t Count();
    static void Clear();
};

}  // namespace hs
