/*
 * Feeds injected events into the shared Input state and checks what a game reads back, frame by
 * frame. Each test opens a frame with BeginFrame, injects touches, buttons, keys, text or scroll,
 * and reads the result at once. An event shows in the frame it arrives in, unless an earlier edge
 * of the same finger, button or key must be seen first; then it waits for the next BeginFrame.
 * That call also clears edges and per-frame sums, while held state carries on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"

namespace hs {
namespace {

// Input is static, so state left by one test would leak into the next. The fixture therefore
// resets it on both sides of a test, including phoneMode, which changes how the mouse is reported.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::phoneMode = false;
    }
    void TearDown() override {
        Input::Reset();
        Input::phoneMode = false;
    }
    static void Frame(float dt = 0.1f) { Input::BeginFrame(dt); }
    // "0:B" per touch, in listed order.
    static std::string Touches() {
        // The phase's numeric value picks the letter, so the string must keep the order of the
        // enum: began, moved, stationary, ended, canceled. A new phase needs its letter here, or
        // the index runs past the end.
        static const char* names = "BMSEC";
        std::string out;
        for (auto& t : Input::touches()) {
            if (!out.empty()) out += ' ';
            out += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
        }
        return out;
    }
    // One place each for pressed, held and released: "dh-" is the frame of the press, "-h-" a
    // later frame with the button down, "--u" the frame of the release.
    static std::string Button(int b) {
        return std::string(Input::MousePressed(b) ? "d" : "-") + (Input::MouseHeld(b) ? "h" : "-") +
            (Input::MouseReleased(b) ? "u" : "-");
    }
};

TEST_F(InputTest, TouchGoesThroughEveryPhaseAndEndedStaysOneFrame) {
    Frame();
    Input::InjectTouchBegan(3, {10, 20}, 0.5f, 4);
    EXPECT_EQ(Touches(), "3:B");
    EXPECT_EQ(Input::touch(0).pressure, 0.5f);
    EXPECT_EQ(Input::touch(0).radius, 4);
    Frame();
    EXPECT_EQ(Touches(), "3:S");
    EXPECT_EQ(Input::touch(0).delta, Vector2(0, 0));
    Frame();
    Input::InjectTouchMoved(3, {15, 18});
    EXPECT_EQ(Touches(), "3:M");
    EXPECT_EQ(Input::touch(0).delta, Vector2(5, -2));
    // Unchanged for two frames of 0.1 s: the move reports the time since the last change.
    EXPECT_NEAR(Input::touch(0).deltaTime, 0.2f, 1e-5f);
    Frame();
    Input::InjectTouchEnded(3, {16, 18});
    EXPECT_EQ(Touches(), "3:E");
    // The end event brings its own position, so x is 16 although no move to it was injected.
    EXPECT_EQ(Input::touch(0).position, Vector2(16, 18));
    Frame();
    EXPECT_EQ(Touches(), "");
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SeveralMovesInOneFrameAddUp) {
    Frame();
    Input::InjectTouchBegan(0, {0, 0});
    Frame(0.05f);
    Input::InjectTouchMoved(0, {3, 0});
    Input::InjectTouchMoved(0, {3, 4});
    // The delta is measured from the start of the frame: (3, 0) and then (0, 4) make (3, 4).
    // Keeping only the last event would give (0, 4).
    EXPECT_EQ(Input::touch(0).delta, Vector2(3, 4));
    EXPECT_NEAR(Input::touch(0).deltaTime, 0.05f, 1e-6f);
}

// A quick tap whose press and release arrive between two polls must still show both edges.
TEST_F(InputTest, PressAndReleaseBeforeOneFrameAreSplitOverTwoFrames) {
    Frame();
    Input::InjectTouchBegan(0, {5, 5});
    Input::InjectTouchEnded(0, {6, 5});
    Input::InjectMouseButton(0, true);
    Input::InjectMouseButton(0, false);
    Input::InjectKey(Key::Space, true);
    Input::InjectKey(Key::Space, false);
    EXPECT_EQ(Touches(), "0:B");
    // The release is already injected but held back, so the button still counts as held in the
    // frame of its press.
    EXPECT_EQ(Button(0), "dh-");
    EXPECT_TRUE(Input::KeyPressed(Key::Space));
    // The waiting releases come out here, and the touch takes the end position (6, 5) only now.
    Frame();
    EXPECT_EQ(Touches(), "0:E");
    EXPECT_EQ(Input::touch(0).position, Vector2(6, 5));
    EXPECT_EQ(Button(0), "--u");
    EXPECT_TRUE(Input::KeyReleased(Key::Space));
    EXPECT_FALSE(Input::KeyHeld(Key::Space));
    Frame();
    EXPECT_EQ(Touches(), "");
    EXPECT_EQ(Button(0), "---");
    EXPECT_FALSE(Input::KeyReleased(Key::Space));
}

TEST_F(InputTest, ReleaseThenPressInOneFrameShowsTheReleaseFirst) {
    Frame();
    Input::InjectMouseButton(1, true);
    Frame();
    Input::InjectMouseButton(1, false);
    Input::InjectMouseButton(1, true);
    // The button was down when the pair arrived, so the release is the edge that can show now and
    // the new press waits one frame.
    EXPECT_EQ(Button(1), "--u");
    Frame();
    EXPECT_EQ(Button(1), "dh-");
    Frame();
    EXPECT_EQ(Button(1), "-h-");
}

TEST_F(InputTest, MultiTouchKeepsOrderAndEndsFingersIndependently) {
    Frame();
    Input::InjectTouchBegan(0, {1, 1});
    Input::InjectTouchBegan(1, {2, 2});
    Frame();
    Input::InjectTouchBegan(2, {3, 3});
    Input::InjectTouchEnded(0, {1, 1}, /*canceled=*/true);
    EXPECT_EQ(Touches(), "0:C 1:S 2:B");
    Frame();
    // The canceled finger has left the list and the others moved up. touch() takes a place in this
    // list, not a finger id, so place 1 is now finger 2 and place 2 is out of range.
    EXPECT_EQ(Touches(), "1:S 2:S");
    EXPECT_EQ(Input::touch(1).fingerId, 2);
    EXPECT_THROW(Input::touch(2), std::out_of_range);
    EXPECT_THROW(Input::touch(-1), std::out_of_range);
}

