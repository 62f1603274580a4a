// The sky above the town, by height: the deep blue of the high sky, dusk, and the night with its
// stars (each a picture the game blends over the town's sky as the tower climbs), a loose cloud
// that drifts across the cloud band, the wind sock with its pole, and the ring of the next level.
#include "assets/art_parts.h"

namespace hs::art {

namespace {
// Smooth vertical gradient through `stops` (position 0..1 from the top, colour).
struct Stop {
    float at;
    Color c;
};
Color Ramp(const Stop* s, int n, float t) {
    if (t <= s[0].at) return s[0].c;
    for (int i = 1; i < n; ++i)
        if (t <= s[i].at) return Mix(s[i - 1].c, s[i].c, Smoothstep(s[i - 1].at, s[i].at, t));
    return s[n - 1].c;
}
}  // namespace

// The gradients are smooth, so they are painted small and drawn stretched over the view.
Canvas PaintSkyHigh() {
    Canvas c(72, 256);
    const Stop s[] = {{0, Hex(0x144CA9)}, {0.55f, Hex(0x2F78CF)}, {1, Hex(0x8CC4EE)}};
    c.FillAll([&](float, float y) { return Ramp(s, 3, y / 256); });
    return c;
}

Canvas PaintSkyDusk() {
    Canvas c(72, 256);
    const Stop s[] = {{0, Hex(0x412E6E)}, {0.45f, Hex(0x8A4F8F)}, {0.75f, Hex(0xE07A6B)}, {1, Hex(0xF6B66E)}};
    c.FillAll([&](float, float y) { return Ramp(s, 4, y / 256); });
    return c;
}

Canvas PaintSkyNight() {
    const int Wd = 360, Ht = 640;
    Canvas c(Wd, Ht);
    const Stop s[] = {{0, Hex(0x070A1E)}, {0.6f, Hex(0x101A40)}, {1, Hex(0x23306A)}};
    c.FillAll([&](float, float y) { return Ramp(s, 3, y / Ht); });
    // Stars: small soft dots of varied brightness, a few larger ones with a glow. A fixed hash
    // places them, so the night is the same every run.
    for (int i = 0; i < 170; ++i) {
        const float x = Hash(i, 1, 41) * Wd, y = Hash(i, 2, 41) * Ht;
        const float b = 0.35f + 0.65f * Hash(i, 3, 41);
        const bool big = Hash(i, 4, 41) > 0.92f;
        const float r = big ? 1.6f : 0.7f + 0.5f * Hash(i, 5, 41);
        if (big)
            c.Shadow(
                Box::Around(x, y, r, r, 6), [&](float px, float py) { return SdCircle(px, py, x, y, r); }, 4,
                WithAlpha(Hex(0xBFD4FF), 0.5f * b));
        c.Fill(
            Box::Around(x, y, r, r), [&](float px, float py) { return SdCircle(px, py, x, y, r); },
            WithAlpha(Mix(Hex(0xFFFFFF), Hex(0xFFE9B8), Hash(i, 6, 41)), b));
    }
    // A thin moon in the upper left.
    c.Shadow(
        Box::Around(80, 110, 26, 26, 30), [](float px, float py) { return SdCircle(px, py, 80, 110, 24); }, 22,
        WithAlpha(Hex(0xFFF3C8), 0.35f));
    c.Fill(
        Box::Around(80, 110, 26, 26),
        [](float px, float py) { return std::max(SdCircle(px, py, 80, 110, 24), -SdCircle(px, py, 92, 102, 21)); },
        Hex(0xFFF3C8));
    return c;
}

Canvas PaintCloudPuff() {
    const int Wd = 320, Ht = 150;
    Canvas c(Wd, Ht);
    const float cx = Wd * 0.5f, cy = 86;
    struct P {
        float x, y, r;
    };
    const P puffs[] = {{-90, 14, 34}, {-44, -10, 48}, {10, -26, 56}, {62, -8, 44}, {104, 16, 28}};
    const Box all{0, 0, Wd, Ht};
    const Field shape(all, [&](float px, float py) {
        const float x = px - cx, y = py - cy;
        float d = 1e9f;
        for (const P& p : puffs) d = SmoothMin(d, SdCircle(x, y, p.x, p.y, p.r), 16);
        return SmoothMin(std::max(d, y - 30), SdRoundRect(x, y, -128, 6, 256, 30, 15), 12);
    });
    // Its own translucency is in the picture: the game draws it at full colour.
    c.Fill(all, shape, [&](float, float py) {
        const float t = std::clamp((py - 20) / 110, 0.f, 1.f);
        return WithAlpha(Mix(Color::white(), Hex(0xD6E6F5), t * t), 0.88f);
    });
    return c;
}

Canvas PaintWindSock() {
    // The sock streams out to the right from its ring at the left edge: red and white bands that
    // narrow towards the tail.
    const int Wd = 200, Ht = 80;
    Canvas c(Wd, Ht);
    const float y0 = Ht * 0.5f, x0 = 10, x1 = 192, h0 = 30, h1 = 14;
    auto half = [&](float px) { return h0 + (h1 - h0) * std::clamp((px - x0) / (x1 - x0), 0.f, 1.f); };
    auto sock = [&](float px, float py) { return std::max({std::abs(py - y0) - half(px), x0 - px, px - x1}); };
    const Box all{0, 0, Wd, Ht};
    const Field f(all, sock);
    c.Shadow(all, f, 3, WithAlpha(Hex(0x3A1A10), 0.35f), 0, 3);
    c.Fill(all, f, [&](float px, float py) {
        const int band = static_cast<int>((px - x0) / ((x1 - x0) / 5));
        const Color base = band % 2 ? Hex(0xF7F3EC) : Hex(0xE4502F);
        return Shade(base, 1.0f - 0.22f * std::abs(py - y0) / half(px));
    });
    c.Stroke(all, f, 2, WithAlpha(Hex(0x5A2A18), 0.8f));
    c.Fill(
        Box::Of(4, y0 - h0 - 3, 10, 2 * h0 + 6),
        [&](float px, float py) { return SdRoundRect(px, py, 5, y0 - h0 - 2, 7, 2 * h0 + 4, 3); }, Hex(0x9AA3AD));
    return c;
}

Canvas PaintWindPole() {
    const int Wd = 24, Ht = 160;
    Canvas c(Wd, Ht);
    const Box all{0, 0, Wd, Ht};
    c.Fill(
        all, [](float px, float py) { return SdRoundRect(px, py, 8, 6, 8, 154, 4); },
        VGradient{0, 160, Hex(0xC9D1D9), Hex(0x7E8A96)});
    c.Fill(
        all, [](float px, float py) { return SdCircle(px, py, 12, 8, 7); }, Hex(0xF2C14E));
    return c;
}

}  // namespace hs::art

namespace hs::art {

// The ring around the level button to play next: a golden rounded frame, clear inside.
Canvas PaintLevelRing() {
    Canvas c(144, 144);
    const Box all{0, 0, 144, 144};
    auto ring = [](float px, float py) { return std::abs(SdRoundRect(px, py, 6, 6, 132, 132, 34)) - 5.f; };
    const Field f(all, ring);
    c.Shadow(all, f, 6, WithAlpha(Hex(0xFFD54A), 0.8f));
    c.Fill(all, f, VGradient{0, 144, Hex(0xFFF1A8), Hex(0xF5A623)});
    return c;
}

}  // namespace hs::art
