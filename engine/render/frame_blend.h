// FrameBlend: a smooth picture from game frames that come at the physics step's rate. While the
// game runs in whole steps (Time::wholeSteps) its frames come 50 times a second, whatever the
// display's rate; each game frame's picture (the draw list its draw phase built) is kept, and
// every display frame shows the last two blended by how far the display is into the next step
// (Time::stepBlend): one step behind the game, moving on every display frame. Batches that
// differ between the two pictures (another texture, another number of vertices: a text that
// changed, an object that came or went) are shown as in the newer one; lists of another shape
// altogether are shown as the newer one. Outside whole steps the draw list is shown as built.
// Main thread; backends call Compose between the frame and the present.
#pragma once

#include "engine/render/draw_list.h"

namespace hs {

struct FrameBlend {
    /// Starts keeping the pictures of whole-step frames (idempotent; backends call it at Open).
    static void Install();
    /// Puts into `list` what the display shows now: after a whole-step Engine::Frame call, the
    /// blend of the last two game frames' pictures; otherwise `list` stays as built.
    static void Compose(DrawList& list);
    /// Forgets the kept pictures (a new scene, tests).
    static void Reset();
    /// The blend of `older` and `newer` at `t` (0: older, 1: newer) into `out`, as described
    /// above.
    static void Blend(const DrawList& older, const DrawList& newer, float t, DrawList& out);
};

}  // namespace hs
