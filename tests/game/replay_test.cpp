// Replays: a recorded game plays back landing for landing at any frame rate; a replay ignores the
// player, marks itself and can be left; the best game and the day's challenge are kept; a game
// whose recording was changed says where it drifted.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/autoplay.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "game/Crane.h"
#include "game/GameSystem.h"
#include "game/GameTape.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "game/Replay.h"
#include "persistence/GameReplays.h"
#include "persistence/PlayersDataController.h"
#include "shell/Global.h"
#include "tests/game/game_fixture.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::shell;
using namespace hs::game;
using namespace hs::app;
using gametest::GameSceneTest;

namespace {

std::string DataFile(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path() / "data" / name).string();
}

class ReplayTest : public GameSceneTest {
protected:
    void TearDown() override {
        GameTape::回到菜单();
        GameTape::指定日期.clear();
        GameTape::记录路径.clear();
        GameSceneTest::TearDown();
    }
    /// Loads a game that plays `r` back and runs frames of `dt` until it has played to its end.
    const GameTape* PlayBack(const Replay& r, float dt) {
        GameSetup s;
        s.kind = GameSetup::Kind::Replay;
        s.replay = r;
        GameTape::安排(s);
        Load();
        GameTape* tape = GameTape::Instance;
        for (int i = 0; i < 200000 && tape && !tape->回放完毕(); ++i) Step({}, dt);
        return tape;
    }
    /// Plays a game with the bot (aiming with `botSeed`) until `houses` have landed, then leaves
    /// it; returns what the tape recorded.
    Replay PlayWithBot(const GameSetup& setup, uint32_t botSeed, int houses) {
        GameTape::安排(setup);
        Load();
        auto* bot = SceneObject::Create("Autoplay")->Add<AutoplayBot>();
        bot->options.seed = botSeed;
        bot->options.maxHouses = houses;
        std::ostringstream sink;
        bot->out = &sink;
        EXPECT_TRUE(RunUntil([bot] { return bot->finished(); }, 300));
        Leave();  // the tape notes the end as the game is left
        return ReadLast();
    }
    /// Unloads everything, the save-slot controller too, and starts a controller again (it reads
    /// the saves back), as the next run of the program would.
    void Leave() {
        Scenes::UnloadAll();
        PlayersDataController::CreateKeptAcrossLoads();
    }
    void SetUp() override {
        GameSceneTest::SetUp();
        // What the tape recorded, read back from --record's file.
        GameTape::记录路径 = (data->path() / "last.replay.json").string();
    }
    Replay ReadLast() {
        ReplayRead r = ReplayFile::Read(GameTape::记录路径);
        EXPECT_TRUE(r) << r.error;
        return r ? *r.replay : Replay{};
    }
};

}  // namespace

TEST_F(ReplayTest, ACommittedReplayPlaysEveryLandingAgainAt30_60And144FramesASecond) {
    ReplayRead read = ReplayFile::Read(DataFile("eight_houses.replay.json"));
    ASSERT_TRUE(read) << read.error;
    ASSERT_EQ(read.replay->landings.size(), 8u);
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(std::to_string(fps) + " Hz");
        const GameTape* tape = PlayBack(*read.replay, 1.0f / fps);
        ASSERT_NE(tape, nullptr);
        ASSERT_TRUE(tape->回放完毕());
        EXPECT_TRUE(tape->结果().matched) << tape->结果().firstDrift;
        EXPECT_EQ(tape->结果().landingsChecked, 8);
        EXPECT_EQ(tape->记录().landings, read.replay->landings);
        EXPECT_EQ(HouseController::Instance->Houses.size(), 8u);
        // A replay sets no record of its own.
        EXPECT_EQ(PlayersDataController::Instance->SettingData.最高记录, 0);
        Leave();
    }
}

TEST_F(ReplayTest, AGameRecordedAt60HzReplaysAt144AndThenAt30) {
    GameSetup play;
    play.seed = 99;
    frameTime = 1.0f / 60.0f;
    PlayWithBot(play, 5, 6);
    const Replay recorded = ReadLast();
    ASSERT_EQ(recorded.landings.size(), 6u);
    EXPECT_EQ(recorded.seed, 99u);
    EXPECT_EQ(recorded.end->reason, "left");
    for (float fps : {144.0f, 30.0f}) {
        SCOPED_TRACE(std::to_string(fps) + " Hz");
        const GameTape* tape = PlayBack(recorded, 1.0f / fps);
        ASSERT_TRUE(tape && tape->回放完毕());
        EXPECT_TRUE(tape->结果().matched) << tape->结果().firstDrift;
        EXPECT_EQ(tape->记录().taps, recorded.taps);
        Leave();
    }
}

