// Off-screen frames: what a draw list puts where, with the software renderer and no display.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/sdl_draw.h"
#include "engine/render/software_frame.h"

using namespace hs;

namespace {

constexpr int W = 64, H = 64;
const Color kBlue(0, 0, 1, 1);

void Quad(DrawList& list, Rect r, Color c, std::shared_ptr<Texture> tex = nullptr) {
    Vector2 corners[4] = {{r.x, r.y}, {r.maxX(), r.y}, {r.maxX(), r.maxY()}, {r.x, r.maxY()}};
    list.AddQuad(tex, corners, c);
}

::testing::AssertionResult PixelIs(const std::vector<uint32_t>& px, int x, int y, Color want, float tol = 0.02f) {
    Color got = FramePixel(px, W, x, y);
    if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol && std::fabs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") want " << want << " got " << got;
}

TEST(SoftwareFrame, SolidQuadLandsOnItsPixelsYDown) {
    DrawList list;
    Quad(list, {10, 20, 20, 10}, Color::red());
    std::string err;
    auto px = RenderDrawListToPixels(list, W, H, kBlue, &err);
    ASSERT_EQ(px.size(), size_t(W * H)) << err;
    struct Case {
        int x, y;
        Color c;
    } cases[] = {
        {10, 20, Color::red()}, {29, 29, Color::red()}, {20, 25, Color::red()}, {9, 25, kBlue}, {30, 25, kBlue},
        {20, 19, kBlue},        {20, 30, kBlue},        {20, H - 25, kBlue},  // where the quad would be with y up
    };
    for (auto& c : cases) EXPECT_TRUE(PixelIs(px, c.x, c.y, c.c));
}

TEST(SoftwareFrame, TexturesTintsClipsAndLines) {
    // 2×2 texture: top row red, green; bottom row white, transparent.
    auto tex = std::make_shared<Texture>(2, 2, "checker");
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::green());
    tex->SetPixel(0, 1, Color::white());
    tex->SetPixel(1, 1, Color::transparent());
    tex->filter = false;
    DrawList list;
    Quad(list, {0, 0, 32, 32}, Color::white(), tex);
    // A half-transparent red tint of the white texel region blends over the blue clear.
    auto white = std::make_shared<Texture>(1, 1, "white");
    white->SetPixel(0, 0, Color::white());
    Quad(list, {40, 0, 10, 10}, Color(1, 0, 0, 0.5f), white);
    // Clipped to the left half of its rect.
    list.PushClip({40, 40, 5, 20});
    Quad(list, {40, 40, 10, 10}, Color::green());
    list.PopClip();
    list.AddLine({0, 60}, {63, 60}, Color::white());

    auto px = RenderDrawListToPixels(list, W, H, kBlue);
    ASSERT_EQ(px.size(), size_t(W * H));
    EXPECT_TRUE(PixelIs(px, 8, 8, Color::red()));
    EXPECT_TRUE(PixelIs(px, 24, 8, Color::green()));
    EXPECT_TRUE(PixelIs(px, 8, 24, Color::white()));
    EXPECT_TRUE(PixelIs(px, 24, 24, kBlue)) << "transparent texel shows the clear colour";
    EXPECT_TRUE(PixelIs(px, 45, 5, Color(0.5f, 0, 0.5f), 0.03f));
    EXPECT_TRUE(PixelIs(px, 42, 45, Color::green()));
    EXPECT_TRUE(PixelIs(px, 47, 45, kBlue)) << "outside the clip";
    EXPECT_TRUE(PixelIs(px, 30, 60, Color::white()));
    EXPECT_TRUE(PixelIs(px, 30, 59, kBlue));
}

// A layer faded out to nothing (a full-screen flash at rest) is left out, plain or textured;
// the faintest alpha above it still blends in.
TEST(SoftwareFrame, AFadedOutLayerLeavesTheFrameAndTheFaintestOneStillShows) {
    auto white = std::make_shared<Texture>(1, 1, "white");
    white->SetPixel(0, 0, Color::white());
    DrawList list;
    Quad(list, {0, 0, W, H}, Color(1, 0, 0, 0));
    Quad(list, {0, 0, W, H}, Color(0, 1, 0, 0.001f), white);  // rounds to no alpha at all
    Quad(list, {0, 32, W, 32}, Color(1, 0, 0, 2.0f / 255), white);
    auto px = RenderDrawListToPixels(list, W, H, kBlue);
    ASSERT_EQ(px.size(), size_t(W * H));
    EXPECT_EQ(px[5 * W + 5], px[0]);
    EXPECT_TRUE(PixelIs(px, 5, 5, kBlue, 0));
    const uint32_t faint = px[40 * W + 5];
    EXPECT_GE(faint & 0xFF, 1u) << "the faint red is blended in";
    EXPECT_LE(faint & 0xFF, 3u);
}

