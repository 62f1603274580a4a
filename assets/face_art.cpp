// The four faces of a mood bubble, two frames each, drawn as ink strokes on a clear ground: the
// bubble's round backdrop gives the colour. Frames: 0 the face, 1 its small movement (a twitch,
// a blink, a wider smile) that the mood's animation swaps in.
#include <algorithm>
#include <cmath>

#include "assets/art_parts.h"

namespace hs::art {

namespace {
const Color kFaceInk = Hex(0x3A2E3F);

// A ring of radius r and half width w around (cx, cy), kept to the lower half (a smile) or the
// upper half (a frown, or an eye closed in a laugh).
float Arc(float px, float py, float cx, float cy, float r, float w, bool lower) {
    const float ring = std::abs(SdCircle(px, py, cx, cy, r)) - w;
    return std::max(ring, lower ? cy - py : py - cy);
}

float Eyes(float px, float py, float y, float r) {
    return std::min(SdCircle(px, py, 33, y, r), SdCircle(px, py, 63, y, r));
}

float ClosedEyes(float px, float py, float y) {
    return std::min(SdSegment(px, py, 26, y, 40, y, 3), SdSegment(px, py, 56, y, 70, y, 3));
}
}  // namespace

Canvas PaintFace(int mood, int frame) {
    Canvas c(96, 96);
    const Box all{0, 0, 96, 96};
    const bool alt = frame != 0;
    auto paint = [&](auto&& dist) {
        c.Shadow(all, dist, 2, WithAlpha(Color::white(), 0.35f), 0, 1);
        c.Fill(all, dist, kFaceInk);
    };
    switch (mood) {
        case 0:  // anger: brows pulled down to the middle, a frown; the brows twitch
            paint([&](float px, float py) {
                const float b = alt ? 3.0f : 0.0f;
                float d = std::min(SdSegment(px, py, 22, 28 + b, 41, 36 + b, 3.5f),
                                   SdSegment(px, py, 55, 36 + b, 74, 28 + b, 3.5f));
                d = std::min(d, Eyes(px, py, 46, 5));
                return std::min(d, Arc(px, py, 48, 80, alt ? 13.0f : 15.0f, 3.2f, false));
            });
            break;
        case 1:  // cursing: crossed eyes and a zigzag mouth that jitters
            paint([&](float px, float py) {
                float d = 1e9f;
                for (float ex : {33.0f, 63.0f}) {
                    d = std::min(d, SdSegment(px, py, ex - 7, 37, ex + 7, 51, 3));
                    d = std::min(d, SdSegment(px, py, ex - 7, 51, ex + 7, 37, 3));
                }
                const float shift = alt ? 4.0f : 0.0f;
                const float xs[5] = {24, 36, 48, 60, 72};
                for (int i = 0; i < 4; ++i) {
                    const float y0 = (i % 2 == 0 ? 64.0f : 74.0f) + (alt ? -shift * (i % 2 ? 1 : -1) * 0.5f : 0);
                    const float y1 = (i % 2 == 0 ? 74.0f : 64.0f) + (alt ? shift * (i % 2 ? 1 : -1) * 0.5f : 0);
                    d = std::min(d, SdSegment(px, py, xs[i], y0, xs[i + 1], y1, 3));
                }
                return d;
            });
            break;
        case 2:  // happiness: laughing eyes and a big smile that opens
            paint([&](float px, float py) {
                float d = std::min(Arc(px, py, 33, 46, 8, 3, false), Arc(px, py, 63, 46, 8, 3, false));
                if (alt) {
                    // The open mouth: the lower half of a disc.
                    d = std::min(d, std::max(SdCircle(px, py, 48, 58, 19), 58 - py));
                } else {
                    d = std::min(d, Arc(px, py, 48, 56, 19, 3.5f, true));
                }
                return d;
            });
            break;
        default:  // satisfaction: calm eyes that blink and a gentle smile
            paint([&](float px, float py) {
                const float eyes = alt ? ClosedEyes(px, py, 42) : Eyes(px, py, 42, 6.5f);
                return std::min(eyes, Arc(px, py, 48, 54, 16, 4.2f, true));
            });
            break;
    }
    return c;
}

}  // namespace hs::art
