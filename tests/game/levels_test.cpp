// The twenty levels: the table and its checks, the stars, the progress file, and what a level
// does in the game scene (level 1 plays the endless game, the wind, the speed-up, the clear).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "engine/core/core.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/backend.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/CameraFollow.h"
#include "game/Crane.h"
#include "game/GameResults.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "game/LevelProgress.h"
#include "game/LevelRun.h"
#include "game/Levels.h"
#include "game/SkyBackdrop.h"
#include "game/Wind.h"
#include "persistence/GameHistory.h"
#include "persistence/PlayersDataController.h"
#include "tests/game/game_fixture.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::game;
using namespace hs::app;
using gametest::GameSceneTest;

namespace {

nlohmann::ordered_json ShippedJson() { return nlohmann::ordered_json::parse(关卡表::ShippedText()); }

// The landing and perfect lines without their times: a game loaded again in the same process
// starts at another phase of the fixed step, so its clock reads differ by a step while every
// place and verdict is the same.
std::string Landings(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    static const std::regex time(" t=[0-9.]+");
    while (std::getline(in, line))
        if (line.rfind("landing ", 0) == 0 || line.rfind("perfect ", 0) == 0)
            out += std::regex_replace(line, time, "") + "\n";
    return out;
}

}  // namespace

TEST(LevelTable, TheBuiltInTableHoldsTwentyLevelsAndLevelOneIsTheEndlessGame) {
    const 关卡表& t = 关卡表::Shipped();
    ASSERT_TRUE(t.ok()) << t.error;
    ASSERT_EQ(t.rows.size(), 20u);
    // Level 1 changes nothing of the endless game: its swing, houses and calm air.
    const 关卡设定& one = t.设定(1);
    const hs::scenes::GameSceneDesign endless;
    const hs::scenes::GameSceneDesign d = hs::scenes::DesignForLevel(endless, one);
    EXPECT_EQ(d.单次动画时长, endless.单次动画时长);
    EXPECT_EQ(d.半角范围, endless.半角范围);
    EXPECT_EQ(d.houseSize.x, endless.houseSize.x);
    EXPECT_EQ(d.houseMass, endless.houseMass);
    EXPECT_FALSE(one.有风());
    EXPECT_EQ(one.提速, 0);
    // Every later level changes something a player sees at once, and the goals do not fall.
    for (int l = 2; l <= 20; ++l) {
        const 关卡设定& r = t.设定(l);
        EXPECT_TRUE(r.摆动时长 < 1 || r.摆动半角 > 30 || r.房子宽度 < 1 || r.有风()) << "level " << l;
        EXPECT_GE(r.目标高度, t.设定(l - 1).目标高度) << "level " << l;
    }
    EXPECT_EQ(t.设定(0).目标高度, 0);  // the endless game has no goal
}

