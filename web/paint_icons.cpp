// Paints the page's icons from the game's own emblem (the badge of assets/logo_art.cpp) for the
// web app manifest and the browser tab. Compiled and run on the build machine by
// scripts/build-web.sh (never part of the page); web/pack_page.py turns what it writes into PNGs.
//
//   paint_icons <out folder>
//
// Writes, as PAM pictures (RGB_ALPHA, straight alpha, rows from the top):
//   icon-<n>.pam           the round badge on a clear ground (n = 32, 180, 192, 512)
//   icon-maskable-<n>.pam  a full square of the badge's sky with the badge inside the centre
//                          circle a launcher's mask always keeps (n = 192, 512)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/art_parts.h"

namespace {

using hs::Color;

// Premultiplied pixels, so that averaging and scaling never bleed the colour of clear pixels.
struct Picture {
    int size = 0;
    std::vector<Color> px;
};

Picture FromCanvas(const hs::art::Canvas& c) {
    Picture p{c.width(), std::vector<Color>(size_t(c.width()) * c.height())};
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            Color s = c.At(x, y);
            p.px[size_t(y) * p.size + x] = {s.r * s.a, s.g * s.a, s.b * s.a, s.a};
        }
    return p;
}

// The picture `src` drawn into a square of `size` pixels, covering the centred square of
// `size * fill` pixels, over `ground` (a function of the pixel's row, premultiplied). Each
// destination pixel averages the source over its footprint (a tap per source pixel or more).
template <class Ground>
Picture Place(const Picture& src, int size, float fill, Ground&& ground) {
    Picture out{size, std::vector<Color>(size_t(size) * size)};
    const float inner = size * fill, off = (size - inner) * 0.5f, k = src.size / inner;
    const int n = std::clamp(int(std::ceil(k)), 2, 16);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color acc{0, 0, 0, 0};
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    float sx = (x + (i + 0.5f) / n - off) * k, sy = (y + (j + 0.5f) / n - off) * k;
                    int ix = int(std::floor(sx)), iy = int(std::floor(sy));
                    if (ix < 0 || iy < 0 || ix >= src.size || iy >= src.size) continue;
                    const Color& s = src.px[size_t(iy) * src.size + ix];
                    acc = {acc.r + s.r, acc.g + s.g, acc.b + s.b, acc.a + s.a};
                }
            const float taps = float(n * n);
            Color s{acc.r / taps, acc.g / taps, acc.b / taps, acc.a / taps};
            Color g = ground(float(y) / float(size));
            float t = 1 - s.a;
            out.px[size_t(y) * size + x] = {s.r + g.r * t, s.g + g.g * t, s.b + g.b * t, s.a + g.a * t};
        }
    return out;
}

bool WritePam(const std::string& path, const Picture& p) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", p.size, p.size);
    std::vector<unsigned char> row(size_t(p.size) * 4);
    auto to8 = [](float v) { return static_cast<unsigned char>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (int y = 0; y < p.size; ++y) {
        for (int x = 0; x < p.size; ++x) {
            const Color& c = p.px[size_t(y) * p.size + x];
            float inv = c.a > 0 ? 1 / c.a : 0;
            row[size_t(x) * 4 + 0] = to8(c.r * inv);
            row[size_t(x) * 4 + 1] = to8(c.g * inv);
            row[size_t(x) * 4 + 2] = to8(c.b * inv);
            row[size_t(x) * 4 + 3] = to8(c.a);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: paint_icons <out folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    const Picture badge = FromCanvas(hs::art::PaintGameLogo());
    const auto clear = [](float) { return Color{0, 0, 0, 0}; };
    // The badge's own sky, deep blue at the top to pale at the bottom.
    const Color top = hs::art::Hex(0x3E9BE0), bottom = hs::art::Hex(0xBFE8FF);
    const auto sky = [&](float t) {
        return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t, 1};
    };
    bool ok = true;
    for (int n : {32, 180, 192, 512})
        ok = WritePam(out + "/icon-" + std::to_string(n) + ".pam", Place(badge, n, 1, clear)) && ok;
    // A launcher may cut the square to a circle of 80% of its side: the badge keeps inside it.
    for (int n : {192, 512})
        ok = WritePam(out + "/icon-maskable-" + std::to_string(n) + ".pam", Place(badge, n, 0.78f, sky)) && ok;
    if (!ok) {
        std::fprintf(stderr, "paint_icons: cannot write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
