// Bodies and colliders: drag, mass, bounds, transform sync both ways, lifetime of Box2D bodies.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

using namespace hs;
using hs::testing::MakeBox;

namespace {

class Bodies : public hs::testing::PhysicsTest {};

TEST_F(Bodies, LinearDragFollowsBox2DDampingPerStep) {
    // Box2D integrates v += dt * g, then v *= 1 / (1 + dt * drag), once per step.
    struct Case {
        float drag;
        Vector2 start;
    };
    for (Case c : {Case{0, {0, 0}}, Case{0.5f, {4, 0}}, Case{3, {0, 2}}, Case{6, {-3, -1}}}) {
        // Each case starts from an empty engine, so bodies of the previous case cannot touch this
        // one.
        Engine::Reset();
        // High up and alone in the scene, so only gravity and drag act during the 40 steps.
        SceneObject* go = MakeBox("Falling", {0, 100}, {1, 1}, true);
        auto* rb = go->Get<RigidBody>();
        rb->set_linearDrag(c.drag);
        rb->set_velocity(c.start);
        const float h = Time::step;
        Vector2 v = c.start;
        // The expected speed repeats the solver's order, gravity first and then damping. With drag
        // 6 and a step of 0.02 s the divisor is 1.12, so a sideways speed of -3 becomes about
        // -2.68 after one step. Damping before adding gravity would give a different result.
        for (int i = 0; i < 40; ++i) v = (v + Physics::gravity * h) * (1.0f / (1.0f + h * c.drag));
        Steps(40);
        Vector2 got = rb->velocity();
        // The tolerance grows with the speed, since rounding error does too, and stays at 1e-4 for
        // a component that is zero.
        EXPECT_NEAR(got.x, v.x, 1e-4f * (1 + std::fabs(v.x))) << "drag " << c.drag;
        EXPECT_NEAR(got.y, v.y, 1e-4f * (1 + std::fabs(v.y))) << "drag " << c.drag;
    }
}

TEST_F(Bodies, MassIsExactWhateverTheColliderSize) {
    struct Case {
        Vector2 size;
        float mass;
        bool autoMass;
        float density;
        float expected;
    };
    const Case cases[] = {
        {{2, 1}, 5, false, 1, 5},        // designer mass, area 2
        {{0.3f, 0.2f}, 5, false, 1, 5},  // same mass, tiny box
        {{2, 1}, 5, true, 2, 4},         // auto mass: area 2 x density 2
    };
    for (const Case& c : cases) {
        Engine::Reset();
        SceneObject* go = SceneObject::Create("Body");
        go->transform()->set_position({0, 50});
        auto* rb = go->Add<RigidBody>();
        rb->set_gravityScale(0);
        // The mass is set before any collider exists, so attaching the shape later must not
        // replace it. In the third case massFromShapes wins over the 5 given here.
        rb->set_mass(c.mass);
        rb->set_massFromShapes(c.autoMass);
        auto* box = go->Add<BoxCollider>();
        box->set_size(c.size);
        box->set_density(c.density);
        Steps(1);  // the collider attaches in the step
        EXPECT_NEAR(rb->mass(), c.expected, 1e-4f) << "size " << c.size;
        rb->Push({12, 0}, ForceKind::Impulse);
        // Read without another step, so the impulse has to change the velocity at once: 12 / 5 =
        // 2.4 for the designer mass, 12 / 4 = 3 for the automatic one.
        EXPECT_NEAR(rb->velocity().x, 12 / c.expected, 1e-3f) << "size " << c.size;
    }
}

TEST_F(Bodies, BoundsGrowWhileTheBoxIsRotated) {
    struct Case {
        float angle;
        float parentScale;
        Vector2 size;
    };
    const float diag = 3.0f / std::sqrt(2.0f);  // (2 + 1) * cos 45
    // The bounds are axis-aligned, so a turned box needs w * cos + h * sin across. At 45 degrees
    // both sides come to about 2.12, and at 90 degrees width and height change places. The last
    // case halves 2 x 1 to 1 x 0.5 and then turns it to 0.5 x 1.
    const Case cases[] = {
        {0, 1, {2, 1}}, {45, 1, {diag, diag}}, {90, 1, {1, 2}}, {0, 2, {4, 2}}, {90, 0.5f, {0.5f, 1}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        SceneObject* parent = SceneObject::Create("Parent");
        parent->transform()->set_localScale({c.parentScale, c.parentScale, 1});
        SceneObject* go = SceneObject::Create("Box", parent->transform());
        go->transform()->set_position({3, 4, 0});
        go->transform()->set_angles({0, 0, c.angle});
        auto* box = go->Add<BoxCollider>();
        box->set_size({2, 1});
        // Read with no step in between, so the bounds must already follow the transforms set
        // above.
        Bounds b = box->bounds();
        EXPECT_NEAR(b.size().x, c.size.x, 1e-4f) << c.angle << " deg, scale " << c.parentScale;
        EXPECT_NEAR(b.size().y, c.size.y, 1e-4f) << c.angle << " deg, scale " << c.parentScale;
        EXPECT_NEAR(b.center.x, 3, 1e-4f);
        EXPECT_NEAR(b.center.y, 4, 1e-4f);
        EXPECT_NEAR(b.min().x, 3 - c.size.x / 2, 1e-4f);
        EXPECT_NEAR(b.max().y, 4 + c.size.y / 2, 1e-4f);
    }
}

TEST_F(Bodies, ColliderTakesTheObjectsWorldScale) {
    // A box resting on a floor whose object is scaled up is lifted by the bigger shape.
    SceneObject* floor = MakeBox("Floor", {0, -0.5f}, {10, 1}, false);
    SceneObject* box = MakeBox("Box", {0, 0.5f}, {1, 1}, true);
    Steps(30);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    floor->transform()->set_localScale({1, 3, 1});  // floor now spans -2 .. 1
    // The floor's top has risen from 0 to 1, right through the box, which spans 0 to 1. The solver
    // needs these steps to push it out until its centre rests at 1 + 0.5.
    Steps(60);
    EXPECT_NEAR(box->transform()->position().y, 1.5f, 0.03f);
}

TEST_F(Bodies, TransformsMovedByCodeArePushedToBodies) {
    SceneObject* floor = MakeBox("Floor", {0, -0.5f}, {10, 1}, false);
    SceneObject* box = MakeBox("Box", {0, 0.5f}, {1, 1}, true);
    auto* rb = box->Get<RigidBody>();
    // Long enough to settle: Box2D puts a body to sleep only after it has been still for a while.
    Steps(80);
    ASSERT_TRUE(rb->IsAsleep()) << "a box at rest falls asleep";

    // A static collider moved away: the sleeping box wakes up and falls.
    floor->transform()->set_position({0, -5.5f});
    // Box2D does not simulate sleeping bodies, so without being woken the box would hang in the
    // air where the floor used to be.
    Steps(1);
    EXPECT_FALSE(rb->IsAsleep());
    Steps(100);
    // The floor's top is now at -5 and the box is half a unit high above its centre, hence -4.5.
    EXPECT_NEAR(box->transform()->position().y, -4.5f, 0.03f);

    // Re-parenting under an offset parent moves the body with the new world pose.
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform()->set_position({20, 0});
    box->transform()->SetParent(parent->transform(), false);  // local (0, -4.5) kept
    Steps(1);
    EXPECT_NEAR(rb->position().x, 20, 1e-4f);
    // Moving only the parent moves the child's body too.
    parent->transform()->set_position({25, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 25, 1e-4f);

    // Rotating the object by code rotates the body.
    box->transform()->set_angles({0, 0, 30});
    Steps(1);
    // The box is far beyond the floor's edge at x = 5 by now, so no contact can turn it.
    EXPECT_NEAR(rb->rotation(), 30, 0.5f);
}

TEST_F(Bodies, BodyPosesAreWrittenBackUnderARotatedParent) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform()->set_position({5, 5});
    parent->transform()->set_angles({0, 0, 90});
    SceneObject* box = MakeBox("Box", {0, 0}, {1, 1}, true, parent->transform());
    box->transform()->set_localPosition({1, 0, 0});  // world (5, 6)
    Steps(10);
    auto* rb = box->Get<RigidBody>();
    Vector3 world = box->transform()->position();
    EXPECT_NEAR(world.x, rb->position().x, 1e-4f);
    EXPECT_NEAR(world.y, rb->position().y, 1e-4f);
    // The world pose has to be converted into the parent's space before it is stored. Written as a
    // local position unchanged, (5, 6) would be turned by 90 degrees and shifted to (-1, 10).
    EXPECT_NEAR(world.x, 5, 1e-4f) << "falls straight down in world space";
    EXPECT_LT(world.y, 6);
    EXPECT_NEAR(parent->transform()->position().y, 5, 0) << "the parent is not moved";
}

TEST_F(Bodies, UnsimulatedBodyFollowsItsTransformAndFallsFromThereWhenSwitchedOn) {
    // The crane's pattern: a hanging body moved every frame, then released.
    struct Hang : Component {
        bool hanging = true;
        void OnFrame() override {
            // Moves one unit per second along x, so a body that took its speed from the dragging
            // would drift after the release.
            if (hanging) transform()->set_position({static_cast<float>(Time::now), 3});
        }
    };
    SceneObject* go = MakeBox("House", {0, 3}, {1, 1}, true);
    auto* rb = go->Get<RigidBody>();
    rb->set_simulated(false);
    auto* hang = go->Add<Hang>();
    Frames(30);
    // The component must let go before the body is simulated; otherwise OnFrame would put it back
    // at height 3 every frame.
    hang->hanging = false;
    float x = go->transform()->position().x;
    rb->set_simulated(true);
    Frames(30);
    EXPECT_NEAR(go->transform()->position().x, x, 1e-5f);
    EXPECT_LT(go->transform()->position().y, 2.0f);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-5f) << "dragging a hanging body gave it no speed";
}

TEST_F(Bodies, BodiesFollowComponentLifetime) {
    MakeBox("Floor", {0, -0.5f}, {10, 1}, false);
    SceneObject* go = SceneObject::Create("Box");
    go->SetActive(false);
    go->transform()->set_position({0, 3});
    // Collider before body, on an inactive object: nothing exists until it is activated.
    auto* box = go->Add<BoxCollider>();
    auto* rb = go->Add<RigidBody>();
    Steps(1);
    EXPECT_EQ(World().bodyCount(), 1);
    EXPECT_FALSE(rb->hasBody());
    go->SetActive(true);
    Steps(1);
    // The floor and one body for the box. The collider was added first, yet it joins the RigidBody
    // and does not make a static body of its own, which would give 3.
    EXPECT_EQ(World().bodyCount(), 2);
    EXPECT_EQ(box->body(), rb);
    go->SetActive(false);
    // Checked before any step: deactivating removes the body at once, while activating was
    // followed by a step.
    EXPECT_EQ(World().bodyCount(), 1);
    go->SetActive(true);
    Steps(1);
    // Without its RigidBody the collider stays where it is as a static body.
    DestroyNow(rb);
    Steps(1);
    // body() names the RigidBody, so it is null here although the collider still has a static body
    // in the world, as the count of 2 shows.
    EXPECT_EQ(box->body(), nullptr);
    EXPECT_EQ(World().bodyCount(), 2);
    float y = go->transform()->position().y;
    Steps(30);
    // An exact comparison, because a static body is never integrated and its height must not
    // change at all.
    EXPECT_EQ(go->transform()->position().y, y);
}

TEST_F(Bodies, KinematicMovePositionPushesDynamicBodies) {
    SceneObject* pusher = MakeBox("Pusher", {-2, 0.5f}, {1, 1}, true);
    auto* prb = pusher->Get<RigidBody>();
    prb->set_kind(BodyKind::Kinematic);
    MakeBox("Floor", {0, -0.5f}, {20, 1}, false);
    SceneObject* box = MakeBox("Box", {0, 0.5f}, {1, 1}, true);
    for (int i = 1; i <= 50; ++i) {
        // Each target lies 0.05 further on, which is 2.5 units per second for that step. The last
        // one is -2 + 0.05 * 50 = 0.5.
        prb->MoveTo({-2 + 0.05f * i, 0.5f});
        Steps(1);
    }
    EXPECT_NEAR(prb->position().x, 0.5f, 1e-3f);
    // The pusher's front face ends at x = 1, so the box, which started at 0, can only be past 1 if
    // it was carried along.
    EXPECT_GT(box->transform()->position().x, 1.0f) << "the box was shoved ahead";
    EXPECT_NEAR(prb->velocity().x, 0, 1e-6f) << "a move lasts one step";
}

// A body driven to a target and taken away before the step leaves the others' moves alone.
TEST_F(Bodies, ADrivenBodyRemovedBeforeTheStepIsForgotten) {
    SceneObject* a = MakeBox("A", {-2, 0.5f}, {1, 1}, true);
    SceneObject* b = MakeBox("B", {2, 0.5f}, {1, 1}, true);
    for (SceneObject* go : {a, b}) go->Get<RigidBody>()->set_kind(BodyKind::Kinematic);
    a->Get<RigidBody>()->MoveTo({-1, 0.5f});
    b->Get<RigidBody>()->MoveTo({3, 0.5f});
    // A's move is still pending and was requested before B's. Removing it must neither leave a
    // dead body in the pending moves nor drop or misplace B's target.
    DestroyNow(a);
    Steps(1);
    EXPECT_NEAR(b->Get<RigidBody>()->position().x, 3, 1e-4f);
    b->Get<RigidBody>()->MoveTo({4, 0.5f});
    Steps(1);
    EXPECT_NEAR(b->Get<RigidBody>()->position().x, 4, 1e-4f);
}

// The same inputs give the same final poses, to the bit.
std::vector<float> RunScene() {
    // Both runs must begin from the same empty engine, or leftovers of the first would change the
    // second.
    Engine::Reset();
    MakeBox("Floor", {0, -0.5f}, {10, 1}, false);
    for (int i = 0; i < 12; ++i) {
        // The sideways offsets run from -0.3 to 0.22 and the boxes differ in tilt and spin, so
        // they fall into an uneven pile with many contacts, where any difference in solving order
        // would grow.
        SceneObject* go = MakeBox("B", {0.13f * (i % 5) - 0.3f, 0.6f + 1.1f * i}, {1.2f, 0.7f}, true);
        go->transform()->set_angles({0, 0, 7.0f * i});
        go->Get<RigidBody>()->set_angularVelocity(10.f * (i % 3));
    }
    Engine::RunFrames(300, Time::step);
    std::vector<float> poses;
    // The poses are compared by place in the list, so the order FindAll returns is part of what
    // must repeat.
    for (auto* rb : FindAll<RigidBody>()) {
        poses.push_back(rb->position().x);
        poses.push_back(rb->position().y);
        poses.push_back(rb->rotation());
    }
    return poses;
}

TEST_F(Bodies, SameInputsGiveIdenticalPoses) {
    std::vector<float> a = RunScene();
    std::vector<float> b = RunScene();
    // Twelve boxes with three numbers each; the floor has no RigidBody. The check also keeps two
    // empty lists from passing as equal.
    ASSERT_EQ(a.size(), 36u);
    EXPECT_EQ(a, b);
}

}  // namespace

