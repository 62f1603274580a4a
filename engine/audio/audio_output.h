// AudioOutput: the ear of the scene. The game is 2D, so where the listener stands changes
// nothing; what it offers is the overall volume and a pause of everything that plays (the game
// pauses sound while minimised). Static state, main thread only, any frame phase.
#pragma once

#include "engine/core/component.h"

namespace hs {

class AudioOutput : public Component {
public:
    bool WantsLifecycle() const override { return false; }

    /// Overall linear gain after the mixer, 0..1 (default 1).
    static float volume();
    static void set_volume(float v);
    /// While true no voice advances and the output is silence; playing sources resume where
    /// they were when it turns false.
    static bool pause();
    static void set_pause(bool paused);
};

}  // namespace hs
