// Internal to engine/physics: the Box2D side of PhysicsWorld2D. Never included outside the
// module's .cpp files (this is where Box2D types live).
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace hs::detail {

/// Summary of a Transform's place and pose: the sum of the version counters from `t` up to
/// (not including) `stop`, and t's parent. Versions only grow, so while the parent stays the
/// same any change of pose along the chain changes the sum.
struct ChainKey {
    uint64_t sum = ~uint64_t{0};
    const Transform* parent = nullptr;
    bool operator==(const ChainKey&) const = default;
};
ChainKey KeyOf(const Transform* t, const Transform* stop = nullptr);

struct FixtureSlot {
    Collider2D* collider = nullptr;
    b2Fixture* fixture = nullptr;
    ChainKey relKey;  // collider's pose relative to the body's object, for child colliders
};

struct BodyRecord {
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;   // null: the static body of a lone collider
    Collider2D* staticOwner = nullptr;  // that collider
    Transform* transform = nullptr;
    ChainKey key;
    b2Vec2 syncedPosition;   // body pose when it last matched the Transform
    float syncedAngle = 0;
    Vector3 scale{1, 1, 1};  // lossy scale the fixtures were built with
    std::vector<FixtureSlot> fixtures;
    size_t index = 0;
    // MovePosition / MoveRotation for the coming step.
    bool moving = false;
    bool hasMoveTarget = false, hasRotTarget = false;
    Vector2 moveTarget;
    float rotTarget = 0;  // radians
    b2Vec2 savedVelocity;
    float savedAngularVelocity = 0;
};

struct QueuedContact {
    bool begin = true;
    Ref<Collider2D> a, b;
    Ref<Rigidbody2D> ra, rb;
    std::vector<ContactPoint2D> points;  // normal from a towards b
    Vector2 va, vb;
};

class ContactQueue final : public b2ContactListener {
public:
    explicit ContactQueue(PhysicsWorld2D::Impl& w) : w_(w) {}
    void BeginContact(b2Contact* c) override;
    void EndContact(b2Contact* c) override;

private:
    PhysicsWorld2D::Impl& w_;
};

}  // namespace hs::detail

namespace hs {

struct PhysicsWorld2D::Impl {
    Impl();
    ~Impl();

    b2World world;
    detail::ContactQueue listener;
    std::vector<std::unique_ptr<detail::BodyRecord>> records;
    std::vector<Ref<Collider2D>> pending;
    std::vector<detail::QueuedContact> events;
    /// Touching pairs whose contacts a body-type change destroyed: their end events are held
    /// until the next step shows whether Box2D re-creates them.
    struct HeldPair { Collider2D* a; Collider2D* b; Ref<Collider2D> ra, rb; bool renewed = false; };
    std::vector<HeldPair> held;
    bool holdingEnds = false;
    std::vector<Rigidbody2D*> rigidbodies;  // registered, for teardown
    std::vector<Collider2D*> colliders;     // registered, for teardown

    // Structure.
    detail::BodyRecord* CreateRecord(Transform* t, b2BodyType type);
    void DestroyRecord(detail::BodyRecord* r);
    void AddRigidbody(Rigidbody2D* rb);
    void RemoveRigidbody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void MarkPending(Collider2D* c);
    void ResolvePending();
    void Attach(Collider2D* c, detail::BodyRecord* r);
    void Detach(Collider2D* c);
    /// Rewrites the fixture's shape in place, so touching contacts carry on.
    void ReshapeFixture(detail::BodyRecord* r, detail::FixtureSlot& s);
    void UpdateMaterial(Collider2D* c);
    void ApplyMass(detail::BodyRecord* r);
    void SetBodyType(detail::BodyRecord* r, b2BodyType type);
    /// Moves body and Transform together (Rigidbody2D.position / rotation setters).
    void Teleport(detail::BodyRecord* r, Vector2 p, float radians);

    // Step phases.
    void Push();
    void Pull();
    void ReleaseHeld();
    void Deliver();

    void QueueEnd(Collider2D* a, Collider2D* b);
};

}  // namespace hs
