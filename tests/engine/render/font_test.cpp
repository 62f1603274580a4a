// The default font: found through fontconfig (else the game's own), renders Chinese text, caches
// rendered lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/render/font.h"

using namespace hs;

namespace {

float MaxAlpha(const Texture& t, bool* whiteWhereOpaque) {
    float best = 0;
    *whiteWhereOpaque = true;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            Color c = t.GetPixel(x, y);
            best = std::max(best, c.a);
            if (c.a > 0.5f && (c.r < 0.99f || c.g < 0.99f || c.b < 0.99f)) *whiteWhereOpaque = false;
        }
    return best;
}

TEST(Font, DefaultRendersChineseWhiteOnTransparent) {
    Font& f = Font::Default();
    EXPECT_FALSE(f.path().empty());
    EXPECT_EQ(&f, &Font::Default());
    auto tex = f.RenderLine("高度 12.5米", 32);
    ASSERT_TRUE(tex);
    EXPECT_NEAR(tex->width(), f.MeasureWidth("高度 12.5米", 32), 2);
    EXPECT_GE(tex->height(), 32);
    bool white = false;
    EXPECT_GT(MaxAlpha(*tex, &white), 0.9f);
    EXPECT_TRUE(white);
    EXPECT_GT(f.LineHeight(32), f.LineHeight(16));
    EXPECT_GT(f.Ascent(32), 0);
    EXPECT_GT(f.MeasureWidth("高度高度", 20), f.MeasureWidth("高度", 20));
}

TEST(Font, RenderedLinesAreCachedByStringSizeAndStyle) {
    Font& f = Font::Default();
    auto a = f.RenderLine("Stack", 24);
    EXPECT_EQ(a, f.RenderLine("Stack", 24));
    EXPECT_NE(a, f.RenderLine("Stack", 25));
    EXPECT_NE(a, f.RenderLine("Stack", 24, FontStyle::Bold));
    EXPECT_NE(a, f.RenderLine("Stacks", 24));
    auto empty = f.RenderLine("", 24);
    ASSERT_TRUE(empty);
    EXPECT_EQ(f.MeasureWidth("", 24), 0);
}

TEST(Font, LineCacheIsBounded) {
    Font& f = Font::Default();
    std::weak_ptr<Texture> first = f.RenderLine("evict-me", 8);
    EXPECT_FALSE(first.expired()) << "the cache holds what it rendered";
    // Lines of well over half a megabyte each: the cache's byte budget is spent long before 40.
    for (int i = 0; i < 40; ++i) f.RenderLine("line " + std::to_string(i) + " of a long text", 160);
    EXPECT_TRUE(first.expired()) << "old lines leave the cache once its byte budget is spent";
    EXPECT_TRUE(f.RenderLine("evict-me", 8));
}

// A machine where fontconfig finds no font at all (here: an empty configuration) still shows
// the interface's texts, in the game's own font. The check runs in a fresh copy of this program
// (the death-test machinery re-runs it), so no font or fontconfig state of this process counts.
TEST(FontFallback, WithNoInstalledFontTheGamesOwnFontDrawsTheTexts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string conf = ::testing::TempDir() + "housestack-no-fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", conf.c_str(), 1);
            Font& f = Font::Default();
            std::fprintf(stderr, "font in use: %s\n", f.path().c_str());
            int drawn = 0;
            for (const char* text : {"开始游戏", "吉尼斯纪录:  12.5m", "继续", "返回大厅"}) {
                bool white = false;
                auto tex = f.RenderLine(text, 32);
                const bool ok = tex && tex->width() > 32 && MaxAlpha(*tex, &white) > 0.9f && white;
                std::fprintf(stderr, "%s %s\n", ok ? "drawn" : "NOT DRAWN", text);
                drawn += ok;
            }
            std::exit(drawn == 4 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "font in use: .*/font/housestack\\.ttf");
}

}  // namespace
