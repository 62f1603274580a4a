// Writes PNG contact sheets of the generated sprites (each on a checkerboard, plus a composed
// game view) so the art can be looked at:
//   assets_contact_sheet [output folder, default /tmp] [one sprite path]
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>

#include "assets/game_assets.h"
#include "assets/raster.h"
#include "engine/resources/resources.h"

using namespace hs;

namespace {

// `u` and `v` run from 0 to 1 across the picture; beyond its edges the outermost texels repeat.
Color Sample(const Texture& t, float u, float v) {
    // Bilinear, straight alpha weighted so transparent texels do not darken edges.
    float x = u * t.width() - 0.5f, y = v * t.height() - 0.5f;
    // Texel centres lie at halves: in a picture 4 wide, u = 0.5 gives x = 1.5, an even mix of
    // texels 1 and 2. At u = 0, x is -0.5, where a plain cast would round up to 0 and make `fx`
    // negative; floor gives -1 and a weight of 0.5.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    Color acc{0, 0, 0, 0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            int sx = std::clamp(x0 + i, 0, t.width() - 1), sy = std::clamp(y0 + j, 0, t.height() - 1);
            float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            Color c = t.GetPixel(sx, sy);
            // Half opaque red and half clear black sum to red 0.5 and alpha 0.5; the division at
            // the end makes that full red at half alpha, not dark red.
            acc = acc + Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a} * w;
        }
    if (acc.a <= 0) return Color::transparent();
    return {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a};
}

// Draws the picture scaled to `w` by `h`, over what the canvas already holds. Each canvas point is
// mapped back into the source, so enlarging leaves no holes.
void Blit(art::Canvas& c, const Texture& t, float x, float y, float w, float h) {
    c.Fill(
        art::Box::Of(x, y, w, h, 0),
        [&](float px, float py) { return std::max(art::SdRoundRect(px, py, x, y, w, h, 0), -0.5f); },
        [&](float px, float py) { return Sample(t, (px - x) / w, (py - y) / h); });
}

void Checker(art::Canvas& c) {
    c.FillAll([](float x, float y) {
        // Squares of 16 pixels, coloured by whether column plus row is odd: (20, 5) lies in 1 + 0
        // and is darker, (40, 5) in 2 + 0 and is lighter.
        return ((int(x) / 16 + int(y) / 16) % 2) ? Color{0.80f, 0.80f, 0.82f, 1} : Color{0.92f, 0.92f, 0.94f, 1};
    });
}

bool Save(const art::Canvas& c, const std::string& file) {
    auto tex = c.ToTexture("sheet");
    // The surface borrows the pixels without copying them, so `tex` must outlive it. ABGR8888
    // matches the texture's layout, with alpha in the top byte.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(tex->pixels().data(), tex->width(), tex->height(), 32,
                                                        tex->width() * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.c_str());
    return ok;
}

