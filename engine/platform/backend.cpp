#include "engine/platform/backend.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/draw_list.h"

namespace hs {

void SetScreenViewport(int w, int h, int safeTop, int safeBottom, int safeLeft, int safeRight) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    safeTop = std::clamp(safeTop, 0, h);
    safeBottom = std::clamp(safeBottom, 0, h - safeTop);
    safeLeft = std::clamp(safeLeft, 0, w);
    safeRight = std::clamp(safeRight, 0, w - safeLeft);
    Screen::SetSize(w, h);
    Rect safe(static_cast<float>(safeLeft), static_cast<float>(safeBottom),
              static_cast<float>(w - safeLeft - safeRight), static_cast<float>(h - safeTop - safeBottom));
    if (!(Screen::safeArea == safe)) {
        Screen::safeArea = safe;
        ++Screen::version;
    }
}

}  // namespace hs

namespace hs {

void BeginDrawFrame() {
    DrawList::Current().Clear();
    // Hooks run in the order they were added, and the interface adds its own when the first
    // canvas appears: moving the overlay's hook to the end keeps the lines on top.
    DebugOverlay::Uninstall();
    DebugOverlay::Install();
}

}  // namespace hs
