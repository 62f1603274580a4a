// The crane: the gear it swings from, the lattice jib it hangs on, the rope and the hook.
// Painted in one safety-yellow and steel-grey pair so the parts read as one machine.
#include "assets/art_parts.h"

#include <numbers>

namespace hs::art {

namespace {
const Color kYellow = Hex(0xF7B733);
const Color kYellowDark = Hex(0xC9811E);
const Color kSteel = Hex(0x6F7C8A);
const Color kSteelDark = Hex(0x3E4854);
const Color kInk = Hex(0x3A2E3F);
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

float SdGear(float px, float py, float cx, float cy, float rRoot, float rTip, int teeth) {
    float dx = px - cx, dy = py - cy;
    float r = Len(dx, dy);
    float sector = 2 * kPi / teeth;
    float local = std::remainder(std::atan2(dy, dx), sector);  // angle from the nearest tooth centre
    // The tooth in its own frame, tapering towards the tip.
    float tx = r * std::cos(local), ty = r * std::sin(local);
    float half = (rTip - rRoot) * 0.68f - (tx - rRoot) * 0.12f;
    // The tooth reaches well inside the root circle so that the union has no shallow seam there
    // (an outline drawn on the distance would show one).
    float tooth = std::max(std::abs(ty) - half, std::max(tx - rTip, rRoot * 0.6f - tx));
    return std::min(r - rRoot, tooth);
}

Canvas PaintGear() {
    const int S = 160;
    const float c0 = S * 0.5f, rRoot = 62, rTip = 76, teeth = 14;
    Canvas c(S, S);
    auto gear = [&](float px, float py) { return SdGear(px, py, c0, c0, rRoot, rTip, int(teeth)); };
    Box all{0, 0, S, S};
    const Field withHoles(all, [&](float px, float py) {
        float d = gear(px, py);
        // Five lightening holes between the spokes, and the axle bore.
        for (int i = 0; i < 5; ++i) {
            float a = i * 2 * kPi / 5 - kPi / 2;
            d = std::max(d, -SdCircle(px, py, c0 + 36 * std::cos(a), c0 + 36 * std::sin(a), 13));
        }
        return d;
    });
    c.Shadow(all, withHoles, 4, WithAlpha(kInk, 0.35f), 0, 3);
    c.Fill(all, withHoles, [&](float px, float py) {
        float t = (px - c0) * -0.5f + (py - c0) * 0.85f;  // light from the upper left
        return Mix(Tint(kYellow, 0.25f), kYellowDark, std::clamp(t / 150 + 0.5f, 0.f, 1.f));
    });
    // Raised rim between root and holes, and the hub.
    c.Stroke(
        all, [&](float px, float py) { return SdCircle(px, py, c0, c0, 54); }, 3, WithAlpha(kYellowDark, 0.8f));
    c.Fill(
        all, [&](float px, float py) { return SdCircle(px, py, c0, c0, 20); },
        VGradient{c0 - 20, c0 + 20, Tint(kSteel, 0.3f), kSteelDark});
    c.Stroke(
        all, [&](float px, float py) { return SdCircle(px, py, c0, c0, 20); }, 2, WithAlpha(kInk, 0.7f));
    c.Fill(
        all, [&](float px, float py) { return SdCircle(px, py, c0, c0, 7); }, kSteelDark);
    c.Fill(
        all, [&](float px, float py) { return SdCircle(px, py, c0 - 2, c0 - 2, 2.5f); },
        WithAlpha(Color::white(), 0.7f));
    // Bolts on the hub ring.
    for (int i = 0; i < 5; ++i) {
        float a = i * 2 * kPi / 5 + kPi / 5 - kPi / 2;
        float bx = c0 + 36 * std::cos(a), by = c0 + 36 * std::sin(a);
        c.Fill(
            Box::Around(bx, by, 5, 5), [&](float px, float py) { return SdCircle(px, py, bx, by, 4); }, kSteelDark);
        c.Fill(
            Box::Around(bx, by, 2, 2), [&](float px, float py) { return SdCircle(px, py, bx - 1, by - 1, 1.5f); },
            WithAlpha(Color::white(), 0.6f));
    }
    c.Stroke(all, withHoles, 2.5f, WithAlpha(kInk, 0.75f));
    return c;
}

Canvas PaintArm() {
    const int Wd = 720, Ht = 80;
    Canvas c(Wd, Ht);
    const float top = 12, bottom = Ht - 14, chord = 6;  // chord half thickness
    const float bay = 48;
    Box all{0, 0, Wd, Ht};
    const Field lattice(all, [&](float px, float py) {
        float d = std::min(SdSegment(px, py, 8, top, Wd - 8, top, chord),
                           SdSegment(px, py, 8, bottom, Wd - 8, bottom, chord));
        // Diagonals zig-zag from bay to bay; verticals at every other joint.
        float k = std::floor((px - 8) / bay);
        for (float j : {k - 1, k, k + 1}) {
            float x0 = 8 + j * bay, x1 = x0 + bay;
            if (x0 < 0 || x1 > Wd) continue;
            bool up = int(j) % 2 == 0;
            d = std::min(d, SdSegment(px, py, x0, up ? bottom : top, x1, up ? top : bottom, 3.2f));
            d = std::min(d, SdSegment(px, py, x0, top, x0, bottom, 2.4f));
        }
        // End plates.
        d = std::min(d, SdRoundRect(px, py, 2, top - 8, 18, bottom - top + 16, 4));
        d = std::min(d, SdRoundRect(px, py, Wd - 20, top - 8, 18, bottom - top + 16, 4));
        return d;
    });
    c.Shadow(all, lattice, 3, WithAlpha(kInk, 0.35f), 0, 3);
    c.Fill(all, lattice, VGradient{0, float(Ht), Tint(kYellow, 0.2f), kYellowDark});
    // Highlights on the chords.
    for (float y : {top - 2.5f, bottom - 2.5f})
        c.Fill(
            all,
            [&](float px, float py) { return std::max(std::abs(py - y) - 1.2f, std::max(12 - px, px - (Wd - 12))); },
            WithAlpha(Color::white(), 0.45f));
    c.Stroke(all, lattice, 2, WithAlpha(kInk, 0.7f));
    // Rivets on the end plates.
    for (float x : {11.f, float(Wd) - 11})
        for (float y : {top, bottom}) {
            c.Fill(
                Box::Around(x, y, 4, 4), [&](float px, float py) { return SdCircle(px, py, x, y, 3); }, kSteelDark);
        }
    return c;
}

Canvas PaintRope() {
    // Tileable vertically: the twist period (8 px) divides the height.
    const int Wd = 8, Ht = 64;
    Canvas c(Wd, Ht);
    c.Fill(
        {0, 0, Wd, Ht}, [](float px, float) { return std::abs(px - 4) - 2.6f; },
        [&](float px, float py) {
            float twist = Wrap(py + px * 1.2f, 8.f) / 8.f;
            float strand = 0.5f + 0.5f * std::sin(twist * 2 * kPi);
            Color base = Mix(kSteelDark, Tint(kSteel, 0.35f), strand);
            return Shade(base, 0.85f + 0.15f * (1 - std::abs(px - 3.5f) / 4));
        });
    return c;
}

Canvas PaintHook() {
    const int S = 64;
    Canvas c(S, S);
    const float cx = S * 0.5f;
    // Pulley block on top.
    auto block = [&](float px, float py) { return SdRoundRect(px, py, cx - 14, 2, 28, 22, 6); };
    // Hook: a shank straight down from the block into a bowl that curves round to the left
    // and ends in a tip pointing up.
    const float bx = cx - 11, by = 44, br = 11, thick = 4.5f;
    auto hook = [&](float px, float py) {
        float shank = SdSegment(px, py, cx, 22, cx, by, thick);
        float bowl = std::abs(SdCircle(px, py, bx, by, br)) - thick;
        bowl = std::max(bowl, by - py);  // lower half only
        float tip = SdSegment(px, py, bx - br, by, bx - br + 1, by - 9, thick * 0.8f);
        return std::min({shank, bowl, tip});
    };
    Box all{0, 0, S, S};
    c.Shadow(all, hook, 3, WithAlpha(kInk, 0.35f), 1, 2);
    c.Fill(all, hook, [&](float px, float) {
        return Mix(Tint(kSteel, 0.4f), kSteelDark, std::clamp((px - cx + 16) / 32, 0.f, 1.f));
    });
    c.Stroke(all, hook, 1.8f, WithAlpha(kInk, 0.7f));
    c.Shadow(all, block, 3, WithAlpha(kInk, 0.35f), 0, 2);
    c.Fill(all, block, VGradient{2, 24, Tint(kYellow, 0.25f), kYellowDark});
    c.Fill(
        all, [&](float px, float py) { return SdCircle(px, py, cx, 13, 6); },
        VGradient{7, 19, Tint(kSteel, 0.3f), kSteelDark});
    c.Fill(
        all, [&](float px, float py) { return SdCircle(px, py, cx, 13, 2); }, kInk);
    c.Stroke(all, block, 1.8f, WithAlpha(kInk, 0.7f));
    return c;
}

}  // namespace hs::art
