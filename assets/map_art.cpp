// The map scene's world: a landscape of meadows, a winding river with a lake, roads, woods and
// villages, larger than any screen so there is something to pan over; and the flag the camera
// follows. Everything comes from fixed hashes, so the map is the same every run.
#include "assets/art_parts.h"

namespace hs::art {

namespace {

// The river's centre line: x for a given y (pixels), a slow double wave.
float RiverX(float y) { return 640 + 160 * std::sin(y * 0.0062f) + 60 * std::sin(y * 0.017f + 1.3f); }

}  // namespace

Canvas PaintMap() {
    const int W = kMapWidth, H = kMapHeight;
    Canvas c(W, H);
    // Meadow with patches of lighter and darker grass.
    c.FillAll([](float px, float py) {
        float n = ValueNoise(px / 90, py / 90, 7) * 0.65f + ValueNoise(px / 23, py / 23, 9) * 0.35f;
        return Mix(Hex(0x6FAE4E), Hex(0x9CCB63), n);
    });
    // Fields in the lower left: a patchwork of strips.
    for (int i = 0; i < 12; ++i) {
        float x = 60 + (i % 4) * 120, y = 620 + (i / 4) * 110;
        Color col = Mix(Hex(0xD9C36A), Hex(0xB7D46E), Hash(i, 1, 5));
        c.Fill(
            Box::Of(x, y, 108, 98), [=](float px, float py) { return SdRoundRect(px, py, x, y, 108, 98, 8); }, col);
        c.Fill(
            Box::Of(x, y, 108, 98),
            [=](float px, float py) {
                float stripe = std::abs(Wrap(px - x, 14.f) - 7) - 1.4f;
                return std::max(stripe, SdRoundRect(px, py, x + 6, y + 6, 96, 86, 6));
            },
            WithAlpha(Mix(col, Hex(0x5A6A2A), 0.35f), 0.5f));
    }
    // The lake and the river.
    const auto water = [](float px, float py) {
        float river = std::abs(px - RiverX(py)) - (26 + 8 * std::sin(py * 0.01f));
        float lake = SdCircle(px, py, 1120, 300, 130) + 18 * ValueNoise(px / 40, py / 40, 3);
        return std::min(river, lake);
    };
    // Only where water can be: the river's band and the lake's square.
    const Box waterBoxes[] = {{380, 0, 900, H}, {960, 140, 1290, 460}};
    for (const Box& b : waterBoxes) {
        c.Fill(
            b, [&](float px, float py) { return water(px, py) - 10; }, Hex(0xE3D39A));  // sandy banks
        c.Fill(b, water, [](float px, float py) {
            float n = ValueNoise(px / 30, py / 12, 4);
            return Mix(Hex(0x3C86C8), Hex(0x5AA6E0), n);
        });
    }
    // Roads: one across, one down, and a bridge where they cross the river.
    const auto road = [](float px, float py) {
        float across = std::abs(py - (520 + 40 * std::sin(px * 0.004f))) - 11;
        float down = std::abs(px - 1330) - 10;
        return std::min(across, down);
    };
    const Box roadBoxes[] = {{0, 460, W, 580}, {1300, 0, 1360, H}};
    for (const Box& b : roadBoxes) {
        c.Fill(
            b, [&](float px, float py) { return road(px, py) - 3; }, Hex(0x8C7A5B));
        c.Fill(b, road, Hex(0xC9B58C));
    }
    {
        float bx = RiverX(520) - 50;
        c.Fill(
            Box::Of(bx, 500, 100, 40), [=](float px, float py) { return SdRoundRect(px, py, bx, 504, 100, 32, 4); },
            Hex(0x9A6B3E));
        c.Stroke(
            Box::Of(bx, 500, 100, 40), [=](float px, float py) { return SdRoundRect(px, py, bx, 504, 100, 32, 4); }, 3,
            Hex(0x5E3E22));
    }
    // Woods: clusters of round crowns with a shadow.
    const float woods[][3] = {{260, 200, 150}, {1450, 820, 120}, {980, 760, 90}, {180, 420, 70}};
    for (int w = 0; w < 4; ++w) {
        for (int i = 0; i < 40; ++i) {
            float a = Hash(i, w, 11) * 6.2832f, r = std::sqrt(Hash(i, w, 12)) * woods[w][2];
            float tx = woods[w][0] + std::cos(a) * r, ty = woods[w][1] + std::sin(a) * r * 0.8f;
            float tr = 14 + 10 * Hash(i, w, 13);
            if (water(tx, ty) < tr + 6) continue;
            auto crown = [=](float px, float py) { return SdCircle(px, py, tx, ty, tr); };
            c.Shadow(Box::Around(tx, ty, tr, tr, 8), crown, 5, WithAlpha(Hex(0x1E3A14), 0.35f), 5, 6);
            c.Fill(Box::Around(tx, ty, tr, tr), crown, [=](float px, float py) {
                float t = std::clamp((Len(px - tx + tr * 0.35f, py - ty + tr * 0.35f)) / (tr * 1.6f), 0.f, 1.f);
                return Mix(Hex(0x5FA544), Hex(0x2F6B2A), t);
            });
        }
    }
    // Villages: little houses with red and blue roofs beside the roads.
    const float villages[][2] = {{420, 470}, {1250, 580}, {1400, 180}, {860, 880}};
    for (int v = 0; v < 4; ++v) {
        for (int i = 0; i < 9; ++i) {
            float hx = villages[v][0] + (i % 3) * 46 + 10 * Hash(i, v, 21), hy = villages[v][1] + (i / 3) * 40;
            Color roof = Hash(i, v, 22) > 0.5f ? Hex(0xC8553D) : Hex(0x4C6FA8);
            auto body = [=](float px, float py) { return SdRoundRect(px, py, hx, hy, 32, 26, 3); };
            c.Shadow(Box::Of(hx, hy, 32, 26, 8), body, 3, WithAlpha(Hex(0x203010), 0.4f), 4, 4);
            c.Fill(Box::Of(hx, hy, 32, 26), body, roof);
            c.Fill(
                Box::Of(hx, hy, 32, 26),
                [=](float px, float py) {
                    return std::abs(py - (hy + 13)) - 1.2f + std::max(0.f, std::abs(px - hx - 16) - 14);
                },
                Tint(roof, 0.4f));
        }
    }
    // A frame round the edge, so the bounds read on screen.
    c.Stroke(
        {0, 0, W, H}, [=](float px, float py) { return SdRoundRect(px, py, 6, 6, W - 12.f, H - 12.f, 18); }, 8,
        Hex(0x3E5E2A));
    return c;
}

Canvas PaintMapFlag() {
    Canvas c(64, 96);
    c.Fill(
        Box::Of(8, 4, 8, 90), [](float px, float py) { return SdRoundRect(px, py, 9, 4, 5, 88, 2); }, Hex(0x5B4632));
    c.Fill(
        Box::Of(12, 6, 50, 36),
        [](float px, float py) {
            static const Vector2 pts[] = {{13, 7}, {60, 22}, {13, 38}};
            return SdPolygon(px, py, pts, 3);
        },
        Hex(0xE2483C));
    c.Fill(
        Box::Around(11, 90, 10, 5), [](float px, float py) { return Len((px - 11) / 2, py - 90) - 4; },
        WithAlpha(Hex(0x203010), 0.4f));
    return c;
}

}  // namespace hs::art
