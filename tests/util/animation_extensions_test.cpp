// The state machine shortcuts: play the current state forward or backward, and freeze a moment.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/fx/animation_states.h"
#include "tests/testing/engine_fixture.h"
#include "util/scene/AnimationExtensions.h"

using namespace hs;
using namespace hs::util;

namespace {

// The fixture's one-second state slides the object from x 0 to x 64, so a normalized time t shows
// up as x = 64t and both can be checked together. Each test disables the machine, calls a shortcut
// that must enable it again, then steps frames and reads time and position. The 1/64 step is exact
// in binary, so 16 frames are exactly a quarter of the state.
constexpr float kDt = 1.0f / 64;

class AnimationExtensionsTest : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        machine = SceneObject::Create("Door")->Add<AnimationStateMachine>();
        AnimationStateDef open;
        open.name = "open";
        open.duration = 1;
        PropertyTrack slide;
        slide.property = AnimatedProperty::Offset;
        slide.keys = {TrackKey::At(0, Vector2{0, 0}), TrackKey::At(1, Vector2{64, 0})};
        open.tracks.push_back(slide);
        machine->AddState(open);
    }
    float X() const { return machine->transform()->localPosition().x; }
    AnimationStateMachine* machine = nullptr;
};

TEST_F(AnimationExtensionsTest, PlayRunsTheCurrentStateForwardOrBackFromItsEnd) {
    machine->set_enabled(false);
    // Starting halfway shows that Play jumps to an end of the state: to 1 when reversed, to 0 when
    // forward.
    machine->SetNormalizedTime(0.5);
    AnimationExtensions::Play(machine, true);
    EXPECT_TRUE(machine->enabled());
    EXPECT_EQ(machine->speed, -1);
    EXPECT_EQ(machine->normalizedTime(), 1);
    EXPECT_FLOAT_EQ(X(), 64);
    Frames(16, kDt);
    EXPECT_DOUBLE_EQ(machine->normalizedTime(), 0.75);
    EXPECT_FLOAT_EQ(X(), 48);
    // Only 48 frames are left from 0.75, so the extra 16 check that the time stops at the start.
    Frames(64, kDt);
    EXPECT_TRUE(machine->finished());
    EXPECT_FLOAT_EQ(X(), 0);

    AnimationExtensions::Play(machine);
    EXPECT_EQ(machine->speed, 1);
    EXPECT_EQ(machine->normalizedTime(), 0);
    Frames(16, kDt);
    EXPECT_DOUBLE_EQ(machine->normalizedTime(), 0.25);
    EXPECT_FLOAT_EQ(X(), 16);
}

TEST_F(AnimationExtensionsTest, ToTestFreezesAMoment) {
    machine->set_enabled(false);
    AnimationExtensions::ToTest(machine, 0.25f);
    EXPECT_TRUE(machine->enabled());
    EXPECT_EQ(machine->speed, 0);
    EXPECT_DOUBLE_EQ(machine->normalizedTime(), 0.25);
    EXPECT_FLOAT_EQ(X(), 16);
    // At speed 1 these frames would cover half the state.
    Frames(32, kDt);
    EXPECT_DOUBLE_EQ(machine->normalizedTime(), 0.25);
    EXPECT_FLOAT_EQ(X(), 16);
}

}  // namespace
