// Test helpers for 2D physics: a fixture that restores the global physics settings around each
// test, and builders for boxes. Header-only so other suites (the game's) can include it.
#pragma once

#include <string>

#include "engine/physics/physics.h"
#include "tests/testing/engine_fixture.h"

namespace hs::testing {

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Physics::ResetSettings();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Physics::ResetSettings();
    }
    /// Runs exactly `n` fixed steps (one per frame).
    void Steps(int n) { Frames(n, Time::step); }
    PhysicsWorld& World() { return Physics::WorldOf(Scenes::Active()); }
};

/// A root object at `pos` with a BoxCollider of `size`; dynamic adds a RigidBody.
inline SceneObject* MakeBox(const std::string& name, Vector2 pos, Vector2 size, bool dynamic,
                            Transform* parent = nullptr) {
    SceneObject* go = SceneObject::Create(name, parent);
    go->transform()->set_position(pos);
    go->Add<BoxCollider>()->set_size(size);
    if (dynamic) go->Add<RigidBody>();
    return go;
}

}  // namespace hs::testing
