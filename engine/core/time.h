// Frame and fixed-step time. Written only by the main loop (Engine::Frame); read from anywhere
// on the main thread. Inside FixedUpdate and fixed-step coroutines deltaTime is the fixed step.
#pragma once

#include <cstdint>

namespace hs {

struct Time {
    static inline float deltaTime = 0;          ///< game seconds of this frame (scaled, capped)
    static inline float unscaledDeltaTime = 0;  ///< real seconds of this frame, capped
    static inline float time = 0;               ///< game seconds since start
    static inline float unscaledTime = 0;       ///< real seconds since start (capped per frame)
    static inline double realtimeSinceStartup = 0;  ///< real seconds since start, uncapped
    static inline float fixedDeltaTime = 0.02f; ///< seconds per physics step
    static inline float fixedTime = 0;          ///< game seconds at the current fixed step
    static inline float maximumDeltaTime = 1.0f / 3.0f;  ///< a frame never advances more than this
    static inline float timeScale = 1;          ///< 0 pauses game time and fixed steps
    static inline int64_t frameCount = 0;       ///< frames started since start
    static inline int targetFrameRate = -1;     ///< -1: the platform default (display rate)
    static inline int vSyncCount = 1;           ///< 0 off, 1 every vblank, 2 every second one
    static inline bool inFixedTimeStep = false;

    static void Reset();
};

}  // namespace hs
