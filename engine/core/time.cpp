#include "engine/core/time.h"

namespace hs {

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0;
    realtimeSinceStartup = 0;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    timeScale = 1;
    frameCount = 0;
    targetFrameRate = -1;
    vSyncCount = 1;
    inFixedTimeStep = false;
}

}  // namespace hs
