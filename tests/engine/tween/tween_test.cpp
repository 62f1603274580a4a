// Value tweens: timing, start capture, delay, loops, control, callbacks, kill by target, target
// lifetime and the frame hook.
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {

// Runs tweens that read and write plain local variables through getter and setter lambdas. Most
// tests move time by hand with Step or Tweens::Advance, then compare the variable and the callback
// counters with values worked out from the ease; two run engine frames instead, for deferred
// destruction and the frame hook. Tweens are reached through static calls, so Tweens::Count()
// covers all live ones, and none may be advanced once the locals it writes to are gone.
class TweenRuns : public hs::testing::EngineTest {
protected:
    /// Advances the tweens directly by `seconds` in steps of `dt`.
    static void Step(float seconds, float dt = 0.05f) {
        // Rounds to the nearest whole step: seconds / dt may come out just under 20, and plain
        // truncation would then drop the last step and leave a tween short of its end.
        int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) Tweens::Advance(dt, dt);
    }
    // The lambdas keep the raw pointer, so the float must outlive every advance of the tween.
    static Tween FloatTo(float* v, float end, float dur) {
        return Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, end, dur);
    }
};

TEST_F(TweenRuns, RunsWithDefaultEaseEndsExactlyAndIsDropped) {
    float v = 0.1f;
    int updates = 0, completes = 0, kills = 0;
    Tween t = FloatTo(&v, 0.7f, 1.0f).OnTick([&] { ++updates; }).OnDone([&] { ++completes; }).OnEnd([&] { ++kills; });
    EXPECT_EQ(Tweens::Count(), 1u);
    EXPECT_EQ(v, 0.1f) << "nothing is written before the first advance";
    Step(0.5f);
    // At half time OutQuad gives 1 - (1 - 0.5)^2 = 0.75, so v has covered 0.45 of its 0.6 and
    // stands at 0.55.
    EXPECT_NEAR(v, 0.1f + 0.6f * 0.75f, 1e-5f) << "OutQuad is the default";
    EXPECT_EQ(updates, 10);
    Step(0.5f);
    // Compared exactly: the last write must be the given end itself, since 0.1 + 0.6 in floats
    // need not equal 0.7f.
    EXPECT_EQ(v, 0.7f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsAlive());
    EXPECT_EQ(Tweens::Count(), 0u);
    Step(0.5f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenRuns, VectorAndColourOverloadsInterpolateEveryComponent) {
    Vector2 v2{0, 10};
    Vector3 v3{1, 2, 3};
    Color c{0, 0, 0, 0};
    Tweens::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, {10, 0}, 1).Curve(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, {3, 4, 5}, 1).Curve(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0.25f, 1}, 1).Curve(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(v2.x, 5, 1e-5f);
    EXPECT_NEAR(v2.y, 5, 1e-5f);
    EXPECT_NEAR(v3.x, 2, 1e-5f);
    EXPECT_NEAR(v3.y, 3, 1e-5f);
    EXPECT_NEAR(v3.z, 4, 1e-5f);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.25f, 1e-5f);
    EXPECT_NEAR(c.b, 0.125f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    Step(0.5f);
    EXPECT_EQ(v2, (Vector2{10, 0}));
    EXPECT_EQ(v3, (Vector3{3, 4, 5}));
    EXPECT_EQ(c, (Color{1, 0.5f, 0.25f, 1}));
}

// At half time each linear tween is at its midpoint: a goes from 4 to 10 through 7, b from 2 to 2
// + 5 = 7 through 4.5, and c from 9 back to its old value 3 through 6.
TEST_F(TweenRuns, StartIsTakenAtFirstAdvanceAndRelativeAndInvertedShiftIt) {
    float a = 0, b = 2, c = 3;
    FloatTo(&a, 10, 1).Curve(Ease::Linear);
    a = 4;  // changed after the tween was made, before it ran
    FloatTo(&b, 5, 1).Curve(Ease::Linear).Relative();
    FloatTo(&c, 9, 1).Curve(Ease::Linear).Inverted();
    EXPECT_EQ(c, 9) << "Inverted puts the value at its start at once";
    Step(0.5f);
    EXPECT_NEAR(a, 7, 1e-5f);
    EXPECT_NEAR(b, 4.5f, 1e-5f);
    EXPECT_NEAR(c, 6, 1e-5f);
    Step(0.5f);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, 3);
}

