// QualitySettings: the vertical-sync setting. It is the same variable as Time::vsync, which
// the SDL backend reads every frame (0: pace by Application::targetFps instead). Main
// thread, any phase.
#pragma once

#include "engine/core/time.h"

namespace hs {

struct QualitySettings {
    /// 0 off, 1 every vblank, 2 every second one (the backend treats 2 like 1).
    static inline int& vSyncCount = Time::vsync;
};

}  // namespace hs