TEST_F(ReplayTest, AChangedRecordingSaysWhereItDriftedAndAnotherVersionStillPlays) {
    ReplayRead read = ReplayFile::Read(DataFile("eight_houses.replay.json"));
    ASSERT_TRUE(read);
    Replay changed = *read.replay;
    changed.program = "0.0.1";
    changed.landings[3].x += 40;  // the fourth landing was recorded 0.04 units to the right
    const GameTape* tape = PlayBack(changed, 1.0f / 60);
    ASSERT_TRUE(tape && tape->回放完毕());
    EXPECT_FALSE(tape->结果().matched);
    EXPECT_EQ(tape->结果().firstDrift.rfind("landing 4 at step 464: recorded x 0.038", 0), 0u)
        << tape->结果().firstDrift;
    bool said = false;
    for (const auto& l : log->entries)
        said = said || l.message.find("recorded by housestack 0.0.1") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(ReplayTest, AReplayIgnoresThePlayerShowsItsMarkAndEscLeavesIt) {
    ReplayRead read = ReplayFile::Read(DataFile("eight_houses.replay.json"));
    ASSERT_TRUE(read);
    GameSetup s;
    s.kind = GameSetup::Kind::Replay;
    s.replay = *read.replay;
    GameTape::安排(s);
    Load();
    StepFrames(2);
    ASSERT_TRUE(FindAny("ReplayMark")->activeInTree());
    TouchTap(FieldPoint());
    StepFrames(20);
    EXPECT_FALSE(Crane::Instance->吊机摆动()) << "the player's tap let nothing go";
    EXPECT_TRUE(GameTape::Instance->记录().taps.empty());
    int leaves = 0;
    auto before = Global::加载主场景;
    Global::加载主场景 = [&leaves] { ++leaves; };
    Step([] { Input::InjectKey(Key::Escape, true); });
    Step([] { Input::InjectKey(Key::Escape, false); });
    Global::加载主场景 = before;
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(Time::scale, 1) << "Esc leaves a replay rather than pausing it";
}

TEST_F(ReplayTest, AnOrdinaryGameHasNoMarkAndTheSameSeedGivesTheSameHouses) {
    GameSetup s;
    s.seed = 1234;
    GameTape::安排(s);
    Load();
    EXPECT_FALSE(FindAny("ReplayMark")->activeInTree());
    const auto firstSprite = Crane::Instance->吊起的房子->Image->sprite;
    Leave();
    GameTape::安排(s);
    Load();
    EXPECT_EQ(Crane::Instance->吊起的房子->Image->sprite, firstSprite);
}

TEST_F(ReplayTest, TheDailyChallengeIsTheSameGameForADateAndKeepsItsBestAndReplay) {
    GameTape::指定日期 = "2025-03-14";
    GameSetup daily;
    daily.kind = GameSetup::Kind::Daily;
    daily.date = GameTape::今天();
    daily.level = 0;
    PlayWithBot(daily, 8, 4);
    const Replay first = ReadLast();
    PlayWithBot(daily, 8, 4);
    const Replay second = ReadLast();
    EXPECT_EQ(first.seed, DailySeed("2025-03-14"));
    EXPECT_EQ(first.seed, second.seed);
    EXPECT_EQ(first.landings, second.landings);
    EXPECT_NE(DailySeed("2025-03-14"), DailySeed("2025-03-15"));

    const DailyChallengeData day = DailyChallengeData::ForDay("2025-03-14");
    EXPECT_EQ(day.次数, 2);
    EXPECT_FLOAT_EQ(day.最高记录, first.end->height);
    ReplayRead kept = ChallengeCode::Decode(day.回放);
    ASSERT_TRUE(kept) << kept.error;
    EXPECT_EQ(kept.replay->seed, first.seed);
    EXPECT_EQ(kept.replay->landings, first.landings);
    // Another day starts from nothing.
    EXPECT_EQ(DailyChallengeData::ForDay("2025-03-15").次数, 0);
}

TEST_F(ReplayTest, TheGameThatSetTheBestHeightIsKeptAndPlaysBackFromTheMenuEntry) {
    GameSetup play;
    play.seed = 7;
    PlayWithBot(play, 3, 5);
    const Replay recorded = ReadLast();
    const BestGameData best = BestGameData::Read();
    EXPECT_FLOAT_EQ(best.高度, PlayersDataController::Instance->SettingData.最高记录);
    EXPECT_GT(best.高度, 0);
    ReplayRead kept = ChallengeCode::Decode(best.回放);
    ASSERT_TRUE(kept) << kept.error;
    EXPECT_EQ(kept.replay->taps, recorded.taps);
    const GameTape* tape = PlayBack(*kept.replay, 1.0f / 60);
    ASSERT_TRUE(tape && tape->回放完毕());
    EXPECT_TRUE(tape->结果().matched) << tape->结果().firstDrift;
}