TEST(LevelTable, ABadEditIsRefusedNamingTheLevelAndTheField) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> edit;
        const char* error;
    };
    const Case cases[] = {
        {"a sweep of 0", [](auto& j) { j["关卡"][6]["摆动时长"] = 0; }, "第 7 关: 摆动时长 = 0, expected 0.2 to 5"},
        {"wind as text", [](auto& j) { j["关卡"][2]["风力"] = "strong"; }, "第 3 关: 风力: expected a number"},
        {"a field left out", [](auto& j) { j["关卡"][4].erase("阵风"); }, "第 5 关: 阵风 is missing"},
        {"an unknown field", [](auto& j) { j["关卡"][0]["颜色"] = 1; }, "第 1 关: unknown field \"颜色\""},
        {"rows swapped", [](auto& j) { std::swap(j["关卡"][0], j["关卡"][1]); }, "第 1 关: 关卡 = 2, expected 1"},
        {"two stars below the goal", [](auto& j) { j["关卡"][9]["二星高度"] = 10; },
         "第 10 关: 二星高度 = 10, expected more than 目标高度"},
        {"a floor above the sweep", [](auto& j) { j["关卡"][11]["最短摆动时长"] = 3; },
         "第 12 关: 最短摆动时长 = 3, expected at most 摆动时长"},
        {"nineteen rows", [](auto& j) { j["关卡"].erase(19); }, "expected 20 rows, found 19"},
        {"not JSON", nullptr, "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string text = "{\"关卡\": [";
        if (c.edit) {
            auto j = ShippedJson();
            c.edit(j);
            text = j.dump();
        }
        const 关卡表 t = 关卡表::FromJson(text);
        EXPECT_FALSE(t.ok()) << c.what;
        EXPECT_NE(t.error.find(c.error), std::string::npos) << c.what << ": " << t.error;
    }
}

TEST(LevelTable, StarsFollowTheHeightAboveTheGoalAndThePerfects) {
    关卡设定 r;
    r.目标高度 = 40;
    r.二星高度 = 70;
    r.三星完美 = 5;
    struct Case {
        float height;
        int perfects;
        int stars;
    };
    for (Case c :
         {Case{39.9f, 9, 0}, Case{40, 0, 1}, Case{69.9f, 9, 1}, Case{70, 4, 2}, Case{70, 5, 3}, Case{300, 50, 3}})
        EXPECT_EQ(r.星级(c.height, c.perfects), c.stars) << c.height << " m, " << c.perfects << " perfects";
    EXPECT_EQ(关卡表::无尽().星级(1000, 100), 0);
}

class LevelProgressTest : public GameSceneTest {};

TEST_F(LevelProgressTest, ClearingALevelOpensTheNextAndSurvivesAReload) {
    关卡进度& p = 关卡进度::Instance();
    EXPECT_TRUE(p.已解锁(1));
    EXPECT_FALSE(p.已解锁(2));
    EXPECT_EQ(p.下一关(), 1);
    EXPECT_FALSE(std::filesystem::exists(关卡进度::文件路径()));  // nothing written before a game

    ASSERT_TRUE(p.记录成绩(1, 55, 1));
    ASSERT_TRUE(p.记录成绩(1, 80, 2));
    EXPECT_TRUE(p.记录成绩(1, 60, 1).ok);  // worse: nothing changes
    ASSERT_TRUE(p.记录成绩(2, 30, 0));     // played, not cleared: the height is kept
    p.Load();                              // as at the next start
    EXPECT_TRUE(p.已通过(1));
    EXPECT_EQ(p.星级(1), 2);
    EXPECT_FLOAT_EQ(p.记录(1).最高高度, 80);
    EXPECT_TRUE(p.已解锁(2));
    EXPECT_FALSE(p.已通过(2));
    EXPECT_FLOAT_EQ(p.记录(2).最高高度, 30);
    EXPECT_FALSE(p.已解锁(3));
    EXPECT_EQ(p.下一关(), 2);
    EXPECT_TRUE(p.提示.empty());
}

TEST_F(LevelProgressTest, ADamagedFileIsSetAsideAndTheLevelsStartAgainWithAMessage) {
    allowErrors = true;  // the records' loader reports text that is no record as an error
    关卡进度::Instance().记录成绩(1, 55, 1);
    const std::string path = 关卡进度::文件路径();
    for (const char* damaged : {"{\"版本\": 1, \"关卡\": [{\"关卡\": 1, \"已通", "[1, 2, 3]", ""}) {
        std::ofstream(path, std::ios::trunc) << damaged;
        关卡进度& p = 关卡进度::Instance();
        p.Load();
        EXPECT_FALSE(p.已通过(1)) << damaged;
        EXPECT_EQ(p.下一关(), 1);
        EXPECT_NE(p.提示.find("从第 1 关重新开始"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(path)) << "set aside, not left to be overwritten";
        p.提示.clear();
    }
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(data->Save()))
        if (e.path().filename().string().rfind("Progress.json.damaged-", 0) == 0) ++kept;
    EXPECT_EQ(kept, 3);
}

TEST_F(LevelProgressTest, AMemberOfTheWrongKindIsLeftOutWithAWarning) {
    std::ofstream(关卡进度::文件路径()) << R"({"版本": 1, "关卡": [
        {"关卡": 1, "已通过": true, "星级": 7, "最高高度": 50},
        {"关卡": 2, "已通过": "yes", "星级": 1, "最高高度": 40},
        {"关卡": 42, "已通过": true}]})";
    关卡进度& p = 关卡进度::Instance();  // read on first use
    EXPECT_TRUE(p.已通过(1));
    EXPECT_EQ(p.星级(1), 0);    // 7 stars is out of range
    EXPECT_FALSE(p.已通过(2));  // a text is no boolean
    EXPECT_EQ(p.星级(2), 1);
    EXPECT_TRUE(p.提示.empty());  // readable: not set aside
    EXPECT_TRUE(std::filesystem::exists(关卡进度::文件路径()));
    int warnings = 0;
    for (const auto& e : log->entries)
        if (e.type == LogLevel::Warning && e.message.find("Progress.json") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 3);
}

