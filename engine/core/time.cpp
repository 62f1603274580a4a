/*
 * Puts every static of Time, settings as well as clocks, back to the value its declaration gives.
 */
#include "engine/core/time.h"

namespace hs {

void Time::Reset() {
    delta = realDelta = 0;
    now = realNow = stepNow = 0;
    wallClock = 0;
    step = 0.02f;
    maxDelta = 1.0f / 3.0f;
    scale = 1;
    frame = 0;
    targetFps = -1;
    vsync = 1;
    inStep = false;
    wholeSteps = false;
    wholeStepFrame = false;
    stepBlend = 0;
}

}  // namespace hs
