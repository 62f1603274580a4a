// Tower stability: towers dropped with small offsets stand untouched for two minutes, one whose
// centre of mass leaves its base falls, and the same drops give the same tower.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "game/Crane.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "tests/game/game_fixture.h"

using namespace hs;
using namespace hs::game;
using gametest::GameSceneTest;

namespace {
class TowerTest : public GameSceneTest {
protected:
    /// Builds a centred tower of n houses by dropping them one by one from the still crane.
    void BuildTower(int n) {
        Load(Still());
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(DropAndLand()) << "house " << i;
            ASSERT_TRUE(RunUntil([] { return Crane::Instance->吊起的房子 && !Crane::Instance->动画中; }, 3)) << i;
            StepSeconds(0.6f);
            ASSERT_EQ(GameSystem::Instance->游戏Status, 游戏状态::进行中) << "house " << i;
        }
    }
    /// Drops the hanging house `offset` world units to the side of the last landed house (the
    /// crane is carried over there first) and waits until the next house hangs.
    bool DropBeside(float offset) {
        Crane* crane = Crane::Instance;
        HouseController* hc = HouseController::Instance;
        if (!RunUntil([crane] { return crane->吊起的房子 && !crane->动画中; }, 3)) return false;
        if (!hc->Houses.empty()) {
            const float target = hc->Houses.back()->transform()->position().x + offset;
            crane->transform()->set_position(crane->transform()->position() +
                                             Vector3{target - crane->悬吊点().x, 0, 0});
            StepFrames(1);
        }
        if (!DropAndLand()) return false;
        StepSeconds(0.6f);
        return true;
    }
    std::vector<Vector3> Poses() {
        std::vector<Vector3> out;
        for (auto& h : HouseController::Instance->Houses) {
            Vector3 p = h->transform()->position();
            out.push_back({p.x, p.y, h->transform()->angles().z});
        }
        return out;
    }
};
}  // namespace

TEST_F(TowerTest, FortyCentredHousesStandForSixtySeconds) {
    BuildTower(40);
    const auto before = Poses();
    ASSERT_EQ(before.size(), 40u);
    StepSeconds(60);
    EXPECT_EQ(GameSystem::Instance->游戏Status, 游戏状态::进行中);
    const auto after = Poses();
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 0.05) << "house " << i;
        EXPECT_NEAR(after[i].y, before[i].y, 0.05) << "house " << i;
        // Each storey sits on the one below: 0.8 units apart.
        if (i > 0) {
            EXPECT_NEAR(after[i].y - after[i - 1].y, 0.8f, 0.05) << "house " << i;
        }
    }
}

TEST_F(TowerTest, SameDropsGiveTheSameTower) {
    // One replay of six taps, two seconds apart on the still crane, played twice.
    std::vector<int64_t> taps;
    for (int i = 0; i < 6; ++i) taps.push_back(1 + kStepsPerSwing * i);
    std::vector<Vector3> runs[2];
    for (auto& run : runs) {
        LoadWithTaps(taps, Still());
        StepFrames(static_cast<int>(taps.back()) + kStepsPerSwing);
        ASSERT_EQ(HouseController::Instance->Houses.size(), 6u);
        ASSERT_EQ(GameSystem::Instance->游戏Status, 游戏状态::进行中);
        run = Poses();
        Scenes::UnloadAll();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i].x, runs[1][i].x) << i;
        EXPECT_EQ(runs[0][i].y, runs[1][i].y) << i;
        EXPECT_EQ(runs[0][i].z, runs[1][i].z) << i;
    }
}

TEST_F(TowerTest, EightyHousesDroppedSlightlyOffCentreStandTwoMinutesUntouched) {
    Load(Still());
    // Offsets up to a tenth of a house's width from the house below, both ways, the way a
    // careful player's drops land.
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    auto versions = [](size_t n) {
        std::vector<uint64_t> out;
        for (size_t i = 0; i < n; ++i) out.push_back(HouseController::Instance->Houses[i]->transform()->version());
        return out;
    };
    std::vector<uint64_t> buried;
    for (int i = 0; i < 80; ++i) {
        if (i == 70) buried = versions(60);
        ASSERT_TRUE(DropBeside(0.15f * next())) << "house " << i;
        ASSERT_EQ(GameSystem::Instance->游戏Status, 游戏状态::进行中) << "house " << i;
    }
    // The tower is still being played: only its top works the solver, and the houses far below
    // it were not moved by a single step while ten more landed (so none measured its piles).
    EXPECT_LE(Physics::WorldOf(Scenes::Active()).awakeBodyCount(), 8);
    EXPECT_EQ(versions(60), buried);
    StepSeconds(2);
    const auto before = Poses();
    const auto resting = versions(80);
    ASSERT_EQ(before.size(), 80u);
    StepSeconds(120);
    ASSERT_EQ(GameSystem::Instance->游戏Status, 游戏状态::进行中) << GameSystem::Instance->结束原因;
    const auto after = Poses();
    float worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        const float moved = std::hypot(after[i].x - before[i].x, after[i].y - before[i].y);
        if (moved > worst) {
            worst = moved;
            worstAt = i;
        }
    }
    EXPECT_LT(worst, 0.005f) << "house " << worstAt << " moved " << worst;
    EXPECT_EQ(Physics::WorldOf(Scenes::Active()).awakeBodyCount(), 0);
    EXPECT_EQ(versions(80), resting) << "a resting tower writes no poses";
}

TEST_F(TowerTest, TowerWhoseCentreOfMassLeavesItsBaseFalls) {
    Load(Still());
    // Each house lands a fifteenth of its width further right than the one below, so each is
    // held by the one below; but with sixteen on the foundation their centre of mass lies
    // beyond its edge. The lower houses have settled long before that.
    int settledOnTheWay = 0;
    for (int i = 0; i < 16 && GameSystem::Instance->游戏Status == 游戏状态::进行中; ++i) {
        ASSERT_TRUE(DropBeside(0.1f)) << "house " << i;
        settledOnTheWay = std::max(settledOnTheWay, Physics::WorldOf(Scenes::Active()).settledBodyCount());
    }
    EXPECT_GE(settledOnTheWay, 8);
    // Left alone it goes over, slowly (the houses' drag), and the game ends.
    EXPECT_TRUE(RunUntil([] { return GameSystem::Instance->游戏Status == 游戏状态::游戏结束; }, 30));
    // The fall starts low: the second house is off its place.
    House* second = HouseController::Instance->Houses.at(1).get();
    EXPECT_GT(std::fabs(std::remainder(second->transform()->angles().z, 360.0f)), 10.0f);
}