namespace {
class LevelSceneTest : public GameSceneTest {
protected:
    static std::string OverText(const char* path) {
        return FindAny("GameOver")->transform()->Find(path)->sceneObject()->Get<Text>()->text();
    }
    AutoplayBot* StartBot(uint32_t seed, int maxHouses) {
        auto* bot = SceneObject::Create("Autoplay")->Add<AutoplayBot>();
        bot->options.seed = seed;
        bot->options.maxHouses = maxHouses;
        bot->out = &out;
        return bot;
    }
    /// Plays `level` with the seeded bot for `houses` houses; the landing lines.
    std::string Play(int level, uint32_t seed, int houses) {
        out.str("");
        关卡选择::待玩关卡 = level;
        Time::Reset();  // each game from the same phase of the fixed step, as in a new process
        Random::Seed(seed);
        Load();
        AutoplayBot* bot = StartBot(seed, houses);
        EXPECT_TRUE(RunUntil([bot] { return bot->finished(); }, 300));
        std::string lines = Landings(out.str());
        Scenes::UnloadAll();
        return lines;
    }
    /// A table whose level 3 has a still swing and a goal of two houses (and 2 stars at three).
    static 关卡表 EasyTable() {
        auto j = ShippedJson();
        j["关卡"][2]["摆动半角"] = 0;
        j["关卡"][2]["目标高度"] = 12;
        j["关卡"][2]["二星高度"] = 20;
        j["关卡"][2]["三星完美"] = 100;
        j["关卡"][2]["风力"] = 0;
        j["关卡"][2]["阵风"] = 0;
        关卡表 t = 关卡表::FromJson(j.dump());
        EXPECT_TRUE(t.ok()) << t.error;
        return t;
    }
    std::ostringstream out;
};
}  // namespace

TEST_F(LevelSceneTest, LevelOneGivesTheLandingsOfTheEndlessGame) {
    for (uint32_t seed : {2u, 5u}) {
        const std::string endless = Play(0, seed, 12);
        const std::string one = Play(1, seed, 12);
        ASSERT_FALSE(endless.empty());
        EXPECT_EQ(one, endless) << "seed " << seed;
    }
}

TEST_F(LevelSceneTest, TheWindSockShowsTheDropsWindAndTheFoundationFallsInCalmAir) {
    关卡选择::待玩关卡 = 20;
    Load();
    Wind* wind = Wind::Instance;
    ASSERT_NE(wind, nullptr);
    Text* label = FindAny("WindSock")->transform()->Find("Text")->sceneObject()->Get<Text>();
    EXPECT_EQ(wind->本次风力(), 0);
    EXPECT_EQ(label->text(), "无风");
    ASSERT_TRUE(DropAndLand());
    // The second house hangs with its wind drawn and shown before the drop.
    StepFrames(3);
    const float f = wind->本次风力();
    EXPECT_GE(std::fabs(f), 0.6f * 关卡表::Shipped().设定(20).风力);
    EXPECT_EQ(label->text(), "风力 " + std::to_string(Wind::风级(f)) + "级 " + (f < 0 ? "←" : "→"));
    // Released, the wind speeds it up downwind, whichever way the swing threw it.
    House* house = Crane::Instance->吊起的房子.get();
    ASSERT_NE(house, nullptr);
    TouchTap(FieldPoint());
    StepFrames(2);
    ASSERT_FALSE(house->被吊起);
    ASSERT_NE(house->Body, nullptr);
    const float v0 = house->Body->velocity().x;
    StepFrames(15);
    if (!house->已落地) {
        EXPECT_GT((house->Body->velocity().x - v0) * f, 0) << "drifts downwind";
    }
}

TEST_F(LevelSceneTest, TheSwingSpeedsUpAsTheTowerGrowsDownToItsFloor) {
    auto j = ShippedJson();
    j["关卡"][19]["摆动半角"] = 2;  // every drop close to the centre
    j["关卡"][19]["风力"] = 0;
    j["关卡"][19]["阵风"] = 0;
    j["关卡"][19]["提速"] = 0.1;
    关卡表::Use(关卡表::FromJson(j.dump()));
    const 关卡设定& r = 关卡表::Current().设定(20);
    关卡选择::待玩关卡 = 20;
    Load();
    Crane* crane = Crane::Instance;
    EXPECT_FLOAT_EQ(crane->单次动画时长, r.摆动时长);
    ASSERT_TRUE(DropAndLand());
    ASSERT_TRUE(DropAndLand());
    StepFrames(2);
    EXPECT_FLOAT_EQ(crane->单次动画时长, r.摆动时长 * 0.8f);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(DropAndLand());
    StepFrames(2);
    EXPECT_FLOAT_EQ(crane->单次动画时长, r.最短摆动时长);
    // The swing keeps going with the new sweep.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 80; ++i) {
        Step();
        lo = std::min(lo, crane->当前角度);
        hi = std::max(hi, crane->当前角度);
    }
    EXPECT_GT(hi - lo, 3.0f);
}

