/*
 * Stores the settings of a 2D body in fields and mirrors them into Box2D while record_ points to a
 * live body. OnEnable and OnDisable join and leave the scene's world, and ApplyAll copies the
 * stored settings into the body in one go. Getters for pose and velocity prefer the live body and
 * fall back to the Transform or the fields. Angles are degrees on this side and radians in Box2D,
 * so each crossing converts them.
 */
#include "engine/physics/rigidbody_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/world_impl.h"

namespace hs {

namespace {
b2Body* BodyOf(detail::BodyRecord* r) { return r ? r->body : nullptr; }
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        // Dynamic takes this path, as does any value outside the enum.
        default: return b2_dynamicBody;
    }
}
float ZRadians(const Transform* t) {
    Vector3 r = t->rotation() * Vector3::right();
    return std::atan2(r.y, r.x);
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // OnDisable clears world_, which makes this a no-op for a component that was disabled before
    // it is destroyed.
    if (world_ && record_) world_->impl().RemoveRigidbody(this);
}

void Rigidbody2D::OnEnable() {
    world_ = &Physics2D::WorldOf(*gameObject()->scene());
    world_->impl().AddRigidbody(this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->impl().RemoveRigidbody(this);
    world_ = nullptr;
}

void Rigidbody2D::ApplyAll() {
    b2Body* b = BodyOf(record_);
    if (!b) return;
    b->SetLinearDamping(drag_);
    b->SetAngularDamping(angularDrag_);
    b->SetGravityScale(gravityScale_);
    b->SetBullet(detection_ == CollisionDetectionMode2D::Continuous);
    b->SetSleepingAllowed(sleepMode_ != RigidbodySleepMode2D::NeverSleep);
    // Must precede the angular velocity, which Box2D resets to zero when this flag changes.
    b->SetFixedRotation(freezeRotation());
    b->SetLinearVelocity({velocity_.x, velocity_.y});
    b->SetAngularVelocity(angularVelocity_ * Mathf::Deg2Rad);
    // Comes after the velocities because setting a non-zero one wakes the body; going to sleep
    // then discards them.
    b->SetAwake(sleepMode_ != RigidbodySleepMode2D::StartAsleep);
    b->SetEnabled(simulated_);
}

void Rigidbody2D::set_simulated(bool on) {
    if (simulated_ == on) return;
    simulated_ = on;
    if (b2Body* b = BodyOf(record_)) {
        b->SetEnabled(on);
        // A body may have been asleep when it was switched off, and would otherwise hang still
        // until something touched it.
        if (on) b->SetAwake(true);
    }
}

void Rigidbody2D::set_bodyType(RigidbodyType2D t) {
    bodyType_ = t;
    if (record_) world_->impl().SetBodyType(record_, ToB2(t));
}

void Rigidbody2D::set_drag(float d) {
    // Box2D divides the velocity by 1 + dt * drag, so with a step of 0.02 a drag of 2 divides by
    // 1.04; the clamp keeps the divisor from falling below 1.
    drag_ = std::max(0.f, d);
    if (b2Body* b = BodyOf(record_)) b->SetLinearDamping(drag_);
}

void Rigidbody2D::set_angularDrag(float d) {
    angularDrag_ = std::max(0.f, d);
    if (b2Body* b = BodyOf(record_)) b->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::set_gravityScale(float g) {
    gravityScale_ = g;
    if (b2Body* b = BodyOf(record_)) b->SetGravityScale(g);
}

float Rigidbody2D::mass() const {
    // The shapes' mass is known only to Box2D, so without a body the stored mass_ is returned even
    // in this mode.
    if (useAutoMass_)
        if (b2Body* b = BodyOf(record_)) return b->GetMass();
    return mass_;
}

void Rigidbody2D::set_mass(float m) {
    // Box2D turns a massless dynamic body into a 1 kg one; keep the smallest mass instead.
    mass_ = std::max(m, 1e-4f);
    if (record_) world_->impl().ApplyMass(record_);
}

void Rigidbody2D::set_useAutoMass(bool on) {
    useAutoMass_ = on;
    if (record_) world_->impl().ApplyMass(record_);
}

void Rigidbody2D::set_collisionDetectionMode(CollisionDetectionMode2D m) {
    detection_ = m;
    if (b2Body* b = BodyOf(record_)) b->SetBullet(m == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::set_sleepMode(RigidbodySleepMode2D m) {
    sleepMode_ = m;
    // Affects a live body only by allowing or forbidding sleep; StartAsleep acts in ApplyAll, when
    // a body is set up.
    if (b2Body* b = BodyOf(record_)) b->SetSleepingAllowed(m != RigidbodySleepMode2D::NeverSleep);
}

void Rigidbody2D::set_constraints(RigidbodyConstraints2D c) {
    constraints_ = c;
    if (b2Body* b = BodyOf(record_)) {
        b->SetFixedRotation(freezeRotation());
        // Needed after the flag change, since Box2D then rebuilds the mass data from the fixture
        // densities.
        world_->impl().ApplyMass(record_);
    }
}

Vector2 Rigidbody2D::velocity() const {
    if (b2Body* b = BodyOf(record_)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return velocity_;
}

void Rigidbody2D::set_velocity(Vector2 v) {
    velocity_ = v;
    // A non-zero velocity wakes a sleeping body, while zero leaves it asleep.
    if (b2Body* b = BodyOf(record_)) b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* b = BodyOf(record_)) return b->GetAngularVelocity() * Mathf::Rad2Deg;
    return angularVelocity_;
}

void Rigidbody2D::set_angularVelocity(float w) {
    angularVelocity_ = w;
    if (b2Body* b = BodyOf(record_)) b->SetAngularVelocity(w * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
    if (b2Body* b = BodyOf(record_)) return {b->GetPosition().x, b->GetPosition().y};
    return transform()->position();
}

void Rigidbody2D::set_position(Vector2 p) {
    // The current angle is passed along so that only the place changes; the branch without a body
    // keeps the Transform's z in the same way.
    if (record_) world_->impl().Teleport(record_, p, record_->body->GetAngle());
    else transform()->set_position({p.x, p.y, transform()->position().z});
}

float Rigidbody2D::rotation() const {
    // The Box2D angle is not wrapped: after one and a quarter turns this gives 450, while the
    // Transform branch stays within -180 to 180 and gives 90.
    if (b2Body* b = BodyOf(record_)) return b->GetAngle() * Mathf::Rad2Deg;
    return ZRadians(transform()) * Mathf::Rad2Deg;
}

void Rigidbody2D::set_rotation(float degrees) {
    if (record_) world_->impl().Teleport(record_, position(), degrees * Mathf::Deg2Rad);
    else transform()->set_rotation(Quaternion::Euler(0, 0, degrees));
}

void Rigidbody2D::MovePosition(Vector2 p) {
    if (!record_) { set_position(p); return; }
    // The moving flag also keeps UpdateSettling from settling the body while a move is pending.
    record_->moving = true;
    record_->hasMoveTarget = true;
    record_->moveTarget = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!record_) { set_rotation(degrees); return; }
    record_->moving = true;
    record_->hasRotTarget = true;
    record_->rotTarget = degrees * Mathf::Deg2Rad;
}

void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
    b2Body* b = BodyOf(record_);
    if (!b) return;
    // An impulse changes the velocity at once, so 6 on a 2 kg body adds 3 m/s; a force adds up
    // until the next step and acts over its length.
    if (mode == ForceMode2D::Impulse) b->ApplyLinearImpulseToCenter({f.x, f.y}, true);
    else b->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 f, Vector2 p, ForceMode2D mode) {
    b2Body* b = BodyOf(record_);
    if (!b) return;
    // A point off the centre of mass also turns the body: a push of (0, 2) applied 3 m to its
    // right gives a turning effect of 6.
    if (mode == ForceMode2D::Impulse) b->ApplyLinearImpulse({f.x, f.y}, {p.x, p.y}, true);
    else b->ApplyForce({f.x, f.y}, {p.x, p.y}, true);
}

void Rigidbody2D::AddTorque(float t, ForceMode2D mode) {
    b2Body* b = BodyOf(record_);
    if (!b) return;
    if (mode == ForceMode2D::Impulse) b->ApplyAngularImpulse(t, true);
    else b->ApplyTorque(t, true);
}

bool Rigidbody2D::IsSleeping() const {
    if (b2Body* b = BodyOf(record_)) return !b->IsAwake();
    // With no body yet, the answer is the state ApplyAll would start it in.
    return sleepMode_ == RigidbodySleepMode2D::StartAsleep;
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = BodyOf(record_)) b->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (b2Body* b = BodyOf(record_)) b->SetAwake(false);
}

}  // namespace hs
