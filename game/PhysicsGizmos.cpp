#include "game/PhysicsGizmos.h"

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/debug_overlay.h"
#include "game/Crane.h"

using namespace hs;

void PhysicsGizmos::LateUpdate() {
    // Lines last until game time moves on, so while paused nothing new is added.
    if (!DebugOverlay::enabled || Time::deltaTime <= 0) return;
    const Color awake{0.2f, 1.0f, 0.3f, 1}, resting{0.7f, 0.7f, 0.7f, 1};
    for (BoxCollider2D* box : FindObjectsOfType<BoxCollider2D>()) {
        Transform* t = box->transform();
        const Vector2 o = box->offset(), h{box->size().x * 0.5f, box->size().y * 0.5f};
        const Vector3 c[4] = {t->TransformPoint({o.x - h.x, o.y - h.y, 0}), t->TransformPoint({o.x + h.x, o.y - h.y, 0}),
                              t->TransformPoint({o.x + h.x, o.y + h.y, 0}), t->TransformPoint({o.x - h.x, o.y + h.y, 0})};
        Rigidbody2D* body = box->attachedRigidbody();
        const bool live = body && body->simulated() && body->bodyType() == RigidbodyType2D::Dynamic && !body->IsSleeping();
        for (int i = 0; i < 4; ++i) Debug::DrawLine(c[i], c[(i + 1) % 4], live ? awake : resting);
    }
    if (Crane* crane = Crane::Instance) {
        const Vector3 p = crane->悬吊点();
        const Color red{1, 0.3f, 0.3f, 1};
        Debug::DrawLine(p + Vector3{-0.15f, 0, 0}, p + Vector3{0.15f, 0, 0}, red);
        Debug::DrawLine(p + Vector3{0, -0.15f, 0}, p + Vector3{0, 0.15f, 0}, red);
    }
}
