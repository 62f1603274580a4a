#include "assets/game_assets.h"

#include <gtest/gtest.h>

#include "engine/resources/resources.h"
#include "tests/testing/engine_fixture.h"

namespace hs {
namespace {

class GameAssetsTest : public testing::EngineTest {
protected:
    static void SetUpTestSuite() {
        Resources::Clear();
        assets::RegisterGameAssets();
    }
    static void TearDownTestSuite() { Resources::Clear(); }
};

TEST_F(GameAssetsTest, EverySpriteExistsWithItsSizeAndVisiblePixels) {
    struct Size { const char* path; int w, h; };
    const Size fixed[] = {
        {"Sprite/House/house_0", 480, 256}, {"Sprite/House/house_5", 480, 256},
        {"Sprite/Crane/rope", 8, 64},       {"Sprite/Scene/sky", 720, 1280},
        {"Sprite/Scene/ground", 720, 200},  {"Sprite/Scene/city", 720, 300},
    };
    for (const Size& s : fixed) {
        auto sp = Resources::Load<Sprite>(s.path);
        ASSERT_NE(sp, nullptr) << s.path;
        EXPECT_EQ(sp->texture->width(), s.w) << s.path;
        EXPECT_EQ(sp->texture->height(), s.h) << s.path;
    }
    for (const std::string& path : assets::GameSpritePaths()) {
        auto sp = Resources::TryLoad<Sprite>(path);
        ASSERT_NE(sp, nullptr) << path;
        EXPECT_EQ(sp->rect.width, sp->texture->width()) << path;
        int opaque = 0;
        for (uint32_t p : sp->texture->pixels()) opaque += (p >> 24) > 200;
        EXPECT_GT(opaque, int(sp->texture->pixels().size() / 20)) << path << " is (nearly) transparent";
        EXPECT_EQ(Resources::TryLoad<Texture>(path), sp->texture) << path;
    }
}

// Houses are stacked edge to edge and the sky is a backdrop: they must cover their whole rect.
TEST_F(GameAssetsTest, TowerAndBackdropPicturesAreFullyOpaque) {
    std::vector<std::string> paths = Resources::Paths<Sprite>("Sprite/House");
    ASSERT_EQ(paths.size(), 6u);
    paths.push_back("Sprite/Scene/sky");
    for (const std::string& path : paths) {
        auto tex = Resources::Load<Sprite>(path)->texture;
        size_t seeThrough = 0;
        for (uint32_t p : tex->pixels()) seeThrough += (p >> 24) != 255;
        EXPECT_EQ(seeThrough, 0u) << path;
    }
}

TEST_F(GameAssetsTest, GroundTopRowAndCitySkyAreAsTheSceneNeeds) {
    auto ground = Resources::Load<Sprite>("Sprite/Scene/ground")->texture;
    for (int x = 0; x < ground->width(); ++x) ASSERT_EQ(ground->GetPixel(x, 0).a, 1.f) << "ground top not flat at x=" << x;
    auto city = Resources::Load<Sprite>("Sprite/Scene/city")->texture;
    for (int x = 0; x < city->width(); ++x) ASSERT_EQ(city->GetPixel(x, 0).a, 0.f) << "city not transparent above at x=" << x;
}

TEST_F(GameAssetsTest, RopeTilesVertically) {
    auto rope = Resources::Load<Sprite>("Sprite/Crane/rope")->texture;
    const int h = rope->height();
    for (int x = 0; x < rope->width(); ++x) {
        Color top = rope->GetPixel(x, 0), bottom = rope->GetPixel(x, h - 1), next = rope->GetPixel(x, 1);
        // Across the seam the rope changes no more than between two inner rows.
        EXPECT_NEAR(top.r, bottom.r, std::abs(top.r - next.r) + 0.12f) << "x=" << x;
        EXPECT_NEAR(top.a, bottom.a, 0.02f) << "x=" << x;
    }
}

}  // namespace
}  // namespace hs
