// Internal to engine/physics: the Box2D side of PhysicsWorld. Never included outside the
// module's .cpp files (this is where Box2D types live).
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace hs::detail {

/// Summary of a Transform's place and pose: t's parent and, up to the root, t's world stamp, or,
/// up to (not including) `stop`, the sum of the version counters on the way. Both only grow, so
/// while the parent stays the same any change of pose along the chain changes the key.
struct ChainKey {
    uint64_t sum = ~uint64_t{0};
    const Transform* parent = nullptr;
    bool operator==(const ChainKey&) const = default;
};
ChainKey KeyOf(const Transform* t, const Transform* stop = nullptr);

struct FixtureSlot {
    Collider* collider = nullptr;
    b2Fixture* fixture = nullptr;
    ChainKey relKey;     // collider's pose relative to the body's object, for child colliders
    bool child = false;  // the collider sits on an object below the body's (it has a relKey)
};

struct BodyRecord {
    b2Body* body = nullptr;
    RigidBody* rigidbody = nullptr;   // null: the static body of a lone collider
    Collider* staticOwner = nullptr;  // that collider
    Transform* transform = nullptr;
    ChainKey key;
    int childFixtures = 0;  // fixtures of colliders on objects below the body's
    b2Vec2 syncedPosition;  // body pose when it last matched the Transform
    float syncedAngle = 0;
    Vector3 scale{1, 1, 1};  // lossy scale the fixtures were built with
    std::vector<FixtureSlot> fixtures;
    size_t index = 0;
    // MoveTo / TurnTo for the coming step.
    bool moving = false;
    bool hasMoveTarget = false, hasRotTarget = false;
    Vector2 moveTarget;
    float rotTarget = 0;  // radians
    b2Vec2 savedVelocity;
    float savedAngularVelocity = 0;
    // Settling (see Physics::settleDepth). While settled the Box2D body is static.
    bool settled = false;
    bool settledPulled = false;  // its pose was read back once since it settled (it cannot move after)
    int restPairCount = 0;       // resting pairs it is part of
    float stillSeconds = 0;      // how long the body has been still, while dynamic
    float settledWeight = 0;     // mass × gravity scale when it settled (Box2D gives statics none)
    float settledCentre = 0;     // its centre of mass along the level axis
    /// What it rests on while settled: the body below and the span of the touching points
    /// along the level axis.
    struct Support {
        BodyRecord* lower;
        float lo, hi;
    };
    std::vector<Support> supports;
    // Scratch of the balance pass.
    uint32_t loadPass = 0;
    bool loadVisiting = false;
    float loadWeight = 0, loadMoment = 0;
};

/// Two touching colliders of which at least one belongs to a settled body and neither to a
/// body that moves: Box2D keeps no contact between such bodies, so the world keeps the pair as
/// touching until one of them moves again.
struct RestPair {
    BodyRecord* upper;  ///< resting on `lower` when `support`; either side when not
    BodyRecord* lower;
    Collider* cu;
    Collider* cl;
    Ref<Collider> ru, rl;
    bool support = false;
};

struct QueuedContact {
    bool begin = true;
    Ref<Collider> a, b;
    Ref<RigidBody> ra, rb;
    std::vector<ContactPoint> points;  // normal from a towards b
    Vector2 va, vb;
};

class ContactQueue final : public b2ContactListener {
public:
    explicit ContactQueue(PhysicsWorld::Impl& w) : w_(w) {}
    void BeginContact(b2Contact* c) override;
    void EndContact(b2Contact* c) override;

private:
    PhysicsWorld::Impl& w_;
};

}  // namespace hs::detail