std::shared_ptr<Texture> Tex(const std::string& path) { return Resources::Load<Sprite>(path)->texture; }

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "/tmp";
    auto t0 = std::chrono::steady_clock::now();
    // No picture is named ahead here, so the time printed leaves out the pictures painted later,
    // on first use.
    assets::RegisterGameAssets();
    auto t1 = std::chrono::steady_clock::now();
    std::printf("RegisterGameAssets: %.1f ms\n", std::chrono::duration<double, std::milli>(t1 - t0).count());

    // One sprite alone, at its own size: assets_contact_sheet <folder> <sprite path>.
    if (argc > 2) {
        auto t = Tex(argv[2]);
        art::Canvas one(t->width(), t->height());
        Checker(one);
        Blit(one, *t, 0, 0, t->width(), t->height());
        return Save(one, dir + "/hs_sprite.png") ? 0 : 1;
    }
    // Every sprite at its own size on a checkerboard, packed in rows.
    {
        const int W = 1600, gap = 12;
        int x = gap, y = gap, rowH = 0;
        struct Place {
            std::shared_ptr<Texture> t;
            int x, y;
        };
        // Places are collected first because the sheet's height is known only once the last row is
        // full.
        std::vector<Place> places;
        for (const std::string& p : assets::GameSpritePaths()) {
            auto t = Tex(p);
            int w = t->width(), h = t->height();
            // Tall pictures are shown at half size: the map, 1600 by 1000, would not fit the
            // sheet's width with its gaps otherwise. The drawing loop below must halve by the same
            // test, or pictures would cover their neighbours.
            if (h > 600) {
                w /= 2;
                h /= 2;
            }
            // Pictures of 480 by 256 go at x = 12, 504 and 996; a fourth would need 1980 of the
            // 1600, so it opens a new row at y = 12 + 256 + 12 = 280.
            if (x + w + gap > W) {
                x = gap;
                y += rowH + gap;
                rowH = 0;
            }
            places.push_back({t, x, y});
            x += w + gap;
            rowH = std::max(rowH, h);
        }
        art::Canvas sheet(W, y + rowH + gap);
        Checker(sheet);
        for (auto& pl : places) {
            float w = pl.t->width(), h = pl.t->height();
            if (h > 600) {
                w /= 2;
                h /= 2;
            }
            Blit(sheet, *pl.t, pl.x, pl.y, w, h);
        }
        Save(sheet, dir + "/hs_sheet_all.png");
    }
    // The small pieces enlarged three times, to judge their edges.
    {
        const int W = 1600, gap = 12, k = 3;
        int x = gap, y = gap, rowH = 0;
        struct Place {
            std::shared_ptr<Texture> t;
            int x, y;
        };
        std::vector<Place> places;
        for (const std::string& p : assets::GameSpritePaths()) {
            auto t = Tex(p);
            // At most 200 a side means at most 600 when enlarged, so each one fits in a row.
            if (t->width() > 200 || t->height() > 200) continue;
            int w = t->width() * k, h = t->height() * k;
            if (x + w + gap > W) {
                x = gap;
                y += rowH + gap;
                rowH = 0;
            }
            places.push_back({t, x, y});
            x += w + gap;
            rowH = std::max(rowH, h);
        }
        art::Canvas sheet(W, y + rowH + gap);
        Checker(sheet);
        for (auto& pl : places) Blit(sheet, *pl.t, pl.x, pl.y, pl.t->width() * k, pl.t->height() * k);
        Save(sheet, dir + "/hs_sheet_small.png");
    }
    // The game view: sky, skyline, ground, a tower of houses, the crane above.
    {
        const float W = 720, H = 1280;
        art::Canvas v{int(W), int(H)};
        Blit(v, *Tex("Sprite/Scene/sky"), 0, 0, W, H);
        // Drawn from back to front. The skyline spans y = 820 to 1120 and the ground starts at
        // 1080, so its lowest 40 rows end up hidden and no gap can show.
        Blit(v, *Tex("Sprite/Scene/city"), 0, H - 200 - 300 + 40, W, 300);
        Blit(v, *Tex("Sprite/Scene/ground"), 0, H - 200, W, 200);
        const float hw = 300, hh = hw * 256 / 480;
        for (int i = 0; i < 6; ++i) {
            // The factor `(i > 0)` keeps the lowest house centred; those above it lean by 14 to
            // the right or 10 to the left in turn.
            float off = (i % 2 ? 14.f : -10.f) * (i > 0);
            Blit(v, *Tex("Sprite/House/house_" + std::to_string(i)), W / 2 - hw / 2 + off, H - 200 - hh * (i + 1), hw,
                 hh);
        }
        Blit(v, *Tex("Sprite/Crane/arm"), 0, 40, W, 80);
        Blit(v, *Tex("Sprite/Crane/gear"), W / 2 - 50, 30, 100, 100);
        // Three pieces of 64 reach from y = 80 to 272, and the hook starts at 270, so the two
        // overlap a little.
        for (int i = 0; i < 3; ++i) Blit(v, *Tex("Sprite/Crane/rope"), W / 2 - 4, 80 + i * 64, 8, 64);
        Blit(v, *Tex("Sprite/Crane/hook"), W / 2 - 32, 270, 64, 64);
        Save(v, dir + "/hs_sheet_game.png");
    }
    return 0;
}