TEST_F(TweenRuns, DelayHoldsTheStartAndCarriesLeftoverTime) {
    float v = 0;
    bool started = false;
    FloatTo(&v, 1, 1).Curve(Ease::Linear).Delay(0.5f).OnBegin([&] { started = true; });
    Tweens::Advance(0.4f, 0.4f);
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(started);
    Tweens::Advance(0.3f, 0.3f);  // 0.1 of delay left, 0.2 of play
    EXPECT_TRUE(started);
    EXPECT_NEAR(v, 0.2f, 1e-5f);
}

TEST_F(TweenRuns, LoopTypes) {
    struct Case {
        LoopMode type;
        // A quarter into the second loop Restart is at 0.25 again, PingPong is on its way back at
        // 1 - 0.25, and Accumulate adds the finished loop for 1 + 0.25.
        float at125, atEnd;
    };
    const Case cases[] = {
        {LoopMode::Restart, 0.25f, 1.0f},
        {LoopMode::PingPong, 0.75f, 0.0f},
        {LoopMode::Accumulate, 1.25f, 2.0f},
    };
    for (const auto& c : cases) {
        float v = 0;
        int steps = 0, completes = 0;
        FloatTo(&v, 1, 1).Curve(Ease::Linear).Loops(2, c.type).OnLoopEnd([&] { ++steps; }).OnDone([&] { ++completes; });
        Step(1.25f);
        EXPECT_NEAR(v, c.at125, 1e-4f) << "loop type " << static_cast<int>(c.type);
        EXPECT_EQ(steps, 1);
        Step(0.75f);
        EXPECT_EQ(v, c.atEnd) << "loop type " << static_cast<int>(c.type);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
        // The tween refers to this pass's locals, so it must be gone before the next pass.
        EXPECT_EQ(Tweens::Count(), 0u);
    }
}

TEST_F(TweenRuns, EndlessLoopsNeverComplete) {
    float v = 0;
    int steps = 0;
    bool completed = false;
    Tween t = FloatTo(&v, 1, 0.5f).Loops(-1, LoopMode::PingPong).OnLoopEnd([&] { ++steps; }).OnDone([&] {
        completed = true;
    });
    // 10.25 s is 20.5 loops of 0.5 s; stopping mid-loop keeps the rounding of 205 small steps from
    // changing the count.
    Step(10.25f);
    EXPECT_EQ(steps, 20);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.TotalDuration(), std::numeric_limits<float>::infinity());
}

