// The backdrop: sky with soft clouds, a distant skyline strip, and the grass-and-earth ground
// the first house lands on.
#include "assets/art_parts.h"

namespace hs::art {

namespace {

struct Puff {
    float x, y, r;
};

// A cloud is a smooth union of puffs on a flat, rounded base, shaded darker towards the bottom.
void Cloud(Canvas& c, float cx, float cy, float scale, float opacity) {
    const Puff puffs[] = {{-70, 8, 34}, {-30, -14, 46}, {22, -22, 52}, {68, -2, 38}, {100, 14, 24}, {-100, 18, 22}};
    Box b = Box::Around(cx, cy, 130 * scale, 80 * scale, 12 * scale + 8);
    const Field shape(b, [&](float px, float py) {
        float x = (px - cx) / scale, y = (py - cy) / scale;
        float d = 1e9f;
        for (const Puff& p : puffs) d = SmoothMin(d, SdCircle(x, y, p.x, p.y, p.r), 14);
        // A flat base with rounded ends, so the puffs do not end in a cut line.
        d = std::max(d, y - 34);
        d = SmoothMin(d, SdRoundRect(x, y, -118, 4, 238, 30, 15), 10);
        return d * scale;
    });
    c.Shadow(b, shape, 10 * scale, WithAlpha(Hex(0x6FA8D8), 0.18f * opacity), 0, 6 * scale);
    c.Fill(b, shape, [&](float, float py) {
        float t = std::clamp((py - (cy - 70 * scale)) / (104 * scale), 0.f, 1.f);
        return WithAlpha(Mix(Color::white(), Hex(0xD8ECFA), t * t), opacity);
    });
}

}  // namespace

Canvas PaintSky() {
    const int Wd = 720, Ht = 1280;
    Canvas c(Wd, Ht);
    const Color top = Hex(0x3E9BE0), mid = Hex(0x7CC6F2), low = Hex(0xD9F1FF);
    c.FillAll([&](float, float y) {
        float t = y / Ht;
        return t < 0.55f ? Mix(top, mid, t / 0.55f) : Mix(mid, low, (t - 0.55f) / 0.45f);
    });
    // A sun glow in the upper right.
    c.Shadow(
        Box::Around(600, 150, 40, 40), [](float px, float py) { return SdCircle(px, py, 600, 150, 40); }, 110,
        WithAlpha(Hex(0xFFF6D8), 0.45f));
    c.Fill(
        {540, 90, 660, 210}, [](float px, float py) { return SdCircle(px, py, 600, 150, 42); },
        WithAlpha(Hex(0xFFF8E1), 0.95f));

    Cloud(c, 170, 210, 0.9f, 0.95f);
    Cloud(c, 560, 470, 0.7f, 0.9f);
    Cloud(c, 120, 720, 0.75f, 0.85f);
    Cloud(c, 520, 930, 1.0f, 0.8f);
    Cloud(c, 260, 1130, 0.6f, 0.75f);
    return c;
}

Canvas PaintCity() {
    const int Wd = 720, Ht = 300;
    Canvas c(Wd, Ht);
    // Two rows of towers: a paler far row and a nearer, slightly stronger one. Heights come
    // from a fixed hash so the skyline is the same every run.
    struct Row {
        Color col;
        float minH, maxH;
        int seed;
        float alpha;
    };
    const Row rows[] = {{Hex(0xA9CBE6), 90, 230, 11, 1.f}, {Hex(0x8DB3D6), 50, 170, 23, 1.f}};
    for (const Row& row : rows) {
        float x = -10;
        int i = 0;
        while (x < Wd) {
            float w = 44 + 40 * Hash(i, 1, row.seed);
            float h = row.minH + (row.maxH - row.minH) * Hash(i, 2, row.seed);
            float x0 = x, y0 = Ht - h;
            bool roofTip = Hash(i, 3, row.seed) > 0.7f;
            auto tower = [&](float px, float py) {
                float d = SdRoundRect(px, py, x0, y0, w, h + 10, 3);
                if (roofTip) d = std::min(d, SdSegment(px, py, x0 + w * 0.5f, y0 - 26, x0 + w * 0.5f, y0, 1.6f));
                return d;
            };
            c.Fill(Box::Of(x0, y0 - 30, w, h + 30), tower, WithAlpha(row.col, row.alpha));
            // Lit windows as a faint grid.
            c.Fill(
                Box::Of(x0, y0, w, h),
                [&](float px, float py) {
                    float lx = Wrap(px - x0 - 6, 14.f), ly = Wrap(py - y0 - 10, 20.f);
                    float cell = std::max(std::abs(lx - 4) - 3.f, std::abs(ly - 5) - 4.f);
                    return std::max({cell, tower(px, py) + 6, (x0 + 6) - px});
                },
                WithAlpha(Tint(row.col, 0.45f), 0.55f));
            x += w + 2 + 10 * Hash(i, 4, row.seed);
            ++i;
        }
    }
    // Trees at the foot of the skyline.
    for (int i = 0; i < 26; ++i) {
        float tx = i * 29 + 10 * Hash(i, 5, 31), r = 16 + 10 * Hash(i, 6, 31), ty = Ht - r * 0.6f;
        c.Fill(
            Box::Around(tx, ty, r, r), [&](float px, float py) { return SdCircle(px, py, tx, ty, r); }, Hex(0x7FB58C));
    }
    return c;
}

Canvas PaintGround() {
    const int Wd = 720, Ht = 200;
    Canvas c(Wd, Ht);
    const float grass = 40;
    auto grassEdge = [&](float px) { return grass + 6 * std::sin(px * 0.045f) + 4 * std::sin(px * 0.13f + 1); };
    // Earth with noise and scattered stones.
    c.FillAll([&](float x, float y) {
        Color col = Mix(Hex(0xB57B4D), Hex(0x7D4F32), std::clamp((y - grass) / (Ht - grass), 0.f, 1.f));
        float n = ValueNoise(x / 9.f, y / 7.f, 5) * 0.6f + ValueNoise(x / 31.f, y / 23.f, 6) * 0.4f;
        return Shade(col, 0.9f + 0.18f * n);
    });
    // Strata: two soft darker bands.
    for (float by : {110.f, 160.f})
        c.Fill(
            {0, int(by) - 10, Wd, int(by) + 10},
            [&](float px, float py) { return std::abs(py - by - 3 * std::sin(px * 0.02f + by)) - 3.f; },
            WithAlpha(Hex(0x5E3A24), 0.18f));
    for (int i = 0; i < 34; ++i) {
        float sx = Hash(i, 1, 9) * Wd, sy = 70 + Hash(i, 2, 9) * (Ht - 80);
        float rx = 5 + 9 * Hash(i, 3, 9), ry = rx * (0.55f + 0.2f * Hash(i, 4, 9));
        auto stone = [&](float px, float py) {
            float dx = (px - sx) / rx, dy = (py - sy) / ry;
            return (Len(dx, dy) - 1) * std::min(rx, ry);
        };
        Box b = Box::Around(sx, sy, rx, ry, 3);
        c.Fill(b, stone, VGradient{sy - ry, sy + ry, Hex(0xC9A887), Hex(0x8E6A4E)});
        c.Stroke(b, stone, 1.2f, WithAlpha(Hex(0x4A2E1E), 0.4f));
    }
    // Grass: shadow on the earth, the turf with a wavy lower edge, then a light top rim. The
    // top stays straight: the floor's collider is the picture's top edge.
    c.Shadow(
        {0, 0, Wd, int(grass) + 24}, [&](float px, float py) { return py - grassEdge(px); }, 5,
        WithAlpha(Hex(0x3D2616), 0.45f), 0, 4);
    c.Fill(
        {0, 0, Wd, int(grass) + 14}, [&](float px, float py) { return py - grassEdge(px); },
        [&](float x, float y) {
            Color col = Mix(Hex(0x8FD35E), Hex(0x5DAA43), std::clamp(y / (grass + 10), 0.f, 1.f));
            return Shade(col, 0.94f + 0.1f * ValueNoise(x / 6.f, y / 5.f, 2));
        });
    // Blades: short darker strokes along the lower edge of the turf.
    for (int i = 0; i < 120; ++i) {
        float bx = i * 6 + 3 * Hash(i, 7, 3);
        float by = grassEdge(bx) - 2;
        float len = 8 + 8 * Hash(i, 8, 3);
        float lean = (Hash(i, 9, 3) - 0.5f) * 6;
        c.Fill(
            Box::Of(bx - 8, by - len - 2, 16, len + 4),
            [&](float px, float py) { return SdSegment(px, py, bx, by, bx + lean, by - len, 1.2f); },
            WithAlpha(Hex(0x4C9436), 0.7f));
    }
    c.Fill(
        {0, 0, Wd, 8}, [](float, float py) { return py - 5.f; }, WithAlpha(Hex(0xC2EE8A), 0.9f));
    return c;
}

}  // namespace hs::art
