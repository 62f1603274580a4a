// The game scene controller: height, its text, the best height, the single game over; and the
// camera that follows the crane.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "engine/core/core.h"
#include "engine/platform/backend.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/CameraFollow.h"
#include "game/Crane.h"
#include "game/GameHud.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "game/Perfect.h"
#include "game/SimpleNumberRoller.h"
#include "persistence/PlayersDataController.h"
#include "tests/game/game_fixture.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::game;
using gametest::GameSceneTest;

namespace {
class GameSystemTest : public GameSceneTest {
protected:
    /// Lists a landed stand-in house at height y.
    House* ListedAt(float y) {
        SceneObject* go = SceneObject::Create("Listed");
        auto* h = go->Add<House>();
        h->被吊起 = false;
        Step();  // its first frame hangs it on the hook; place it afterwards
        go->transform()->set_position({0, y, 0});
        h->已落地 = true;
        HouseController::Instance->Houses.emplace_back(h);
        return h;
    }
    /// The text of the object `name`, or of the object at `path` below it.
    static const std::string& TextOf(const char* name, const char* path = nullptr) {
        Transform* t = FindAny(name)->transform();
        if (path) t = t->Find(path);
        return t->sceneObject()->Get<Text>()->text();
    }
};
}  // namespace

/// The best height as the settings record holds it.
static float Best() { return PlayersDataController::Instance->SettingData.最高记录; }

TEST_F(GameSystemTest, HeightIsTenTimesTheHighestHouseRoundedHalfToEven) {
    Load();
    EXPECT_EQ(GameSystem::Instance->当前高度(), 0.0f);
    EXPECT_EQ(GameSystem::Instance->高度str(), "高度  0M");
    struct Case {
        float y;
        float height;
        const char* text;
    };
    const Case cases[] = {{1.25f, 12.5f, "高度  12.5M"},
                          {1.26f, 12.6f, "高度  12.6M"},
                          {1.2f, 12.0f, "高度  12M"},
                          {3.14159f, 31.4f, "高度  31.4M"},
                          {0.125f, 1.2f, "高度  1.2M"}};
    House* h = ListedAt(0);
    for (const Case& c : cases) {
        h->transform()->set_position({0, c.y, 0});
        EXPECT_FLOAT_EQ(GameSystem::Instance->当前高度(), c.height) << c.y;
        EXPECT_EQ(GameSystem::Instance->高度str(), c.text) << c.y;
    }
}

TEST_F(GameSystemTest, AHeightRaisesTheBestOnceItsHouseHasStayedOnlyWhenBeatenAndSavesItAtOnce) {
    Load();
    SettingData& record = PlayersDataController::Instance->SettingData;
    record.最高记录 = 12.5f;
    const std::string file = data->Save("SettingData.json");
    std::filesystem::remove(file);
    House* h = ListedAt(1.25f);
    h->已站稳 = true;
    GameSystem::Instance->房子站稳();
    EXPECT_EQ(record.最高记录, 12.5f);
    EXPECT_FALSE(std::filesystem::exists(file)) << "a record that is not beaten is not saved";
    // A landing higher up raises nothing while its house has not stayed ...
    House* top = ListedAt(1.26f);
    GameSystem::Instance->高度变化();
    EXPECT_EQ(record.最高记录, 12.5f);
    EXPECT_FALSE(std::filesystem::exists(file));
    // ... and the height once it has.
    top->已站稳 = true;
    GameSystem::Instance->房子站稳();
    EXPECT_FLOAT_EQ(record.最高记录, 12.6f);
    EXPECT_FLOAT_EQ(GameSystem::Instance->得分(), 12.6f);
    // Written before the call returned, and read back by a fresh record.
    SettingData reread;
    reread.Load();
    EXPECT_FLOAT_EQ(reread.最高记录, 12.6f);
    EXPECT_FALSE(record.需要存档);
    // The counter shows the new height from the first step of the roll.
    Step();
    auto* text = FindAny("HeightText")->Get<Text>();
    EXPECT_EQ(text->text(), "高度  12.6M");
}

TEST_F(GameSystemTest, GameOverActsOnce) {
    Load();
    SceneObject* view = FindAny("GameOver");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->selfActive());
    int ended = 0;
    GameSystem::Instance->结束回调 = [&] { ++ended; };
    GameSystem::Instance->游戏结束("floor");
    GameSystem::Instance->游戏结束("below_predecessor");
    GameSystem::Instance->游戏结束();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(view->selfActive());
    EXPECT_EQ(GameSystem::Instance->结束原因, "floor");
    int lines = 0;
    for (const auto& l : log->entries) lines += l.message == "游戏结束!" ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(GameSystemTest, RollerContinuesFromAnInterruptedRoll) {
    Load();
    auto* roller = FindAny("HeightText")->Get<SimpleNumberRoller>();
    roller->RollTo(10, [](float v) { return std::to_string(v); });
    StepSeconds(0.3f);
    const float mid = roller->currentValue();
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 10);
    roller->RollTo(20, [](float v) { return std::to_string(v); });
    Step();
    EXPECT_GE(roller->currentValue(), mid);
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(roller->currentValue(), 20);
}

