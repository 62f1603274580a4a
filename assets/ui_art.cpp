// Interface pieces: panels and buttons (nine-sliced, so their corners and lips stay crisp at
// any size), toggles, slider parts, level tiles, and small round icon buttons. They share the
// houses' warm palette and the one ink colour for outlines.
#include "assets/art_parts.h"

namespace hs::art {

namespace {
const Color kInk = Hex(0x3A2E3F);
const Color kCream = Hex(0xFFF6E5);
const Color kOrange = Hex(0xFF9F43);
const Color kOrangeDark = Hex(0xD8642A);
const Color kGreen = Hex(0x6CC66B);
const Color kBlue = Hex(0x5AAEEF);

// A raised rounded block: drop shadow, a darker lip below the face, the face with a gradient
// and a gloss band on its upper half, all outlined in ink. `press` sinks the face into the lip.
void RaisedBlock(Canvas& c, float x, float y, float w, float h, float r, float lip, float press, Color face,
                 Color lipColor) {
    Box all{0, 0, c.width(), c.height()};
    const float fy = y + press, fh = h - lip - press;  // the face; its lip shows below it
    auto body = [&](float px, float py) { return SdRoundRect(px, py, x, fy, w, h - press, r); };
    auto faceShape = [&](float px, float py) { return SdRoundRect(px, py, x, fy, w, fh, r); };
    c.Shadow(all, body, 3, WithAlpha(kInk, 0.30f), 0, 2);
    c.Fill(all, body, lipColor);
    c.Fill(all, faceShape, VGradient{fy, fy + fh, Tint(face, 0.18f), face});
    // Gloss: a lighter rounded band inset on the upper part of the face.
    c.Fill(
        all,
        [&](float px, float py) {
            return SdRoundRect(px, py, x + r * 0.45f, fy + 4, w - r * 0.9f, fh * 0.42f, r * 0.6f);
        },
        WithAlpha(Color::white(), 0.22f));
    c.Stroke(all, body, 3, kInk);
}

void Pill(Canvas& c, float x, float y, float w, float h, Color fill, Color fill2, bool inset) {
    Box all{0, 0, c.width(), c.height()};
    auto shape = [&](float px, float py) { return SdRoundRect(px, py, x, y, w, h, h / 2); };
    c.Fill(all, shape, VGradient{y, y + h, fill, fill2});
    if (inset)  // a shade along the inside top edge: the track is sunk into the panel
        c.Fill(
            all,
            [&](float px, float py) { return std::max(shape(px, py), -SdRoundRect(px, py, x, y + 4, w, h, h / 2)); },
            WithAlpha(kInk, 0.18f));
    else
        c.Fill(
            all,
            [&](float px, float py) {
                return SdRoundRect(px, py, x + h * 0.3f, y + 3, w - h * 0.6f, h * 0.35f, h * 0.2f);
            },
            WithAlpha(Color::white(), 0.3f));
    c.Stroke(all, shape, 2.5f, kInk);
}

void Knob(Canvas& c, float cx, float cy, float r, Color ring) {
    Box all{0, 0, c.width(), c.height()};
    auto knob = [&](float px, float py) { return SdCircle(px, py, cx, cy, r); };
    c.Shadow(all, knob, 3, WithAlpha(kInk, 0.35f), 0, 2);
    c.Fill(all, knob, VGradient{cy - r, cy + r, Color::white(), Hex(0xE9E1D6)});
    if (ring.a > 0)
        c.Stroke(
            all, [&](float px, float py) { return SdCircle(px, py, cx, cy, r * 0.55f); }, r * 0.22f, ring);
    c.Stroke(all, knob, 2.5f, kInk);
}

void RoundButton(Canvas& c, Color face) {
    const float S = float(c.width());
    Box all{0, 0, c.width(), c.height()};
    const float cx = S / 2, r = S / 2 - 5, lip = 5;
    auto under = [&](float px, float py) { return SdCircle(px, py, cx, cx, r); };
    auto faceShape = [&](float px, float py) { return SdCircle(px, py, cx, cx - lip / 2, r - lip / 2); };
    c.Shadow(all, under, 3, WithAlpha(kInk, 0.3f), 0, 2);
    c.Fill(all, under, Shade(face, 0.72f));
    c.Fill(all, faceShape, VGradient{cx - r, cx + r, Tint(face, 0.2f), face});
    c.Fill(
        all, [&](float px, float py) { return std::max(faceShape(px, py) + 5, py - (cx - r * 0.15f)); },
        WithAlpha(Color::white(), 0.2f));
    c.Stroke(all, under, 3, kInk);
}

// White icon with an ink outline and a soft shadow, given as a distance function.
template <class Dist>
void Icon(Canvas& c, Dist&& shape) {
    Box all{0, 0, c.width(), c.height()};
    const Field f(all, shape);
    c.Shadow(all, f, 2, WithAlpha(kInk, 0.35f), 0, 2);
    c.Fill(
        all, [&](float px, float py) { return f(px, py) - 2.f; }, kInk);
    c.Fill(all, f, Color::white());
}

}  // namespace

Canvas PaintPanel() {
    // 160 x 160 with 48 px borders: the corners, the rim and the shadow live in the borders.
    Canvas c(160, 160);
    Box all{0, 0, 160, 160};
    auto outer = [](float px, float py) { return SdRoundRect(px, py, 6, 4, 148, 148, 36); };
    auto inner = [](float px, float py) { return SdRoundRect(px, py, 16, 14, 128, 128, 27); };
    c.Shadow(all, outer, 4, WithAlpha(kInk, 0.35f), 0, 3);
    c.Fill(all, outer, VGradient{4, 152, Hex(0xF7C072), Hex(0xE59A4E)});
    c.Fill(all, inner, kCream);
    c.Fill(
        all, [&](float px, float py) { return std::max(inner(px, py), -SdRoundRect(px, py, 16, 18, 128, 128, 27)); },
        WithAlpha(Hex(0xC9803F), 0.35f));
    c.Fill(
        all, [&](float px, float py) { return std::max(std::abs(outer(px, py) + 3) - 1.f, py - 40); },
        WithAlpha(Color::white(), 0.45f));
    c.Stroke(all, outer, 3, kInk);
    return c;
}

Canvas PaintButton(bool pressed) {
    // 160 x 88, borders 36 left/right and 40 top/bottom.
    Canvas c(160, 88);
    RaisedBlock(c, 4, 3, 152, 80, 28, pressed ? 4 : 10, pressed ? 6 : 0, pressed ? Shade(kOrange, 0.93f) : kOrange,
                kOrangeDark);
    return c;
}

Canvas PaintToggle(bool on) {
    Canvas c(120, 64);
    Pill(c, 4, 6, 112, 52, on ? Tint(kGreen, 0.1f) : Hex(0xCFC6BC), on ? Shade(kGreen, 0.9f) : Hex(0xB9AFA4), true);
    Knob(c, on ? 90.f : 30.f, 32, 22, Color::transparent());
    return c;
}

Canvas PaintCheckmark() {
    Canvas c(64, 64);
    Box all{0, 0, 64, 64};
    auto check = [](float px, float py) {
        return std::min(SdSegment(px, py, 14, 33, 27, 46, 5.5f), SdSegment(px, py, 27, 46, 51, 18, 5.5f));
    };
    const Field f(all, check);
    c.Shadow(all, f, 2, WithAlpha(kInk, 0.35f), 0, 2);
    c.Fill(
        all, [&](float px, float py) { return f(px, py) - 2.5f; }, kInk);
    c.Fill(all, f, VGradient{16, 48, Tint(kGreen, 0.3f), Shade(kGreen, 0.85f)});
    return c;
}

Canvas PaintSliderBackground() {
    Canvas c(64, 28);
    Pill(c, 2, 2, 60, 24, Hex(0xE9DCCB), Hex(0xF4ECE0), true);
    return c;
}

Canvas PaintSliderFill() {
    Canvas c(64, 28);
    Pill(c, 2, 2, 60, 24, Tint(kOrange, 0.15f), kOrangeDark, false);
    return c;
}

Canvas PaintSliderHandle() {
    Canvas c(56, 56);
    Knob(c, 28, 27, 22, kOrange);
    return c;
}

Canvas PaintLevelButton(bool locked) {
    Canvas c(128, 128);
    const Color face = locked ? Hex(0xB8AFA5) : kBlue;
    RaisedBlock(c, 6, 4, 116, 116, 28, 10, 0, face, Shade(face, 0.7f));
    if (locked) {
        Box all{0, 0, 128, 128};
        auto lock = [](float px, float py) {
            float body = SdRoundRect(px, py, 42, 52, 44, 36, 8);
            float shackle = std::max(std::abs(SdCircle(px, py, 64, 50, 14)) - 4.5f, py - 54);
            float hole = std::min(SdCircle(px, py, 64, 66, 5), SdRoundRect(px, py, 61.5f, 66, 5, 12, 2));
            return std::max(std::min(body, shackle), -hole);
        };
        const Field f(all, lock);
        c.Fill(
            all, [&](float px, float py) { return f(px, py) - 2.5f; }, kInk);
        c.Fill(all, f, VGradient{36, 88, Hex(0xF2ECE4), Hex(0xD2C8BD)});
    }
    return c;
}

Canvas PaintStar() {
    Canvas c(96, 96);
    Box all{0, 0, 96, 96};
    Vector2 pts[10];
    for (int i = 0; i < 10; ++i) {
        float a = -3.14159265f / 2 + i * 3.14159265f / 5;
        float r = i % 2 ? 19.f : 42.f;
        pts[i] = {48 + r * std::cos(a), 52 + r * std::sin(a)};
    }
    auto star = [&](float px, float py) { return SdPolygon(px, py, pts, 10) - 3; };  // -3 rounds the points
    const Field f(all, star);
    c.Shadow(all, f, 3, WithAlpha(kInk, 0.35f), 0, 3);
    c.Fill(all, f, VGradient{8, 92, Hex(0xFFE36E), Hex(0xF5A623)});
    c.Fill(
        all, [&](float px, float py) { return std::max(f(px, py) + 6, py - 50); }, WithAlpha(Color::white(), 0.3f));
    c.Stroke(all, f, 3, kInk);
    return c;
}

Canvas PaintBackArrow() {
    Canvas c(88, 88);
    RoundButton(c, kOrange);
    Icon(c, [](float px, float py) {
        Vector2 head[3] = {{24, 40}, {44, 22}, {44, 58}};
        return std::min(SdConvex(px, py, head, 3) - 2, SdRoundRect(px, py, 38, 33, 28, 14, 5));
    });
    return c;
}

Canvas PaintPause() {
    Canvas c(88, 88);
    RoundButton(c, kOrange);
    Icon(c, [](float px, float py) {
        return std::min(SdRoundRect(px, py, 29, 25, 11, 30, 3), SdRoundRect(px, py, 48, 25, 11, 30, 3));
    });
    return c;
}

Canvas PaintSettings() {
    Canvas c(88, 88);
    RoundButton(c, kOrange);
    // A gear with a hole: the settings button beside the pause button.
    Icon(c, [](float px, float py) {
        return std::max(SdGear(px, py, 44, 40, 14, 20, 8), -SdCircle(px, py, 44, 40, 6.5f));
    });
    return c;
}

Canvas PaintCircle() {
    Canvas c(64, 64);
    c.Fill(
        {0, 0, 64, 64}, [](float px, float py) { return SdCircle(px, py, 32, 32, 31); }, Color::white());
    return c;
}

}  // namespace hs::art
