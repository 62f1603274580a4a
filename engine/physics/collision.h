// Contact data handed to OnCollisionEnter2D / OnCollisionExit2D. The physics world builds one
// per receiving side after the step; it is valid for the duration of the call only (copy what
// you keep). Every reference is a Ref, so an object destroyed by an earlier callback of the same
// delivery tests as absent.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hs {

class GameObject;
class Transform;
class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
    Vector2 point;       ///< world position of the contact, metres
    Vector2 normal;      ///< unit vector pointing from the other collider towards this one
    float separation = 0;  ///< negative when the shapes overlap, metres
};

struct Collision2D {
    Ref<GameObject> gameObject;       ///< the other object of the contact
    Ref<Transform> transform;         ///< the other object's transform
    Ref<Collider2D> collider;         ///< the other object's collider
    Ref<Collider2D> otherCollider;    ///< the receiving object's own collider
    Ref<Rigidbody2D> rigidbody;       ///< the other collider's body; absent for a static collider
    Ref<Rigidbody2D> otherRigidbody;  ///< the receiving collider's body; absent when static
    /// Manifold points at the moment the contact began; empty for an end event.
    std::vector<ContactPoint2D> contacts;
    /// The other body's velocity minus the receiving body's, when the contact began (m/s).
    Vector2 relativeVelocity;

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace hs
