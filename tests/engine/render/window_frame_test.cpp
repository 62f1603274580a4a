// A window's frame, drawn on a software renderer standing in for the window (a surface in the
// window's usual pixel format): the bars and the background around and under the list, and the
// picture kept of the layers that stay put.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/sdl_draw.h"

using namespace hs;

namespace {

constexpr int W = 48, H = 40;
// The viewport: a letterboxed 24 × 32 in the middle.
constexpr int VX = 12, VY = 4, VW = 24, VH = 32;

std::shared_ptr<Texture> Solid(Color c, const char* name) {
    auto t = std::make_shared<Texture>(4, 4, name);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t->SetPixel(x, y, c);
    return t;
}

void Quad(DrawList& list, float x, float y, float w, float h, const std::shared_ptr<Texture>& tex,
          Color tint = Color::white()) {
    Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    list.AddQuad(tex, corners, tint);
}

class WindowFrame : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        renderer = std::make_unique<SdlDrawListRenderer>(sdl);
    }
    void TearDown() override {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    /// One window frame over whatever the last one left (a window's buffer is not cleared for us).
    void Frame(const DrawList& list, Color background = Color(0, 0, 1, 1)) {
        renderer->PrepareWindow(list, VX, VY, VW, VH, background);
        renderer->Render(list);
        SDL_RenderFlush(sdl);
    }
    /// The same list drawn the plain way, on a cleared target of its own.
    std::vector<uint32_t> Plain(const DrawList& list) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        {
            SdlDrawListRenderer plain(r);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            SDL_Rect vp{VX, VY, VW, VH};
            SDL_RenderSetViewport(r, &vp);
            plain.Render(list);
            SDL_RenderFlush(r);
        }
        std::vector<uint32_t> px(static_cast<const uint32_t*>(s->pixels),
                                 static_cast<const uint32_t*>(s->pixels) + W * H);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(s);
        return px;
    }
    std::vector<uint32_t> Pixels() const {
        return {static_cast<const uint32_t*>(surface->pixels), static_cast<const uint32_t*>(surface->pixels) + W * H};
    }
    uint32_t At(int x, int y) const { return static_cast<const uint32_t*>(surface->pixels)[y * W + x]; }
    void Scribble() { SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 255, 255)); }
    uint32_t Rgb(Uint8 r, Uint8 g, Uint8 b) const { return SDL_MapRGBA(surface->format, r, g, b, 255); }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlDrawListRenderer> renderer;
};

TEST_F(WindowFrame, BarsAreBlackAndTheViewportHasItsBackgroundOrItsCoveringPicture) {
    const auto sky = Solid(Color(0, 1, 0, 1), "sky");
    const auto dot = Solid(Color(1, 0, 0, 1), "dot");
    DrawList covered, open;
    Quad(covered, 0, 0, VW, VH, sky);
    Quad(open, 2, 2, 4, 4, dot);
    struct Case {
        const char* what;
        const DrawList* list;
        uint32_t inside;
    } cases[] = {
        {"an opaque picture over the viewport", &covered, Rgb(0, 255, 0)},
        {"only a small picture", &open, Rgb(0, 0, 255)},
    };
    for (const Case& c : cases) {
        Scribble();  // what an earlier frame left in the buffer
        Frame(*c.list);
        EXPECT_EQ(At(1, 1), Rgb(0, 0, 0)) << c.what << ": top-left bar";
        EXPECT_EQ(At(W - 1, H - 1), Rgb(0, 0, 0)) << c.what << ": bottom-right bar";
        EXPECT_EQ(At(VX - 1, VY + 10), Rgb(0, 0, 0)) << c.what << ": left bar";
        EXPECT_EQ(At(VX + VW, VY + 10), Rgb(0, 0, 0)) << c.what << ": right bar";
        EXPECT_EQ(At(VX + VW - 2, VY + VH - 2), c.inside) << c.what << ": inside the viewport";
    }
}

