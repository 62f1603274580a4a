// Tower stability: forty well-centred houses stand for a minute of simulated time, and the same
// drops give the same tower.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/core.h"
#include "game/Crane.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "tests/game/game_fixture.h"

using namespace hs;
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
    std::vector<Vector3> runs[2];
    for (auto& run : runs) {
        BuildTower(6);
        StepSeconds(2);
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
