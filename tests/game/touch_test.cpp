// Tap input: overlay canvases take the tap, the play field does not; the input mode decides
// between touches and the mouse; one physical tap is one drop.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/pressable.h"
#include "game/Crane.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "shell/Global.h"
#include "shell/TouchSystem.h"
#include "tests/game/game_fixture.h"

using namespace hs;
using namespace hs::shell;
using namespace hs::game;
using gametest::GameSceneTest;

namespace {
// Adds a counter for taps that reach the play field. CountTaps needs the scene loaded first,
// because it goes through TouchSystem's instance, and its handler takes the place of any set
// before. The test that drops a house does not call it, since there the tap has to reach the game.
class TouchTest : public GameSceneTest {
protected:
    int taps = 0;
    void CountTaps() {
        TouchSystem::Instance->单击 = [this] { ++taps; };
    }
    /// The centre of an overlay button, in screen pixels.
    static Vector2 ButtonCentre(const char* name) {
        auto* rt = dynamic_cast<UiRect*>(FindAny(name)->transform());
        Vector3 c[4];
        rt->WorldCorners(c);
        // Corners 0 and 2 are diagonally opposite, so their average is the centre: (10, 20) and
        // (110, 60) give (60, 40).
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
};
}  // namespace

TEST_F(TouchTest, OverlayButtonTakesTheTapThePlayFieldDoesNot) {
    Load();
    CountTaps();
    auto* pause = FindAny("PauseButton")->Get<Button>();
    pause->onClick.Clear();  // keep the pause view from covering the field
    int clicks = 0;
    pause->onClick.Add([&] { ++clicks; });
    TouchTap(ButtonCentre("PauseButton"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 0);
    TouchTap(FieldPoint());  // over the world canvas (houses, sky): counts
    EXPECT_EQ(taps, 1);
}

// The counter is not reset between taps, so the expected values are running totals: the mouse adds
// nothing in phone mode, and a touch adds nothing in computer mode.
TEST_F(TouchTest, ModeDecidesBetweenTouchesAndTheMouse) {
    Load();
    CountTaps();
    Global::手机模式 = true;
    // A phone: its touch screen has reported fingers, so the mouse does not also stand in for one.
    Input::fingerReported = true;
    MouseTap(FieldPoint());
    EXPECT_EQ(taps, 0);
    TouchTap(FieldPoint());
    EXPECT_EQ(taps, 1);
    Global::手机模式 = false;
    TouchTap(FieldPoint());
    EXPECT_EQ(taps, 1);
    MouseTap(FieldPoint());
    EXPECT_EQ(taps, 2);
}

TEST_F(TouchTest, CancelledTouchCountsAndSeveralEndingsCountEach) {
    Load();
    CountTaps();
    Step([] {
        Input::InjectTouchBegan(0, FieldPoint());
        Input::InjectTouchBegan(1, {200, 400});
    });
    // Both fingers lift within one step, one of them cancelled. Two taps are expected, so endings
    // in the same frame must not be merged into one.
    Step([] {
        Input::InjectTouchEnded(0, FieldPoint(), /*canceled=*/true);
        Input::InjectTouchEnded(1, {200, 400});
    });
    EXPECT_EQ(taps, 2);
}

TEST_F(TouchTest, NoCallbackNoCheckAndNoLog) {
    Load();
    TouchSystem::Instance->单击 = nullptr;
    // Cleared after loading, so that only messages from the tap itself are examined.
    log->Clear();
    TouchTap(FieldPoint());
    for (const auto& l : log->entries) EXPECT_NE(l.message, "触摸");
}

TEST_F(TouchTest, WithoutAPointerRouterEveryReleaseTaps) {
    Load();
    CountTaps();
    // The router has to be gone before the tap. The same tap on the pause button counts as zero
    // field taps in the first test; here nothing claims it for the button, so it counts as one.
    DestroyNow(FindAny("PointerRouter"));
    TouchTap(ButtonCentre("PauseButton"));
    EXPECT_EQ(taps, 1);
}

TEST_F(TouchTest, TouchWithSynthesisedMouseDropsOneHouseAndClicksAButtonOnce) {
    for (bool phone : {true, false}) {
        SCOPED_TRACE(phone ? "phone mode" : "computer mode");
        Global::手机模式 = phone;
        // The mode is set before loading, and the scene is unloaded at the end of each pass, so
        // the second mode starts with a fresh game.
        Load(Still());
        TouchTapWithSyntheticMouse(FieldPoint());  // first tap: swing starts, house 0 drops
        // Waits up to 4 seconds for the crane to hold the next house. Only then could a duplicate
        // tap drop a second one.
        ASSERT_TRUE(RunUntil([] { return static_cast<bool>(Crane::Instance->吊起的房子); }, 4));
        StepSeconds(1.2f);
        int falling = 0;
        // Counts the houses the crane no longer holds. One tap must give 1; if the mouse events
        // that follow the touch also counted as a tap, a second house could be loose.
        for (House* h : FindAny("Houses")->FindAllInChildren<House>()) falling += h->被吊起 ? 0 : 1;
        EXPECT_EQ(falling, 1);
        int clicks = 0;
        FindAny("PauseButton")->Get<Button>()->onClick.Add([&] { ++clicks; });
        TouchTapWithSyntheticMouse(ButtonCentre("PauseButton"));
        EXPECT_EQ(clicks, 1);
        Scenes::UnloadAll();
    }
}

TEST_F(TouchTest, AReleaseCountsWhereItsPressBegan) {
    Load();
    CountTaps();
    // Both buttons lose their handlers so that a press on them cannot pause or leave the game
    // during the later cases, which share this one loaded scene.
    FindAny("PauseButton")->Get<Button>()->onClick.Clear();
    FindAny("Return")->Get<Button>()->onClick.Clear();
    struct Case {
        const char* what;
        Vector2 from;
        bool taps;
    };
    // Each case ends at the same field point, so only the place of the press can change the
    // result. The bar positions lie outside the field, one to its side and one above it.
    const Case cases[] = {
        {"on the field", FieldPoint(), true},
        {"on the pause button", ButtonCentre("PauseButton"), false},
        {"on the return arrow", ButtonCentre("Return"), false},
        {"on the letterbox bar beside the field", {-30, 600}, false},
        {"on the letterbox bar above the field", {360, 1300}, false},
    };
    for (bool phone : {true, false}) {
        Global::手机模式 = phone;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (phone ? ", touch" : ", mouse"));
            const Vector2 from = c.from, to = FieldPoint();
            // Reset for each case, so every expectation is 0 or 1 and not a running total.
            taps = 0;
            if (phone) {
                // Press, move and release each get their own step, so the release is seen at the
                // field point while the press was seen at the starting point.
                Step([from] { Input::InjectTouchBegan(0, from); });
                Step([to] { Input::InjectTouchMoved(0, to); });
                Step([to] { Input::InjectTouchEnded(0, to); });
            } else {
                Step([from] {
                    // The position is set before the button goes down; otherwise the press would
                    // begin where the previous case left the mouse.
                    Input::InjectMousePosition(from);
                    Input::InjectMouseButton(0, true);
                });
                Step([to] { Input::InjectMousePosition(to); });
                Step([] { Input::InjectMouseButton(0, false); });
            }
            EXPECT_EQ(taps, c.taps ? 1 : 0);
        }
    }
}
