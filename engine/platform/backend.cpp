#include "engine/platform/backend.h"

#include <algorithm>

#include "engine/core/screen.h"

namespace hs {

void SetScreenViewport(int w, int h, int safeTop, int safeBottom) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    safeTop = std::clamp(safeTop, 0, h);
    safeBottom = std::clamp(safeBottom, 0, h - safeTop);
    Screen::SetSize(w, h);
    Rect safe(0, static_cast<float>(safeBottom), static_cast<float>(w), static_cast<float>(h - safeTop - safeBottom));
    if (!(Screen::safeArea == safe)) {
        Screen::safeArea = safe;
        ++Screen::version;
    }
}

}  // namespace hs
