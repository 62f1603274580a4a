// The frame loop and the live-component registry. One frame (Engine::Frame):
//   1. input        (the backend fills Input before calling Frame; hook Phase::Input)
//   2. fixed steps  while the accumulator holds Time::step: OnStep of every
//                   component, scene services' FixedStep (physics step, then contact events),
//                   hook Phase::Step, then fixed-step routines
//   3. OnStart of components new this frame, then OnFrame of all
//   4. frame and time routines, then hook Phase::AfterFrame (the tweens)
//   5. OnLateFrame
//   6. deferred destruction, then pending scene loads advance
//   7. draw: hook Phase::Draw (pre-canvas callbacks, layout, cameras, canvases, overlay text pass)
// A frame never advances game time by more than Time::maxDelta.
// With Time::wholeSteps on (and time not stopped), the game sees only frames of exactly one
// fixed step: a call that has no step due runs none of the phases above (hook
// Phase::FrameHeld, then the draw), and one that has several due runs as many frames, each with
// one step (hook Phase::SubFrame before each further one), each with its draw phase and then
// hook Phase::WholeFrameDrawn. Time::stepBlend then says how far the display is into the next
// step, so a backend can show the picture between the last two game frames (FrameBlend).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hs {

class Component;
class SceneObject;

enum class Phase {
    Input,
    Step,
    AfterFrame,
    LateFrame,
    Draw,
    Reset,
    FrameHeld,        ///< a call of Frame ran no frame: what the backend polled waits for the next one
    SubFrame,         ///< before each further frame one call of Frame runs: nothing new came in
    WholeFrameDrawn,  ///< after the draw phase of each whole-step frame (its picture is complete)
};

class Engine {
public:
    /// Runs one frame that took `realDeltaSeconds` of wall time.
    static void Frame(float realDeltaSeconds);
    /// Runs `n` frames of `dt` seconds each (headless driving).
    static void RunFrames(int n, float dt = 1.0f / 60.0f);
    /// Runs the draw phase alone (hook Phase::Draw), between frames: it draws the state the
    /// last frame left, as that frame would have. For a backend that skipped drawing frames and
    /// needs the last one after all (a headless run saving its last frame).
    static void Redraw();
    /// Registers a hook once per key (a second Add with the same key replaces it).
    static void AddHook(Phase phase, const std::string& key, std::function<void()> fn);
    static void RemoveHook(Phase phase, const std::string& key);
    /// Destroys every scene, routine and queued object, resets Time and runs the Reset hooks
    /// (tests call it between cases). Scene registrations stay.
    static void Reset();

    /// Overlay text pass: calls OnOverlayText on live components (the draw hook calls this).
    static void RunOverlayTextPass();
    /// Live components, in creation order (nullptr holes until compaction).
    static size_t ComponentCount();
    /// True while Frame runs (structure changes asked for then are deferred to a safe point).
    static bool InFrame();

    // Used by SceneObject/Component.
    static void Register(Component* c);
    static void Unregister(Component* c);
    /// Takes a change of the calls a registered component wants (PauseFrameCalls).
    static void RefreshCalls(Component* c);
    static void QueueDestroy(SceneObject* go);
    static void QueueDestroy(Component* c);
    static void FlushDestroyQueue();
    /// OnCreate/OnActivate batching (see CreateBatch).
    static bool CreateSuspended();
    static void QueueCreate(Component* c);
    static void BeginCreateBatch();
    static void EndCreateBatch();
    /// Delivers OnCreate (once) and OnActivate to a component that is now live.
    static void Activate(Component* c);
    static void Deactivate(Component* c);
};

}  // namespace hs
