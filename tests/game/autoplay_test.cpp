// The autoplay bot plays a real game in-process: what it reports matches what happened.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "engine/core/core.h"
#include "game/Crane.h"
#include "game/GameSystem.h"
#include "game/HouseController.h"
#include "persistence/PlayersDataController.h"
#include "tests/game/game_fixture.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::game;
using namespace hs::app;
using gametest::GameSceneTest;

namespace {
// Lets the autoplay bot play in the fixture's scene and checks its account against the game's own
// state. A test loads the scene, starts a bot with a seed and a house limit, steps until the bot
// says it is finished, then compares its report and its printed text with the game's singletons.
// The last test goes on by hand from the position the bot leaves behind.
class AutoplayTest : public GameSceneTest {
protected:
    // Needs a loaded scene. The bot keeps a raw pointer to the fixture's stream, which as a member
    // outlives TearDown. A maxHouses of 0 sets no limit, so the bot plays until the game itself
    // ends.
    AutoplayBot* StartBot(uint32_t seed, int maxHouses) {
        auto* bot = SceneObject::Create("Autoplay")->Add<AutoplayBot>();
        bot->options.seed = seed;
        bot->options.maxHouses = maxHouses;
        bot->out = &out;
        return bot;
    }
    std::ostringstream out;
};
}  // namespace

TEST_F(AutoplayTest, PlaysUntilTheGameEndsAndReportsEachLanding) {
    Load();
    AutoplayBot* bot = StartBot(11, 0);
    ASSERT_TRUE(RunUntil([bot] { return bot->finished(); }, 600));
    const AutoplayReport& r = bot->report();
    EXPECT_EQ(GameSystem::Instance->游戏Status, 游戏状态::游戏结束);
    EXPECT_TRUE(r.ended == "floor" || r.ended == "below_predecessor") << r.ended;
    EXPECT_GE(r.houses, 3);
    EXPECT_EQ(static_cast<size_t>(r.houses), HouseController::Instance->Houses.size());
    // A combo is a run of perfects, so the longest one cannot exceed their total.
    EXPECT_LE(r.bestCombo, r.perfects);
    EXPECT_FLOAT_EQ(r.heightM, PlayersDataController::Instance->SettingData.最高记录);
    const std::string text = out.str();
    size_t landings = 0;
    for (size_t p = text.find("landing n="); p != std::string::npos; p = text.find("landing n=", p + 1)) ++landings;
    EXPECT_EQ(landings, static_cast<size_t>(r.houses));
    std::smatch m;
    const std::regex summary(
        "summary houses=(\\d+) perfects=(\\d+) best_combo=(\\d+) height_m=([0-9.]+) ended=(\\w+) frames=(\\d+) "
        "sim_s=([0-9.]+) wall_s=([0-9.]+)");
    // The match results point into text, so it must be a named string that outlives them. On
    // failure only the last 400 characters are printed, and the size test keeps the unsigned
    // subtraction from wrapping.
    ASSERT_TRUE(std::regex_search(text, m, summary)) << text.substr(text.size() > 400 ? text.size() - 400 : 0);
    EXPECT_EQ(std::stoi(m[1]), r.houses);
    EXPECT_EQ(m[5], r.ended);
}

TEST_F(AutoplayTest, StopsAfterMaxHouses) {
    Load();
    AutoplayBot* bot = StartBot(3, 4);
    ASSERT_TRUE(RunUntil([bot] { return bot->finished(); }, 120));
    EXPECT_EQ(bot->report().ended, "max_houses");
    EXPECT_EQ(bot->report().houses, 4);
    EXPECT_EQ(GameSystem::Instance->游戏Status, 游戏状态::进行中);
}

TEST_F(AutoplayTest, SeededGameReachesFifteenHousesThenAHouseBesideTheTowerEndsIt) {
    Load();
    AutoplayBot* bot = StartBot(2, 15);
    ASSERT_TRUE(RunUntil([bot] { return bot->finished(); }, 300));
    ASSERT_EQ(bot->report().ended, "max_houses");
    EXPECT_EQ(bot->report().houses, 15);
    EXPECT_GE(bot->report().perfects, 1);
    // Reaching the limit stops the bot but not the game, which the manual drop below depends on.
    ASSERT_EQ(GameSystem::Instance->游戏Status, 游戏状态::进行中);
    // Swing the crane out beside the tower and let the next house go there.
    Crane* crane = Crane::Instance;
    // A tap releases nothing while the hook is empty, so wait for the next house to hang before
    // moving the crane.
    ASSERT_TRUE(RunUntil([crane] { return static_cast<bool>(crane->吊起的房子); }, 5));
    crane->transform()->set_position(crane->transform()->position() + Vector3{3.5f, 0, 0});
    TouchTap(FieldPoint());
    ASSERT_TRUE(RunUntil([] { return GameSystem::Instance->游戏Status == 游戏状态::游戏结束; }, 10));
    // Falling past the top of the tower, it is below its predecessor before it reaches the floor.
    EXPECT_EQ(GameSystem::Instance->结束原因, "below_predecessor");
    EXPECT_TRUE(FindAny("GameOver")->selfActive());
}
