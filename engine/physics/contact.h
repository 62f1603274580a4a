// Contact data handed to OnContactBegin / OnContactEnd. The physics world builds one
// per receiving side after the step; it is valid for the duration of the call only (copy what
// you keep). Every reference is a Ref, so an object destroyed by an earlier callback of the same
// delivery tests as absent.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hs {

class SceneObject;
class Transform;
class Collider;
class RigidBody;

struct ContactPoint {
    Vector2 point;         ///< world position of the contact, metres
    Vector2 normal;        ///< unit vector pointing from the other collider towards this one
    float separation = 0;  ///< negative when the shapes overlap, metres
};

struct Contact {
    Ref<SceneObject> other;         ///< the other object of the contact
    Ref<Transform> otherTransform;  ///< the other object's transform
    Ref<Collider> otherCollider;    ///< the other object's collider
    Ref<Collider> ownCollider;      ///< the receiving object's own collider
    Ref<RigidBody> otherBody;       ///< the other collider's body; absent for a static collider
    Ref<RigidBody> ownBody;         ///< the receiving collider's body; absent when static
    /// Manifold points at the moment the contact began; empty for an end event.
    std::vector<ContactPoint> points;
    /// The other body's velocity minus the receiving body's, when the contact began (m/s).
    Vector2 relativeVelocity;

    int pointCount() const { return static_cast<int>(points.size()); }
};

}  // namespace hs
