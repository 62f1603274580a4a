// The start scene's logos: the studio's mark, the game's emblem (a small tower of houses under
// the crane hook, inside a sky badge) and the engine's mark. No lettering: the interface draws
// the names at runtime in the game's font.
#include "assets/art_parts.h"

#include <numbers>

namespace hs::art {

namespace {
const Color kInk = Hex(0x3A2E3F);
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int S = 512;
constexpr float C = S * 0.5f;

// Distance to a rounded rectangle turned by `deg` degrees about its centre.
float SdTurnedRect(float px, float py, float cx, float cy, float w, float h, float r, float deg) {
    float a = deg * kPi / 180, cs = std::cos(a), sn = std::sin(a);
    float dx = px - cx, dy = py - cy;
    float lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
    return SdRoundRect(lx, ly, -w / 2, -h / 2, w, h, r);
}

// Hexagon with a corner at the top, given its apothem; a closed form (folding into one sector)
// rather than six edge distances, as it covers most of a large picture.
float SdPointyHexagon(float x, float y, float apothem) {
    const float kx = -0.8660254f, ky = 0.5f, kz = 0.57735027f;
    float px = std::abs(y), py = std::abs(x);  // swapped: the closed form has flat tops
    float d = 2 * std::min(kx * px + ky * py, 0.f);
    px -= d * kx;
    py -= d * ky;
    px -= std::clamp(px, -kz * apothem, kz * apothem);
    py -= apothem;
    return Len(px, py) * (py < 0 ? -1.f : 1.f);
}

void Badge(Canvas& c, Color top, Color bottom, Color rim) {
    Box all{0, 0, S, S};
    auto disc = [](float px, float py) { return SdCircle(px, py, C, C, 236); };
    c.Shadow(all, disc, 10, WithAlpha(kInk, 0.35f), 0, 8);
    c.Fill(all, disc, rim);
    c.Fill(
        all, [](float px, float py) { return SdCircle(px, py, C, C, 214); }, VGradient{C - 214, C + 214, top, bottom});
    c.Stroke(all, disc, 5, kInk);
    c.Stroke(
        all, [](float px, float py) { return SdCircle(px, py, C, C, 214); }, 4, WithAlpha(kInk, 0.6f));
}

// A simple storey for the emblem: wall, roof band, three windows.
void MiniHouse(Canvas& c, float cx, float cy, float w, float h, float deg, Color wall, Color trim) {
    Box b = Box::Around(cx, cy, w * 0.5f + 4, h * 0.5f + w * 0.08f + 4, 12);  // holds a tilt of up to ~9 degrees
    auto body = [&](float px, float py) { return SdTurnedRect(px, py, cx, cy, w, h, 6, deg); };
    // Local frame helpers, so details turn with the block.
    float a = deg * kPi / 180, cs = std::cos(a), sn = std::sin(a);
    auto local = [=](float px, float py, float& lx, float& ly) {
        float dx = px - cx, dy = py - cy;
        lx = dx * cs + dy * sn;
        ly = -dx * sn + dy * cs;
    };
    c.Shadow(b, body, 6, WithAlpha(kInk, 0.35f), 0, 5);
    c.Fill(b, body, wall);
    c.Fill(
        b,
        [&](float px, float py) {
            float lx, ly;
            local(px, py, lx, ly);
            return std::max(body(px, py), ly - (-h / 2 + h * 0.2f));
        },
        trim);
    c.Fill(
        b,
        [&](float px, float py) {
            float lx, ly;
            local(px, py, lx, ly);
            return std::max(body(px, py), (h / 2 - h * 0.1f) - ly);
        },
        Shade(trim, 0.8f));
    for (int i = 0; i < 3; ++i) {
        float wx = (i - 1) * w * 0.3f;
        auto win = [&](float px, float py) {
            float lx, ly;
            local(px, py, lx, ly);
            return SdRoundRect(lx, ly, wx - w * 0.09f, -h * 0.12f, w * 0.18f, h * 0.42f, 4);
        };
        c.Fill(
            b, [&](float px, float py) { return win(px, py) - 4; }, Hex(0xFFF7EA));
        c.Fill(b, win, Hex(0x8CCAF0));
    }
    c.Stroke(b, body, 4, kInk);
}

}  // namespace

Canvas PaintStudioLogo() {
    // A sunrise over two rolling hills on a cream badge: warm, simple, reads at any size.
    Canvas c(S, S);
    Badge(c, Hex(0xFFF1D6), Hex(0xFFD9A8), Hex(0xF08A6E));
    auto inside = [](float px, float py) { return SdCircle(px, py, C, C, 212); };
    const float sx = C, sy = C + 40;
    // Rays: eleven rounded spokes fanning over the upper half.
    for (int i = 0; i < 11; ++i) {
        float a = kPi + i * kPi / 10;
        float rx = sx + 150 * std::cos(a), ry = sy + 150 * std::sin(a);
        float ex = sx + 198 * std::cos(a), ey = sy + 198 * std::sin(a);
        c.Fill(
            Box::Of(std::min(rx, ex) - 12, std::min(ry, ey) - 12, std::abs(ex - rx) + 24, std::abs(ey - ry) + 24),
            [&](float px, float py) { return std::max(inside(px, py) + 6, SdSegment(px, py, rx, ry, ex, ey, 9)); },
            Hex(0xF7B733, 0.85f));
    }
    auto sun = [&](float px, float py) { return SdCircle(px, py, sx, sy, 124); };
    const Box sunBox = Box::Around(sx, sy, 124, 124, 14);
    c.Shadow(sunBox, sun, 14, WithAlpha(Hex(0xFFB347), 0.5f));
    c.Fill(sunBox, sun, VGradient{sy - 124, sy + 40, Hex(0xFFD66B), Hex(0xF59E3B)});
    c.Stroke(sunBox, sun, 4, kInk);
    // Hills in front, clipped to the badge.
    const Box low{0, int(C), S, S};
    auto hillBack = [&](float px, float py) {
        return std::max(inside(px, py), SdCircle(px, py, C + 130, C + 330, 230));
    };
    auto hillFront = [&](float px, float py) {
        return std::max(inside(px, py), SdCircle(px, py, C - 150, C + 360, 250));
    };
    c.Fill(low, hillBack, VGradient{C + 100, C + 214, Hex(0x6FC3A6), Hex(0x3F7E72)});
    c.Stroke(low, hillBack, 4, kInk);
    c.Shadow(low, hillFront, 6, WithAlpha(kInk, 0.3f), 4, -2);
    c.Fill(low, hillFront, VGradient{C + 110, C + 214, Hex(0x9BD86A), Hex(0x5DAA43)});
    c.Stroke(low, hillFront, 4, kInk);
    // The badge rim goes over the hill outlines where they meet it.
    c.Stroke(
        {0, 0, S, S}, [](float px, float py) { return SdCircle(px, py, C, C, 214); }, 4, kInk);
    return c;
}

Canvas PaintGameLogo() {
    Canvas c(S, S);
    Badge(c, Hex(0x3E9BE0), Hex(0xBFE8FF), Hex(0xF7B733));
    // Clip everything inside the badge: grass hill at the bottom, then the tower.
    auto inside = [](float px, float py) { return SdCircle(px, py, C, C, 212); };
    c.Fill(
        {0, int(C + 160), S, S},
        [&](float px, float py) { return std::max(inside(px, py), SdCircle(px, py, C, C + 470, 300)); },
        VGradient{C + 160, C + 214, Hex(0x8FD35E), Hex(0x5DAA43)});
    c.Fill(
        Box::Around(C + 120, C - 120, 40, 40),
        [&](float px, float py) { return std::max(inside(px, py), SdCircle(px, py, C + 120, C - 120, 40)); },
        WithAlpha(Hex(0xFFF8E1), 0.9f));
    const float bw = 190, bh = 84;
    MiniHouse(c, C - 6, C + 136, bw, bh, 0, Hex(0xF08A6E), Hex(0x8C4656));
    MiniHouse(c, C + 8, C + 52, bw, bh, 0, Hex(0x86CDB4), Hex(0x3F7E72));
    MiniHouse(c, C - 2, C - 32, bw, bh, 0, Hex(0xF6D271), Hex(0xC0683C));
    // The next storey swinging in on the hook, a little tilted.
    const float hx = C + 34, hy = C - 128;
    c.Fill(
        Box::Of(hx - 4, C - 240, 26, hy - 40 - (C - 240)),
        [&](float px, float py) {
            return std::max(inside(px, py), SdSegment(px, py, hx + 18, C - 240, hx, hy - 44, 3));
        },
        Hex(0x3E4854));
    MiniHouse(c, hx, hy, bw * 0.9f, bh * 0.9f, -8, Hex(0xBCA6E0), Hex(0x66498F));
    const Box blockBox = Box::Of(hx - 14, hy - 62, 28, 22);
    c.Fill(
        blockBox, [&](float px, float py) { return SdRoundRect(px, py, hx - 14, hy - 62, 28, 22, 6); }, Hex(0xF7B733));
    c.Stroke(
        blockBox, [&](float px, float py) { return SdRoundRect(px, py, hx - 14, hy - 62, 28, 22, 6); }, 3, kInk);
    return c;
}

Canvas PaintEngineLogo() {
    // A white gear inside a slate hexagon with a small cube at its hub.
    Canvas c(S, S);
    Box all{0, 0, S, S};
    const Field plate(all, [](float px, float py) { return SdPointyHexagon(px - C, py - C, 232 * 0.8660254f); });
    c.Shadow(all, plate, 10, WithAlpha(kInk, 0.35f), 0, 8);
    c.Fill(all, plate, VGradient{C - 232, C + 232, Hex(0x4A5A6E), Hex(0x2C3746)});
    c.Stroke(all, plate, 5, kInk);
    const Field gear(Box::Around(C, C, 156, 156, 6), [](float px, float py) {
        return std::max(SdGear(px, py, C, C, 120, 152, 10), -SdCircle(px, py, C, C, 70));
    });
    c.Fill(gear.box(), gear, VGradient{C - 150, C + 150, Color::white(), Hex(0xD9E2EC)});
    c.Stroke(gear.box(), gear, 4, kInk);
    // An isometric cube: three faces.
    const float r = 46;
    Vector2 top[4] = {{C, C - r}, {C + r * 0.87f, C - r * 0.5f}, {C, C}, {C - r * 0.87f, C - r * 0.5f}};
    Vector2 left[4] = {{C - r * 0.87f, C - r * 0.5f}, {C, C}, {C, C + r}, {C - r * 0.87f, C + r * 0.5f}};
    Vector2 right[4] = {{C, C}, {C + r * 0.87f, C - r * 0.5f}, {C + r * 0.87f, C + r * 0.5f}, {C, C + r}};
    const Box cube = Box::Around(C, C, r, r, 4);
    c.Fill(
        cube, [&](float px, float py) { return SdConvex(px, py, top, 4); }, Hex(0xFFC65A));
    c.Fill(
        cube, [&](float px, float py) { return SdConvex(px, py, left, 4); }, Hex(0xF08A6E));
    c.Fill(
        cube, [&](float px, float py) { return SdConvex(px, py, right, 4); }, Hex(0xC0683C));
    Vector2 outline[6] = {{C, C - r}, {C + r * 0.87f, C - r * 0.5f}, {C + r * 0.87f, C + r * 0.5f},
                          {C, C + r}, {C - r * 0.87f, C + r * 0.5f}, {C - r * 0.87f, C - r * 0.5f}};
    c.Stroke(
        cube, [&](float px, float py) { return SdConvex(px, py, outline, 6); }, 3.5f, kInk);
    return c;
}

}  // namespace hs::art
