// The engine's physics step against a bare Box2D world stepping the same 300 boxes (15 columns
// of 20, sleeping off so every step does the full work). Overhead = engine / bare time per step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

using namespace hs;

namespace {

constexpr int kColumns = 15;
constexpr int kRows = 20;
constexpr float kW = 1.0f, kH = 0.6f;

Vector2 BoxPosition(int c, int r) {
    return {(static_cast<float>(c) - kColumns / 2) * (kW * 1.5f), kH * (0.5f + static_cast<float>(r))};
}

void BuildEngineScene() {
    Engine::Reset();
    Physics::ResetSettings();
    Physics::allowSleeping = false;
    SceneObject* floor = SceneObject::Create("Floor");
    floor->transform()->set_position({0, -0.5f});
    floor->Add<BoxCollider>()->set_size({60, 1});
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            SceneObject* go = SceneObject::Create("Box");
            go->transform()->set_position(BoxPosition(c, r));
            go->Add<BoxCollider>()->set_size({kW, kH});
            go->Add<RigidBody>();
        }
    Engine::Frame(Time::step);  // attach the colliders
}

// Everything the fixed step does for physics: push, Box2D step, pull, events.
void BM_EngineWorldStep(benchmark::State& state) {
    BuildEngineScene();
    PhysicsWorld& world = Physics::WorldOf(Scenes::Active());
    for (auto _ : state) world.Simulate(Time::step);
    state.counters["bodies"] = world.bodyCount();
    Engine::Reset();
}
BENCHMARK(BM_EngineWorldStep)->Unit(benchmark::kMicrosecond);

// A whole engine frame holding one fixed step (component passes included).
void BM_EngineFrameWithOneStep(benchmark::State& state) {
    BuildEngineScene();
    for (auto _ : state) Engine::Frame(Time::step);
    Engine::Reset();
}
BENCHMARK(BM_EngineFrameWithOneStep)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStep(benchmark::State& state) {
    b2World world({0, -9.81f});
    world.SetAllowSleeping(false);
    b2BodyDef fd;
    fd.position.Set(0, -0.5f);
    b2PolygonShape fs;
    fs.SetAsBox(30, 0.5f);
    world.CreateBody(&fd)->CreateFixture(&fs, 0)->SetFriction(0.4f);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            Vector2 p = BoxPosition(c, r);
            d.position.Set(p.x, p.y);
            d.angularDamping = 0.05f;
            b2PolygonShape s;
            s.SetAsBox(kW / 2, kH / 2);
            b2FixtureDef fx;
            fx.shape = &s;
            fx.density = 1 / (kW * kH);
            fx.friction = 0.4f;
            world.CreateBody(&d)->CreateFixture(&fx);
        }
    for (auto _ : state) world.Step(Time::step, 8, 3);
    state.counters["bodies"] = world.GetBodyCount();
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

}  // namespace
