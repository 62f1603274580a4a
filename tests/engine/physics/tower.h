// A column of stacked boxes, for measuring how well towers stand under given solver settings and
// materials. Header-only so the game's suites can reuse it (include this and call RunTower inside
// a PhysicsTest or any EngineTest; it builds into the active scene).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"

namespace hs::testing {

struct TowerOptions {
    int boxes = 10;            ///< boxes in the column
    Vector2 size{1.0f, 0.6f};  ///< box size, metres
    float mass = 1;            ///< kg per box
    float drag = 0;            ///< linear drag of every box
    float friction = 0.4f;     ///< friction of boxes and floor
    float bounciness = 0;      ///< restitution of boxes and floor
    /// Each box's centre is off the column axis by a value uniform in ±offsetJitter × width.
    float offsetJitter = 0.05f;
    /// 0: all boxes start resting on each other. Above 0: one box every dropInterval seconds,
    /// released dropHeight metres above the current top, as the crane drops houses.
    float dropInterval = 0;
    float dropHeight = 1.0f;
    float seconds = 60;  ///< simulated after the last box is in place
    int velocityIterations = 8;
    int positionIterations = 3;
    int subSteps = 1;
    bool allowSleeping = true;
    uint32_t seed = 1;
};

struct TowerResult {
    int boxes = 0;
    /// Boxes still in their place: centre within half a width of where it started, not lower
    /// than half a height below it, and tilted less than 10 degrees.
    int standing = 0;
    float topY = 0;  ///< highest box centre at the end
};

inline TowerResult RunTower(const TowerOptions& o) {
    Physics::velocityIterations = o.velocityIterations;
    Physics::positionIterations = o.positionIterations;
    Physics::subSteps = o.subSteps;
    Physics::allowSleeping = o.allowSleeping;

    SceneObject* floor = SceneObject::Create("TowerFloor");
    floor->transform()->set_position({0, -0.5f});
    auto* fc = floor->Add<BoxCollider>();
    fc->set_size({40, 1});
    fc->set_material({o.friction, o.bounciness});

    uint32_t state = o.seed ? o.seed : 1;
    auto next = [&]() {  // xorshift32 in [-1, 1): the helper keeps off the engine's generators
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    };

    struct Placed {
        RigidBody* rb;
        Vector2 start;
    };
    std::vector<Placed> placed;
    auto spawn = [&](Vector2 p) {
        SceneObject* go = SceneObject::Create("TowerBox");
        go->transform()->set_position(p);
        auto* box = go->Add<BoxCollider>();
        box->set_size(o.size);
        box->set_material({o.friction, o.bounciness});
        auto* rb = go->Add<RigidBody>();
        rb->set_mass(o.mass);
        rb->set_linearDrag(o.drag);
        placed.push_back({rb, p});
    };
    const float step = Time::step;
    for (int i = 0; i < o.boxes; ++i) {
        float x = next() * o.offsetJitter * o.size.x;
        if (o.dropInterval <= 0) {
            spawn({x, o.size.y * (0.5f + static_cast<float>(i))});
            continue;
        }
        float top = 0;
        for (auto& p : placed) top = std::max(top, p.rb->position().y + o.size.y * 0.5f);
        spawn({x, top + o.dropHeight + o.size.y * 0.5f});
        Engine::RunFrames(static_cast<int>(o.dropInterval / step + 0.5f), step);
        // Where it came to rest is its place.
        placed.back().start = placed.back().rb->position();
    }
    Engine::RunFrames(static_cast<int>(o.seconds / step + 0.5f), step);

    TowerResult r;
    r.boxes = o.boxes;
    r.topY = -1e9f;
    for (auto& p : placed) {
        Vector2 now = p.rb->position();
        float tilt = std::fabs(std::remainder(p.rb->rotation(), 180.0f));
        if (std::fabs(now.x - p.start.x) < o.size.x * 0.5f && now.y > p.start.y - o.size.y * 0.5f && tilt < 10)
            ++r.standing;
        r.topY = std::max(r.topY, now.y);
    }
    return r;
}

}  // namespace hs::testing