TEST_F(WindowFrame, LayersThatStayPutAreShownFromTheirPictureAndNeverStale) {
    const auto sky = Solid(Color(0.2f, 0.6f, 1, 1), "sky");
    const auto hill = Solid(Color(0.1f, 0.8f, 0.2f, 0.5f), "hill");
    const auto house = Solid(Color(1, 0.5f, 0.2f, 1), "house");
    auto build = [&](float houseX, Color hillTint) {
        DrawList list;
        Quad(list, 0, 0, VW, VH, sky);
        Quad(list, 0, 20, VW, 12, hill, hillTint);
        Quad(list, 3, 10, 8, 6, house);
        Quad(list, houseX, 2, 6, 4, house, Color(1, 1, 1, 0.7f));
        return list;
    };
    // A house that moves every frame over layers that stay: after a second the layers come from
    // the picture, and every frame still shows what the list says.
    for (int f = 0; f < 60; ++f) {
        const DrawList list = build(static_cast<float>(f % 12), Color::white());
        Frame(list);
        ASSERT_EQ(Pixels(), Plain(list)) << "frame " << f;
    }
    // A layer of the picture changes: the same frame shows it.
    const DrawList tinted = build(5, Color(1, 1, 1, 0.2f));
    Frame(tinted);
    EXPECT_EQ(Pixels(), Plain(tinted)) << "a changed tint";
    for (int f = 0; f < 40; ++f) Frame(tinted);
    sky->SetPixel(1, 1, Color::red());  // the picture itself changes
    sky->MarkChanged();
    Frame(tinted);
    EXPECT_EQ(Pixels(), Plain(tinted)) << "a changed picture";
}

TEST_F(WindowFrame, StillLayersBehindAMovingOneJoinThePictureOnlyWhereItCannotTouchThem) {
    const auto sky = Solid(Color(0.2f, 0.6f, 1, 1), "sky");
    const auto dust = Solid(Color(0.9f, 0.9f, 0.8f, 0.6f), "dust");
    const auto house = Solid(Color(1, 0.5f, 0.2f, 1), "house");
    const auto roof = Solid(Color(0.6f, 0.1f, 0.1f, 1), "roof");
    // Sky, a puff of dust that drifts over the top rows, then two houses that stay: one far
    // from the dust, one under its path, whose pixels the dust covers in some frames.
    auto build = [&](int f) {
        DrawList list;
        Quad(list, 0, 0, VW, VH, sky);
        Quad(list, static_cast<float>(f % 10), 1, 5, 5, dust);
        Quad(list, 2, 20, 8, 8, house);
        Quad(list, 6, 3, 6, 4, roof);
        return list;
    };
    for (int f = 0; f < 30; ++f) {
        const DrawList list = build(f);
        Frame(list);
        ASSERT_EQ(Pixels(), Plain(list)) << "frame " << f;
    }
    // The far house is shown from the picture though the dust before it moves; the one the dust
    // can reach is drawn after it every frame, as the list orders them.
    EXPECT_EQ(renderer->batchesFromPicture(), 2u);
    // The dust settles: the picture takes everything once it has stayed the same a while.
    const DrawList still = build(3);
    for (int f = 0; f < 10; ++f) Frame(still);
    EXPECT_EQ(Pixels(), Plain(still));
    EXPECT_EQ(renderer->batchesFromPicture(), 4u);
    // It drifts again: every frame still shows what the list says.
    for (int f = 4; f < 12; ++f) {
        const DrawList list = build(f);
        Frame(list);
        ASSERT_EQ(Pixels(), Plain(list)) << "frame " << f << " after the stop";
    }
}

TEST_F(WindowFrame, AStretchedPictureGetsItsResampledCopyOnceItRestsOrKeepsItsSize) {
    const auto sky = Solid(Color(0.2f, 0.6f, 1, 1), "sky");
    const auto dot = Solid(Color(1, 0.8f, 0.2f, 0.8f), "dot");  // 4 × 4, drawn larger
    auto build = [&](float x, float size) {
        DrawList list;
        Quad(list, 0, 0, VW, VH, sky);
        Quad(list, x, 8, size, size, dot);
        return list;
    };
    // A particle that grows and shrinks as it drifts: a copy made for one size would be thrown
    // away. The sky, stretched too, rests from the start: its copy is the only one.
    for (int f = 0; f < 12; ++f) {
        const DrawList list = build(static_cast<float>(f), (f / 2) % 2 ? 6.f : 7.f);  // two frames a size
        Frame(list);
        ASSERT_EQ(Pixels(), Plain(list)) << "frame " << f;
    }
    EXPECT_EQ(renderer->resampledCopyCount(), 1u) << "while it changes size";
    // Drifting at one size (a house as the camera scrolls), then at rest: drawn from a copy at
    // its size, which shows the same picture.
    for (int f = 0; f < 3; ++f) Frame(build(static_cast<float>(f), 6));
    EXPECT_EQ(renderer->resampledCopyCount(), 2u) << "at one size";
    const DrawList still = build(4, 6);
    Frame(still);
    EXPECT_EQ(Pixels(), Plain(still));
}

}  // namespace