TEST_F(GameSystemTest, CameraFollowsTheCraneRectangle) {
    Load();
    Transform* cam = CameraFollow::Instance->transform();
    EXPECT_NEAR(cam->position().y, 5, 1e-4);
    Crane::Instance->Rect->set_extraSize({200, 1280 + 192});
    Step();
    EXPECT_NEAR(cam->position().y, 5.6f, 1e-4);
    EXPECT_EQ(cam->position().x, 0);
    EXPECT_EQ(cam->position().z, -10);
}

TEST_F(GameSystemTest, CameraRaisesTheCraneOnlyAboveTheThreshold) {
    Load();
    Step();
    EXPECT_FALSE(Crane::Instance->动画中);  // nothing listed, nothing raised
    const float threshold = CameraFollow::Instance->触发阈值;
    House* h = ListedAt(5 + threshold);  // exactly the threshold above the centre
    Step();
    EXPECT_FALSE(Crane::Instance->动画中);
    h->transform()->set_position({0, 5 + threshold + 0.01f, 0});
    Step();
    EXPECT_TRUE(Crane::Instance->动画中);
    EXPECT_FLOAT_EQ(CameraFollow::Instance->最高点, 5 + threshold + 0.01f);
    // While the crane grows no second raise is asked for, and the camera climbs with it.
    h->transform()->set_position({0, 9.5f, 0});
    float last = CameraFollow::Instance->transform()->position().y;
    for (int i = 0; i < 30; ++i) {
        Step();
        const float y = CameraFollow::Instance->transform()->position().y;
        EXPECT_GE(y, last - 1e-5f);
        last = y;
    }
    EXPECT_FLOAT_EQ(CameraFollow::Instance->最高点, 5 + threshold + 0.01f);
}

TEST_F(GameSystemTest, ThePlayFieldKeepsClearOfTheHudUnderUnsafeBands) {
    struct Case {
        int top, bottom;
    };
    for (const Case c : {Case{0, 0}, Case{88, 34}, Case{200, 0}, Case{0, 120}}) {
        SCOPED_TRACE(::testing::Message() << "bands " << c.top << "," << c.bottom);
        SetScreenViewport(720, 1280, c.top, c.bottom);
        Load();
        Step();
        Camera* cam = CameraFollow::Instance->Get<Camera>();
        auto corners = [](const char* name) {
            std::array<Vector3, 4> v;
            dynamic_cast<UiRect*>(FindAny(name)->transform())->WorldCorners(v.data());
            return v;
        };
        // The overlay in screen pixels (y up); the gear through the camera.
        const float textBottom = corners("HeightText")[0].y;
        const float pillBottom = corners("HeightBack")[0].y;
        float gearTop = -1e9f, gearBottom = 1e9f;
        for (const Vector3& p : corners("Gear")) {
            gearTop = std::max(gearTop, cam->WorldToScreen(p).y);
            gearBottom = std::min(gearBottom, cam->WorldToScreen(p).y);
        }
        EXPECT_LT(gearTop, textBottom) << "the gear sits in the height text";
        EXPECT_LT((gearTop + gearBottom) / 2, pillBottom) << "the gear sits in the height counter";
        // The view spans the safe area: the bands hold no part of the field.
        const Vector3 centre = CameraFollow::Instance->transform()->position() + Vector3{0, 0, 10};
        EXPECT_NEAR(cam->WorldToScreen(centre + Vector3{0, cam->orthoSize, 0}).y, 1280 - c.top, 0.5f);
        EXPECT_NEAR(cam->WorldToScreen(centre - Vector3{0, cam->orthoSize, 0}).y, c.bottom, 0.5f);
        Scenes::UnloadAll();
    }
    SetScreenViewport(720, 1280);
}

TEST_F(GameSystemTest, CollapseFollowNeverGoesBelowFive) {
    Load();
    ListedAt(0.4f);
    ListedAt(1.2f);
    GameSystem::Instance->游戏结束("floor");
    Transform* cam = CameraFollow::Instance->transform();
    for (int i = 0; i < 120; ++i) {
        Step();
        EXPECT_GE(cam->position().y, 5 - 1e-4f);
    }
    EXPECT_NEAR(cam->position().y, 5, 1e-3);
}

TEST_F(GameSystemTest, CollapseFollowGlidesToTheMeanHeight) {
    Load();
    Crane::Instance->Rect->set_extraSize({200, 1280 + 192 * 10});  // camera at 11
    Step();
    ListedAt(8);
    ListedAt(10);
    GameSystem::Instance->游戏结束("floor");
    StepSeconds(2);
    EXPECT_NEAR(CameraFollow::Instance->transform()->position().y, 9, 0.05);
}

