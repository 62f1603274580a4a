// Shortcuts on an animation state machine: play its current state forward from the start or
// backward from the end, and freeze it at a moment for a preview. Main thread only.
#pragma once

namespace hs {
class AnimationStateMachine;
}

namespace hs::util {

struct AnimationExtensions {
    /// Enables the machine and plays its current state: with `reverse`, from its end (normalised
    /// time 1) at speed -1, so it plays backwards; otherwise from its start at speed 1.
    static void Play(AnimationStateMachine* self, bool reverse = false);
    /// Enables the machine, sets its speed to 0 and puts the current state at `normalizedTime`:
    /// a frozen preview of that moment.
    static void ToTest(AnimationStateMachine* self, float normalizedTime);
};

}  // namespace hs::util
