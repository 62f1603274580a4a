/*
 * Checks the generated pictures and sounds as the game gets them, by loading them from Resources
 * and looking at their pixels, borders and samples. Registration happens once for the whole suite,
 * so the tests share one store and whatever an earlier test loaded. The test of painting ahead is
 * the exception: it empties that store and registers again, and the tests after it work with what
 * it leaves. Expected sizes and counts are written out here, so adding or resizing a picture means
 * changing this code too.
 */
#include "assets/game_assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/sounds.h"
#include "engine/resources/resources.h"
#include "tests/testing/engine_fixture.h"

namespace hs {
namespace {

class GameAssetsTest : public testing::EngineTest {
protected:
    // The store is global to the process: clearing it first keeps out what another suite in the
    // same program left, and clearing it at the end does the same for the next one.
    static void SetUpTestSuite() {
        Resources::Clear();
        assets::RegisterGameAssets();
    }
    static void TearDownTestSuite() { Resources::Clear(); }
};

TEST_F(GameAssetsTest, EverySpriteExistsWithItsSizeAndVisiblePixels) {
    struct Expected {
        const char* path;
        int w, h;
    };
    const Expected expected[] = {
        {"Sprite/House/house_0", 480, 256},   {"Sprite/House/house_1", 480, 256},
        {"Sprite/House/house_2", 480, 256},   {"Sprite/House/house_3", 480, 256},
        {"Sprite/House/house_4", 480, 256},   {"Sprite/House/house_5", 480, 256},
        {"Sprite/Crane/gear", 160, 160},      {"Sprite/Crane/arm", 720, 80},
        {"Sprite/Crane/rope", 8, 64},         {"Sprite/Crane/hook", 64, 64},
        {"Sprite/Scene/sky", 720, 1280},      {"Sprite/Scene/ground", 720, 200},
        {"Sprite/Scene/city", 720, 300},      {"Sprite/Scene/sky_high", 72, 256},
        {"Sprite/Scene/sky_dusk", 72, 256},   {"Sprite/Scene/sky_night", 360, 640},
        {"Sprite/Scene/cloud", 320, 150},     {"Sprite/UI/wind_sock", 200, 80},
        {"Sprite/UI/wind_pole", 24, 160},     {"Sprite/UI/panel", 160, 160},
        {"Sprite/UI/button", 160, 88},        {"Sprite/UI/button_pressed", 160, 88},
        {"Sprite/UI/toggle_off", 120, 64},    {"Sprite/UI/toggle_on", 120, 64},
        {"Sprite/UI/checkmark", 64, 64},      {"Sprite/UI/slider_bg", 64, 28},
        {"Sprite/UI/slider_fill", 64, 28},    {"Sprite/UI/slider_handle", 56, 56},
        {"Sprite/UI/level_locked", 128, 128}, {"Sprite/UI/level_open", 128, 128},
        {"Sprite/UI/star", 96, 96},           {"Sprite/UI/level_ring", 144, 144},
        {"Sprite/UI/back_arrow", 88, 88},     {"Sprite/UI/pause", 88, 88},
        {"Sprite/UI/circle", 64, 64},         {"Sprite/UI/settings", 88, 88},
        {"Sprite/Logo/studio", 512, 512},     {"Sprite/Logo/game", 512, 512},
        {"Sprite/Logo/engine", 512, 512},     {"Sprite/Map/map", 1600, 1000},
        {"Sprite/Map/flag", 64, 96},          {"Sprite/Face/愤怒_0", 96, 96},
        {"Sprite/Face/愤怒_1", 96, 96},       {"Sprite/Face/咒骂_0", 96, 96},
        {"Sprite/Face/咒骂_1", 96, 96},       {"Sprite/Face/幸福_0", 96, 96},
        {"Sprite/Face/幸福_1", 96, 96},       {"Sprite/Face/满意_0", 96, 96},
        {"Sprite/Face/满意_1", 96, 96},
    };
    // The loop below only finds pictures that are missing or wrong; this count catches one that
    // was added to the game without a row in the table.
    EXPECT_EQ(assets::GameSpritePaths().size(), std::size(expected));
    for (const Expected& e : expected) {
        auto sp = Resources::Load<Sprite>(e.path);
        ASSERT_NE(sp, nullptr) << e.path;
        const Texture& tex = *sp->texture;
        EXPECT_EQ(tex.width(), e.w) << e.path;
        EXPECT_EQ(tex.height(), e.h) << e.path;
        EXPECT_EQ(sp->rect, Rect(0, 0, float(e.w), float(e.h))) << e.path;
        EXPECT_EQ(sp->name, std::string(e.path).substr(std::string(e.path).rfind('/') + 1));
        // Compares pointers, not pixels: loading a path as a texture must give the very object its
        // sprite uses, not a second copy.
        EXPECT_EQ(Resources::TryLoad<Texture>(e.path), sp->texture) << e.path;
        // Not empty: a fair share of solid pixels, and more than one colour among them.
        int solid = 0;
        uint32_t first = 0;
        bool varied = false;
        // The top byte of a pixel is its alpha and the lower three its colour. The first pixel
        // with alpha 200 or more becomes the reference, and one later solid pixel of another
        // colour is enough for `varied`.
        for (uint32_t p : tex.pixels()) {
            if ((p >> 24) < 200) continue;
            if (solid++ == 0) first = p;
            varied |= (p & 0xFFFFFF) != (first & 0xFFFFFF);
        }
        // More than a twentieth must be solid: a 64 by 64 picture has 4096 pixels, 4096 / 20 is
        // 204, so it needs at least 205.
        EXPECT_GT(solid, int(tex.pixels().size() / 20)) << e.path << " is (nearly) transparent";
        // The path is a plain char pointer, and == between two of those would compare addresses;
        // the std::string makes it compare text.
        if (std::string(e.path) != "Sprite/UI/circle") {  // the one picture meant to be tinted flat
            EXPECT_TRUE(varied) << e.path << " is one flat colour";
        }
    }
}

// Painted ahead, in bands on several threads, every picture is the one painted whole on first
// use; and only the pictures not named ahead count as painted on first use.
TEST_F(GameAssetsTest, PaintingAheadGivesTheSamePictures) {
    // Holds copies of the pixels, because the store they come from is cleared before the second
    // round.
    std::map<std::string, std::vector<uint32_t>> whole;
    for (const std::string& path : assets::GameSpritePaths()) whole[path] = Resources::Load<Texture>(path)->pixels();
    // No picture was named ahead in the suite's set-up and the line above has loaded them all, so
    // the list must be the complete one, order included.
    EXPECT_EQ(assets::PicturesLoadedNotAhead(), assets::GameSpritePaths());

    // The first path is left out on purpose: it is the one picture that must still be painted on
    // first use, and the check after the loop expects exactly that one.
    std::vector<std::string> ahead(assets::GameSpritePaths().begin() + 1, assets::GameSpritePaths().end());
    std::reverse(ahead.begin(), ahead.end());  // a load may come before its turn
    Resources::Clear();
    assets::RegisterGameAssets(ahead);
    for (const std::string& path : assets::GameSpritePaths()) {
        auto sprite = Resources::Load<Sprite>(path);
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_EQ(Resources::Load<Texture>(path), sprite->texture) << path;
        // Comparing inside EXPECT_TRUE keeps pixel values out of the failure message.
        EXPECT_TRUE(sprite->texture->pixels() == whole[path]) << path << " differs when painted ahead";
    }
    EXPECT_EQ(assets::PicturesLoadedNotAhead(), std::vector<std::string>{assets::GameSpritePaths()[0]});
    // An unknown path must be refused aloud, so that a misspelt name in a list of pictures to
    // paint ahead cannot go unnoticed.
    EXPECT_THROW(assets::RegisterGameAssets({"Sprite/None"}), std::invalid_argument);
}

TEST_F(GameAssetsTest, NineSlicedPiecesHaveBordersInsideThePicture) {
    for (const char* path : {"Sprite/UI/panel", "Sprite/UI/button", "Sprite/UI/button_pressed", "Sprite/UI/slider_bg",
                             "Sprite/UI/slider_fill"}) {
        auto sp = Resources::Load<Sprite>(path);
        ASSERT_NE(sp, nullptr) << path;
        // Across, the test is strict, so some middle is left to stretch; up and down, the borders
        // may use the whole height. On a 64 by 28 picture, borders of 14 all round would pass: 28
        // of 64 leaves 36 columns, 28 of 28 leaves no middle row.
        const Vector4 b = sp->border;  // left, bottom, right, top
        EXPECT_GT(b.x, 0) << path;
        EXPECT_LT(b.x + b.z, sp->rect.width) << path;
        EXPECT_LE(b.y + b.w, sp->rect.height) << path;
    }
}

TEST_F(GameAssetsTest, EverySoundPathResolvesToAnAudibleClip) {
    // With an empty list the loop would check nothing and pass.
    ASSERT_FALSE(assets::GameSoundPaths().empty());
    for (const std::string& path : assets::GameSoundPaths()) {
        auto clip = Resources::Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_EQ(clip->name(), path.substr(path.rfind('/') + 1));
        float peak = 0;
        for (float v : clip->samples()) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.01f) << path;
    }
    EXPECT_EQ(Resources::LoadAll<AudioClip>("Audios/music").size(), 3u);
    // The perfect cue asks for numbers 1 to 6 only; a seventh is absent.
    EXPECT_EQ(Resources::TryLoad<AudioClip>("Audios/SFX/完美_7"), nullptr);
}

// Houses are stacked edge to edge and the sky is a backdrop: they must cover their whole rect.
TEST_F(GameAssetsTest, TowerAndBackdropPicturesAreFullyOpaque) {
    std::vector<std::string> paths = Resources::Paths<Sprite>("Sprite/House");
    // Guards the loop in the same way: a changed folder name would otherwise leave only the sky to
    // test.
    ASSERT_EQ(paths.size(), 6u);
    paths.push_back("Sprite/Scene/sky");
    for (const std::string& path : paths) {
        auto tex = Resources::Load<Sprite>(path)->texture;
        size_t seeThrough = 0;
        // Each pixel that is not fully opaque adds one, so a single softened edge pixel fails the
        // picture.
        for (uint32_t p : tex->pixels()) seeThrough += (p >> 24) != 255;
        EXPECT_EQ(seeThrough, 0u) << path;
    }
}

TEST_F(GameAssetsTest, GroundTopRowAndCitySkyAreAsTheSceneNeeds) {
    auto ground = Resources::Load<Sprite>("Sprite/Scene/ground")->texture;
    // Row 0 is the top row. ASSERT stops at the first bad column instead of reporting up to 720 of
    // them.
    for (int x = 0; x < ground->width(); ++x)
        ASSERT_EQ(ground->GetPixel(x, 0).a, 1.f) << "ground top not flat at x=" << x;
    auto city = Resources::Load<Sprite>("Sprite/Scene/city")->texture;
    for (int x = 0; x < city->width(); ++x)
        ASSERT_EQ(city->GetPixel(x, 0).a, 0.f) << "city not transparent above at x=" << x;
}

TEST_F(GameAssetsTest, RopeTilesVertically) {
    auto rope = Resources::Load<Sprite>("Sprite/Crane/rope")->texture;
    const int h = rope->height();
    for (int x = 0; x < rope->width(); ++x) {
        // In a stack of tiles the last row of one copy touches row 0 of the next, so top against
        // bottom is the step at the seam and top against `next` an ordinary step. With reds of
        // 0.50 in row 0 and 0.45 in row 1, the bottom row may differ from the top by 0.05 + 0.12 =
        // 0.17.
        Color top = rope->GetPixel(x, 0), bottom = rope->GetPixel(x, h - 1), next = rope->GetPixel(x, 1);
        // Across the seam the rope changes no more than between two inner rows.
        EXPECT_NEAR(top.r, bottom.r, std::abs(top.r - next.r) + 0.12f) << "x=" << x;
        EXPECT_NEAR(top.a, bottom.a, 0.02f) << "x=" << x;
    }
}

}  // namespace
}  // namespace hs
