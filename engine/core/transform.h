// Transform: position, rotation and scale of a GameObject relative to its parent, and the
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
    void set_localPosition(Vector3 p) { localPosition_ = p; Touch(); }
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(Quaternion q) { localRotation_ = q; Touch(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 s) { localScale_ = s; Touch(); }

    // World pose.
    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
    /// World scale: the product of the local scales up the chain.
    Vector3 lossyScale() const;
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().inverse() * d; }
    void Translate(Vector3 d) { set_position(position() + d); }
    void Rotate(Vector3 eulerDeg) { set_localRotation(localRotation_ * Quaternion::Euler(eulerDeg)); }

    // Hierarchy.
    Transform* parent() const;
    /// Moves under `parent` (nullptr: scene root); keeps the world pose when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Child by name, or by path "a/b" below this transform.
    Transform* Find(const std::string& path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* p) const;

    /// Increments whenever this transform's local pose changes (physics compares it).
    uint64_t version() const { return version_; }

protected:
    /// Called after any change of the local pose or the parent.
    virtual void Touch() { ++version_; }
    /// Copies the pose when a Transform is replaced by a subclass.
    friend class GameObject;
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
};

}  // namespace hs
