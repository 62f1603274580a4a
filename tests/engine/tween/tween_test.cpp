// Value tweens: timing, start capture, delay, loops, control, callbacks, kill by target, target
// lifetime and the frame hook.
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {

class Tweens : public hs::testing::EngineTest {
protected:
    /// Advances the tweens directly by `seconds` in steps of `dt`.
    static void Step(float seconds, float dt = 0.05f) {
        int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) DOTween::Update(dt, dt);
    }
    static Tween FloatTo(float* v, float end, float dur) {
        return DOTween::To([v] { return *v; }, [v](float x) { *v = x; }, end, dur);
    }
};

TEST_F(Tweens, RunsWithDefaultEaseEndsExactlyAndIsDropped) {
    float v = 0.1f;
    int updates = 0, completes = 0, kills = 0;
    Tween t = FloatTo(&v, 0.7f, 1.0f)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    EXPECT_EQ(DOTween::ActiveCount(), 1u);
    EXPECT_EQ(v, 0.1f) << "nothing is written before the first advance";
    Step(0.5f);
    EXPECT_NEAR(v, 0.1f + 0.6f * 0.75f, 1e-5f) << "OutQuad is the default";
    EXPECT_EQ(updates, 10);
    Step(0.5f);
    EXPECT_EQ(v, 0.7f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(DOTween::ActiveCount(), 0u);
    Step(0.5f);
    EXPECT_EQ(completes, 1);
}

TEST_F(Tweens, VectorAndColourOverloadsInterpolateEveryComponent) {
    Vector2 v2{0, 10};
    Vector3 v3{1, 2, 3};
    Color c{0, 0, 0, 0};
    DOTween::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, {10, 0}, 1).SetEase(Ease::Linear);
    DOTween::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, {3, 4, 5}, 1).SetEase(Ease::Linear);
    DOTween::To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0.25f, 1}, 1).SetEase(Ease::Linear);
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

TEST_F(Tweens, StartIsTakenAtFirstAdvanceAndRelativeAndFromShiftIt) {
    float a = 0, b = 2, c = 3;
    FloatTo(&a, 10, 1).SetEase(Ease::Linear);
    a = 4;  // changed after the tween was made, before it ran
    FloatTo(&b, 5, 1).SetEase(Ease::Linear).SetRelative();
    FloatTo(&c, 9, 1).SetEase(Ease::Linear).From();
    EXPECT_EQ(c, 9) << "From puts the value at its start at once";
    Step(0.5f);
    EXPECT_NEAR(a, 7, 1e-5f);
    EXPECT_NEAR(b, 4.5f, 1e-5f);
    EXPECT_NEAR(c, 6, 1e-5f);
    Step(0.5f);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, 3);
}

TEST_F(Tweens, DelayHoldsTheStartAndCarriesLeftoverTime) {
    float v = 0;
    bool started = false;
    FloatTo(&v, 1, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
    DOTween::Update(0.4f, 0.4f);
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(started);
    DOTween::Update(0.3f, 0.3f);  // 0.1 of delay left, 0.2 of play
    EXPECT_TRUE(started);
    EXPECT_NEAR(v, 0.2f, 1e-5f);
}

TEST_F(Tweens, LoopTypes) {
    struct Case {
        LoopType type;
        float at125, atEnd;
    };
    const Case cases[] = {
        {LoopType::Restart, 0.25f, 1.0f},
        {LoopType::Yoyo, 0.75f, 0.0f},
        {LoopType::Incremental, 1.25f, 2.0f},
    };
    for (const auto& c : cases) {
        float v = 0;
        int steps = 0, completes = 0;
        FloatTo(&v, 1, 1)
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Step(1.25f);
        EXPECT_NEAR(v, c.at125, 1e-4f) << "loop type " << static_cast<int>(c.type);
        EXPECT_EQ(steps, 1);
        Step(0.75f);
        EXPECT_EQ(v, c.atEnd) << "loop type " << static_cast<int>(c.type);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(DOTween::ActiveCount(), 0u);
    }
}

TEST_F(Tweens, EndlessLoopsNeverComplete) {
    float v = 0;
    int steps = 0;
    bool completed = false;
    Tween t = FloatTo(&v, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        completed = true;
    });
    Step(10.25f);
    EXPECT_EQ(steps, 20);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.FullDuration(), std::numeric_limits<float>::infinity());
}

TEST_F(Tweens, PausePlayGotoRestartBackwards) {
    float v = 0;
    int starts = 0, completes = 0, rewinds = 0;
    Tween t = FloatTo(&v, 10, 1)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnStart([&] { ++starts; })
                  .OnComplete([&] { ++completes; })
                  .OnRewind([&] { ++rewinds; });
    Step(0.3f);
    t.Pause();
    Step(0.5f);
    EXPECT_NEAR(v, 3, 1e-4f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(0.2f);
    EXPECT_NEAR(v, 5, 1e-4f);

    t.Goto(0.9f);
    EXPECT_NEAR(v, 9, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 0.9f, 1e-5f);
    Step(0.2f);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsActive()) << "auto-kill off keeps it";
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());

    t.PlayBackwards();
    Step(0.4f);
    EXPECT_NEAR(v, 6, 1e-4f);
    Step(1.0f);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(rewinds, 1);
    EXPECT_FALSE(t.IsPlaying());

    t.PlayForward();
    Step(0.5f);
    EXPECT_NEAR(v, 5, 1e-4f);
    t.Restart();
    EXPECT_EQ(v, 0);
    Step(0.1f);
    EXPECT_NEAR(v, 1, 1e-4f);
    EXPECT_EQ(starts, 1);
}

