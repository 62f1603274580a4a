#include "assets/raster.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "assets/art_parts.h"

namespace hs::art {
namespace {

// Translucent paint over nothing must keep its colour (no dark fringes on soft edges), and
// paint over paint must mix like ordinary alpha blending.
TEST(RasterTest, BlendingKeepsColourOfTranslucentPaint) {
    Canvas c(2, 1);
    c.Blend(0, 0, Color{1, 0, 0, 0.5f}, 1);
    c.Blend(1, 0, Color{0, 0, 1, 1}, 1);
    c.Blend(1, 0, Color{1, 1, 1, 0.25f}, 1);
    Color a = c.At(0, 0), b = c.At(1, 0);
    EXPECT_NEAR(a.r, 1, 1e-5);
    EXPECT_NEAR(a.g, 0, 1e-5);
    EXPECT_NEAR(a.a, 0.5f, 1e-5);
    EXPECT_NEAR(b.r, 0.25f, 1e-5);
    EXPECT_NEAR(b.b, 1, 1e-5);
    EXPECT_NEAR(b.a, 1, 1e-5);
    auto px = c.ToPixels();
    EXPECT_EQ(px[0], 0x800000FFu);  // 0xAABBGGRR: red at alpha 128
}

TEST(RasterTest, EdgesAreAntiAliasedOverOnePixel) {
    // A rectangle edge through the middle of column 5 covers it half.
    Canvas c(10, 3);
    c.Fill(
        {0, 0, 10, 3}, [](float px, float py) { return SdRoundRect(px, py, -5, -5, 10.5f, 20, 0); }, Color::white());
    EXPECT_NEAR(c.At(4, 1).a, 1, 1e-5);
    EXPECT_NEAR(c.At(5, 1).a, 0.5f, 1e-5);
    EXPECT_NEAR(c.At(6, 1).a, 0, 1e-5);
}

TEST(RasterTest, PolygonDistancesHaveTheRightSignInEitherWinding) {
    const Vector2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Vector2 reversed[4] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    // An L-shaped (concave) outline: the notch at the upper right is outside.
    const Vector2 ell[6] = {{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {0, 10}};
    struct Case {
        float x, y, want;
    };
    const Case convex[] = {{5, 5, -5}, {1, 5, -1}, {15, 5, 5}, {13, 14, 5}};
    for (const Case& k : convex) {
        EXPECT_NEAR(SdConvex(k.x, k.y, square, 4), k.want, 1e-4) << k.x << "," << k.y;
        EXPECT_NEAR(SdConvex(k.x, k.y, reversed, 4), k.want, 1e-4) << k.x << "," << k.y << " reversed";
        EXPECT_NEAR(SdPolygon(k.x, k.y, square, 4), k.want, 1e-4) << k.x << "," << k.y;
    }
    EXPECT_NEAR(SdPolygon(8, 2, ell, 6), 3, 1e-4);   // in the notch: outside
    EXPECT_NEAR(SdPolygon(2, 2, ell, 6), -2, 1e-4);  // in the upright part
}

// Bands of any count, uneven ones included, put together give the picture painted whole: the
// sky's clouds are cached fields and blurred shadows, which a band must see past its own rows.
TEST(RasterTest, BandsPutTogetherAreThePictureExactly) {
    const std::vector<uint32_t> whole = PaintSky().ToPixels();
    for (int count : {2, 7, 12}) {
        std::vector<uint32_t> joined;
        for (int i = 0; i < count; ++i) {
            RowBand band(i, count);
            Canvas c = PaintSky();
            EXPECT_EQ(c.rowBegin(), c.height() * i / count);
            EXPECT_EQ(c.rowEnd(), c.height() * (i + 1) / count);
            auto rows = c.ToPixels();
            joined.insert(joined.end(), rows.begin(), rows.end());
        }
        EXPECT_TRUE(joined == whole) << count << " bands";
    }
    // The band ends with its scope; a bad band is refused.
    EXPECT_EQ(Canvas(4, 6).rowEnd(), 6);
    EXPECT_THROW(RowBand(3, 3), std::invalid_argument);
    EXPECT_THROW(RowBand(0, 0), std::invalid_argument);
}

}  // namespace
}  // namespace hs::art
