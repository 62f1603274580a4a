#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/world_impl.h"

namespace hs {

Collider::~Collider() {
    if (world_) world_->impl().RemoveCollider(this);
}

void Collider::OnActivate() {
    world_ = &Physics::WorldOf(*sceneObject()->scene());
    world_->impl().AddCollider(this);
}

void Collider::OnDeactivate() {
    if (world_) world_->impl().RemoveCollider(this);
    world_ = nullptr;
}

RigidBody* Collider::body() const { return attached_ ? attached_->rigidbody : nullptr; }

void Collider::set_material(SurfaceMaterial m) {
    material_ = m;
    if (world_) world_->impl().UpdateMaterial(this);
}

void Collider::set_sensor(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    // A fixture that changes between solid and sensor is rebuilt, so its touching contacts end
    // with the kind they began as.
    if (world_ && attached_) {
        world_->impl().Detach(this);
        world_->impl().MarkPending(this);
    }
}

void Collider::set_density(float d) {
    density_ = std::max(0.f, d);
    if (world_ && attached_) world_->impl().ApplyMass(attached_);
}

void Collider::set_offset(Vector2 o) {
    offset_ = o;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (!world_ || !attached_) return;
    for (auto& s : attached_->fixtures)
        if (s.collider == this) {
            world_->impl().ReshapeFixture(attached_, s);
            return;
        }
}

void BoxCollider::set_size(Vector2 s) {
    size_ = s;
    ShapeChanged();
}

Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    if (boundsStamp_ == t->worldStamp() && boundsSize_ == size_ && boundsOffset_ == offset()) return bounds_;
    // The box's corners are origin ± ex·hx ± ey·hy in the object's cached world basis, so the
    // world box follows from the basis alone, without mapping each corner up the chain.
    Vector3 o, ex, ey;
    t->WorldBasis(o, ex, ey);
    const Vector2 h = size_ * 0.5f;
    const Vector3 c = o + ex * offset().x + ey * offset().y;
    const float hx = std::fabs(ex.x) * std::fabs(h.x) + std::fabs(ey.x) * std::fabs(h.y);
    const float hy = std::fabs(ex.y) * std::fabs(h.x) + std::fabs(ey.y) * std::fabs(h.y);
    bounds_ = Bounds(Vector3{c.x, c.y, o.z}, Vector3{2 * hx, 2 * hy, 0});
    boundsStamp_ = t->worldStamp();
    boundsSize_ = size_;
    boundsOffset_ = offset();
    return bounds_;
}

}  // namespace hs
