/*
 * Adds debug lines in each frame where the overlay is on and game time advances: four edges per
 * box collider and a small cross at the crane's hook point.
 */
#include "game/PhysicsGizmos.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/debug_overlay.h"
#include "game/Crane.h"

using namespace hs;

namespace hs::game {

void PhysicsGizmos::OnLateFrame() {
    // Lines last until game time moves on, so while paused nothing new is added.
    if (!DebugOverlay::enabled || Time::delta <= 0) return;
    const Color awake{0.2f, 1.0f, 0.3f, 1}, resting{0.7f, 0.7f, 0.7f, 1};
    for (BoxCollider* box : FindAll<BoxCollider>()) {
        Transform* t = box->transform();
        // Corners are worked out in local space and then transformed, so the outline follows the
        // object's transform. An offset of (0, 0) and a size of (2, 1) give corners from (-1,
        // -0.5) to (1, 0.5).
        const Vector2 o = box->offset(), h{box->size().x * 0.5f, box->size().y * 0.5f};
        const Vector3 c[4] = {t->LocalToWorld({o.x - h.x, o.y - h.y, 0}), t->LocalToWorld({o.x + h.x, o.y - h.y, 0}),
                              t->LocalToWorld({o.x + h.x, o.y + h.y, 0}), t->LocalToWorld({o.x - h.x, o.y + h.y, 0})};
        RigidBody* body = box->body();
        // A box without a body counts as resting, as does one whose body is not simulated.
        const bool live = body && body->simulated() && body->kind() == BodyKind::Dynamic && !body->IsAsleep();
        // The modulo joins the last corner back to the first.
        for (int i = 0; i < 4; ++i) DebugLines::Add(c[i], c[(i + 1) % 4], live ? awake : resting);
    }
    if (Crane* crane = Crane::Instance) {
        const Vector3 p = crane->悬吊点();
        const Color red{1, 0.3f, 0.3f, 1};
        DebugLines::Add(p + Vector3{-0.15f, 0, 0}, p + Vector3{0.15f, 0, 0}, red);
        DebugLines::Add(p + Vector3{0, -0.15f, 0}, p + Vector3{0, 0.15f, 0}, red);
    }
}

}  // namespace hs::game
