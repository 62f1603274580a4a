// Transform: position, rotation and scale of a SceneObject relative to its parent, and the
// parent/child order (sibling index). Rotation is a full quaternion; 2D code uses the z angle.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hs {

class Transform : public Component {
public:
    Transform() = default;
    bool WantsLifecycle() const override { return false; }

    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    // Writing the pose a transform already has changes nothing (no version, nothing forgotten).
    void set_localPosition(Vector3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(Quaternion q) {
        if (q == localRotation_) return;
        localRotation_ = q;
        Touch();
    }
    Vector3 localAngles() const { return localRotation_.ToEuler(); }
    void set_localAngles(Vector3 e) { set_localRotation(Quaternion::FromEuler(e)); }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 s) {
        if (s == localScale_) return;
        localScale_ = s;
        Touch();
    }

    // World pose.
    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    Vector3 angles() const { return rotation().ToEuler(); }
    void set_angles(Vector3 e) { set_rotation(Quaternion::FromEuler(e)); }
    /// World scale: the product of the local scales up the chain.
    Vector3 worldScale() const;
    /// set_position then set_rotation as one change of pose (one version step): what a
    /// physics step writes back for each body that moved.
    void set_pose(Vector3 position, Quaternion rotation);
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    Vector3 LocalToWorld(Vector3 local) const;
    Vector3 WorldToLocal(Vector3 world) const;
    Vector3 LocalToWorldDir(Vector3 d) const { return rotation() * d; }
    Vector3 WorldToLocalDir(Vector3 d) const { return rotation().inverse() * d; }
    void MoveBy(Vector3 d) { set_position(position() + d); }
    void RotateBy(Vector3 eulerDeg) { set_localRotation(localRotation_ * Quaternion::FromEuler(eulerDeg)); }

    // Hierarchy.
    Transform* parent() const;
    /// Moves under `parent` (nullptr: scene root); keeps the world pose when keepWorldPose.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const;
    Transform* child(int index) const;
    int siblingIndex() const;
    void MoveToIndex(int index);
    void MoveToFirst() { MoveToIndex(0); }
    void MoveToLast();
    /// Child by name, or by path "a/b" below this transform.
    Transform* Find(const std::string& path) const;
    Transform* root() const;
    bool IsUnder(const Transform* p) const;

    /// Increments whenever this transform's local pose changes (physics compares it).
    uint64_t version() const { return version_; }
    /// The world point of the local origin and the world images of the local x and y unit
    /// steps (local space is affine in world space, so these map any local point).
    void WorldBasis(Vector3& origin, Vector3& xStep, Vector3& yStep) const;
    /// Grows with every pose change of any transform.
    static uint64_t poseEpoch() { return poseEpoch_; }
    /// Grows whenever this transform's world pose may have changed (its own pose or one above
    /// it); values derived from the world pose stay good while it is the same.
    uint64_t worldStamp() const {
        Remember(0);
        return worldStamp_;
    }

protected:
    /// Called after any change of the local pose or the parent.
    virtual void Touch() {
        ++version_;
        ++poseEpoch_;
        Forget();
    }
    /// Copies the pose when a Transform is replaced by a subclass.
    friend class SceneObject;
    virtual void CopyFrom(const Transform& t) {
        localPosition_ = t.localPosition_;
        localRotation_ = t.localRotation_;
        localScale_ = t.localScale_;
    }

private:
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    uint64_t version_ = 0;

    // World values remembered until this transform or one above it changes. A change clears
    // the remembered values below it; the walk goes only into children that remember something
    // (`remembers_`: set on every transform from one that fills a value up to the root), so a
    // tower of resting houses keeps its values while the crane and the camera move.
    enum : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kBasis = 8 };
    mutable uint8_t cached_ = 0;
    mutable bool remembers_ = false;
    mutable uint64_t worldStamp_ = 1;  // grows when the world pose may have changed
    mutable Vector3 cachedPosition_{};
    mutable Quaternion cachedRotation_{};
    mutable Vector3 cachedScale_{1, 1, 1};
    mutable Vector3 cachedBasis_[4]{};  // origin, x, y and z steps
    static inline uint64_t poseEpoch_ = 1;
    bool Cached(uint8_t bit) const { return (cached_ & bit) != 0; }
    void Remember(uint8_t bit) const;
    /// wholeTree: every transform below, whether it remembers or not (a replaced transform).
    void Forget(bool wholeTree = false) const;
};

// Asked for on every pose, bounds and pass: defined where the compiler sees them. Whichever of
// the core headers comes first, the scene object is complete here (component.h brings it in).
inline Transform* Component::transform() const { return sceneObject_ ? sceneObject_->transform() : nullptr; }

inline bool Component::isLive() const {
    return enabled_ && sceneObject_ && sceneObject_->activeInTree() && !destroyRequested();
}

inline Transform* Transform::parent() const {
    SceneObject* p = sceneObject()->parent();
    return p ? p->transform() : nullptr;
}

}  // namespace hs
