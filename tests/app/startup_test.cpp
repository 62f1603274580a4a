// The program's start-up as main() runs it: in a window the pictures painted ahead are the ones
// the first scene uses, so a whole game loads no other; headless, nothing is painted at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_entry.h"
#include "assets/game_assets.h"
#include "engine/platform/application.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/main_loop.h"
#include "engine/resources/resources.h"
#include "tests/testing/engine_fixture.h"

namespace hs::app {
namespace {

class StartupTest : public testing::EngineTest {
protected:
    void TearDown() override {
        Resources::Clear();
        Application::ResetState();
        EngineTest::TearDown();
    }
    // SetupGame as main() calls it, then a whole game played by the bot on the virtual clock.
    void PlayAGame(AppOptions options) {
        options.autoplay = true;
        options.hasSeed = true;
        options.seed = 4;
        expectedErrors = {"游戏结束!"};  // the game logs its end as an error
        SetupGame(options);
        HeadlessBackend backend;
        ASSERT_TRUE(backend.Open(nullptr));
        Scenes::Load(DefaultScene());
        // The bot plays to game over and past it (the game-over view), then asks to quit.
        LoopOptions loop;
        loop.maxFrames = 60 * 60 * 20;
        EXPECT_LT(RunMainLoop(backend, loop), loop.maxFrames) << "the game did not end";
        EXPECT_TRUE(backend.Close());
    }
};

TEST_F(StartupTest, InAWindowTheGameLoadsOnlyThePicturesPaintedAhead) {
    PlayAGame({});
    EXPECT_EQ(assets::PicturesLoadedNotAhead(), std::vector<std::string>{});
}

TEST_F(StartupTest, AHeadlessRunThatSavesNoFramePaintsNothing) {
    AppOptions options;
    options.headless = true;
    PlayAGame(options);
    int loaded = 0;
    const std::vector<std::string> notAhead = assets::PicturesLoadedNotAhead();
    for (const std::string& path : assets::GameSpritePaths()) {
        if (std::find(notAhead.begin(), notAhead.end(), path) == notAhead.end()) continue;
        ++loaded;
        EXPECT_FALSE(Resources::Load<Texture>(path)->pixelsMade()) << path << " was painted";
    }
    EXPECT_GT(loaded, 10);
}

}  // namespace
}  // namespace hs::app