TEST_F(InputTest, StrayTouchEventsAreHarmless) {
    Frame();
    Input::InjectTouchEnded(7, {0, 0});  // never went down
    EXPECT_EQ(Touches(), "");
    Input::InjectTouchMoved(8, {4, 4});  // its down was lost: it begins here
    EXPECT_EQ(Touches(), "8:B");
}

TEST_F(InputTest, QuickSecondTapNearTheFirstCountsUp) {
    Frame();
    Input::InjectTouchBegan(0, {100, 100});
    Frame();
    Input::InjectTouchEnded(0, {100, 100});
    Frame();
    // This press lands 5 away from the first and 0.2 s after it, close enough in place and time to
    // count as the second tap.
    Input::InjectTouchBegan(0, {105, 100});
    EXPECT_EQ(Input::touch(0).tapCount, 2);
    Frame();
    Input::InjectTouchEnded(0, {105, 100});
    Frame(1.0f);  // too late for a third
    Input::InjectTouchBegan(0, {105, 100});
    EXPECT_EQ(Input::touch(0).tapCount, 1);
}

TEST_F(InputTest, MouseMirroredAsFingerZeroWhenSimulatingTouches) {
    Input::phoneMode = true;
    Frame();
    // The position goes in before the press, because the simulated finger begins wherever the
    // mouse is at that moment.
    Input::InjectMousePosition({50, 60});
    Input::InjectMouseButton(0, true);
    ASSERT_EQ(Touches(), "0:B");
    EXPECT_TRUE(Input::touch(0).fromMouse);
    EXPECT_EQ(Input::touch(0).position, Vector2(50, 60));
    EXPECT_EQ(Button(0), "dh-");  // the button is reported as well
    Frame();
    Input::InjectMousePosition({55, 60});
    EXPECT_EQ(Touches(), "0:M");
    EXPECT_EQ(Input::touch(0).delta, Vector2(5, 0));
    Frame();
    Input::InjectMouseButton(0, false);
    EXPECT_EQ(Touches(), "0:E");
    EXPECT_EQ(Button(0), "--u");
    Frame();
    Input::InjectMouseButton(1, true);  // other buttons are never fingers
    Input::InjectMousePosition({70, 70});
    EXPECT_EQ(Touches(), "");
}

TEST_F(InputTest, MouseIsNotATouchByDefault) {
    Frame();
    Input::InjectMouseButton(0, true);
    Input::InjectMousePosition({1, 1});
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::MousePressed(0));
}

TEST_F(InputTest, WheelKeysAndTextLastOneFrame) {
    Frame();
    Input::InjectScroll({0, 1});
    Input::InjectScroll({0, 2});
    Input::InjectText("高");
    Input::InjectText("a");
    Input::InjectKey(Key::Right, true);
    EXPECT_EQ(Input::wheel(), Vector2(0, 3));
    // The two scrolls add up to 3, and the axis reports a tenth of the wheel: 0.3.
    EXPECT_NEAR(Input::Axis("wheel"), 0.3f, 1e-6f);
    EXPECT_EQ(Input::Axis("horizontal"), 1);
    // An unknown axis name reads as zero and does not throw.
    EXPECT_EQ(Input::Axis("no such axis"), 0);
    EXPECT_EQ(Input::typedText(), "高a");
    EXPECT_TRUE(Input::AnyKeyPressed());
    Frame();
    EXPECT_EQ(Input::Axis("wheel"), 0);
    EXPECT_EQ(Input::typedText(), "");
    EXPECT_FALSE(Input::AnyKeyPressed());
    // No new key event came in this frame: held state lasts until a release, while the pressed
    // edge is gone.
    EXPECT_TRUE(Input::KeyHeld(Key::Right));
    EXPECT_FALSE(Input::KeyHeld(Key::None));
    EXPECT_FALSE(Input::MouseHeld(5));
}

}  // namespace
}  // namespace hs