namespace hs {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    b2World world;
    detail::ContactQueue listener;
    std::vector<std::unique_ptr<detail::BodyRecord>> records;
    std::vector<detail::BodyRecord*> movers;  // records with `moving` set, for the coming step
    std::vector<Ref<Collider>> pending;
    std::vector<detail::QueuedContact> events;
    /// Touching pairs whose contacts a body-type change destroyed: their end events are held
    /// until the next step shows whether Box2D re-creates them.
    struct HeldPair {
        Collider* a;
        Collider* b;
        Ref<Collider> ra, rb;
        bool renewed = false;
    };
    std::vector<HeldPair> held;
    /// The world's body, proxy and contact counts after the last solver step that ran: while
    /// they stay the same and no body is awake, a step would change nothing and is skipped.
    int stepBodies = -1, stepProxies = -1, stepContacts = -1;
    bool holdingEnds = false;
    std::vector<detail::RestPair> restPairs;
    std::vector<detail::BodyRecord*> settledOrder;  // in the order they settled: each after its supports
    uint32_t loadPass = 0;
    uint64_t settledVersion = 0, balancedVersion = ~uint64_t{0};  // pairs changed / last balance pass
    b2Vec2 settleDown{0, -1};                                     // gravity's direction at the last settling pass
    std::vector<RigidBody*> rigidbodies;                          // registered, for teardown
    std::vector<Collider*> colliders;                             // registered, for teardown

    // Structure.
    detail::BodyRecord* CreateRecord(Transform* t, b2BodyType type);
    void DestroyRecord(detail::BodyRecord* r);
    void AddRigidbody(RigidBody* rb);
    void RemoveRigidbody(RigidBody* rb);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void MarkPending(Collider* c);
    void ResolvePending();
    void Attach(Collider* c, detail::BodyRecord* r);
    void Detach(Collider* c);
    /// Rewrites the fixture's shape in place, so touching contacts carry on.
    void ReshapeFixture(detail::BodyRecord* r, detail::FixtureSlot& s);
    void UpdateMaterial(Collider* c);
    void ApplyMass(detail::BodyRecord* r);
    void SetBodyType(detail::BodyRecord* r, b2BodyType type);
    /// Gives the body `type`, holding the end events of its touching pairs over the change.
    void ChangeTypeHoldingContacts(detail::BodyRecord* r, b2BodyType type);
    /// Wakes the body and what touches it, settled ones included (moved or reshaped by code).
    void WakeAround(detail::BodyRecord* r);
    /// The body is driven to a target in the coming step (MoveTo / TurnTo).
    void MarkMoving(detail::BodyRecord* r) {
        if (!r->moving) movers.push_back(r);
        r->moving = true;
    }
    /// Moves body and Transform together (RigidBody.position / rotation setters).
    void Teleport(detail::BodyRecord* r, Vector2 p, float radians);

    // Step phases.
    void Push();
    void Pull();
    void ReleaseHeld();
    void Deliver();

    void QueueEnd(Collider* a, Collider* b);

    // Settling (settling.cpp).
    /// After a solver step: thaws settled bodies whose load no longer lies over their support,
    /// then settles still, buried bodies that rest on bodies that do not move.
    void UpdateSettling(float dt);
    void SettleBody(detail::BodyRecord* r);
    /// Makes a settled body dynamic again, with every settled body that rests on it.
    void Unsettle(detail::BodyRecord* r);
    /// Something moved `r` or changed its shape: it moves again, and so do the settled bodies
    /// resting on it (every settled body touching it, when it is static of its own).
    void UnsettleAround(detail::BodyRecord* r);
    /// `c` leaves the world (or its body does, `r`): its resting pairs end at once and settled
    /// bodies that rested on it move again.
    void ForgetRest(detail::BodyRecord* r, Collider* c = nullptr);
    void UnsettleAll();
    void AddPair(const detail::RestPair& p);
    void RemovePair(size_t i);
    /// Takes `r` off the settled list (its Box2D type is the caller's business).
    void DropSettled(detail::BodyRecord* r);
    /// A settled body turned static by its owner: it stays where it is and stops being settled.
    void SettledBecomesStatic(detail::BodyRecord* r);
};

}  // namespace hs