TEST_F(LevelSceneTest, ReachingTheGoalClearsTheLevelWhileTheGameGoesOn) {
    关卡表::Use(EasyTable());
    关卡选择::待玩关卡 = 3;
    Load();
    LevelRun* run = LevelRun::Instance;
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->关卡标签->text(), "第 3 关  目标 12M");
    ASSERT_TRUE(DropAndLand());
    StepSeconds(1);
    EXPECT_FALSE(run->已过关());
    ASSERT_TRUE(DropAndLand());
    ASSERT_TRUE(RunUntil([run] { return run->已过关(); }, 3));
    EXPECT_EQ(run->星级(), 1);
    EXPECT_TRUE(run->过关界面->activeInTree());
    EXPECT_EQ(run->过关文字->text(), "过关!");
    EXPECT_TRUE(log->Contains("第 3 关: 1 星"));
    EXPECT_EQ(GameSystem::Instance->游戏Status, 游戏状态::进行中);
    // Saved at once, and the next level is open.
    关卡进度& p = 关卡进度::Instance();
    EXPECT_TRUE(p.已通过(3));
    EXPECT_TRUE(p.已解锁(4));
    // The view goes after its moment; a higher tower earns the second star.
    StepSeconds(3);
    EXPECT_FALSE(run->过关界面->activeInTree());
    ASSERT_TRUE(DropAndLand());
    ASSERT_TRUE(RunUntil([run] { return run->星级() == 2; }, 3));
    EXPECT_EQ(run->过关文字->text(), "二星!");
    // The results view shows the level's goal and stars in its slot, and the history keeps
    // the level.
    GameSystem::Instance->游戏结束("test");
    Step();
    EXPECT_EQ(OverText("Panel/Level/Goal"), "第3关 过关!  ·  目标 到达 12M");
    EXPECT_EQ(OverText("Panel/Level/Stars"), "★★☆");
    EXPECT_EQ(p.星级(3), 2);
    ASSERT_FALSE(GameHistoryData::Shared().最近.empty());
    EXPECT_EQ(GameHistoryData::Shared().最近.front().关卡, 3);
}

TEST_F(LevelSceneTest, ALevelEndedBelowItsGoalSaysSoAndTheNextGameIsTheEndlessOne) {
    关卡表::Use(EasyTable());
    关卡选择::待玩关卡 = 3;
    Load();
    ASSERT_TRUE(DropAndLand());
    GameSystem::Instance->游戏结束("test");
    Step();
    EXPECT_TRUE(FindAny("GameOver")->transform()->Find("Panel/Level")->sceneObject()->selfActive());
    EXPECT_EQ(OverText("Panel/Level/Goal"), "第3关 未过关  ·  目标 到达 12M");
    EXPECT_EQ(OverText("Panel/Level/Stars"), "☆☆☆");
    EXPECT_EQ(GameHistoryData::Shared().最近.front().关卡, 3);
    // Once the level's scene is gone, an endless game has no level's part and records level 0.
    Scenes::UnloadAll();
    EXPECT_FALSE(GameResults::当前关卡结果);
    关卡选择::待玩关卡 = 0;
    if (!PlayersDataController::Instance) PlayersDataController::CreateKeptAcrossLoads();
    Load();
    ASSERT_TRUE(DropAndLand());
    GameSystem::Instance->游戏结束("test");
    Step();
    EXPECT_FALSE(FindAny("GameOver")->transform()->Find("Panel/Level")->sceneObject()->selfActive());
    EXPECT_EQ(GameHistoryData::Shared().最近.front().关卡, 0);
}

TEST_F(LevelSceneTest, TheEndlessGameHasNoGoalNoWindAndNoLevelViews) {
    Load();
    EXPECT_EQ(LevelRun::Instance, nullptr);
    EXPECT_EQ(Wind::Instance, nullptr);
    EXPECT_EQ(FindAny("LevelLabel"), nullptr);
    EXPECT_EQ(FindAny("WindSock"), nullptr);
    EXPECT_NE(FindFirst<SkyBackdrop>(), nullptr);  // the sky climbs in every game
}

