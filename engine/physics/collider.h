// Collider and BoxCollider: the shapes of 2D physics. A collider attaches to the nearest
// active RigidBody on its object or a parent; without one it is a static body of its own.
// Attachment happens at the next physics step after the collider becomes active; `bounds()`
// works at any time from the Transform alone. Main thread only, any phase.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hs {

namespace detail {
struct BodyRecord;
}
class PhysicsWorld;
class RigidBody;

/// Surface of a collider. Box2D mixes two surfaces as sqrt(f1 * f2) for friction and
/// max(b1, b2) for bounciness.
struct SurfaceMaterial {
    float friction = 0.4f;    ///< Coulomb friction coefficient, 0 and up
    float bounciness = 0.0f;  ///< restitution, 0 (no bounce) to 1 (elastic)
};

class Collider : public Component {
public:
    ~Collider() override;
    bool WantsLifecycle() const override { return false; }

    SurfaceMaterial material() const { return material_; }
    void set_material(SurfaceMaterial m);
    float friction() const { return material_.friction; }
    void set_friction(float f) { set_material({f, material_.bounciness}); }
    float bounciness() const { return material_.bounciness; }
    void set_bounciness(float b) { set_material({material_.friction, b}); }

    /// A trigger detects overlaps without a collision response; its contacts are not delivered
    /// as collision events.
    bool sensor() const { return isTrigger_; }
    void set_sensor(bool on);
    /// kg per square metre; used only by bodies with massFromShapes.
    float density() const { return density_; }
    void set_density(float d);

    /// Centre of the shape in the object's local space (scaled with the object).
    Vector2 offset() const { return offset_; }
    void set_offset(Vector2 o);

    /// World axis-aligned bounds of the shape as the Transform now places it.
    virtual Bounds bounds() const = 0;
    /// The body this collider is part of; absent while static or not yet attached.
    RigidBody* body() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    /// Shape changed: rebuild the fixture if attached.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct detail::BodyRecord;
    SurfaceMaterial material_;
    bool isTrigger_ = false;
    float density_ = 1;
    Vector2 offset_;

    PhysicsWorld* world_ = nullptr;
    detail::BodyRecord* attached_ = nullptr;
    bool pending_ = false;
};

class BoxCollider final : public Collider {
public:
    /// Size in the object's local units; the world box is size times the object's lossy scale.
    Vector2 size() const { return size_; }
    void set_size(Vector2 s);
    Bounds bounds() const override;

private:
    Vector2 size_{1, 1};
    // The last answer of bounds(), good while no pose changed and size and offset are the same.
    mutable uint64_t boundsStamp_ = 0;
    mutable Vector2 boundsSize_{}, boundsOffset_{};
    mutable Bounds bounds_{};
};

}  // namespace hs
