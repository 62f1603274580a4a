// Screen facts, written by the backend at start-up and when the window changes; read from
// anywhere on the main thread. Screen coordinates throughout the engine are pixels of the game's
// viewport (the letterboxed portrait area), origin at the bottom-left, y up.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace hs {

/// A display mode: size in pixels and refresh rate in Hz.
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    constexpr bool operator==(const Resolution&) const = default;
};

struct Screen {
    static inline int width = 720;
    static inline int height = 1280;
    static inline float dpi = 96;
    /// The area free of notches and rounded corners, in screen pixels (full screen on desktop).
    static inline Rect safeArea{0, 0, 720, 1280};
    static inline int refreshRate = 60;
    static inline bool fullScreen = false;
    /// The resolution of the display the window is on.
    static inline int displayWidth = 1920;
    static inline int displayHeight = 1080;
    /// The display's current mode (size and refresh rate).
    static Resolution display() { return {displayWidth, displayHeight, refreshRate}; }
    /// The modes the display offers, largest first (empty when unknown, e.g. headless).
    static inline std::vector<Resolution> displayModes;
    /// Bumped whenever width/height/safeArea change, so layouts can notice.
    static inline int version = 0;
    static void SetSize(int w, int h) {
        if (w == width && h == height) return;
        width = w;
        height = h;
        safeArea = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
        ++version;
    }
};

}  // namespace hs
