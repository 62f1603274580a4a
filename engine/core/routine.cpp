/*
 * Runs coroutine routines from one process-wide list of entries. Start adds an entry and resumes
 * it up to its first wait; each co_await leaves a WaitState in the promise, and the frame and
 * fixed passes test that state and resume what is ready. Stopping only marks an entry, and Sweep
 * later destroys marked or finished frames. Sweep does nothing while the depth count is above
 * zero, so a frame is not destroyed underneath code that is still running in it.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace hs {

namespace {
// Once released into an entry, the coroutine frame belongs to the scheduler: Sweep or Clear
// destroys it, not a Routine object.
struct Entry {
    uint64_t id;
    Ref<Component> owner;
    Routine::Handle h;
    bool stopped = false;
};
struct Sched {
    std::vector<Entry> entries;
    uint64_t nextId = 1;
    // Raised at the start of each fixed pass; NextStep stores the current value to wait for a
    // later one.
    int64_t fixedSteps = 0;
    int depth = 0;            // >0 while a pass or a start is resuming routines
    Ref<Component> resuming;  // owner of the routine being resumed, for error reports
};
Sched& S() {
    static Sched s;
    return s;
}

// An empty predicate, child flag or load counts as ready, so a wait on nothing ends at the next
// frame pass instead of lasting forever.
bool Ready(const WaitState& w) {
    return std::visit(
        [](auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            // The comparison is strict: a NextFrame asked for in frame 10 stores 10, fails in
            // frame 10's pass and succeeds in frame 11.
            if constexpr (std::is_same_v<T, std::monostate>) return true;
            else if constexpr (std::is_same_v<T, WaitNextFrame>) return Time::frame > x.afterFrame;
            else if constexpr (std::is_same_v<T, WaitGameTime>) return Time::now >= x.until;
            else if constexpr (std::is_same_v<T, WaitRealTime>) return Time::wallClock >= x.until;
            else if constexpr (std::is_same_v<T, WaitFixed>) return false;  // fixed pass only
            else if constexpr (std::is_same_v<T, WaitPredicate>) return !x.ready || x.ready();
            else if constexpr (std::is_same_v<T, WaitChild>) return !x.done || *x.done;
            else if constexpr (std::is_same_v<T, WaitAsync>) return !x.op || x.op->isDone;
        },
        w);
}

// Resumes entry i; returns false if the entry should be removed.
void ResumeEntry(size_t i) {
    auto& s = S();
    // Copied out of the entry because the resumed routine may start others, and the vector may
    // then reallocate.
    Routine::Handle h = s.entries[i].h;
    uint64_t id = s.entries[i].id;
    h.promise().wait = std::monostate{};
    Ref<Component> previous = s.resuming;
    s.resuming = s.entries[i].owner;
    ++s.depth;
    h.resume();
    --s.depth;
    s.resuming = previous;
    // entries may have grown; find ours again by id
    (void)id;
}

// The done flag is set for stopped routines too, so a parent waiting on one goes on. It is written
// before destroy because the promise lives in the frame.
void Sweep() {
    auto& s = S();
    if (s.depth > 0) return;
    for (size_t i = 0; i < s.entries.size();) {
        Entry& e = s.entries[i];
        if (e.stopped || e.h.done()) {
            Routine::Handle h = e.h;
            *h.promise().done = true;
            s.entries.erase(s.entries.begin() + i);
            // Destroying a frame runs the destructors of its locals, which may call back into
            // Start or Stop. The raised depth turns their nested Sweep into a no-op, so index i
            // stays valid.
            ++s.depth;
            h.destroy();
            --s.depth;
        } else {
            ++i;
        }
    }
}

template <class Pred>
void Pass(Pred pred) {
    auto& s = S();
    // Routines started during the pass lie beyond n and are first tested in the next one; Start
    // has already run them to their first wait.
    size_t n = s.entries.size();
    for (size_t i = 0; i < n && i < s.entries.size(); ++i) {
        Entry& e = s.entries[i];
        if (e.stopped || e.h.done()) continue;
        // An owner that is gone or inactive when the pass gets here ends the routine for good;
        // activating the object again does not bring it back.
        if (!e.owner || !e.owner->sceneObject()->activeInTree()) {
            e.stopped = true;
            continue;
        }
        bool ready = false;
        Ref<Component> owner = e.owner;
        if (!Guarded(owner.get(), "a routine's wait condition", [&] { ready = pred(e.h.promise().wait); })) {
            s.entries[i].stopped = true;  // a condition that throws can never come true
            continue;
        }
        if (!ready) continue;
        ResumeEntry(i);
    }
    Sweep();
}
}  // namespace

// The routine ends (its frame goes to final suspension); the owner's other routines go on.
void Routine::promise_type::unhandled_exception() {
    ReportEscapedException(S().resuming.get(), "a routine", std::current_exception());
}

// Returning false lets the parent continue at once, which happens when there is nothing to wait
// for or the child finishes inside Start. Otherwise the parent polls the child's flag. The child's
// entry comes after the parent's, so a child ending in frame 10's pass lets the parent continue in
// frame 11.
bool Routine::await_suspend(Handle parent) {
    // The parent's owner is found through the scheduler entry that runs it.
    auto& s = S();
    Ref<Component> owner;
    for (auto& e : s.entries)
        if (e.h == parent) {
            owner = e.owner;
            break;
        }
    // Taken before the move below; the shared flag outlives the child's frame.
    std::shared_ptr<bool> done = h_ ? h_.promise().done : std::make_shared<bool>(true);
    if (!owner || !h_) return false;
    Routines::Start(owner.get(), std::move(*this));
    if (*done) return false;
    parent.promise().wait = WaitChild{done};
    return true;
}

detail::Awaiter<WaitNextFrame> NextFrame() { return {WaitNextFrame{Time::frame}}; }
// With now at 12.0, Seconds(1.5) stores 13.5, and the first frame pass at or past that time
// resumes the routine.
detail::Awaiter<WaitGameTime> Seconds(float s) { return {WaitGameTime{Time::now + s}}; }
detail::Awaiter<WaitRealTime> RealSeconds(float s) { return {WaitRealTime{Time::wallClock + s}}; }
detail::Awaiter<WaitFixed> NextStep() { return {WaitFixed{S().fixedSteps}}; }
detail::Awaiter<WaitPredicate> Until(std::function<bool()> p) { return {WaitPredicate{std::move(p)}}; }
detail::Awaiter<WaitPredicate> While(std::function<bool()> p) {
    return {WaitPredicate{[p = std::move(p)] { return !p(); }}};
}
detail::Awaiter<WaitAsync> Await(std::shared_ptr<SceneLoad> op) { return {WaitAsync{std::move(op)}}; }

// On each early return r still owns the frame and its destructor frees it. After release the
// scheduler owns it. The returned handle may already report not running, if the routine ended
// without waiting.
RoutineHandle Routines::Start(Component* owner, Routine r) {
    if (!owner) {
        Log::Error("StartRoutine: no component to run on (start routines from a live component)");
        return {};
    }
    if (!r) return {};
    if (!owner->sceneObject() || !owner->sceneObject()->activeInTree()) {
        Log::Warning(
            "StartRoutine: '" + owner->name() +
                "' is not active, so the routine would never run; activate the object (and enable the component) first",
            owner);
        return {};
    }
    auto& s = S();
    Routine::Handle h = r.release();
    auto done = h.promise().done;
    uint64_t id = s.nextId++;
    // The entry must be in the list before the first resume, because await_suspend finds the owner
    // by searching for the parent's handle.
    s.entries.push_back(Entry{id, Ref<Component>(owner), h});
    ++s.depth;
    h.resume();
    --s.depth;
    Sweep();
    return RoutineHandle(id, done);
}

// A routine may stop itself: it is only marked, and its frame stays until it suspends and the
// outermost pass or start sweeps. Ids start at 1, so the 0 of an empty handle matches nothing.
void Routines::Stop(uint64_t id) {
    for (auto& e : S().entries)
        if (e.id == id) e.stopped = true;
    Sweep();
}

// Entries whose owner no longer exists are collected as well.
void Routines::StopAll(const Component* owner) {
    bool any = false;
    for (auto& e : S().entries)
        if (e.owner.get() == owner || !e.owner) {
            e.stopped = true;
            any = true;
        }
    if (any) Sweep();
}

void Routines::RunFramePass() {
    Pass([](const WaitState& w) { return !std::holds_alternative<WaitFixed>(w) && Ready(w); });
}

// The counter goes up before the test: NextStep at step 5 stores 5, the next pass makes it 6, and
// 6 > 5 resumes the routine.
void Routines::RunFixedPass() {
    auto& s = S();
    ++s.fixedSteps;
    Pass([&](const WaitState& w) {
        if (auto* f = std::get_if<WaitFixed>(&w)) return s.fixedSteps > f->afterStep;
        return false;
    });
}

size_t Routines::Count() {
    size_t n = 0;
    for (auto& e : S().entries)
        if (!e.stopped && !e.h.done()) ++n;
    return n;
}

void Routines::Clear() {
    auto& s = S();
    // Moved out first, so destructors run by destroy find an empty list.
    auto entries = std::move(s.entries);
    s.entries.clear();
    for (auto& e : entries) e.h.destroy();
}

}  // namespace hs