namespace {

class BodySettings : public hs::testing::PhysicsTest {};

TEST_F(BodySettings, ContinuousDetectionStopsAFastBodyAtAThinDynamicWall) {
    struct Case {
        CollisionDetection mode;
        bool stopped;
    };
    for (Case c : {Case{CollisionDetection::Discrete, false}, Case{CollisionDetection::Continuous, true}}) {
        Engine::Reset();
        // Without gravity the wall and the shot both stay on the line y = 0.
        Physics::gravity = {0, 0};
        SceneObject* wall = MakeBox("Wall", {0, 0}, {0.1f, 4}, true);
        // The wall is dynamic because Box2D already stops fast bodies at static ones by default.
        // The large mass keeps it nearly in place when hit.
        wall->Get<RigidBody>()->set_mass(1000);
        SceneObject* shot = MakeBox("Shot", {-3, 0}, {0.1f, 0.1f}, true);
        auto* rb = shot->Get<RigidBody>();
        rb->set_detection(c.mode);
        rb->set_velocity({90, 0});  // 1.8 m per step against a 0.1 m wall
        // In discrete mode the shot goes from -3 to -1.2 to 0.6 and never overlaps the wall, which
        // spans -0.05 to 0.05. A stopped shot stays at negative x.
        Steps(10);
        EXPECT_EQ(shot->transform()->position().x < 0, c.stopped)
            << "mode " << static_cast<int>(c.mode) << ", x " << shot->transform()->position().x;
    }
}

TEST_F(BodySettings, MaterialChangedAfterAttachReachesTheContact) {
    struct Case {
        float bounciness;
        bool rebounds;
    };
    for (Case c : {Case{0, false}, Case{0.9f, true}}) {
        Engine::Reset();
        SceneObject* floor = MakeBox("Floor", {0, -0.5f}, {10, 1}, false);
        SceneObject* ball = MakeBox("Ball", {0, 2.5f}, {0.5f, 0.5f}, true);
        Steps(1);  // attached with the default material
        // Set on both colliders, so the result does not depend on how the two values of a contact
        // are combined.
        floor->Get<BoxCollider>()->set_bounciness(c.bounciness);
        ball->Get<BoxCollider>()->set_bounciness(c.bounciness);
        float highestAfterImpact = -1;
        bool hit = false;
        for (int i = 0; i < 150; ++i) {
            Steps(1);
            float y = ball->transform()->position().y;
            // The ball's centre rests at 0.25, so below 0.4 it has reached the floor or is about
            // to.
            if (y < 0.4f) hit = true;
            // Heights count only after the landing, or the starting height of 2.5 would pass as a
            // rebound.
            if (hit) highestAfterImpact = std::max(highestAfterImpact, y);
        }
        ASSERT_TRUE(hit);
        // The ball falls 2.25, and bounciness 0.9 returns about 0.81 of that, a peak near 2. With
        // 0 it stays near 0.25, so 1 separates the cases clearly.
        EXPECT_EQ(highestAfterImpact > 1.0f, c.rebounds)
            << "bounciness " << c.bounciness << ", peak " << highestAfterImpact;
    }
}

}  // namespace
