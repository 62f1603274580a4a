// Routines: waits, stopping on deactivation and destruction, nesting.
#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {
class Host : public Component {};

// Counts before it waits, so the start itself gives the first tick. The counter belongs to the
// caller and must outlive the routine.
Routine Counter(int* ticks) {
    while (true) {
        ++*ticks;
        co_await NextFrame();
    }
}
Routine WaitThen(float s, bool* done) {
    co_await Seconds(s);
    *done = true;
}
Routine Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_await NextFrame();
    log->push_back("child end");
}
Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    co_await Child(log);
    log->push_back("parent end");
}
// Waits before it counts, so unlike Counter it adds nothing at the start.
Routine Fixed(int* steps) {
    for (;;) {
        co_await NextStep();
        ++*steps;
    }
}
// The load is taken by value, so the routine shares ownership of it for as long as it waits.
Routine AwaitLoad(std::shared_ptr<SceneLoad> op, bool* done) {
    co_await Await(op);
    *done = true;
}

// The documented way to await a predicate that captures an owning handle.
Routine WaitForFlag(std::shared_ptr<bool> flag, long* countAfter) {
    // A named local lives in the coroutine's frame, so the captured flag stays valid while the
    // routine is suspended.
    auto ready = [flag] { return *flag; };
    co_await Until(ready);
    *countAfter = flag.use_count();
}

class Coroutines_ : public hs::testing::EngineTest {};

TEST_F(Coroutines_, NamedPredicateKeepsItsCapturesAlive) {
    auto* host = SceneObject::Create("host")->Add<Host>();
    auto flag = std::make_shared<bool>(false);
    long after = -1;
    host->StartRoutine(WaitForFlag(flag, &after));
    Frames(2);
    *flag = true;
    Frames(2);
    // Ours, the routine's parameter and the predicate's capture.
    EXPECT_EQ(after, 3);
    Frames(1);
    // Once the routine has ended, its frame and both copies in it are gone, and only the test's
    // own pointer is left.
    EXPECT_EQ(flag.use_count(), 1);
}

TEST_F(Coroutines_, RunsAtOnceThenOncePerFrame) {
    auto* h = SceneObject::Create("h")->Add<Host>();
    int ticks = 0;
    auto c = h->StartRoutine(Counter(&ticks));
    // StartRoutine runs the body up to its first wait before it returns, so there is one tick
    // without any frame. Three frames then make four.
    EXPECT_EQ(ticks, 1);
    Frames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(c.running());
}

TEST_F(Coroutines_, StopsOnDeactivationAndDestruction) {
    auto* g = SceneObject::Create("h");
    auto* h = g->Add<Host>();
    int ticks = 0;
    auto c = h->StartRoutine(Counter(&ticks));
    g->SetActive(false);
    Frames(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(c.running());
    g->SetActive(true);
    Frames(2);
    EXPECT_EQ(ticks, 1) << "a stopped routine does not come back";
    h->StartRoutine(Counter(&ticks));
    Destroy(g);
    Frames(3);
    // One tick from the first routine, one from the start of the second, and one from the frame in
    // which the object goes: 3.
    EXPECT_EQ(ticks, 3) << "one more tick in the frame of Destroy, none after";
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(Coroutines_, GameSecondsFollowTimeScale) {
    auto* h = SceneObject::Create("h")->Add<Host>();
    bool done = false;
    h->StartRoutine(WaitThen(1.0f, &done));
    Time::scale = 0.5f;
    // At half speed one game second takes two real ones. With frames of 1/60 s, 60 of them give
    // 0.5 game seconds, and 121 in all give just over 1.
    Frames(60);
    EXPECT_FALSE(done);
    Frames(61);
    EXPECT_TRUE(done);
}

TEST_F(Coroutines_, NestedRoutineAndStopById) {
    auto* h = SceneObject::Create("h")->Add<Host>();
    std::vector<std::string> log;
    h->StartRoutine(Parent(&log));
    // Awaiting a child starts it in the same call, so both have logged before any frame has run.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    Frames(2);
    EXPECT_EQ(log.back(), "parent end");
    int ticks = 0;
    auto c = h->StartRoutine(Counter(&ticks));
    h->StopRoutine(c);
    Frames(2);
    // Only the tick from the start remains, since the routine was stopped before a frame ran.
    EXPECT_EQ(ticks, 1);
}

TEST_F(Coroutines_, FixedStepAndAsyncWaits) {
    auto* h = SceneObject::Create("h")->Add<Host>();
    int steps = 0;
    h->StartRoutine(Fixed(&steps));
    // Each frame is as long as one fixed step, so ten frames give ten steps.
    Frames(10, 0.02f);
    EXPECT_EQ(steps, 10);
    Scenes::Register("X", [](Scene&) {});
    auto* keeper = SceneObject::Create("keep");
    // The load replaces the active scene. Without this the host would go with the old scene, and
    // its routine would stop before it could set loaded.
    Scenes::KeepAcrossLoads(keeper);
    auto* k = keeper->Add<Host>();
    bool loaded = false;
    k->StartRoutine(AwaitLoad(Scenes::LoadAsync("X"), &loaded));
    Frames(10);
    EXPECT_TRUE(loaded);
}

TEST_F(Coroutines_, StallAdvancesAtMostAThirdOfASecond) {
    Frames(1, 5.0f);
    EXPECT_NEAR(Time::now, 1.0f / 3.0f, 1e-6);
    // The frame of 5 s is cut to 1/3 s. That holds 16 steps of 0.02 s, which is 0.32 s; a 17th
    // would need 0.34 s.
    EXPECT_NEAR(Time::stepNow, 0.32f, 1e-4);
}
}  // namespace
