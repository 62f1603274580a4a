/*
 * Projects the stored debug lines through a camera and appends them to a draw list. A draw-phase
 * hook does this for the primary camera, then prunes the lines against the current time.
 */
#include "engine/render/debug_overlay.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace hs {

namespace {
constexpr const char* kHookKey = "render.debug_overlay";
}

void DebugOverlay::AppendLines(const Camera& cam, DrawList& list) {
    const float nearZ = cam.nearPlane;
    const float h = static_cast<float>(Screen::height);
    for (const DebugLine& l : DebugLines::All()) {
        Vector3 a = cam.WorldToView(l.from), b = cam.WorldToView(l.to);
        // Past this test at most one end is behind the near plane, so the cut below never divides
        // by zero: near 0.3 with depths -0.7 and 1.3 cuts at 1.0 / 2.0 = 0.5.
        if (a.z < nearZ && b.z < nearZ) continue;
        // A perspective divide of a point behind the eye flips it across the screen: cut there.
        if (a.z < nearZ) a = Vector3::Mix(a, b, (nearZ - a.z) / (b.z - a.z));
        else if (b.z < nearZ) b = Vector3::Mix(b, a, (nearZ - b.z) / (a.z - b.z));
        Vector3 sa = cam.WorldToScreen(cam.ViewToWorld(a));
        Vector3 sb = cam.WorldToScreen(cam.ViewToWorld(b));
        // Screen y runs up and the list's runs down: at height 1080, y 1000 becomes 80.
        list.AddLine({sa.x, h - sa.y}, {sb.x, h - sb.y}, l.color);
    }
}

void DebugOverlay::Install() {
    Engine::AddHook(Phase::Draw, kHookKey, [] {
        if (enabled && DrawList::wanted()) {
            if (Camera* cam = Camera::Primary()) AppendLines(*cam, DrawList::Current());
        }
        DebugLines::Prune(Time::now);
    });
}

void DebugOverlay::Uninstall() { Engine::RemoveHook(Phase::Draw, kHookKey); }

}  // namespace hs
