// Rigidbody2D: puts its object under the 2D physics world of the object's scene. The Box2D body
// exists while the component is active and enabled; colliders on the object or its children
// attach to it at the next physics step. Properties may be set at any time from the main thread
// (frame or fixed-step phase, contact callbacks included): values set before the body exists are
// kept and applied when it is created. The body's pose is written back to the Transform after
// every step (position x, y and the rotation about z).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hs {

namespace detail { struct BodyRecord; }
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
/// Continuous turns the body into a Box2D bullet (swept against dynamic bodies too).
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class RigidbodyConstraints2D { None = 0, FreezeRotation = 4 };
enum class RigidbodyInterpolation2D { None = 0 };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;
    bool WantsLifecycle() const override { return false; }

    /// Off: the body takes no part in the simulation and every contact it has ends (end events
    /// are delivered after the next step). Its pose still follows the Transform.
    bool simulated() const { return simulated_; }
    void set_simulated(bool on);

    RigidbodyType2D bodyType() const { return bodyType_; }
    void set_bodyType(RigidbodyType2D t);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void set_isKinematic(bool k) { set_bodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    /// Linear damping: Box2D scales the velocity by 1 / (1 + dt * drag) every step.
    float drag() const { return drag_; }
    void set_drag(float d);
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float d);
    float gravityScale() const { return gravityScale_; }
    void set_gravityScale(float g);

    /// Mass in kilograms. With useAutoMass false (the default) the colliders' densities are
    /// rescaled so the body weighs exactly this, whatever their sizes.
    float mass() const;
    void set_mass(float m);
    /// True: mass comes from the colliders' areas times their densities.
    bool useAutoMass() const { return useAutoMass_; }
    void set_useAutoMass(bool on);

    CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
    void set_collisionDetectionMode(CollisionDetectionMode2D m);

    RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
    void set_sleepMode(RigidbodySleepMode2D m);
    RigidbodyConstraints2D constraints() const { return constraints_; }
    void set_constraints(RigidbodyConstraints2D c);
    bool freezeRotation() const { return constraints_ == RigidbodyConstraints2D::FreezeRotation; }
    void set_freezeRotation(bool on) {
        set_constraints(on ? RigidbodyConstraints2D::FreezeRotation : RigidbodyConstraints2D::None);
    }
    RigidbodyInterpolation2D interpolation() const { return RigidbodyInterpolation2D::None; }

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
    void MovePosition(Vector2 p);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    /// Torque in newton-metres (Force) or an angular impulse (Impulse).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void WakeUp();
    void Sleep();
    /// True while a Box2D body exists (the component is active and enabled).
    bool hasBody() const { return record_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    friend struct detail::BodyRecord;
    void ApplyAll();

    bool simulated_ = true;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    float mass_ = 1;
    bool useAutoMass_ = false;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
    RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    Vector2 velocity_;         // kept while there is no body
    float angularVelocity_ = 0;

    PhysicsWorld2D* world_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
};

}  // namespace hs