TEST(SkyByHeight, TheLayersBlendInOrderAndAnOpaqueOneHidesThoseBelow) {
    float last = -1;
    for (float m : {0.f, 60.f, 120.f, 200.f, 300.f, 400.f, 500.f, 600.f, 2000.f}) {
        const SkyBackdrop::分层 l = SkyBackdrop::按高度(m);
        // Blended, not switched: no layer comes before the one beneath it is on its way.
        EXPECT_LE(l.黄昏, l.高空 + 1e-6f) << m;
        EXPECT_LE(l.夜空, l.黄昏 + 1e-6f) << m;
        const float progress = l.高空 + l.黄昏 + l.夜空;
        EXPECT_GE(progress, last) << m;
        last = progress;
    }
    EXPECT_EQ(SkyBackdrop::按高度(0).云量, 0);
    EXPECT_GT(SkyBackdrop::按高度(180).云量, 0.9f);
    EXPECT_EQ(SkyBackdrop::按高度(2000).云量, 0);
    const SkyBackdrop::分层 mid = SkyBackdrop::按高度(190);
    EXPECT_GT(mid.高空, 0.2f);
    EXPECT_LT(mid.高空, 0.8f);
}

// The sky covers the whole window, the unsafe bands the camera leaves out too, upright and on
// its side; and as the camera climbs no cloud jumps round while any of it is in the window.
TEST_F(LevelSceneTest, TheSkyAndItsCloudsCoverTheWholeWindowBandsIncluded) {
    struct Shape {
        int w, h, top, bottom, left, right;
    };
    for (Shape s : {Shape{1170, 2532, 141, 102, 0, 0}, Shape{2532, 1170, 0, 63, 141, 141}}) {
        SetScreenViewport(s.w, s.h, s.top, s.bottom, s.left, s.right);
        Scenes::UnloadAll();
        Load();
        const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        SkyBackdrop* sky = FindFirst<SkyBackdrop>();
        ASSERT_NE(sky, nullptr);
        Camera* cam = sky->相机.get();
        FindFirst<CameraFollow>()->set_enabled(false);
        auto screenBox = [cam](UiRect* r) {
            Vector3 k[4];
            r->WorldCorners(k);
            Rect b(1e9f, 1e9f, -2e9f, -2e9f);
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (Vector3 p : k) {
                const Vector3 sp = cam->WorldToScreen(p);
                x0 = std::min(x0, sp.x), y0 = std::min(y0, sp.y), x1 = std::max(x1, sp.x), y1 = std::max(y1, sp.y);
            }
            return Rect(x0, y0, x1 - x0, y1 - y0);
        };
        ASSERT_LT(cam->pixelRect().height, static_cast<float>(s.h)) << at << ": the camera leaves the bands out";
        const Rect skyBox = screenBox(sky->天空->sceneObject()->Get<UiRect>());
        EXPECT_TRUE(skyBox.x <= 0.5f && skyBox.y <= 0.5f && skyBox.maxX() >= s.w - 0.5f && skyBox.maxY() >= s.h - 0.5f)
            << at << ": the sky spans " << skyBox.x << "," << skyBox.y << ".." << skyBox.maxX() << "," << skyBox.maxY();
        const Rect window(0, 0, static_cast<float>(s.w), static_cast<float>(s.h));
        auto inWindow = [&](Rect b) {
            return b.maxX() > 0 && b.x < window.maxX() && b.maxY() > 0 && b.y < window.maxY();
        };
        std::vector<Rect> last(sky->云朵.size());
        std::vector<bool> seen(sky->云朵.size(), false);
        bool reachedTop = false, reachedBottom = false;
        for (float y = 12; y < 40; y += 0.05f) {
            cam->transform()->set_position({0, y, -10});
            Step();
            for (size_t i = 0; i < sky->云朵.size(); ++i) {
                UiRect* r = sky->云朵[i].rect.get();
                if (!r->sceneObject()->activeInTree()) continue;
                const Rect b = screenBox(r);
                if (seen[i]) {
                    const float jump = std::max(std::fabs(b.x - last[i].x), std::fabs(b.y - last[i].y));
                    if (jump > b.width * 0.5f) {
                        EXPECT_FALSE(inWindow(b) || inWindow(last[i]))
                            << at << ": cloud " << i << " jumped in sight at y " << y << " from " << last[i].x << ","
                            << last[i].y << " " << last[i].width << "x" << last[i].height << " to " << b.x << ","
                            << b.y;
                    }
                }
                reachedTop = reachedTop || (b.maxY() > s.h - s.top && b.y < s.h);
                reachedBottom = reachedBottom || (b.y < s.bottom && b.maxY() > 0);
                last[i] = b;
                seen[i] = true;
            }
        }
        EXPECT_TRUE(reachedTop && reachedBottom) << at << ": the clouds pass through both bands";
    }
    SetScreenViewport(720, 1280);
}

