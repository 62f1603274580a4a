// Feel: the pause on focus loss, the pause view, and a stall never advancing the game far.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/platform/application.h"
#include "game/Crane.h"
#include "game/GamePause.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "engine/ui/ui_rect.h"
#include "tests/game/game_fixture.h"

using namespace hs;
using gametest::GameSceneTest;

namespace {
class FeelTest : public GameSceneTest {};
}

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
        StepFrames(2);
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
