/*
 * Holds one scene object's physics settings and passes them to its Box2D body while there is one.
 * Activation registers the component with its scene's world, deactivation takes it out, and
 * record_ links to the live body in between. Setters keep each value in a field as well, so
 * ApplyAll can load the whole set into a body at once. Those that affect motion or load first
 * release a settled body, which Box2D holds as static. Whenever record_ is set, world_ must be set
 * too, since several methods follow it untested.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/world_impl.h"

namespace hs {

namespace {
b2Body* BodyOf(detail::BodyRecord* r) { return r ? r->body : nullptr; }
b2BodyType ToB2(BodyKind t) {
    switch (t) {
        case BodyKind::Kinematic: return b2_kinematicBody;
        case BodyKind::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
// Code that sets how a body moves wants it moving: a settled body is let go first.
void Loosen(PhysicsWorld* w, detail::BodyRecord* r) {
    // Unsettle also frees the settled bodies resting on this one, so one setter call can loosen a
    // whole stack.
    if (w && r && r->settled) w->impl().Unsettle(r);
}
float ZRadians(const Transform* t) {
    // Turns the local x axis into world space and measures its angle: a quarter turn about z gives
    // (0, 1, 0), and atan2(1, 0) is pi/2.
    Vector3 r = t->rotation() * Vector3::right();
    return std::atan2(r.y, r.x);
}
}  // namespace

RigidBody::~RigidBody() {
    // After OnDeactivate world_ is null, so a component that was switched off first is not removed
    // twice.
    if (world_ && record_) world_->impl().RemoveRigidbody(this);
}

void RigidBody::OnActivate() {
    world_ = &Physics::WorldOf(*sceneObject()->scene());
    world_->impl().AddRigidbody(this);
}

void RigidBody::OnDeactivate() {
    if (world_) world_->impl().RemoveRigidbody(this);
    world_ = nullptr;
}

void RigidBody::ApplyAll() {
    b2Body* b = BodyOf(record_);
    if (!b) return;
    b->SetLinearDamping(linearDrag_);
    b->SetAngularDamping(angularDrag_);
    b->SetGravityScale(gravityScale_);
    b->SetBullet(detection_ == CollisionDetection::Continuous);
    b->SetSleepingAllowed(sleepMode_ != SleepMode::NeverSleep);
    // A change of this flag zeroes the spin in Box2D, so it comes before the velocities.
    b->SetFixedRotation(lockRotation());
    b->SetLinearVelocity({velocity_.x, velocity_.y});
    b->SetAngularVelocity(angularVelocity_ * math::kDegToRad);
    // Sleep clears the velocities and a non-zero velocity wakes the body, so this must follow
    // them: with StartAsleep the body begins at rest whatever velocity_ holds.
    b->SetAwake(sleepMode_ != SleepMode::StartAsleep);
    b->SetEnabled(simulated_);
}

void RigidBody::set_simulated(bool on) {
    if (simulated_ == on) return;
    simulated_ = on;
    Loosen(world_, record_);
    if (b2Body* b = BodyOf(record_)) {
        b->SetEnabled(on);
        if (on) b->SetAwake(true);
    }
}

void RigidBody::set_kind(BodyKind t) {
    bodyType_ = t;
    if (record_) world_->impl().SetBodyType(record_, ToB2(t));
}

void RigidBody::set_linearDrag(float d) {
    // A negative drag would make the damping factor exceed 1 and speed the body up, so -2 is
    // stored as 0.
    linearDrag_ = std::max(0.f, d);
    if (b2Body* b = BodyOf(record_)) b->SetLinearDamping(linearDrag_);
}

void RigidBody::set_angularDrag(float d) {
    angularDrag_ = std::max(0.f, d);
    if (b2Body* b = BodyOf(record_)) b->SetAngularDamping(angularDrag_);
}

void RigidBody::set_gravityScale(float g) {
    // Settling caches mass times gravity scale as the body's weight, so a new scale must release
    // it; writing the same value leaves a stack undisturbed.
    if (g != gravityScale_) Loosen(world_, record_);
    gravityScale_ = g;
    if (b2Body* b = BodyOf(record_)) b->SetGravityScale(g);
}

float RigidBody::mass() const {
    if (useAutoMass_)
        if (b2Body* b = BodyOf(record_)) return b->GetMass();
    return mass_;
}

void RigidBody::set_mass(float m) {
    // Box2D turns a massless dynamic body into a 1 kg one; keep the smallest mass instead.
    mass_ = std::max(m, 1e-4f);
    Loosen(world_, record_);
    if (record_) world_->impl().ApplyMass(record_);
}

void RigidBody::set_massFromShapes(bool on) {
    useAutoMass_ = on;
    Loosen(world_, record_);
    if (record_) world_->impl().ApplyMass(record_);
}

void RigidBody::set_detection(CollisionDetection m) {
    detection_ = m;
    if (b2Body* b = BodyOf(record_)) b->SetBullet(m == CollisionDetection::Continuous);
}

void RigidBody::set_sleepMode(SleepMode m) {
    sleepMode_ = m;
    // UpdateSettling skips bodies that may not sleep, so one already settled is let go here to
    // match.
    if (m == SleepMode::NeverSleep) Loosen(world_, record_);
    if (b2Body* b = BodyOf(record_)) b->SetSleepingAllowed(m != SleepMode::NeverSleep);
}

void RigidBody::set_constraints(BodyConstraints c) {
    constraints_ = c;
    if (b2Body* b = BodyOf(record_)) {
        b->SetFixedRotation(lockRotation());
        // Box2D recomputes the mass data from the fixtures when the rotation lock changes, so the
        // chosen mass is applied again.
        world_->impl().ApplyMass(record_);
    }
}

Vector2 RigidBody::velocity() const {
    if (b2Body* b = BodyOf(record_)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return velocity_;
}

void RigidBody::set_velocity(Vector2 v) {
    velocity_ = v;
    Loosen(world_, record_);
    if (b2Body* b = BodyOf(record_)) b->SetLinearVelocity({v.x, v.y});
}

float RigidBody::angularVelocity() const {
    if (b2Body* b = BodyOf(record_)) return b->GetAngularVelocity() * math::kRadToDeg;
    return angularVelocity_;
}

void RigidBody::set_angularVelocity(float w) {
    angularVelocity_ = w;
    Loosen(world_, record_);
    if (b2Body* b = BodyOf(record_)) b->SetAngularVelocity(w * math::kDegToRad);
}

Vector2 RigidBody::position() const {
    if (b2Body* b = BodyOf(record_)) return {b->GetPosition().x, b->GetPosition().y};
    return transform()->position();
}

void RigidBody::set_position(Vector2 p) {
    if (record_) world_->impl().Teleport(record_, p, record_->body->GetAngle());
    else transform()->set_position({p.x, p.y, transform()->position().z});
}

float RigidBody::rotation() const {
    if (b2Body* b = BodyOf(record_)) return b->GetAngle() * math::kRadToDeg;
    return ZRadians(transform()) * math::kRadToDeg;
}

void RigidBody::set_rotation(float degrees) {
    if (record_) world_->impl().Teleport(record_, position(), degrees * math::kDegToRad);
    else transform()->set_rotation(Quaternion::FromEuler(0, 0, degrees));
}

void RigidBody::MoveTo(Vector2 p) {
    if (!record_) {
        set_position(p);
        return;
    }
    // Only the target is recorded here, so a second call before the step replaces the first;
    // MoveTo and TurnTo use separate flags and can both be pending.
    Loosen(world_, record_);
    world_->impl().MarkMoving(record_);
    record_->hasMoveTarget = true;
    record_->moveTarget = p;
}

void RigidBody::TurnTo(float degrees) {
    if (!record_) {
        set_rotation(degrees);
        return;
    }
    Loosen(world_, record_);
    world_->impl().MarkMoving(record_);
    record_->hasRotTarget = true;
    record_->rotTarget = degrees * math::kDegToRad;
}

void RigidBody::Push(Vector2 f, ForceKind mode) {
    Loosen(world_, record_);
    b2Body* b = BodyOf(record_);
    // Without a body the push is dropped, not kept for later as a velocity would be.
    if (!b) return;
    if (mode == ForceKind::Impulse) b->ApplyLinearImpulseToCenter({f.x, f.y}, true);
    else b->ApplyForceToCenter({f.x, f.y}, true);
}

void RigidBody::PushAt(Vector2 f, Vector2 p, ForceKind mode) {
    Loosen(world_, record_);
    b2Body* b = BodyOf(record_);
    if (!b) return;
    if (mode == ForceKind::Impulse) b->ApplyLinearImpulse({f.x, f.y}, {p.x, p.y}, true);
    else b->ApplyForce({f.x, f.y}, {p.x, p.y}, true);
}

void RigidBody::Twist(float t, ForceKind mode) {
    Loosen(world_, record_);
    b2Body* b = BodyOf(record_);
    if (!b) return;
    if (mode == ForceKind::Impulse) b->ApplyAngularImpulse(t, true);
    else b->ApplyTorque(t, true);
}

bool RigidBody::IsSettled() const { return record_ && record_->settled; }

bool RigidBody::IsAsleep() const {
    // A settled body is static in Box2D, so its awake flag does not tell whether it rests; the
    // record is asked first.
    if (record_ && record_->settled) return true;
    if (b2Body* b = BodyOf(record_)) return !b->IsAwake();
    return sleepMode_ == SleepMode::StartAsleep;
}

void RigidBody::Wake() {
    Loosen(world_, record_);
    if (b2Body* b = BodyOf(record_)) b->SetAwake(true);
}

void RigidBody::Sleep() {
    // Box2D also zeroes the velocities and pending forces here. A settled body stays settled.
    if (b2Body* b = BodyOf(record_)) b->SetAwake(false);
}

}  // namespace hs
