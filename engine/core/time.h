// Frame and fixed-step time. Written only by the main loop (Engine::Frame); read from anywhere
// on the main thread. Inside OnStep and fixed-step routines delta is the fixed step.
// The running clocks are doubles: a float clock loses the 1/60 s of a frame after about three
// days (and stops altogether later); a double stays exact to the microsecond for millennia.
// Per-frame lengths stay floats. Keep a clock reading in a double (`double start = Time::now`).
#pragma once

#include <cstdint>

namespace hs {

struct Time {
    static inline float delta = 0;               ///< game seconds of this frame (scaled, capped)
    static inline float realDelta = 0;           ///< real seconds of this frame, capped
    static inline double now = 0;                ///< game seconds since start
    static inline double realNow = 0;            ///< real seconds since start (capped per frame)
    static inline double wallClock = 0;          ///< real seconds since start, uncapped
    static inline float step = 0.02f;            ///< seconds per physics step
    static inline double stepNow = 0;            ///< game seconds at the current fixed step
    static inline float maxDelta = 1.0f / 3.0f;  ///< a frame never advances more than this
    static inline float scale = 1;               ///< 0 pauses game time and fixed steps
    static inline int64_t frame = 0;             ///< frames started since start
    static inline int targetFps = -1;            ///< -1: the platform default (display rate)
    static inline int vsync = 1;                 ///< 0 off, 1 every vblank, 2 every second one
    static inline bool inStep = false;
    /// Game frames of exactly one fixed step each, whatever the display's rate (see Engine):
    /// the game then depends on the steps alone, so the same taps at the same steps give the
    /// same game at 30, 60 or 144 frames a second.
    static inline bool wholeSteps = false;
    /// Set by each Engine::Frame call: whether it ran the game in whole steps (or held it), and
    /// how far the display is into the next step (0..1), for drawing between the last two game
    /// frames (see FrameBlend).
    static inline bool wholeStepFrame = false;
    static inline float stepBlend = 0;

    static void Reset();
};

}  // namespace hs
