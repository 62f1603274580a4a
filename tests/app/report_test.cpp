// --report: a bot that only watches. It reports the landings of taps someone else makes, sums the
// game up after --max-houses while the game goes on, never taps, and never gives up on a player
// who takes their time. The taps here are timed the way the browser test times its own: the
// first drops a house in the middle and starts the swing, and the hook is over the middle again
// after every sweep.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/game_entry.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/headless_backend.h"
#include "engine/resources/resources.h"
#include "game/Crane.h"
#include "game/GameSystem.h"
#include "tests/testing/data_folder.h"
#include "tests/testing/engine_fixture.h"

using namespace hs::game;

namespace hs::app {
namespace {

class ReportTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = std::make_unique<hs::testing::ScopedDataFolder>();
        ASSERT_TRUE(backend.Open(nullptr));  // the screen the taps land on
        Engine::AddHook(Phase::Input, "test-finger", [this] {
            const Vector2 p{Screen::width * 0.5f, Screen::height * 0.4f};
            if (press) Input::InjectTouchBegan(3, p);
            if (lift) Input::InjectTouchEnded(3, p);
            press = lift = false;
        });
    }
    void TearDown() override {
        Engine::RemoveHook(Phase::Input, "test-finger");
        Scenes::UnloadAll();
        EXPECT_TRUE(backend.Close());
        Resources::Clear();
        Application::ResetState();
        data.reset();
        EngineTest::TearDown();
    }
    // One frame as the program runs it: the backend's clock and input first.
    void Step() {
        Engine::Frame(backend.BeginFrame());
        backend.EndFrame();
    }
    void Run(double seconds) {
        for (const double end = Time::now + seconds; Time::now < end;) Step();
    }
    // A finger down for one frame, lifted the next: the house goes on the lift.
    void Tap() {
        press = true;
        Step();
        lift = true;
        Step();
    }
    std::unique_ptr<hs::testing::ScopedDataFolder> data;
    HeadlessBackend backend;
    bool press = false, lift = false;
};

TEST_F(ReportTest, ReportsThePlayersLandingsAndSumsUpAfterMaxHousesWithoutTapping) {
    AppOptions options;
    options.headless = true;
    options.report = true;
    options.maxHouses = 3;
    SetupGame(options);
    ::testing::internal::CaptureStdout();
    Scenes::Load("GameScene");
    Run(45);  // longer than the playing bot waits for a landing
    ASSERT_NE(GameSystem::Instance, nullptr);
    ASSERT_NE(Crane::Instance, nullptr);
    EXPECT_FALSE(Crane::Instance->吊机摆动()) << "the watching bot tapped";
    const double sweep = Crane::Instance->单次动画时长;

    Tap();
    const double swingStart = Time::now;  // the frame the finger lifted
    for (int k : {3, 6}) {
        // Lift the finger in the frame that reaches the k-th crossing of the middle.
        while (Time::now + 1.0 / 60 < swingStart + k * sweep) Step();
        Tap();
    }
    Run(5);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("game start sweep_s="), std::string::npos) << out;
    EXPECT_NE(out.find("landing n=3 "), std::string::npos) << out;
    EXPECT_NE(out.find("summary houses=3 "), std::string::npos) << out;
    EXPECT_NE(out.find(" ended=max_houses "), std::string::npos) << out;
    EXPECT_EQ(out.find("stalled"), std::string::npos) << out;
    EXPECT_EQ(GameSystem::Instance->游戏Status, 游戏状态::进行中) << "the summary ended the game";
}

}  // namespace
}  // namespace hs::app
