// The crane: hook point, swing period and edges, release rules, raising.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/ui/ui_rect.h"
#include "game/Crane.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "shell/TouchSystem.h"
#include "tests/game/game_fixture.h"

using namespace hs;
using namespace hs::shell;
using namespace hs::game;
using gametest::GameSceneTest;

namespace {
class CraneTest : public GameSceneTest {};
}  // namespace

TEST_F(CraneTest, HookPointFollowsTheAngleFromTheGear) {
    Load();
    Crane* crane = Crane::Instance;
    crane->吊钩距离 = 500;
    const Vector3 gear = crane->吊机齿轮->transform()->position();
    crane->当前角度 = -90;
    Vector3 p = crane->悬吊点();
    EXPECT_NEAR(p.x, gear.x, 1e-3);
    EXPECT_NEAR(p.y, gear.y - 500, 1e-3);
    EXPECT_EQ(p.z, 0);
    crane->当前角度 = -60;
    p = crane->悬吊点();
    EXPECT_NEAR(p.x, gear.x + 250, 1e-2);
    EXPECT_NEAR(p.y, gear.y - 433.0127f, 1e-2);
}

TEST_F(CraneTest, FirstTapStartsTheSwingAndReleasesTheFirstHouse) {
    Load();
    Crane* crane = Crane::Instance;
    ASSERT_TRUE(crane->吊起的房子);
    House* first = crane->吊起的房子.get();
    EXPECT_FALSE(crane->吊机摆动());
    TouchTap(FieldPoint());
    EXPECT_TRUE(crane->吊机摆动());
    EXPECT_FALSE(crane->吊起的房子);
    EXPECT_FALSE(first->被吊起);
}

TEST_F(CraneTest, SwingLastsTwoSweepsAndReachesBothEnds) {
    Load();
    Crane* crane = Crane::Instance;
    TouchTap(FieldPoint());
    const double start = Time::now;
    float lo = 0, hi = -180;
    bool backAtCentre = false;
    // Sample one full swing: the angle spans −120..−60 and is back at the centre after 2 s.
    while (Time::now - start < 2.0f - 1e-4f) {
        Step();
        lo = std::min(lo, crane->当前角度);
        hi = std::max(hi, crane->当前角度);
    }
    // Within a frame or two of the centre: the swing began on the frame the tap lifted.
    backAtCentre = std::fabs(crane->当前角度 - crane->中心角度) < 3.5f;
    EXPECT_NEAR(hi, -60, 0.2);
    EXPECT_NEAR(lo, -120, 0.2);
    EXPECT_TRUE(backAtCentre) << crane->当前角度;
}

TEST_F(CraneTest, ThirdEndOfTheArcWithoutAReleaseLosesTheCombo) {
    Load();
    Crane* crane = Crane::Instance;
    TouchTap(FieldPoint());  // the swing starts, the first house goes
    HouseController::Instance->完美次数 = 5;
    crane->完美重置 = 0;
    // Ends of the arc come at 0.5 s and 1.5 s of each 2 s swing.
    StepSeconds(1.6f);  // two ends
    EXPECT_EQ(HouseController::Instance->完美次数, 5);
    EXPECT_EQ(crane->完美重置, 2);
    StepSeconds(1.0f);  // the third
    EXPECT_EQ(HouseController::Instance->完美次数, 0);
    EXPECT_EQ(crane->完美重置, 0);
}

TEST_F(CraneTest, TwoTapsInOneFallReleaseOneHouse) {
    Load();
    TouchTap(FieldPoint());
    const size_t made = HouseController::Instance->transform()->childCount();
    StepFrames(5);
    TouchTap(FieldPoint());  // still falling: nothing hangs
    StepFrames(5);
    EXPECT_EQ(HouseController::Instance->transform()->childCount(), made);
    int falling = 0;
    for (House* h : HouseController::Instance->sceneObject()->FindAllInChildren<House>()) falling += h->被吊起 ? 0 : 1;
    EXPECT_EQ(falling, 1);
}

TEST_F(CraneTest, HoistingWhileAHouseHangsMakesNoOther) {
    Load();
    House* hanging = Crane::Instance->吊起的房子.get();
    Crane::Instance->吊起房子();
    EXPECT_EQ(Crane::Instance->吊起的房子.get(), hanging);
    EXPECT_EQ(HouseController::Instance->transform()->childCount(), 1);
}

TEST_F(CraneTest, TapAfterGameOverReleasesNothing) {
    Load();
    GameSystem::Instance->游戏结束();
    House* hanging = Crane::Instance->吊起的房子.get();
    TouchTap(FieldPoint());  // the game-over view takes this one
    EXPECT_TRUE(hanging->被吊起);
    TouchSystem::Instance->触发单击();  // the crane's own rule: the swing starts, nothing drops
    StepFrames(3);
    EXPECT_TRUE(hanging->被吊起);
    EXPECT_TRUE(Crane::Instance->吊机摆动());
}

TEST_F(CraneTest, RaisingGrowsTheRectangleByTheFormulaOverOneSecond) {
    Load();
    Crane* crane = Crane::Instance;
    const float gearY = crane->吊机齿轮->transform()->position().y;
    const float value = 8;
    const float d = gearY - value;
    crane->吊机升高(value);
    EXPECT_TRUE(crane->动画中);
    StepSeconds(0.5f);
    EXPECT_TRUE(crane->动画中);
    StepSeconds(0.6f);
    EXPECT_FALSE(crane->动画中);
    EXPECT_NEAR(crane->Rect->rect().height, (value + 3 - d) / 0.6f * 192, 0.5f);
    // The gear rides on the rectangle's top: 192 pixels are 0.6 world units.
    const float grown = (value + 3 - d) / 0.6f * 192 - 1280;
    EXPECT_NEAR(crane->吊机齿轮->transform()->position().y, gearY + grown * 0.6f / 192, 1e-2);
}
