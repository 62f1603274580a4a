// The debug overlay: DebugLines::Add lines projected through the primary camera into the frame's
// draw list, shown while `enabled` (the platform toggles it with F3). Install() registers the
// draw-phase hook; the hook also drops expired lines every frame whether or not they are shown,
// so they never pile up. Draw phase, main thread.
#pragma once

#include "engine/render/draw_list.h"

namespace hs {

class Camera;

struct DebugOverlay {
    static inline bool enabled = false;
    /// Registers the draw-phase hook (idempotent). Call after the hooks that fill the draw list,
    /// so the lines lie on top.
    static void Install();
    static void Uninstall();
    /// Appends DebugLines::All() as seen by `camera` to `list` (screen pixels, y down). Segments are
    /// cut at the near plane; segments wholly behind it are skipped.
    static void AppendLines(const Camera& camera, DrawList& list);
};

}  // namespace hs
