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
        if (s.collider == this) { world_->impl().ReshapeFixture(attached_, s); return; }
}

void BoxCollider::set_size(Vector2 s) {
    size_ = s;
    ShapeChanged();
}

Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    if (boundsStamp_ == t->worldStamp() && boundsSize_ == size_ && boundsOffset_ == offset()) return bounds_;
    Vector2 h = size_ * 0.5f;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        Vector2 corner{offset().x + ((i & 1) ? h.x : -h.x), offset().y + ((i & 2) ? h.y : -h.y)};
        Vector3 w = t->LocalToWorld(Vector3(corner));
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y);
        maxY = std::max(maxY, w.y);
    }
    Vector3 centre{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, t->position().z};
    bounds_ = Bounds(centre, Vector3{maxX - minX, maxY - minY, 0});
    boundsStamp_ = t->worldStamp();
    boundsSize_ = size_;
    boundsOffset_ = offset();
    return bounds_;
}

}  // namespace hs
