// A fixture that loads the real game scene on the headless virtual clock, with helpers that
// tap the way a player does (touch or mouse, through the input state a backend fills).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "scenes/GameScene.h"
#include "tests/testing/data_folder.h"
#include "tests/testing/engine_fixture.h"

namespace hs::game {
class House;
}

namespace gametest {

class GameSceneTest : public hs::testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads the game scene built with `design` and runs its first frame.
    void Load(const hs::scenes::GameSceneDesign& design = {});
    /// The game's frame: it runs in whole physics steps (Time::wholeSteps), one per frame, so
    /// a frame of this length is one frame of the game.
    static constexpr float kFrame = 0.02f;
    /// The frame time of Step when none is given (kFrame; the shell's tests use 1/60).
    float frameTime = kFrame;
    /// One frame on the virtual clock; `input` injects what the backend would deliver.
    void Step(const std::function<void()>& input = {}, float dt = 0);
    void StepFrames(int n, float dt = 0);
    void StepSeconds(float s) { StepFrames(static_cast<int>(s / frameTime + 0.5f)); }
    /// A touch that goes down and lifts on the next frame at `pos` (screen pixels, y up).
    void TouchTap(hs::Vector2 pos);
    /// A left click, down and up on successive frames.
    void MouseTap(hs::Vector2 pos);
    /// A touch tap together with the mouse events a platform synthesises from it.
    void TouchTapWithSyntheticMouse(hs::Vector2 pos);
    /// A point on the play field, away from every button (also those of the modal views).
    static hs::Vector2 FieldPoint() { return {360, 220}; }
    /// Finds an object by name in the loaded scenes, inactive ones too.
    static hs::SceneObject* FindAny(const std::string& name);
    /// Runs frames until `pred` holds or `seconds` of game time pass; returns whether it held.
    bool RunUntil(const std::function<bool()>& pred, float seconds);
    /// Releases the hanging house and waits until it has landed (listed).
    bool DropAndLand(float seconds = 4);
    /// Loads the game scene playing `taps` back the way a replay does: each tap lets the house
    /// go once the game has run that many physics steps (a house dropped at a chosen moment,
    /// without reaching into the crane). The player's taps are ignored meanwhile.
    void LoadWithTaps(const std::vector<int64_t>& taps, const hs::scenes::GameSceneDesign& design = {});
    /// The swing's timing in steps, counted from the tap that starts it: at an end of the arc
    /// 25 steps after it (the upper end first), back over the middle 50 steps after, one whole
    /// swing every 100 steps.
    static constexpr int64_t kStepsToUpperEnd = 25;
    static constexpr int64_t kStepsPerSwing = 100;

    /// Each test keeps its saves in a folder of its own, with the save-slot controller that the
    /// program makes at start.
    std::unique_ptr<hs::testing::ScopedDataFolder> data;

    /// A design whose swing stands still at the centre: every drop is dead centre.
    static hs::scenes::GameSceneDesign Still();
};

}  // namespace gametest
