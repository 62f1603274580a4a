// Feel: the pause on focus loss, the pause view, and a stall never advancing the game far.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/platform/application.h"
#include "engine/tween/tween.h"
#include "engine/ui/pressable.h"
#include "engine/ui/ui_rect.h"
#include "game/CameraFollow.h"
#include "game/Crane.h"
#include "game/GamePause.h"
#include "game/GameSetting.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "tests/game/game_fixture.h"

using namespace hs;
using namespace hs::game;
using gametest::GameSceneTest;

namespace {
class FeelTest : public GameSceneTest {
protected:
    /// The centre of an overlay element, in screen pixels.
    static Vector2 CentreOf(const char* name) {
        auto* rt = dynamic_cast<UiRect*>(FindAny(name)->transform());
        Vector3 c[4];
        rt->WorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
};
}  // namespace

TEST_F(FeelTest, FocusLossPausesUntilThePlayerResumes) {
    Load();
    TouchTap(FieldPoint());  // the swing runs
    StepSeconds(0.3f);
    Application::SetFocused(false);
    Step();
    ASSERT_TRUE(GamePause::Instance->paused());
    EXPECT_TRUE(FindAny("PauseView")->selfActive());
    const float angle = Crane::Instance->当前角度;
    const double gameTime = Time::now;
    StepSeconds(2);
    EXPECT_EQ(Crane::Instance->当前角度, angle);
    EXPECT_EQ(Time::now, gameTime);
    Application::SetFocused(true);  // focus back: still paused
    StepSeconds(0.5f);
    EXPECT_TRUE(GamePause::Instance->paused());
    // A tap on the field while paused lands on the pause view and drops nothing.
    StepSeconds(1.5f);
    House* hanging = Crane::Instance->吊起的房子.get();
    TouchTap(FieldPoint());
    if (hanging) {
        EXPECT_TRUE(hanging->被吊起);
    }
    GamePause::Instance->Resume();
    StepSeconds(0.2f);
    EXPECT_NE(Crane::Instance->当前角度, angle);
    EXPECT_GT(Time::now, gameTime);
}

TEST_F(FeelTest, TappingResumeDropsNothing) {
    Load();
    House* hanging = Crane::Instance->吊起的房子.get();
    GamePause::Instance->Pause();
    StepFrames(2);
    auto* rt = dynamic_cast<UiRect*>(FindAny("Resume")->transform());
    Vector3 c[4];
    rt->WorldCorners(c);
    TouchTap({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
    StepFrames(2);
    EXPECT_FALSE(GamePause::Instance->paused());
    EXPECT_TRUE(hanging->被吊起);
    EXPECT_FALSE(Crane::Instance->吊机摆动());
}

TEST_F(FeelTest, EscapeTogglesThePause) {
    Load();
    Step([] { Input::InjectKey(Key::Escape, true); });
    Step([] { Input::InjectKey(Key::Escape, false); });
    EXPECT_TRUE(GamePause::Instance->paused());
    Step([] { Input::InjectKey(Key::Escape, true); });
    EXPECT_FALSE(GamePause::Instance->paused());
}

TEST_F(FeelTest, TheSettingsWindowHoldsTheGameWhileItIsOpen) {
    Load();
    ASSERT_TRUE(DropAndLand());  // the swing runs
    HouseController::Instance->完美次数 = 2;
    House* hanging = Crane::Instance->吊起的房子.get();
    ASSERT_NE(hanging, nullptr);
    GameSetting* window = FindFirst<GameSetting>();
    TouchTap(CentreOf("设置"));
    StepSeconds(0.5f);
    ASSERT_TRUE(window->Show);
    EXPECT_FLOAT_EQ(window->Vertical->offset().x, 0) << "the window slides in on real time";
    const float angle = Crane::Instance->当前角度;
    const double gameTime = Time::now;
    // Long enough for many ends of the swing; then a tap on the field beside the window, and Space.
    StepSeconds(6);
    TouchTap(FieldPoint());
    Step([] { Input::InjectKey(Key::Space, true); });
    Step([] { Input::InjectKey(Key::Space, false); });
    EXPECT_TRUE(hanging->被吊起) << "a house dropped behind the settings window";
    EXPECT_EQ(Crane::Instance->当前角度, angle);
    EXPECT_EQ(Time::now, gameTime);
    EXPECT_EQ(HouseController::Instance->完美次数, 2) << "the swing cost the combo while the window was open";
    EXPECT_FALSE(GamePause::Instance->paused()) << "a hold, not the pause view";
    EXPECT_FALSE(FindAny("PauseView")->selfActive());
    // Closed, the game goes on from where it stood.
    TouchTap(CentreOf("设置"));
    StepSeconds(0.3f);
    EXPECT_EQ(Time::scale, 1);
    EXPECT_NE(Crane::Instance->当前角度, angle);
    EXPECT_GT(Time::now, gameTime);
    TouchTap(FieldPoint());
    EXPECT_FALSE(hanging->被吊起);
}

TEST_F(FeelTest, LongStallAdvancesTheGameByAtMostAThirdOfASecond) {
    Load();
    TouchTap(FieldPoint());
    const double before = Time::now;
    Step({}, 5.0f);  // the process was stopped for five seconds
    EXPECT_LE(Time::now - before, 1.0f / 3.0f + 1e-5f);
}

TEST_F(FeelTest, SpaceDropsAHouseLikeATap) {
    Load();
    House* first = Crane::Instance->吊起的房子.get();
    Step([] { Input::InjectKey(Key::Space, true); });
    EXPECT_FALSE(first->被吊起);
}

TEST_F(FeelTest, PlayAgainAndRestartLoadAFreshGame) {
    for (const char* button : {"Again", "Restart"}) {
        SCOPED_TRACE(button);
        Load();
        TouchTap(FieldPoint());
        StepSeconds(0.5f);
        if (std::string(button) == "Again") GameSystem::Instance->游戏结束("floor");
        else GamePause::Instance->Pause();
        StepSeconds(0.6f);  // the game-over view takes no press in its first half second
        auto* rt = dynamic_cast<UiRect*>(FindAny(button)->transform());
        Vector3 c[4];
        rt->WorldCorners(c);
        TouchTap({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
        StepFrames(3);
        ASSERT_NE(GameSystem::Instance, nullptr);
        EXPECT_EQ(GameSystem::Instance->游戏Status, 游戏状态::进行中);
        EXPECT_EQ(Time::scale, 1);
        EXPECT_FALSE(Crane::Instance->吊机摆动());
        EXPECT_TRUE(Crane::Instance->吊起的房子);
        Scenes::UnloadAll();
    }
}

TEST_F(FeelTest, GameOverViewOffersTheLobbyAfterTheSameQuietHalfSecond) {
    Load();
    auto* lobby = FindAny("ToLobby")->Get<Button>();
    int clicks = 0;
    lobby->onClick.Clear();
    lobby->onClick.Add([&] { ++clicks; });
    GameSystem::Instance->游戏结束("floor");
    TouchTap(CentreOf("ToLobby"));
    EXPECT_EQ(clicks, 0);
    StepSeconds(0.6f);
    TouchTap(CentreOf("ToLobby"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(FeelTest, NoPauseViewOverTheGameOverView) {
    enum class Way { Escape, Back, FocusLoss, PausedInTheSameFrame };
    for (Way way : {Way::Escape, Way::Back, Way::FocusLoss, Way::PausedInTheSameFrame}) {
        SCOPED_TRACE(static_cast<int>(way));
        Application::SetFocused(true);
        Load();
        SceneObject* pauseView = FindAny("PauseView");
        if (way == Way::PausedInTheSameFrame) GamePause::Instance->Pause();  // opened, then the end
        GameSystem::Instance->游戏结束("floor");
        Step();
        if (way == Way::Escape || way == Way::Back) {
            const Key k = way == Way::Escape ? Key::Escape : Key::Back;
            Step([k] { Input::InjectKey(k, true); });
            Step([k] { Input::InjectKey(k, false); });
        }
        if (way == Way::FocusLoss) {
            Application::SetFocused(false);
            Step();
            EXPECT_EQ(Time::scale, 0);  // time stands still while the window is away ...
            EXPECT_FALSE(pauseView->selfActive());
            Application::SetFocused(true);  // ... and runs again when it is back
        }
        Step();
        EXPECT_FALSE(pauseView->selfActive());
        EXPECT_TRUE(FindAny("GameOver")->selfActive());
        EXPECT_EQ(Time::scale, 1);
        Scenes::UnloadAll();
    }
}

TEST_F(FeelTest, PausedFramesStartNoAnimations) {
    Load();
    TouchTap(FieldPoint());
    StepSeconds(0.5f);
    // Paused during the game, behind the pause view.
    GamePause::Instance->Pause();
    StepFrames(2);
    const size_t running = Tweens::Count();
    StepSeconds(10);
    EXPECT_LE(Tweens::Count(), running);
    GamePause::Instance->Resume();
    // Paused at game over while the camera glides down: the glide waits, and goes on after.
    ASSERT_TRUE(RunUntil([] { return HouseController::Instance->Houses.size() == 1; }, 4));
    Crane::Instance->Rect->set_extraSize({200, 1280 + 192 * 10});  // camera at 11
    Step();
    GameSystem::Instance->游戏结束("floor");
    StepSeconds(0.3f);
    Application::SetFocused(false);
    Step();
    const size_t gliding = Tweens::Count();
    const float y = CameraFollow::Instance->transform()->position().y;
    StepSeconds(10);
    EXPECT_LE(Tweens::Count(), gliding);
    EXPECT_EQ(CameraFollow::Instance->transform()->position().y, y);
    Application::SetFocused(true);
    StepSeconds(2);
    EXPECT_NEAR(CameraFollow::Instance->transform()->position().y, 5, 1e-3);
}

TEST_F(FeelTest, GameOverViewTakesNoPressInItsFirstHalfSecondThenEnterAndSpacePlayAgain) {
    Load();
    auto* again = FindAny("Again")->Get<Button>();
    int clicks = 0;
    again->onClick.Clear();
    again->onClick.Add([&] { ++clicks; });
    auto key = [this](Key k) {
        Step([k] { Input::InjectKey(k, true); });
        Step([k] { Input::InjectKey(k, false); });
    };
    GameSystem::Instance->游戏结束("floor");
    // The finger that meant to drop the falling house, and Enter pressed at the same moment.
    TouchTap(CentreOf("Again"));
    key(Key::Enter);
    // A press that began in the quiet half second and lifts after it.
    Step([] { Input::InjectTouchBegan(0, CentreOf("Again")); });
    StepSeconds(0.5f);
    Step([] { Input::InjectTouchEnded(0, CentreOf("Again")); });
    EXPECT_EQ(clicks, 0);
    // Afterwards a tap, Enter, Space and the keypad's Enter each press 再来一次 once.
    TouchTap(CentreOf("Again"));
    EXPECT_EQ(clicks, 1);
    for (Key k : {Key::Enter, Key::Space, Key::KeypadEnter}) key(k);
    EXPECT_EQ(clicks, 4);
}
