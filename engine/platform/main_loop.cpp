#include "engine/platform/main_loop.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"

namespace hs {

namespace {

// One pass of the loop; false once the loop is to end (nothing of that frame ran).
bool RunOneFrame(Backend& backend) {
    float dt = backend.BeginFrame();
    // Quit can come from the window's close button during polling.
    if (Application::quitRequested()) return false;
    // A non-finite frame time from a backend counts as no time at all.
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, Time::maxDelta) : 0.0f;
    Engine::Frame(dt);
    backend.EndFrame();
    return true;
}

// clang-format off
#ifdef __EMSCRIPTEN__
// A page may not block: the browser calls one frame per display refresh instead, and the
// caller of RunMainLoop never gets control back (the program lives as long as the page).
struct BrowserLoop {
    Backend* backend = nullptr;
    LoopOptions options;
    int frames = 0;
};

void BrowserFrame(void* arg) {
    auto& loop = *static_cast<BrowserLoop*>(arg);
    const bool budgetLeft = loop.options.maxFrames < 0 || loop.frames < loop.options.maxFrames;
    if (Application::quitRequested() || !budgetLeft || !RunOneFrame(*loop.backend)) {
        emscripten_cancel_main_loop();
        loop.backend->Close();
        return;
    }
    // Time to the first picture, from the start of the page's loading: the figure to watch
    // when the download or the start-up grows.
    if (++loop.frames == 1)
        EM_ASM({ console.log('housestack: first frame ' + Math.round(performance.now()) + ' ms after the page began loading'); });
}
#endif
// clang-format on: the page's JavaScript above is kept as written

}  // namespace

int RunMainLoop(Backend& backend, const LoopOptions& options) {
#ifdef __EMSCRIPTEN__
    static BrowserLoop loop;
    loop = {&backend, options, 0};
    // fps 0: the browser's animation frames pace the loop.
    emscripten_set_main_loop_arg(BrowserFrame, &loop, 0, /*simulate_infinite_loop=*/1);
    return loop.frames;  // not reached
#else
    int frames = 0;
    while (!Application::quitRequested() && (options.maxFrames < 0 || frames < options.maxFrames)) {
        if (!RunOneFrame(backend)) break;
        ++frames;
    }
    return frames;
#endif
}

}  // namespace hs
