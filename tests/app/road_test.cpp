// The program's set-up as main() runs it: the objects that outlive every scene exist once before
// the first scene, the command line decides the input mode over the configuration, and the
// records' notices show as toasts in the menu.
#include <gtest/gtest.h>

#include "app/game_entry.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/resources/resources.h"
#include "persistence/SaveNotices.h"
#include "shell/Global.h"
#include "shell/LoadPlane.h"
#include "tests/testing/data_folder.h"
#include "tests/testing/engine_fixture.h"
#include "toolkit/SaveNoticeToasts.h"
#include "toolkit/Tip.h"

using namespace hs::persistence;
using namespace hs::shell;
using namespace hs::toolkit;

namespace hs::app {
namespace {

class RoadSetupTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = std::make_unique<hs::testing::ScopedDataFolder>();
    }
    void TearDown() override {
        SaveNoticeToasts::Stop();
        Scenes::UnloadAll();
        Resources::Clear();
        Application::ResetState();
        data.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<hs::testing::ScopedDataFolder> data;
};

TEST_F(RoadSetupTest, TheProgramStartsInTheStartSceneWithOneGlobalObjectMadeBeforeIt) {
    AppOptions options;
    options.headless = true;
    SetupGame(options);
    EXPECT_EQ(DefaultScene(), "StartScene");
    ASSERT_NE(Global::Existing(), nullptr);
    EXPECT_NE(LoadPlane::Instance, nullptr);
    EXPECT_TRUE(Global::手机模式);  // the shipped configuration: phone mode
    EXPECT_TRUE(Input::mouseAsFinger()) << "phone mode on a desktop: the mouse stands in for a finger";
    Scenes::Load(DefaultScene());
    Engine::RunFrames(2);
    EXPECT_EQ(FindAll<Global>(true).size(), 1u);
}

TEST_F(RoadSetupTest, ComputerModeOnTheCommandLineOverridesTheConfiguration) {
    AppOptions options;
    options.headless = true;
    options.computerMode = true;
    SetupGame(options);
    EXPECT_FALSE(Global::手机模式);
    EXPECT_FALSE(Input::mouseAsFinger()) << "computer mode: a click is a click, not also a touch";
}

TEST_F(RoadSetupTest, TheRecordsNoticesShowAsToastsInTheMenu) {
    AppOptions options;
    options.headless = true;
    SetupGame(options);
    SaveNotices::Send(SaveNotice::Of(SaveNotice::Kind::Saved));  // no scene shows toasts yet: a log line
    EXPECT_TRUE(log->Contains("提示: 存档成功!"));
    Scenes::Load("MainScene");
    Engine::RunFrames(2);
    ASSERT_NE(TipController::Instance, nullptr);
    SaveNotices::Send(SaveNotice::Of(SaveNotice::Kind::Saved));
    Engine::RunFrames(2);
    EXPECT_EQ(TipController::Instance->Count(), 1);
}

}  // namespace
}  // namespace hs::app