TEST(SoftwareFrame, PiecesThatShareAnEdgeLeaveNoSeamAtAnyScale) {
    // The pieces of a sliced picture, laid out in canvas units and scaled to the frame as a
    // landscape window does (0.5625 puts many edges on half pixels): the edge one piece ends on
    // is where the next begins, reached by a different sum.
    auto white = std::make_shared<Texture>(4, 4, "white");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) white->SetPixel(x, y, Color::white());
    for (float scale : {0.5625f, 0.75f, 1.0f / 3.0f, 0.8333333f}) {
        DrawList list;
        const float origin = 1.7f;
        float canvasX = 0;
        for (int k = 0; k < 24; ++k) {
            const float width = 3.0f + static_cast<float>(k % 5);  // canvas units
            const float x0 = origin + canvasX * scale;
            const float x1 = origin + (canvasX + width) * scale;
            Quad(list, {x0, 2, x1 - x0, 6}, Color::white(), white);
            canvasX += width;
        }
        auto px = RenderDrawListToPixels(list, W, H, kBlue);
        const int last = static_cast<int>(origin + canvasX * scale) - 1;
        for (int x = 2; x < std::min(last, W); ++x) EXPECT_TRUE(PixelIs(px, x, 4, Color::white())) << "scale " << scale;
    }
}

TEST(SoftwareFrame, EncodesPngAndReportsFailures) {
    DrawList list;
    Quad(list, {0, 0, 8, 8}, Color::red());
    std::string err;
    std::vector<uint8_t> png;
    ASSERT_TRUE(RenderDrawListToPng(list, W, H, kBlue, png, &err)) << err;
    SDL_Surface* img = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, W);
    EXPECT_EQ(img->h, H);
    Uint8 r, g, b, a;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    auto at = [&](int x, int y) { return static_cast<const uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x]; };
    SDL_GetRGBA(at(2, 2), rgba->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(b, 0);
    SDL_GetRGBA(at(2, 40), rgba->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(b, 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(img);

    err.clear();
    EXPECT_FALSE(RenderDrawListToPng(list, 0, 10, kBlue, png, &err));
    EXPECT_TRUE(png.empty());
    EXPECT_NE(err.find("size must be positive"), std::string::npos) << err;
    err.clear();
    EXPECT_TRUE(RenderDrawListToPixels(list, 0, 10, kBlue, &err).empty());
    EXPECT_FALSE(err.empty());
}

// A texture made by a pixel source is painted when a frame first draws it, once, and not before.
TEST(SoftwareFrame, APixelSourceRunsWhenTheTextureIsFirstDrawn) {
    int runs = 0;
    auto tex = std::make_shared<Texture>(2, 2, "lazy", [&runs](std::vector<uint32_t>& px) {
        ++runs;
        px.assign(4, 0xFF0000FFu);  // opaque red
    });
    DrawList list;
    const Vector2 corners[4] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    list.AddQuad(tex, corners, Color::white());
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(tex->pixelsMade());
    auto px = RenderDrawListToPixels(list, W, H, kBlue);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(PixelIs(px, 8, 8, Color::red()));
    RenderDrawListToPixels(list, W, H, kBlue);
    EXPECT_EQ(tex->GetPixel(1, 1), Color::red());
    EXPECT_EQ(runs, 1);

    // A source that makes the wrong number of pixels is a fault, and leaves a usable texture.
    Texture wrong(3, 3, "wrong", [](std::vector<uint32_t>& p) { p.assign(2, 0); });
    EXPECT_THROW(wrong.pixels(), std::logic_error);
    EXPECT_EQ(wrong.pixels().size(), 9u);
}

TEST(SdlDrawListRenderer, UploadsOnChangeAndReleasesDeadTextures) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    {
        SdlDrawListRenderer renderer(sdl);
        auto keep = std::make_shared<Texture>(4, 4, "keep");
        auto gone = std::make_shared<Texture>(4, 4, "gone");
        DrawList list;
        Quad(list, {0, 0, 4, 4}, Color::white(), keep);
        Quad(list, {8, 0, 4, 4}, Color::white(), gone);
        renderer.Render(list);
        renderer.Render(list);
        EXPECT_EQ(renderer.uploadCount(), 2u) << "unchanged textures upload once";
        keep->MarkChanged();
        renderer.Render(list);
        EXPECT_EQ(renderer.uploadCount(), 3u);
        list.Clear();
        gone.reset();
        Quad(list, {0, 0, 4, 4}, Color::white(), keep);
        renderer.Render(list);
        EXPECT_EQ(renderer.uploadedTextureCount(), 1u) << "the released texture's upload is freed";
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

TEST(SoftwareFrame, RendererKeepsUploadsAcrossFrames) {
    SoftwareFrameRenderer frame(W, H);
    DrawList list;
    Quad(list, {0, 0, 8, 8}, Color::red());
    EXPECT_TRUE(PixelIs(frame.Render(list, kBlue), 4, 4, Color::red()));
    list.Clear();
    EXPECT_TRUE(PixelIs(frame.Render(list, kBlue), 4, 4, kBlue)) << "each frame starts from the clear colour";
}

}  // namespace
