// One storey of a house seen from the front. The storeys are stacked into a tower, so each
// fills its whole rectangle and its top and bottom edges are straight: the eaves band on top
// and the plinth at the bottom are what make neighbouring storeys read as separate blocks.
#include "assets/art_parts.h"

namespace hs::art {

namespace {

// The storey's own pixel space, origin at the top left. With the bands below, the bare wall runs
// from row 34 to row 238, which is 204 rows, and all the window and door positions are worked out
// from these limits.
constexpr float W = kHouseWidth, H = kHouseHeight;
constexpr float kEaves = 34;   // roof band height
constexpr float kPlinth = 18;  // darker base line
constexpr float kPier = 16;    // corner piers

// Shutters, FlowerBox and Arched are handled inside Window. Round and Balcony are read by
// PaintHouse instead, Round just for storeys with a door and Balcony just for those without, so
// pairing them the other way round would draw nothing special.
enum class Feature { None, Shutters, FlowerBox, Arched, Round, Balcony };

struct Palette {
    Color wall, trim, accent;
};

// The recipe for one picture. The windows count is read only when door is false; a storey with a
// door gets two windows at positions PaintHouse works out itself.
struct Storey {
    Palette pal;
    bool door;
    bool bricks;  ///< brick courses instead of siding lines
    Feature feature;
    int windows;
};

// The position in this table is the index PaintHouse takes, so reordering rows changes which
// picture each house sprite shows. If kHouseCount grows without a new row here, the extra storey
// is filled with zero values rather than rejected.
const Storey kStoreys[kHouseCount] = {
    {{Hex(0xF08A6E), Hex(0x8C4656), Hex(0x4FA3A5)}, false, true, Feature::Shutters, 3},
    {{Hex(0x86CDB4), Hex(0x3F7E72), Hex(0xF4C25B)}, true, false, Feature::FlowerBox, 2},
    {{Hex(0xF6D271), Hex(0xC0683C), Hex(0x5B8FD1)}, false, false, Feature::Arched, 4},
    {{Hex(0x86BDEB), Hex(0x3C5C93), Hex(0xF08A6E)}, false, true, Feature::Balcony, 3},
    {{Hex(0xBCA6E0), Hex(0x66498F), Hex(0xF6D271)}, true, false, Feature::Round, 2},
    {{Hex(0xF6B07C), Hex(0x9C4F36), Hex(0x6DBA8A)}, false, false, Feature::FlowerBox, 3},
};

const Color kFrame = Hex(0xFFF7EA);
const Color kGlassTop = Hex(0xCDEEFF);
const Color kGlassBottom = Hex(0x6BADE0);
const Color kInk = Hex(0x3A2E3F);  // outlines: one warm near-black for the whole set

// Lays the opaque base that the rest is drawn over, so it has to run first. The constant distance
// of -1 counts every pixel as inside; the rows under the roof band and the base line are filled
// too and covered later by Eaves and Plinth.
void Wall(Canvas& c, const Storey& s) {
    const Color base = s.pal.wall;
    const float top = kEaves, bottom = H - kPlinth;
    c.Fill(
        {0, 0, int(W), int(H)}, [](float, float) { return -1.f; },
        [&](float x, float y) {
            // The blend runs from 0 at row 34 to 1 at row 238. Rows outside that range give values
            // below 0 or above 1, but they end up under the eaves and the plinth.
            Color col = Mix(Tint(base, 0.06f), Shade(base, 0.94f), (y - top) / (bottom - top));
            // Faint large-scale mottling keeps big flat walls from looking like a fill.
            col = Shade(col, 0.98f + 0.04f * ValueNoise(x / 37.f, y / 29.f, 7));
            return col;
        });
    if (s.bricks) {
        // Brick courses: thin mortar lines, every other course offset by half a brick.
        const float course = 18, brick = 44;
        c.Fill(
            {0, int(top), int(W), int(bottom)},
            [&](float x, float y) {
                float ly = Wrap(y - top, course);
                // Truncating works as a floor here because the box starts at the wall's top, so y
                // - top is not negative. At y = 60 the offset is 26, so row is 1 and the joints
                // shift by 22 px: they fall at x = 22, 66 and so on, against 0, 44, 88 in row 0.
                int row = int((y - top) / course);
                float lx = Wrap(x + (row % 2) * brick * 0.5f, brick);
                float dh = std::min(ly, course - ly) - 0.8f;
                float dv = std::min(lx, brick - lx) - 0.8f;
                return std::min(dh, dv);
            },
            WithAlpha(Shade(base, 0.72f), 0.35f));
    } else {
        // Clapboard siding: a light line and a soft shadow line per board.
        const float board = 20;
        c.Fill(
            {0, int(top), int(W), int(bottom)},
            [&](float, float y) {
                float ly = Wrap(y - top, board);
                return std::abs(ly - board + 1.5f) - 1.1f;
            },
            WithAlpha(Shade(base, 0.70f), 0.35f));
        c.Fill(
            {0, int(top), int(W), int(bottom)},
            [&](float, float y) {
                float ly = Wrap(y - top, board);
                return std::abs(ly - 1.5f) - 0.8f;
            },
            WithAlpha(Tint(base, 0.5f), 0.35f));
    }
    // Corner piers, a shade darker, with a light inner edge.
    for (float x0 : {0.f, W - kPier}) {
        // The rectangle reaches 4 px past the box at top and bottom, so its soft horizontal edges
        // are cut off and only the pier's upright sides show.
        c.Fill(
            Box::Of(x0, top, kPier, bottom - top),
            [&](float px, float py) { return SdRoundRect(px, py, x0, top - 4, kPier, bottom - top + 8, 0); },
            Shade(base, 0.86f));
        float edge = x0 == 0 ? kPier - 1.5f : x0 + 1.5f;
        c.Fill(
            Box::Of(edge - 2, top, 4, bottom - top), [&](float px, float) { return std::abs(px - edge) - 1.f; },
            WithAlpha(Tint(base, 0.45f), 0.6f));
    }
}

// Called after the windows and door so that the roof band and its shadow lie over the wall. The
// distance py - kEaves is negative above row 34, which makes the band a half-plane that the boxes
// cut to size.
void Eaves(Canvas& c, const Storey& s) {
    const Color trim = s.pal.trim;
    // Shadow cast onto the wall under the eaves.
    c.Shadow(
        {0, 0, int(W), int(kEaves + 16)}, [&](float, float py) { return py - kEaves; }, 6, WithAlpha(kInk, 0.35f), 0,
        3);
    c.Fill(
        {0, 0, int(W), int(kEaves)}, [&](float, float py) { return py - kEaves; },
        VGradient{0, kEaves, Tint(trim, 0.12f), Shade(trim, 0.85f)});
    // Light cap line on top, a dentil row of small blocks along the lower edge.
    c.Fill(
        {0, 0, int(W), 6}, [](float, float py) { return py - 4.f; }, WithAlpha(Tint(trim, 0.55f), 0.9f));
    const float step = 24;
    c.Fill(
        {0, int(kEaves) - 12, int(W), int(kEaves)},
        [&](float px, float py) {
            // Blocks 10 px wide repeat every 24 px, centred at x = 12, 36, 60 and so on. The 480
            // px width holds exactly 20 periods, so no block is cut at either side. They cover
            // rows 24 to 31.
            float lx = Wrap(px - 6, step);
            return std::max(std::abs(lx - 6.f) - 5.f, std::abs(py - (kEaves - 6.5f)) - 3.5f);
        },
        Shade(trim, 0.72f));
    c.Fill(
        {0, int(kEaves) - 2, int(W), int(kEaves) + 1},
        [&](float, float py) { return std::abs(py - (kEaves - 0.5f)) - 1.f; }, WithAlpha(kInk, 0.55f));
}

// The mirror of Eaves: here the distance y - py is negative below row 238. It also hides the foot
// of the door, which is drawn longer than the wall, so it has to come after Door.
void Plinth(Canvas& c, const Storey& s) {
    const float y = H - kPlinth;
    c.Fill(
        {0, int(y) - 1, int(W), int(H)}, [&](float, float py) { return y - py; },
        VGradient{y, H, Shade(s.pal.trim, 0.9f), Shade(s.pal.trim, 0.62f)});
    c.Fill(
        {0, int(y) - 1, int(W), int(y) + 3}, [&](float, float py) { return std::abs(py - (y + 1.5f)) - 1.f; },
        WithAlpha(Tint(s.pal.trim, 0.5f), 0.8f));
    c.Fill(
        {0, int(H) - 3, int(W), int(H)}, [&](float, float py) { return (H - 2.5f) - py; }, WithAlpha(kInk, 0.6f));
}

// A window: frame, glass with mullions and a diagonal glint, a sill with its shadow, and the
// storey's decorative feature.
void Window(Canvas& c, const Storey& s, float cx, float top, float w, float h) {
    const float x = cx - w * 0.5f;
    const bool arched = s.feature == Feature::Arched;
    // The arch joins a rectangle that starts at the springing line with the upper half of a disc
    // of radius w / 2. The disc is kept 1 px past that line so the two parts overlap and leave no
    // gap in the outline.
    auto frameShape = [&](float px, float py) {
        if (!arched) return SdRoundRect(px, py, x, top, w, h, 6);
        float r = w * 0.5f;
        float body = SdRoundRect(px, py, x, top + r, w, h - r, 4);
        return std::min(body, std::max(SdCircle(px, py, cx, top + r, r), py - (top + r + 1)));
    };
    const float inset = 8;
    // Adding to a signed distance moves the outline inward, so the glass is the frame shape shrunk
    // by 8 px a side: an 88 px wide window has 72 px of glass.
    auto glassShape = [&](float px, float py) { return frameShape(px, py) + inset; };

    if (s.feature == Feature::Shutters) {
        for (float side : {-1.f, 1.f}) {
            // Each shutter is 20 px wide with a 4 px gap to the frame, so a window with shutters
            // takes up w + 48 px.
            float sx = side < 0 ? x - 24 : x + w + 4;
            auto shutter = [&](float px, float py) { return SdRoundRect(px, py, sx, top + 2, 20, h - 4, 3); };
            c.Shadow(Box::Of(sx, top, 20, h), shutter, 3, WithAlpha(kInk, 0.25f), 1, 2);
            c.Fill(Box::Of(sx, top, 20, h), shutter,
                   VGradient{top, top + h, Tint(s.pal.accent, 0.1f), Shade(s.pal.accent, 0.85f)});
            // Louvres.
            c.Fill(
                Box::Of(sx, top, 20, h),
                [&](float px, float py) {
                    return std::max(shutter(px, py) + 4, std::abs(Wrap(py - top, 9.f) - 4.5f) - 1.f);
                },
                WithAlpha(Shade(s.pal.accent, 0.6f), 0.7f));
            c.Stroke(Box::Of(sx, top, 20, h), shutter, 2, WithAlpha(kInk, 0.5f));
        }
    }

    Box b = Box::Of(x, top, w, h, 8);
    c.Shadow(b, frameShape, 4, WithAlpha(kInk, 0.30f), 2, 3);
    c.Fill(b, frameShape, kFrame);
    c.Fill(b, glassShape, VGradient{top, top + h, kGlassTop, kGlassBottom});
    // Inner shade along the glass's top edge: the frame's depth.
    c.Fill(
        b,
        [&](float px, float py) {
            // On a straight window this leaves the rows from 8 to 15 px below the frame's top. The
            // arched case passes an alpha of 0, so no shade shows there.
            return std::max(glassShape(px, py), py - (top + inset + (arched ? w * 0.5f : 0) + 7));
        },
        WithAlpha(Hex(0x2D5C8A), arched ? 0.f : 0.22f));
    // Glints: two diagonal light bands clipped to the glass.
    c.Fill(
        b,
        [&](float px, float py) {
            // Lines of equal t slant down to the left. For w = 88 the broad glint is centred on t
            // = 37 and is 14 wide, the thin one lies 17 further on and is 6 wide. Taking the
            // larger distance with glassShape keeps both off the frame.
            float t = (px - x) + (py - top) * 0.7f;
            float band = std::min(std::abs(t - w * 0.42f) - 7.f, std::abs(t - w * 0.42f - 17) - 3.f);
            return std::max(glassShape(px, py), band);
        },
        WithAlpha(Color::white(), 0.45f));
    // Mullions.
    c.Fill(
        b, [&](float px, float py) { return std::max(glassShape(px, py) - 1, std::abs(px - cx) - 2.5f); }, kFrame);
    float midY = top + (arched ? w * 0.5f + (h - w * 0.5f) * 0.45f : h * 0.48f);
    c.Fill(
        b, [&](float px, float py) { return std::max(glassShape(px, py) - 1, std::abs(py - midY) - 2.5f); }, kFrame);
    c.Stroke(b, frameShape, 2, WithAlpha(kInk, 0.55f));

    // Sill.
    const float sy = top + h - 2;
    auto sill = [&](float px, float py) { return SdRoundRect(px, py, x - 8, sy, w + 16, 9, 3); };
    c.Shadow(Box::Of(x - 8, sy, w + 16, 12), sill, 3, WithAlpha(kInk, 0.35f), 0, 3);
    c.Fill(Box::Of(x - 8, sy, w + 16, 12), sill, VGradient{sy, sy + 9, Color::white(), Hex(0xE3D6C4)});
    c.Stroke(Box::Of(x - 8, sy, w + 16, 12), sill, 1.5f, WithAlpha(kInk, 0.45f));

    if (s.feature == Feature::FlowerBox) {
        const float fy = sy + 8;
        auto box = [&](float px, float py) { return SdRoundRect(px, py, x - 2, fy, w + 4, 16, 3); };
        // Flowers first so the box covers their stems.
        for (int i = 0; i < 5; ++i) {
            float fx = x + 6 + i * (w - 12) / 4.f;
            // The height offset is keyed on the flower's number and the window's centre, so
            // windows side by side need not repeat the same row, while a repainted picture gets
            // the same flowers again.
            float fyy = fy - 2 - 3 * Hash(i, int(cx), 3);
            Color petal = i % 2 ? Hex(0xFF6F91) : Hex(0xFFD166);
            c.Fill(
                Box::Around(fx, fyy, 8, 8), [&](float px, float py) { return SdCircle(px, py, fx, fyy + 4, 7); },
                Hex(0x4E9F52));
            c.Fill(
                Box::Around(fx, fyy, 6, 6), [&](float px, float py) { return SdCircle(px, py, fx, fyy, 5); }, petal);
            c.Fill(
                Box::Around(fx, fyy, 2, 2), [&](float px, float py) { return SdCircle(px, py, fx, fyy, 1.8f); },
                Hex(0xFFF3C4));
        }
        c.Fill(Box::Of(x - 2, fy, w + 4, 16), box,
               VGradient{fy, fy + 16, Tint(s.pal.trim, 0.15f), Shade(s.pal.trim, 0.8f)});
        c.Stroke(Box::Of(x - 2, fy, w + 4, 16), box, 1.5f, WithAlpha(kInk, 0.5f));
    }
}

void RoundWindow(Canvas& c, float cx, float cy, float r) {
    auto frame = [&](float px, float py) { return SdCircle(px, py, cx, cy, r); };
    Box b = Box::Around(cx, cy, r, r, 8);
    c.Shadow(b, frame, 4, WithAlpha(kInk, 0.3f), 2, 3);
    c.Fill(b, frame, kFrame);
    c.Fill(
        b, [&](float px, float py) { return frame(px, py) + 7; }, VGradient{cy - r, cy + r, kGlassTop, kGlassBottom});
    // The sum of the two offsets is √2 times the real distance to the diagonal, so the limit of 2
    // gives a bar about 2.8 px thick. The next fill uses the difference for the other diagonal.
    c.Fill(
        b, [&](float px, float py) { return std::max(frame(px, py) + 8, std::abs((px - cx) + (py - cy)) - 2.f); },
        kFrame);
    c.Fill(
        b, [&](float px, float py) { return std::max(frame(px, py) + 8, std::abs((px - cx) - (py - cy)) - 2.f); },
        kFrame);
    c.Fill(
        b,
        [&](float px, float py) {
            return std::max(frame(px, py) + 7, SdCircle(px, py, cx - r * 0.3f, cy - r * 0.3f, r * 0.22f));
        },
        WithAlpha(Color::white(), 0.5f));
    c.Stroke(b, frame, 2, WithAlpha(kInk, 0.55f));
}

void Door(Canvas& c, const Storey& s, float cx) {
    const float w = 78, bottom = H - kPlinth, top = kEaves + 44, x = cx - w / 2;
    const Color wood = Hex(0x9B5A3C);
    auto door = [&](float px, float py) {
        float r = w / 2;
        // The body runs 6 px below the wall's end, beyond the box and under the plinth, so neither
        // the frame nor the outline draws a line across the threshold.
        return std::min(SdRoundRect(px, py, x, top + r, w, bottom - top - r + 6, 0),
                        std::max(SdCircle(px, py, cx, top + r, r), py - (top + r + 1)));
    };
    // Subtracting grows the shape, giving a frame 7 px wide around the door. It is filled first
    // and the door then painted over its middle.
    auto frame = [&](float px, float py) { return door(px, py) - 7; };
    Box b = Box::Of(x - 10, top - 10, w + 20, bottom - top + 10);
    c.Shadow(b, frame, 4, WithAlpha(kInk, 0.3f), 2, 2);
    c.Fill(b, frame, kFrame);
    c.Fill(b, door, VGradient{top, bottom, Tint(wood, 0.08f), Shade(wood, 0.8f)});
    // Two raised panels and a half-moon light.
    for (float py0 : {top + 52.f, top + 106.f}) {
        for (float side : {-1.f, 1.f}) {
            // Puts the 24 px panels at cx - 30 to cx - 6 and cx + 6 to cx + 30, an even 6 px
            // either side of the centre. The knob lands on the lower right one, so it must be
            // painted after them.
            float px0 = cx + side * 18 - 12;
            auto panel = [&](float px, float py) { return SdRoundRect(px, py, px0, py0, 24, 44, 4); };
            c.Fill(b, panel, Shade(wood, 0.86f));
            c.Stroke(b, panel, 1.5f, WithAlpha(Tint(wood, 0.4f), 0.6f));
        }
    }
    c.Fill(
        b, [&](float px, float py) { return std::max(door(px, py) + 8, py - (top + w / 2)); },
        VGradient{top, top + w / 2, kGlassTop, kGlassBottom});
    c.Fill(
        b,
        [&](float px, float py) {
            return std::max(door(px, py) + 8, std::min(std::abs(px - cx) - 1.5f, std::abs(py - (top + w / 2)) - 1.5f));
        },
        kFrame);
    // Knob.
    c.Fill(
        Box::Around(cx + 26, top + 110, 6, 6),
        [&](float px, float py) { return SdCircle(px, py, cx + 26, top + 110, 4.5f); }, Hex(0xF7D37A));
    c.Stroke(b, door, 2, WithAlpha(kInk, 0.55f));
    // Awning over the door in the accent colour, scalloped edge.
    const float ay = top - 14, aw = w + 40, ax = cx - aw / 2;
    auto awning = [&](float px, float py) {
        float body = SdRoundRect(px, py, ax, ay, aw, 16, 4);
        float scallop = 1e9f;
        for (int i = 0; i < 6; ++i)
            scallop = std::min(scallop, SdCircle(px, py, ax + aw * (i + 0.5f) / 6, ay + 16, aw / 12));
        // Six discs of radius aw / 12 just touch each other, and the cut at ay + 14 drops their
        // upper parts, leaving a hem that overlaps the 16 px body by 2 px.
        return std::min(body, std::max(scallop, ay + 14 - py));
    };
    Box ab = Box::Of(ax, ay, aw, 30);
    c.Shadow(ab, awning, 4, WithAlpha(kInk, 0.35f), 0, 4);
    // Stripes are as wide as the scallops, so each scallop has a single colour, starting with the
    // accent on the left.
    c.Fill(ab, awning, [&](float px, float) { return int((px - ax) / (aw / 6)) % 2 ? kFrame : s.pal.accent; });
    c.Stroke(ab, awning, 2, WithAlpha(kInk, 0.5f));
    (void)s;
}

// Must follow the windows, since the railing stands in front of their lower part. With y = 210 the
// rail starts at row 170, while the window frames end at row 192.
void Balcony(Canvas& c, const Storey& s, float x0, float x1, float y) {
    // A slab and a railing of balusters across the lower part of the storey.
    auto slab = [&](float px, float py) { return SdRoundRect(px, py, x0, y, x1 - x0, 10, 3); };
    Box b = Box::Of(x0, y - 40, x1 - x0, 56);
    c.Shadow(Box::Of(x0, y, x1 - x0, 10), slab, 4, WithAlpha(kInk, 0.35f), 0, 4);
    for (float bx = x0 + 10; bx < x1 - 6; bx += 16) {
        // Posts begin 2 px under the rail's lower edge and end 2 px inside the slab. Rail and slab
        // are painted afterwards and cover both ends.
        auto post = [&](float px, float py) { return SdRoundRect(px, py, bx - 2.5f, y - 34, 5, 36, 2); };
        Box pb = Box::Of(bx - 2.5f, y - 34, 5, 36);
        c.Fill(pb, post, Color::white());
        c.Stroke(pb, post, 1.2f, WithAlpha(kInk, 0.4f));
    }
    auto rail = [&](float px, float py) { return SdRoundRect(px, py, x0 + 2, y - 40, x1 - x0 - 4, 8, 3); };
    Box rb = Box::Of(x0, y - 40, x1 - x0, 8);
    c.Fill(rb, rail, Color::white());
    c.Stroke(rb, rail, 1.5f, WithAlpha(kInk, 0.5f));
    b = Box::Of(x0, y, x1 - x0, 10);
    c.Fill(b, slab, VGradient{y, y + 10, Tint(s.pal.trim, 0.2f), Shade(s.pal.trim, 0.85f)});
    c.Stroke(b, slab, 1.5f, WithAlpha(kInk, 0.5f));
}

}  // namespace

// The house sprites are painted in two bands of rows, each by its own run of this function and
// possibly on different threads. It must therefore give the same picture on every run and keep no
// shared state that changes.
Canvas PaintHouse(int index) {
    // Wraps any index into the table, negative ones included: 7 gives storey 1 and -1 gives storey
    // 5.
    const Storey& s = kStoreys[((index % kHouseCount) + kHouseCount) % kHouseCount];
    Canvas c(kHouseWidth, kHouseHeight);
    Wall(c, s);

    const float winTop = kEaves + 48, winH = 110;
    const float inner0 = kPier + 20, inner1 = W - kPier - 20;
    if (s.door) {
        // The count of storeys is even, so wrapping keeps an index odd or even and the door stays
        // with its storey: storey 1 has it at x = 240, storey 4 at x = 144.
        const float doorX = index % 2 ? W * 0.5f : W * 0.3f;
        Door(c, s, doorX);
        // Windows in the wider space left and right of the door.
        if (s.feature == Feature::Round) {
            RoundWindow(c, W * 0.78f, winTop + 50, 44);
            RoundWindow(c, W * 0.2f, winTop + 50, 34);
        } else {
            Window(c, s, (inner0 + doorX - 50) * 0.5f, winTop, 88, winH);
            Window(c, s, (doorX + 50 + inner1) * 0.5f, winTop, 88, winH);
        }
    } else {
        const int n = s.windows;
        const float span = inner1 - inner0;
        // The 408 px between the insets are shared equally. Three windows get 136 px each, enough
        // for 80 px plus 48 for shutters. Four get 102 px, where the usual 86 px plus a sill 16 px
        // wider would make neighbouring sills touch, hence 66.
        const float w = s.feature == Feature::Shutters ? 80 : (n == 4 ? 66 : 86);
        for (int i = 0; i < n; ++i) {
            float cx = inner0 + span * (i + 0.5f) / n;
            Window(c, s, cx, winTop, w, s.feature == Feature::Arched ? winH + 6 : winH);
        }
        if (s.feature == Feature::Balcony) Balcony(c, s, inner0 - 4, inner1 + 4, winTop + winH + 18);
    }

    // Eaves and base line come last so that they overlap whatever the wall's fittings left in
    // those rows.
    Eaves(c, s);
    Plinth(c, s);
    // Thin side outlines so two storeys of the same colour still read as a block.
    c.Fill(
        {0, 0, 3, int(H)}, [](float px, float) { return px - 2.f; }, WithAlpha(kInk, 0.5f));
    c.Fill(
        {int(W) - 3, 0, int(W), int(H)}, [](float px, float) { return (W - 2.f) - px; }, WithAlpha(kInk, 0.5f));
    return c;
}

}  // namespace hs::art
