// Physics (global settings of 2D physics) and PhysicsWorld (one Box2D world per scene, a
// SceneService). The world steps in the fixed step, after every OnStep:
//   1. colliders that became active attach to their bodies; Transforms changed by code since
//      the last step (moved, rotated, scaled, re-parented) are pushed to their bodies;
//   2. Box2D steps (contact callbacks only queue events);
//   3. settling (see Physics::settleDepth) lets go of and holds bodies; the poses of moving
//      bodies are pulled back into their Transforms;
//   4. queued contact begin/end events go to every active, enabled component of both objects,
//      each call carrying the other object; an event whose objects are gone is dropped.
// Settings may be changed from any main-thread phase; they apply from the next step.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace hs {

class RigidBody;
class Collider;
class PhysicsWorld;

struct Physics {
    /// Metres per second squared.
    static inline Vector2 gravity{0, -9.81f};
    /// Box2D velocity-constraint iterations per step.
    static inline int velocityIterations = 8;
    /// Box2D position-constraint iterations per step.
    static inline int positionIterations = 3;
    /// Box2D steps per fixed step (each of Time::step / subSteps); more is stiffer stacks.
    static inline int subSteps = 1;
    /// Off: the fixed step does not advance physics; call Simulate yourself.
    static inline bool autoStep = true;
    /// Bodies at rest for half a second sleep until something touches or wakes them.
    static inline bool allowSleeping = true;
    /// Box2D warm starting of contact impulses (keeps stacks steady).
    static inline bool warmStarting = true;
    /// Time-of-impact handling for fast and bullet bodies.
    static inline bool continuousPhysics = true;
    /// Settling. A dynamic body that has stayed still for settleSeconds, rests only on bodies
    /// that do not move, and has a chain of at least settleDepth bodies resting on it (one on
    /// another) is held where it is and costs the solver nothing; its contacts stay as they
    /// are. It moves again when code moves, pushes, wakes or reshapes it or what it rests on,
    /// when what holds it up goes, or when the load above it (its own weight and everything
    /// resting on it) comes to lie beyond what holds it up, so a stack out of balance still
    /// falls. 0 turns settling off (and lets every settled body go).
    static inline int settleDepth = 3;
    /// Seconds a body must stay still before it may settle.
    static inline float settleSeconds = 0.5f;
    /// Metres per second below which a body counts as still.
    static inline float settleSpeed = 0.02f;
    /// Degrees per second below which a body's turning counts as still.
    static inline float settleTurn = 2;

    /// Restores every setting above to its default.
    static void ResetSettings();
    /// Steps the world of every loaded scene by `step` seconds (what the fixed step does).
    static void Simulate(float step);
    /// The world of `scene`, created on first use.
    static PhysicsWorld& WorldOf(Scene& scene);
    /// The world of `scene` if it has one.
    static PhysicsWorld* FindWorld(const Scene& scene);
};

class PhysicsWorld final : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void Step() override;
    /// One full step of `dt` seconds: push, step, pull, deliver events.
    void Simulate(float dt);

    Scene& scene() const { return scene_; }
    /// Box2D bodies, static collider bodies included.
    int bodyCount() const;
    /// Pairs of fixtures currently touching (settled bodies' pairs included).
    int touchingContactCount() const;
    /// Bodies the solver is working on: dynamic, simulated, awake and not settled.
    int awakeBodyCount() const;
    /// Bodies held in place by settling.
    int settledBodyCount() const;
    /// Events queued and not yet delivered.
    size_t pendingEventCount() const;
    /// Steps simulated since the world was created.
    long long stepCount() const { return steps_; }
    /// Wall-clock seconds spent simulating (push, solver, pull; not the contact calls) by every
    /// world since the program started, for benchmarks that weigh physics against the frame.
    static double simulatedWallSeconds() { return simulatedWallSeconds_; }

    struct Impl;
    /// Module use only (RigidBody, Collider); the type is defined in an internal header.
    Impl& impl() { return *impl_; }

private:
    Scene& scene_;
    std::unique_ptr<Impl> impl_;
    long long steps_ = 0;
    static inline double simulatedWallSeconds_ = 0;
};

}  // namespace hs