TEST_F(LevelSceneTest, TheSkyFollowsTheCameraAndTheCloudsPassSlowerThanTheTower) {
    Load();
    SkyBackdrop* sky = FindFirst<SkyBackdrop>();
    ASSERT_NE(sky, nullptr);
    Transform* cam = sky->相机->transform();
    FindFirst<CameraFollow>()->set_enabled(false);  // the test moves the camera itself
    EXPECT_EQ(sky->天空->sprite, sky->城镇图);
    EXPECT_FALSE(sky->云朵[0].rect->sceneObject()->selfActive());
    // 20 units up (200 m): clouds, and the town's sky blending into the high sky, painted once
    // for the step of the blend however many frames show it.
    cam->set_position({0, 25, -10});
    Step();
    ASSERT_NE(sky->混合图(), nullptr);
    EXPECT_EQ(sky->天空->sprite, sky->混合图());
    const int bakes = sky->混合次数();
    StepFrames(5);
    EXPECT_EQ(sky->混合次数(), bakes);
    // The blend lies between the two bands' colours (the top row's middle).
    const uint32_t mixed = sky->混合图()->texture->pixels()[SkyBackdrop::混合宽 / 2];
    const uint32_t town = sky->城镇图->texture->pixels()[360], high = sky->高空图->texture->pixels()[36];
    const int blue = (mixed >> 16) & 0xFF, townBlue = (town >> 16) & 0xFF, highBlue = (high >> 16) & 0xFF;
    EXPECT_LT(std::min(townBlue, highBlue), blue + 1);
    EXPECT_GT(std::max(townBlue, highBlue), blue - 1);
    EXPECT_NE(blue, townBlue);
    ASSERT_TRUE(sky->云朵[0].rect->sceneObject()->selfActive());
    const float y0 = sky->云朵[0].rect->offset().y;
    const float x0 = sky->云朵[0].rect->offset().x;
    cam->set_position({0, 25.5f, -10});
    Step();
    const float moved = y0 - sky->云朵[0].rect->offset().y;
    const float ppu = dynamic_cast<UiRect*>(sky->transform())->rect().height / (sky->相机->orthoSize * 2);
    EXPECT_NEAR(moved, 0.5f * sky->视差 * ppu, 0.5f) << "the cloud goes down slower than the camera goes up";
    EXPECT_NE(sky->云朵[0].rect->offset().x, x0) << "and drifts";
    // While the camera stays the clouds stay (the window keeps the still layers in one picture).
    const Vector2 still = sky->云朵[0].rect->offset();
    StepFrames(40);
    EXPECT_EQ(sky->云朵[0].rect->offset(), still);
    // On the band's plateau the cloud's own picture; fading in, a picture of the fade's step
    // drawn at full colour.
    EXPECT_EQ(sky->云的图(), sky->云图);
    cam->set_position({0, 11, -10});  // 60 m
    Step();
    const auto& faded = sky->云的图();
    ASSERT_NE(faded, nullptr);
    ASSERT_NE(faded, sky->云图);
    EXPECT_EQ(sky->云朵[0].image->sprite, faded);
    EXPECT_EQ(sky->云朵[0].image->color, Color::white());
    const float k = std::lround(SkyBackdrop::按高度(60).云量 * SkyBackdrop::混合级数) / float(SkyBackdrop::混合级数);
    const auto& src = sky->云图->texture->pixels();
    const auto& dst = faded->texture->pixels();
    ASSERT_EQ(src.size(), dst.size());
    const size_t mid = src.size() / 2 + sky->云图->texture->width() / 2;
    EXPECT_NEAR(static_cast<float>(dst[mid] >> 24), (src[mid] >> 24) * k, 1.0f);
    EXPECT_EQ(dst[mid] & 0xFFFFFF, src[mid] & 0xFFFFFF);
    // Far up: the night's own picture, nothing blended.
    cam->set_position({0, 200, -10});
    Step();
    EXPECT_EQ(sky->天空->sprite, sky->夜空图);
}
