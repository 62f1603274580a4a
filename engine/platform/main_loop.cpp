#include "engine/platform/main_loop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"

namespace hs {

int RunMainLoop(Backend& backend, const LoopOptions& options) {
    int frames = 0;
    while (!Application::quitRequested() && (options.maxFrames < 0 || frames < options.maxFrames)) {
        float dt = backend.BeginFrame();
        // Quit can come from the window's close button during polling.
        if (Application::quitRequested()) break;
        // A non-finite frame time from a backend counts as no time at all.
        dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, Time::maxDelta) : 0.0f;
        Engine::Frame(dt);
        backend.EndFrame();
        ++frames;
    }
    return frames;
}

}  // namespace hs
