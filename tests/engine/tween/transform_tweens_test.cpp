// Transform shortcuts: what each drives, the short way round for rotations, punches that come
// back exactly, and KillTweens.
#include <cmath>

#include "engine/tween/transform_tweens.h"
#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {

class TransformTweens : public hs::testing::EngineTest {
protected:
    // Half a step is added before truncating, so a quotient that comes out a hair under 50 still
    // gives 50 steps.
    static void Step(float seconds, float dt = 0.02f) {
        int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) Tweens::Advance(dt, dt);
    }
};

// Compares each component on its own, so the allowed error is per axis and not a distance.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

TEST_F(TransformTweens, ShortcutsDriveTheirProperty) {
    // `start` launches the shortcut and hands back its tween; `read` fetches the property it
    // should have driven, in world or local space as the case needs.
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> start;
        std::function<Vector3(Transform*)> read;
        Vector3 expected;
    };
    const Case cases[] = {
        {"TweenMove under a moved parent",
         [](Transform* t) {
             // The target is in world space. With the parent at x = 10, the object's local x has
             // to end at -5 for its world x to be 5.
             return TweenMove(t, {5, 6, 0}, 1);
         },
         [](Transform* t) { return t->position(); },
         {5, 6, 0}},
        {"TweenLocalMove",
         [](Transform* t) {
             return TweenLocalMove(t, {1, 2, 3}, 1);
         },
         [](Transform* t) { return t->localPosition(); },
         {1, 2, 3}},
        {"TweenLocalX keeps y and z",
         [](Transform* t) { return TweenLocalX(t, 4, 1); },
         [](Transform* t) { return t->localPosition(); },
         {4, 1, 0}},
        {"TweenLocalY keeps x and z",
         [](Transform* t) { return TweenLocalY(t, 4, 1); },
         [](Transform* t) { return t->localPosition(); },
         {0, 4, 0}},
        {"TweenScale uniform",
         [](Transform* t) { return TweenScale(t, 2.f, 1); },
         [](Transform* t) { return t->localScale(); },
         {2, 2, 2}},
        {"TweenLocalTurn",
         [](Transform* t) {
             return TweenLocalTurn(t, {0, 0, 90}, 1);
         },
         [](Transform* t) { return t->localAngles(); },
         {0, 0, 90}},
    };
    for (const auto& c : cases) {
        SceneObject* parent = SceneObject::Create("parent");
        parent->transform()->set_position({10, 0, 0});
        SceneObject* go = SceneObject::Create("go", parent->transform());
        // A start with y = 1 lets the single-axis cases show that the other components are kept:
        // moving x to 4 must give (4, 1, 0), not (4, 0, 0).
        go->transform()->set_localPosition({0, 1, 0});
        Tween t = c.start(go->transform());
        // The shortcut must tie its tween to the transform, since `KillTweens` and `HasTweens` are
        // asked by transform.
        EXPECT_EQ(t.target(), go->transform()) << c.name;
        Step(1.0f);
        EXPECT_TRUE(Near(c.read(go->transform()), c.expected)) << c.name << ": got " << c.read(go->transform());
        DestroyNow(parent);
    }
}

TEST_F(TransformTweens, RotationTakesTheShortWayUnlessAskedOtherwise) {
    SceneObject* go = SceneObject::Create("go");
    Transform* t = go->transform();
    t->set_localAngles({0, 0, 350});
    // From 350 to 10 the short way is 20 degrees up through 360, so halfway is 0. Rounding may
    // leave it on either side of the wrap, hence the two ranges accepted below.
    TweenLocalTurn(t, {0, 0, 10}, 1).Curve(Ease::Linear);
    Step(0.5f);
    float z = t->localAngles().z;
    EXPECT_TRUE(z < 0.01f || z > 359.99f) << "midway through 0, got " << z;

    // The first turn is only half done and would go on writing the same angle beside the second.
    KillTweens(t);
    t->set_localAngles({0, 0, 0});
    // `Exact` goes the full 270 degrees, so halfway is 135. The short way would go back 90 and be
    // at 315 by then.
    TweenLocalTurn(t, {0, 0, 270}, 1, TurnMode::Exact).Curve(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(t->localAngles().z, 135, 1e-3f);
}

TEST_F(TransformTweens, PunchSwingsAndReturnsExactlyToStart) {
    struct Case {
        Vector3 punch;
        float duration;
        int vibrato;
        float elasticity;
    };
    // The last case has no elasticity, so it must never swing to the far side of the start.
    const Case cases[] = {
        {{-0.1f, -0.1f, -0.1f}, 0.3f, 6, 0.4f},
        {{0.5f, 0, 0}, 1.0f, 10, 1.0f},
        {{0, 2, 0}, 0.5f, 1, 0.0f},
    };
    for (const auto& c : cases) {
        SceneObject* go = SceneObject::Create("go");
        Transform* t = go->transform();
        const Vector3 start{1.2f, 0.7f, 1.1f};
        t->set_localScale(start);
        PunchScale(t, c.punch, c.duration, c.vibrato, c.elasticity);
        // Project the offset on the punch direction and track both extremes.
        const float len = c.punch.length();
        float toward = 0, away = 0;
        // Steps of a hundredth of the duration over 200 steps cover it twice, so the punch is
        // surely over when the final scale is compared.
        for (int i = 0; i < 200; ++i) {
            Tweens::Advance(c.duration / 100, c.duration / 100);
            // Dividing by the length gives a signed distance along the punch: positive towards it,
            // negative past the start.
            float along = Vector3::Dot(t->localScale() - start, c.punch) / len;
            toward = std::max(toward, along);
            away = std::min(away, along);
        }
        EXPECT_GT(toward, 0.5f * len) << "vibrato " << c.vibrato;
        EXPECT_LE(toward, len + 1e-5f) << "vibrato " << c.vibrato;
        // Elasticity limits the backward swing as a share of the punch: in the first case, 0.4 of
        // a length of about 0.173 allows roughly 0.069.
        EXPECT_GE(away, -c.elasticity * len - 1e-5f) << "elasticity " << c.elasticity;
        // Asked only where there are enough swings for one to go back: 10 × 1 = 10 passes, while 6
        // × 0.3 = 1.8 is left out.
        if (c.elasticity > 0 && c.vibrato * c.duration >= 3) {
            EXPECT_LT(away, 0) << "swings back past the start";
        }
        // Exact equality, so repeated punches can't let the scale drift.
        EXPECT_EQ(t->localScale(), start) << "vibrato " << c.vibrato;
        DestroyNow(go);
    }
}

TEST_F(TransformTweens, KillTweensStopsOnlyThatTransform) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    TweenLocalMove(a->transform(), {1, 0, 0}, 1);
    PunchScale(a->transform(), {1, 1, 1}, 1);
    TweenLocalMove(b->transform(), {1, 0, 0}, 1);
    Step(0.5f);
    // With `true` the tweens jump to their ends before they go: the move lands on its target and
    // the punch returns to the scale it began from. The result counts both.
    EXPECT_EQ(KillTweens(a->transform(), true), 2);
    EXPECT_EQ(a->transform()->localPosition(), (Vector3{1, 0, 0}));
    EXPECT_EQ(a->transform()->localScale(), Vector3::one());
    EXPECT_TRUE(Tweens::HasTweens(b->transform()));
}

}  // namespace
