// The main loop: poll → Engine::Frame(real dt) → present, until Application::Quit() is asked for
// or a frame budget is used up. Called once by main(), outside any frame.
#pragma once

#include "engine/platform/backend.h"

namespace hs {

struct LoopOptions {
    /// Stop after this many frames; a negative value runs until Application::Quit().
    int maxFrames = -1;
};

/// Runs frames on `backend` (already opened) and returns how many ran. A frame's real time is
/// clamped to Time::maxDelta, so a stall never makes the game jump further.
int RunMainLoop(Backend& backend, const LoopOptions& options);

}  // namespace hs