TEST_F(Tweens, CompleteAndKillWithCompletion) {
    float a = 0, b = 0;
    int aDone = 0, bDone = 0;
    Tween ta = FloatTo(&a, 1, 1).SetLoops(3).OnComplete([&] { ++aDone; });
    Tween tb = FloatTo(&b, 1, 1).SetLoops(-1).OnComplete([&] { ++bDone; });
    Step(0.5f);
    ta.Complete();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(aDone, 1);
    EXPECT_FALSE(ta.IsActive());
    tb.Kill(true);
    EXPECT_EQ(b, 1) << "an endless tween completes its current loop";
    EXPECT_EQ(bDone, 1);
    EXPECT_FALSE(tb.IsActive());
}

TEST_F(Tweens, KillByTarget) {
    struct Case {
        bool complete;
        float value;
        int completes;
    };
    for (const Case c : {Case{false, 7.5f, 0}, Case{true, 10.0f, 1}}) {
        GameObject* owner = GameObject::Create("owner");
        GameObject* other = GameObject::Create("other");
        float v = 0, w = 0;
        int completes = 0, kills = 0;
        FloatTo(&v, 10, 1).SetTarget(owner).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        FloatTo(&v, 10, 1).SetTarget(owner).SetDelay(5);
        FloatTo(&w, 10, 1).SetTarget(other);
        Step(0.5f);
        EXPECT_TRUE(DOTween::IsTweening(owner));
        EXPECT_EQ(DOTween::Kill(owner, c.complete), 2) << "complete=" << c.complete;
        EXPECT_NEAR(v, c.value, 1e-4f) << "complete=" << c.complete;
        EXPECT_EQ(completes, c.completes) << "complete=" << c.complete;
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(DOTween::IsTweening(owner));
        Step(1.0f);
        EXPECT_NEAR(v, c.value, 1e-4f) << "killed tweens stay still";
        EXPECT_EQ(w, 10) << "other targets are untouched";
        DOTween::KillAll();
    }
}

TEST_F(Tweens, DestroyedTargetStopsQuietly) {
    GameObject* go = GameObject::Create("doomed");
    float v = 0;
    bool called = false;
    FloatTo(&v, 10, 1)
        .SetTarget(go->transform())
        .OnComplete([&] { called = true; })
        .OnKill([&] { called = true; });
    Frames(10);
    EXPECT_GT(v, 0);
    Destroy(go);  // deferred: gone at the end of the next frame, after its tweens ran once more
    Frames(1);
    const float last = v;
    Frames(60);
    EXPECT_EQ(v, last);
    EXPECT_LT(v, 10);
    EXPECT_FALSE(called);
    EXPECT_EQ(DOTween::ActiveCount(), 0u);
    EXPECT_EQ(DOTween::Kill(go), 0);
}

TEST_F(Tweens, FrameHookUsesGameOrRealTimeAndResetClearsAll) {
    float scaled = 0, real = 0;
    bool killed = false;
    FloatTo(&scaled, 1, 1).SetEase(Ease::Linear);
    FloatTo(&real, 1, 1).SetEase(Ease::Linear).SetUpdate(true).OnKill([&] { killed = true; });
    Time::timeScale = 0.5f;
    Frames(30, 1.0f / 60.0f);
    EXPECT_NEAR(scaled, 0.25f, 1e-4f);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
    Engine::Reset();
    EXPECT_EQ(DOTween::ActiveCount(), 0u);
    EXPECT_FALSE(killed) << "reset drops tweens without callbacks";
    Frames(30);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
}

TEST_F(Tweens, CallbacksMayKillAndCreateTweensMidUpdate) {
    float a = 0, b = 0, c = 0;
    Tween tb = FloatTo(&b, 1, 1);
    Tween tc;
    FloatTo(&a, 1, 0.1f).OnComplete([&] {
        tb.Kill();
        tc = FloatTo(&c, 1, 0.1f).SetEase(Ease::Linear);
    });
    Tween self;
    self = FloatTo(&a, 5, 1).SetDelay(0.05f).OnUpdate([&] { self.Kill(true); });
    DOTween::Update(0.1f, 0.1f);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_TRUE(tc.IsActive());
    EXPECT_EQ(c, 0) << "made during the walk, first advances next frame";
    EXPECT_FALSE(self.IsActive());
    DOTween::Update(0.05f, 0.05f);
    EXPECT_NEAR(c, 0.5f, 1e-5f);
}

}  // namespace