TEST_F(TweenRuns, PausePlaySeekRestartBackwards) {
    float v = 0;
    int starts = 0, completes = 0, rewinds = 0;
    // Auto-release is off because the handle is still driven after completion, backwards and then
    // forwards again.
    Tween t = FloatTo(&v, 10, 1)
                  .Curve(Ease::Linear)
                  .AutoRelease(false)
                  .OnBegin([&] { ++starts; })
                  .OnDone([&] { ++completes; })
                  .OnRewound([&] { ++rewinds; });
    Step(0.3f);
    t.Pause();
    Step(0.5f);
    EXPECT_NEAR(v, 3, 1e-4f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(0.2f);
    EXPECT_NEAR(v, 5, 1e-4f);

    // Seek writes the value at once and leaves the tween playing, so the next 0.2 s overshoots the
    // end and stops at 10.
    t.Seek(0.9f);
    EXPECT_NEAR(v, 9, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 0.9f, 1e-5f);
    Step(0.2f);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsAlive()) << "auto-kill off keeps it";
    EXPECT_TRUE(t.IsDone());
    EXPECT_FALSE(t.IsPlaying());

    t.Backward();
    // Counts back from the end itself: 1.0 - 0.4 gives 6, while keeping the 0.1 s overshoot would
    // give 7.
    Step(0.4f);
    EXPECT_NEAR(v, 6, 1e-4f);
    Step(1.0f);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(rewinds, 1);
    EXPECT_FALSE(t.IsPlaying());

    t.Forward();
    Step(0.5f);
    EXPECT_NEAR(v, 5, 1e-4f);
    // Restart writes the start value without waiting for an advance, and OnBegin does not fire
    // again.
    t.Restart();
    EXPECT_EQ(v, 0);
    Step(0.1f);
    EXPECT_NEAR(v, 1, 1e-4f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenRuns, FinishAndKillWithCompletion) {
    float a = 0, b = 0;
    int aDone = 0, bDone = 0;
    Tween ta = FloatTo(&a, 1, 1).Loops(3).OnDone([&] { ++aDone; });
    Tween tb = FloatTo(&b, 1, 1).Loops(-1).OnDone([&] { ++bDone; });
    Step(0.5f);
    // Finish skips the two and a half loops left and reports OnDone once, not once per loop.
    ta.Finish();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(aDone, 1);
    EXPECT_FALSE(ta.IsAlive());
    tb.Kill(true);
    EXPECT_EQ(b, 1) << "an endless tween completes its current loop";
    EXPECT_EQ(bDone, 1);
    EXPECT_FALSE(tb.IsAlive());
}

TEST_F(TweenRuns, KillByTarget) {
    struct Case {
        bool complete;
        float value;
        int completes;
    };
    // After 0.5 s the default ease has v at 10 * 0.75 = 7.5; a plain kill leaves it there, a
    // completing one moves it to 10.
    for (const Case c : {Case{false, 7.5f, 0}, Case{true, 10.0f, 1}}) {
        SceneObject* owner = SceneObject::Create("owner");
        SceneObject* other = SceneObject::Create("other");
        float v = 0, w = 0;
        int completes = 0, kills = 0;
        FloatTo(&v, 10, 1).Owner(owner).OnDone([&] { ++completes; }).OnEnd([&] { ++kills; });
        // Still in its delay, so it does not write to v, yet it belongs to owner and brings the
        // kill count to 2.
        FloatTo(&v, 10, 1).Owner(owner).Delay(5);
        FloatTo(&w, 10, 1).Owner(other);
        Step(0.5f);
        EXPECT_TRUE(Tweens::HasTweens(owner));
        EXPECT_EQ(Tweens::Kill(owner, c.complete), 2) << "complete=" << c.complete;
        EXPECT_NEAR(v, c.value, 1e-4f) << "complete=" << c.complete;
        EXPECT_EQ(completes, c.completes) << "complete=" << c.complete;
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(Tweens::HasTweens(owner));
        Step(1.0f);
        EXPECT_NEAR(v, c.value, 1e-4f) << "killed tweens stay still";
        EXPECT_EQ(w, 10) << "other targets are untouched";
        Tweens::KillAll();
    }
}

TEST_F(TweenRuns, DestroyedTargetStopsQuietly) {
    SceneObject* go = SceneObject::Create("doomed");
    float v = 0;
    bool called = false;
    FloatTo(&v, 10, 1).Owner(go->transform()).OnDone([&] { called = true; }).OnEnd([&] { called = true; });
    Frames(10);
    EXPECT_GT(v, 0);
    Destroy(go);  // deferred: gone at the end of the next frame, after its tweens ran once more
    Frames(1);
    const float last = v;
    Frames(60);
    EXPECT_EQ(v, last);
    EXPECT_LT(v, 10);
    EXPECT_FALSE(called);
    EXPECT_EQ(Tweens::Count(), 0u);
    EXPECT_EQ(Tweens::Kill(go), 0);
}

TEST_F(TweenRuns, FrameHookUsesGameOrRealTimeAndResetClearsAll) {
    float scaled = 0, real = 0;
    bool killed = false;
    FloatTo(&scaled, 1, 1).Curve(Ease::Linear);
    FloatTo(&real, 1, 1).Curve(Ease::Linear).RealTime(true).OnEnd([&] { killed = true; });
    // 30 frames of 1/60 s are 0.5 s of real time but only 0.25 s of game time.
    Time::scale = 0.5f;
    Frames(30, 1.0f / 60.0f);
    EXPECT_NEAR(scaled, 0.25f, 1e-4f);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
    Engine::Reset();
    EXPECT_EQ(Tweens::Count(), 0u);
    EXPECT_FALSE(killed) << "reset drops tweens without callbacks";
    // real would move on from 0.5 here if its tween had survived the reset.
    Frames(30);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
}

TEST_F(TweenRuns, CallbacksMayKillAndCreateTweensMidUpdate) {
    float a = 0, b = 0, c = 0;
    Tween tb = FloatTo(&b, 1, 1);
    Tween tc;
    FloatTo(&a, 1, 0.1f).OnDone([&] {
        tb.Kill();
        tc = FloatTo(&c, 1, 0.1f).Curve(Ease::Linear);
    });
    Tween self;
    self = FloatTo(&a, 5, 1).Delay(0.05f).OnTick([&] { self.Kill(true); });
    // 0.1 s completes the first tween on a and uses up the 0.05 s delay of self, so both callbacks
    // run inside this one walk.
    Tweens::Advance(0.1f, 0.1f);
    EXPECT_FALSE(tb.IsAlive());
    EXPECT_TRUE(tc.IsAlive());
    EXPECT_EQ(c, 0) << "made during the walk, first advances next frame";
    EXPECT_FALSE(self.IsAlive());
    Tweens::Advance(0.05f, 0.05f);
    EXPECT_NEAR(c, 0.5f, 1e-5f);
}

}  // namespace
