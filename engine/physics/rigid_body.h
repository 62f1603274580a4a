// RigidBody: puts its object under the 2D physics world of the object's scene. The Box2D body
// exists while the component is active and enabled; colliders on the object or its children
// attach to it at the next physics step. Properties may be set at any time from the main thread
// (frame or fixed-step phase, contact callbacks included): values set before the body exists are
// kept and applied when it is created. The body's pose is written back to the Transform after
// every step (position x, y and the rotation about z).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hs {

namespace detail {
struct BodyRecord;
}
class PhysicsWorld;

enum class BodyKind { Dynamic = 0, Kinematic = 1, Static = 2 };
/// Continuous turns the body into a Box2D bullet (swept against dynamic bodies too).
enum class CollisionDetection { Discrete = 0, Continuous = 1 };
enum class SleepMode { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };
enum class ForceKind { Force = 0, Impulse = 1 };
enum class BodyConstraints { None = 0, LockRotation = 4 };
enum class BodyInterpolation { None = 0 };

class RigidBody : public Component {
public:
    RigidBody() = default;
    ~RigidBody() override;
    bool WantsLifecycle() const override { return false; }

    /// Off: the body takes no part in the simulation and every contact it has ends (end events
    /// are delivered after the next step). Its pose still follows the Transform.
    bool simulated() const { return simulated_; }
    void set_simulated(bool on);

    BodyKind kind() const { return bodyType_; }
    void set_kind(BodyKind t);
    bool isKinematic() const { return bodyType_ == BodyKind::Kinematic; }
    void set_isKinematic(bool k) { set_kind(k ? BodyKind::Kinematic : BodyKind::Dynamic); }

    /// Linear damping: Box2D scales the velocity by 1 / (1 + dt * drag) every step.
    float linearDrag() const { return linearDrag_; }
    void set_linearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float d);
    float gravityScale() const { return gravityScale_; }
    void set_gravityScale(float g);

    /// Mass in kilograms. With massFromShapes false (the default) the colliders' densities are
    /// rescaled so the body weighs exactly this, whatever their sizes.
    float mass() const;
    void set_mass(float m);
    /// True: mass comes from the colliders' areas times their densities.
    bool massFromShapes() const { return useAutoMass_; }
    void set_massFromShapes(bool on);

    CollisionDetection detection() const { return detection_; }
    void set_detection(CollisionDetection m);

    SleepMode sleepMode() const { return sleepMode_; }
    void set_sleepMode(SleepMode m);
    BodyConstraints constraints() const { return constraints_; }
    void set_constraints(BodyConstraints c);
    bool lockRotation() const { return constraints_ == BodyConstraints::LockRotation; }
    void set_lockRotation(bool on) { set_constraints(on ? BodyConstraints::LockRotation : BodyConstraints::None); }
    BodyInterpolation interpolation() const { return BodyInterpolation::None; }

    /// Metres per second.
    Vector2 velocity() const;
    void set_velocity(Vector2 v);
    /// Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void set_angularVelocity(float degPerSec);

    /// World position of the body (the object's pivot).
    Vector2 position() const;
    /// Teleports the body and its Transform.
    void set_position(Vector2 p);
    /// World rotation about z in degrees.
    float rotation() const;
    void set_rotation(float degrees);
    /// Moves the body to `p` over the next step, colliding on the way (velocity for one step).
    void MoveTo(Vector2 p);
    void TurnTo(float degrees);

    void Push(Vector2 force, ForceKind mode = ForceKind::Force);
    void PushAt(Vector2 force, Vector2 worldPoint, ForceKind mode = ForceKind::Force);
    /// Torque in newton-metres (Force) or an angular impulse (Impulse).
    void Twist(float torque, ForceKind mode = ForceKind::Force);

    /// Asleep: Box2D's own sleep, or settled (see Physics::settleDepth).
    bool IsAsleep() const;
    bool IsAwake() const { return !IsAsleep(); }
    /// Held in place under a stack of resting bodies until something moves it again.
    bool IsSettled() const;
    void Wake();
    void Sleep();
    /// True while a Box2D body exists (the component is active and enabled).
    bool hasBody() const { return record_ != nullptr; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class PhysicsWorld;
    friend struct detail::BodyRecord;
    void ApplyAll();

    bool simulated_ = true;
    BodyKind bodyType_ = BodyKind::Dynamic;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    float mass_ = 1;
    bool useAutoMass_ = false;
    CollisionDetection detection_ = CollisionDetection::Discrete;
    SleepMode sleepMode_ = SleepMode::StartAwake;
    BodyConstraints constraints_ = BodyConstraints::None;
    Vector2 velocity_;  // kept while there is no body
    float angularVelocity_ = 0;

    PhysicsWorld* world_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
};

}  // namespace hs
