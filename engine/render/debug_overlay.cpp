#include "engine/render/debug_overlay.h"

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace hs {

namespace {
constexpr const char* kHookKey = "render.debug_overlay";
}

void DebugOverlay::AppendLines(const Camera& cam, DrawList& list) {
    const float nearZ = cam.nearClipPlane;
    const float h = static_cast<float>(Screen::height);
    for (const DebugLine& l : Debug::Lines()) {
        Vector3 a = cam.WorldToCameraPoint(l.from), b = cam.WorldToCameraPoint(l.to);
        if (a.z < nearZ && b.z < nearZ) continue;
        // A perspective divide of a point behind the eye flips it across the screen: cut there.
        if (a.z < nearZ) a = Vector3::LerpUnclamped(a, b, (nearZ - a.z) / (b.z - a.z));
        else if (b.z < nearZ) b = Vector3::LerpUnclamped(b, a, (nearZ - b.z) / (a.z - b.z));
        Vector3 sa = cam.WorldToScreenPoint(cam.CameraToWorldPoint(a));
        Vector3 sb = cam.WorldToScreenPoint(cam.CameraToWorldPoint(b));
        list.AddLine({sa.x, h - sa.y}, {sb.x, h - sb.y}, l.color);
    }
}

void DebugOverlay::Install() {
    Engine::AddHook(Phase::Draw, kHookKey, [] {
        if (enabled) {
            if (Camera* cam = Camera::main()) AppendLines(*cam, DrawList::Current());
        }
        Debug::PruneLines(Time::time);
    });
}

void DebugOverlay::Uninstall() { Engine::RemoveHook(Phase::Draw, kHookKey); }

}  // namespace hs
