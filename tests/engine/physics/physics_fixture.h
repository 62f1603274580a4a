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
        Physics2D::ResetSettings();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Physics2D::ResetSettings();
    }
    /// Runs exactly `n` fixed steps (one per frame).
    void Steps(int n) { Frames(n, Time::fixedDeltaTime); }
    PhysicsWorld2D& World() { return Physics2D::WorldOf(SceneManager::GetActiveScene()); }
};

/// A root object at `pos` with a BoxCollider2D of `size`; dynamic adds a Rigidbody2D.
inline GameObject* MakeBox(const std::string& name, Vector2 pos, Vector2 size, bool dynamic,
                           Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->set_position(pos);
    go->AddComponent<BoxCollider2D>()->set_size(size);
    if (dynamic) go->AddComponent<Rigidbody2D>();
    return go;
}

}  // namespace hs::testing