TEST_F(GameSystemTest, OneScoreInADeadCentreStackWhoseHousesSettleHigher) {
    Load(Still());
    GameSystem* gs = GameSystem::Instance;
    const std::string& counter = TextOf("HeightText");
    // Every frame the best height beside the counter is the record, never above the counter, and
    // not below it either once the house that made the height has stayed (half a second).
    auto agree = [&](bool stayed) {
        EXPECT_EQ(counter, GameSystem::高度文本(gs->显示高度()));
        EXPECT_EQ(TextOf("Best"), GameSystem::最高str());
        EXPECT_LE(Best(), gs->显示高度());
        if (stayed) {
            EXPECT_EQ(gs->显示高度(), Best());
        }
    };
    int settledHigher = 0;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(DropAndLand());
        const float atLanding = gs->当前高度();
        for (int f = 0; f < 75; ++f) {
            Step();
            agree(f >= 36);
        }
        settledHigher += gs->显示高度() > atLanding ? 1 : 0;
    }
    ASSERT_GT(settledHigher, 0) << "no house settled higher than it first touched";

    // The game ends while the counter still rolls for a seventh house that has not stayed yet, and
    // the eighth is still falling: it comes to rest on the tower, dead centre, but the score (the
    // height the six held), the record and the combo stay, and no praise pops up.
    ASSERT_TRUE(DropAndLand());
    StepSeconds(0.2f);
    ASSERT_TRUE(Crane::Instance->吊起的房子);
    TouchTap(FieldPoint());
    const float held = gs->得分(), best = Best();
    EXPECT_GT(gs->显示高度(), held) << "the counter shows the seventh house at once";
    EXPECT_EQ(best, held);
    const int combo = HouseController::Instance->完美次数;
    const size_t listed = HouseController::Instance->Houses.size();
    gs->游戏结束("floor");
    ASSERT_TRUE(RunUntil([&] { return HouseController::Instance->Houses.size() > listed; }, 3));
    EXPECT_GT(gs->当前高度(), held);  // the rules' height counts them ...
    StepSeconds(1.5f);
    const std::string score = GameSystem::高度文本(held);
    EXPECT_EQ(counter, score);  // ... the score does not
    EXPECT_EQ(gs->显示高度(), held);
    EXPECT_EQ(gs->得分(), held);
    EXPECT_EQ(Best(), best);
    EXPECT_EQ(HouseController::Instance->完美次数, combo);
    EXPECT_TRUE(FindAll<Perfect>().empty());
    EXPECT_EQ(TextOf("GameOver", "Panel/Height"), score);
    EXPECT_EQ(TextOf("GameOver", "Panel/Best"), GameSystem::最高str());
}

TEST_F(GameSystemTest, AHouseThatTouchesTheTopAndSlidesOffSetsNoRecord) {
    PlayersDataController::Instance->SettingData.最高记录 = 8;  // above the foundation, below the top
    Load(Still());
    ASSERT_TRUE(DropAndLand());  // the foundation, about 4 m
    StepSeconds(1.5f);
    GameSystem* gs = GameSystem::Instance;
    const float foundation = gs->得分();
    House* second = Crane::Instance->吊起的房子.get();
    TouchTap(FieldPoint());
    // Out over the edge as it falls: it catches the foundation's corner and tips off to the floor.
    second->transform()->set_position(second->transform()->position() + Vector3{1.2f, 0, 0});
    float peak = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            peak = std::max(peak, gs->显示高度());
            return gs->游戏Status == 游戏状态::游戏结束;
        },
        5));
    ASSERT_EQ(gs->结束原因, "floor");
    ASSERT_GT(peak, 8) << "the second house never touched the top";
    Step();
    EXPECT_EQ(Best(), 8) << "a height the tower never held became the record";
    EXPECT_EQ(gs->得分(), foundation);
    EXPECT_EQ(TextOf("GameOver", "Panel/Height"), GameSystem::高度文本(foundation));
    EXPECT_EQ(TextOf("GameOver", "Panel/Best"), "最高  8M");
    EXPECT_FALSE(FindAny("NewRecord")->selfActive());
    EXPECT_EQ(TextOf("HeightText"), GameSystem::高度文本(foundation));
}

TEST_F(GameSystemTest, GameOverViewSaysNewRecordOnlyWhenThisGameSetOne) {
    for (const float record : {0.0f, 1000.0f}) {
        SCOPED_TRACE(record);
        if (!PlayersDataController::Instance) PlayersDataController::CreateKeptAcrossLoads();
        PlayersDataController::Instance->SettingData.最高记录 = record;
        Load(Still());
        ASSERT_TRUE(DropAndLand());
        StepSeconds(1.2f);
        GameSystem::Instance->游戏结束("floor");
        Step();
        EXPECT_EQ(FindAny("NewRecord")->selfActive(), record == 0);
        EXPECT_EQ(FindAny("NewRecord")->Get<Text>()->text(), "新纪录!");
        Scenes::UnloadAll();
    }
}
