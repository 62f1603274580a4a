// Off-screen frame cost: a portrait frame of 300 textured quads and 20 text lines drawn by the
// software renderer, once with fresh uploads per frame (RenderDrawListToPixels) and once with a
// renderer kept across frames (uploads only on change).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/software_frame.h"

using namespace hs;

namespace {

// Builds one fixed draw list and times rasterising it in two ways, so the gap between the figures
// is what setting up and uploading afresh costs per frame. Both benchmarks take the list from
// Shared(), which builds it on first use, outside the timed loops, and neither changes it
// afterwards. The pixels go through DoNotOptimize so that the compiler must treat the result as
// used.
constexpr int kWidth = 720, kHeight = 1280;

struct Scene {
    std::vector<std::shared_ptr<Texture>> sprites;
    std::vector<std::shared_ptr<Texture>> texts;
    DrawList list;

    Scene() {
        for (int s = 0; s < 6; ++s) {
            auto t = std::make_shared<Texture>(128, 96, "house" + std::to_string(s));
            // Columns and rows 0 to 4 get alpha 0, so each sprite mixes transparent and opaque
            // pixels.
            for (int y = 0; y < 96; ++y)
                for (int x = 0; x < 128; ++x)
                    t->SetPixel(x, y,
                                Color((x + s * 40) % 256 / 255.f, y / 95.f, s / 5.f, (x > 4 && y > 4) ? 1.f : 0.f));
            sprites.push_back(t);
        }
        Font& font = Font::Default();
        for (int i = 0; i < 20; ++i) texts.push_back(font.RenderLine("高度 " + std::to_string(i * 7) + ".5 米", 36));
        for (int i = 0; i < 300; ++i) {
            // The remainders keep sprites inside the frame: x is at most 591 (right edge 719) and
            // y at most 1183 (bottom edge 1279).
            float x = static_cast<float>((i * 53) % (kWidth - 128)), y = static_cast<float>((i * 97) % (kHeight - 96));
            Vector2 c[4] = {{x, y}, {x + 128, y}, {x + 128, y + 96}, {x, y + 96}};
            // Runs of 50 quads share a texture: i = 49 takes sprite 0, i = 50 sprite 1.
            list.AddQuad(sprites[(i / 50) % sprites.size()], c, Color::white());
        }
        for (int i = 0; i < 20; ++i) {
            const auto& t = texts[i];
            float x = 40, y = 40.f + i * 60;
            Vector2 c[4] = {{x, y}, {x + t->width(), y}, {x + t->width(), y + t->height()}, {x, y + t->height()}};
            list.AddQuad(t, c, Color(1, 0.75f, 0, 1));
        }
    }
};

Scene& Shared() {
    static Scene scene;
    return scene;
}

void BM_FrameFreshRenderer(benchmark::State& state) {
    Scene& scene = Shared();
    for (auto _ : state) {
        auto px = RenderDrawListToPixels(scene.list, kWidth, kHeight, Color(0.2f, 0.3f, 0.5f, 1));
        benchmark::DoNotOptimize(px.data());
    }
    state.counters["quads"] = static_cast<double>(scene.list.QuadCount());
}
BENCHMARK(BM_FrameFreshRenderer)->Unit(benchmark::kMillisecond);

void BM_FrameKeptRenderer(benchmark::State& state) {
    Scene& scene = Shared();
    // Made outside the loop so uploads carry over; the first timed frame still pays for them, as
    // none is drawn beforehand.
    SoftwareFrameRenderer frame(kWidth, kHeight);
    for (auto _ : state) {
        const auto& px = frame.Render(scene.list, Color(0.2f, 0.3f, 0.5f, 1));
        benchmark::DoNotOptimize(px.data());
    }
    state.counters["quads"] = static_cast<double>(scene.list.QuadCount());
}
BENCHMARK(BM_FrameKeptRenderer)->Unit(benchmark::kMillisecond);

}  // namespace
