// A fixture for the shell on the headless virtual clock: the game's pictures and scenes, a data
// folder of its own with the save-slot controller, and frame helpers that inject input the way
// a backend does. Each physics step is recorded by a probe, so tests can speak in steps.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "tests/game/game_fixture.h"

namespace shelltest {

/// Calls `onStep` in every physics step (created after the objects it watches, so it runs after
/// their steps).
class StepProbe : public hs::Component {
public:
    std::function<void()> onStep;
    int steps = 0;
    void OnStep() override {
        ++steps;
        if (onStep) onStep();
    }
};

/// The game suite's fixture (data folder, save-slot controller, frames on the virtual clock) in
/// computer mode, with every scene of the program registered.
class ShellTest : public gametest::GameSceneTest {
protected:
    void SetUp() override;
    /// A touch down and up on successive frames at `pos`.
    void Tap(hs::Vector2 pos = {360, 640});
    bool RunUntil(const std::function<bool()>& pred, float seconds);
    /// A probe on an object kept across loads, so it watches every scene.
    StepProbe* KeptProbe();
    /// Warning lines captured so far that contain `part`.
    int WarningsWith(const std::string& part) const;
};

}  // namespace shelltest
