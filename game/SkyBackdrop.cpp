#include "game/SkyBackdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

using namespace hs;

namespace hs::game {

namespace {
float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

SkyBackdrop::分层 SkyBackdrop::按高度(float m) {
    分层 l;
    l.云量 = Smooth(40, 110, m) * (1 - Smooth(300, 400, m));
    l.高空 = Smooth(120, 260, m);
    l.黄昏 = Smooth(250, 360, m);
    l.夜空 = Smooth(370, 480, m);
    return l;
}

Color SkyBackdrop::天顶色(float m) {
    const 分层 l = 按高度(m);
    Color c{0.243f, 0.608f, 0.878f, 1};                     // the town's sky
    c = Lerp(c, Color{0.078f, 0.298f, 0.663f, 1}, l.高空);  // high sky
    c = Lerp(c, Color{0.255f, 0.180f, 0.431f, 1}, l.黄昏);  // dusk
    c = Lerp(c, Color{0.027f, 0.039f, 0.118f, 1}, l.夜空);  // night
    return c;
}

void SkyBackdrop::OnStart() {
    if (!云图 && !云朵.empty() && 云朵[0].image) 云图 = 云朵[0].image->sprite;
    Apply(0);
}

Rect SkyBackdrop::Cover() {
    auto* root = dynamic_cast<UiRect*>(transform());
    if (!root) return {};
    const Rect r = root->rect();
    float left = 0, right = 0, below = 0, above = 0;
    if (相机) {
        // The canvas fills the camera's view; the screen round it is the unsafe bands.
        const Rect view = 相机->pixelRect();
        if (view.width > 0 && view.height > 0) {
            const float sx = r.width / view.width, sy = r.height / view.height;
            left = view.x * sx;
            right = std::max(0.0f, static_cast<float>(Screen::width) - view.maxX()) * sx;
            below = view.y * sy;
            above = std::max(0.0f, static_cast<float>(Screen::height) - view.maxY()) * sy;
        }
    }
    if (天空) {
        if (auto* sky = 天空->sceneObject()->Get<UiRect>()) {
            if (sky->minEdge() != Vector2{-left, -below}) sky->set_minEdge({-left, -below});
            if (sky->maxEdge() != Vector2{right, above}) sky->set_maxEdge({right, above});
        }
    }
    // From the canvas's centre, where the clouds are placed.
    return {-r.width * 0.5f - left, -r.height * 0.5f - below, r.width + left + right, r.height + below + above};
}

void SkyBackdrop::OnLateFrame() {
    const float camY = 相机 ? 相机->transform()->position().y : 起点Y;
    const float metres = std::max(0.0f, camY - 起点Y) * 10.0f;
    if (metres != 高度_) Apply(metres);
    const Rect covered = Cover();
    PlaceClouds(camY, 按高度(metres).云量, covered);
}

void SkyBackdrop::PlaceClouds(float camY, float fade, const Rect& covered) {
    // The fade in steps, like the sky's blend: a step a picture, with the fade in its alpha,
    // drawn at full colour (a picture faded by its colour blends far slower).
    const int step = static_cast<int>(std::lround(std::clamp(fade, 0.0f, 1.0f) * 混合级数));
    if (camY == placedCamY_ && step == placedStep_ && covered == placedFor_) return;
    placedCamY_ = camY;
    placedStep_ = step;
    placedFor_ = covered;
    if (step > 0 && step != cloudStep_ && 云图 && 云图->texture) {
        cloudStep_ = step;
        if (step == 混合级数) {
            cloudShown_ = 云图;
        } else {
            const std::shared_ptr<Texture> full = 云图->texture;
            const float k = static_cast<float>(step) / 混合级数;
            auto tex = std::make_shared<Texture>(full->width(), full->height(), "cloud_fade",
                                                 [full, k](std::vector<uint32_t>& out) {
                                                     out = full->pixels();
                                                     for (uint32_t& p : out) {
                                                         const auto a = static_cast<uint32_t>((p >> 24) * k + 0.5f);
                                                         p = (p & 0x00FFFFFFu) | (a << 24);
                                                     }
                                                 });
            tex->filter = full->filter;
            auto sprite = std::make_shared<Sprite>(*云图);
            sprite->texture = tex;
            sprite->name = "cloud_fade";
            cloudShown_ = sprite;
        }
    }
    const float viewUnits = 相机 && 相机->orthoSize > 0 ? 相机->orthoSize * 2 : 12.0f;
    auto* root = dynamic_cast<UiRect*>(transform());
    const float viewHeight = root ? root->rect().height : 0;
    const float ppu = viewHeight > 0 ? viewHeight / viewUnits : 1.0f;
    // The clouds' space repeats every `span` units, more than the window, so a cloud leaves at
    // the bottom before it comes back at the top.
    const float span = covered.height / ppu * 1.6f;
    const float middle = covered.center().y / ppu;
    const float centre = camY * 视差;
    // The clouds are laid out for the 720 × 1280 design and scaled with the view's area (a wide
    // view does not make them tall); they go round sideways across the whole window.
    const float w = root ? root->rect().width : 0;
    const float k = w > 0 && viewHeight > 0 ? std::sqrt(w / 720.0f * (viewHeight / 1280.0f)) : 1.0f;
    const float left = covered.x / k, right = covered.maxX() / k;
    const float climbed = camY - 起点Y;
    for (云& c : 云朵) {
        if (!c.rect) continue;
        const bool on = step > 0;
        if (c.rect->sceneObject()->selfActive() != on) c.rect->sceneObject()->SetActive(on);
        if (!on) continue;
        // Round a loop a cloud's width longer than the window and the cloud: it is out of
        // sight for a while before it comes in at the other side.
        const float cw = c.rect->rect().width;
        const float wrapW = right - left + 2 * cw;
        float x = std::fmod(c.x + c.漂移 * climbed - left + cw, wrapW);
        if (x < 0) x += wrapW;
        x += left - cw;
        float dy = std::fmod(c.高度 - centre - middle + span * 0.5f, span);
        if (dy < 0) dy += span;
        dy += middle - span * 0.5f;
        c.rect->set_localScale({k, k, 1});
        c.rect->set_offset({x * k, dy * ppu});
        if (c.image) {
            if (c.image->sprite != cloudShown_) c.image->sprite = cloudShown_;
            if (c.image->color != Color::white()) c.image->color = Color::white();
        }
    }
}

namespace {
// One channel of 0xAABBGGRR.
inline float Ch(uint32_t p, int c) { return static_cast<float>((p >> (8 * c)) & 0xFF); }

/// The colour of `t` at (u, v) in 0..1 from the top left, bilinear.
void Sample(const Texture& t, float u, float v, float out[3]) {
    const auto& px = t.pixels();
    const int w = t.width(), h = t.height();
    const float fx = std::clamp(u * w - 0.5f, 0.0f, static_cast<float>(w - 1));
    const float fy = std::clamp(v * h - 0.5f, 0.0f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float ax = fx - x0, ay = fy - y0;
    const uint32_t a = px[y0 * w + x0], b = px[y0 * w + x1], c = px[y1 * w + x0], d = px[y1 * w + x1];
    for (int k = 0; k < 3; ++k) {
        const float top = Ch(a, k) + (Ch(b, k) - Ch(a, k)) * ax;
        const float bottom = Ch(c, k) + (Ch(d, k) - Ch(c, k)) * ax;
        out[k] = top + (bottom - top) * ay;
    }
}

/// The blend of the bands at a, b, c (high sky, dusk, night) into `out` (混合宽 × 混合高).
void Paint(std::vector<uint32_t>& out, const Sprite* town, const Sprite* high, const Sprite* dusk, const Sprite* night,
           float a, float b, float c) {
    const int W = SkyBackdrop::混合宽, H = SkyBackdrop::混合高;
    // Start from the highest band that covers the ones below it.
    const Sprite* base = c >= 1 ? night : b >= 1 ? dusk : a >= 1 ? high : town;
    const float wa = base == town ? a : 0, wb = (base == town || base == high) ? b : 0;
    out.resize(static_cast<size_t>(W) * H);
    float col[3] = {0, 0, 0}, over[3];
    for (int y = 0; y < H; ++y) {
        const float v = (y + 0.5f) / H;
        // The high sky and dusk are upright gradients: one sample a row.
        float hi[3] = {0, 0, 0}, du[3] = {0, 0, 0};
        if (wa > 0 && high) Sample(*high->texture, 0.5f, v, hi);
        if (wb > 0 && dusk) Sample(*dusk->texture, 0.5f, v, du);
        for (int x = 0; x < W; ++x) {
            const float u = (x + 0.5f) / W;
            if (base && base->texture) Sample(*base->texture, u, v, col);
            if (wa > 0)
                for (int k = 0; k < 3; ++k) col[k] += (hi[k] - col[k]) * wa;
            if (wb > 0)
                for (int k = 0; k < 3; ++k) col[k] += (du[k] - col[k]) * wb;
            if (c > 0 && c < 1 && night) {
                Sample(*night->texture, u, v, over);
                for (int k = 0; k < 3; ++k) col[k] += (over[k] - col[k]) * c;
            }
            uint32_t p = 0xFF000000u;
            for (int k = 0; k < 3; ++k) p |= static_cast<uint32_t>(std::clamp(col[k] + 0.5f, 0.0f, 255.0f)) << (8 * k);
            out[static_cast<size_t>(y) * W + x] = p;
        }
    }
}
}  // namespace

void SkyBackdrop::Apply(float metres) {
    高度_ = metres;
    const 分层 l = 按高度(metres);
    if (相机) 相机->clearColor = 天顶色(metres);
    if (!天空) return;
    // The blend in steps: a step a picture.
    auto step = [](float a) { return static_cast<int>(std::lround(a * 混合级数)); };
    const int high = step(l.高空), dusk = step(l.黄昏), night = step(l.夜空);
    // A band wholly shown is its own picture; between two bands, their blend.
    std::shared_ptr<Sprite> show;
    if (night == 混合级数) show = 夜空图;
    else if (dusk == 混合级数 && night == 0) show = 黄昏图;
    else if (high == 混合级数 && dusk == 0) show = 高空图;
    else if (high == 0) show = 城镇图;
    if (!show) {
        if (baked_[0] != high || baked_[1] != dusk || baked_[2] != night) Bake(high, dusk, night);
        show = mix_;
    }
    if (show && 天空->sprite != show) 天空->sprite = show;
}

void SkyBackdrop::Bake(int high, int dusk, int night) {
    baked_[0] = high;
    baked_[1] = dusk;
    baked_[2] = night;
    ++bakes_;
    // A new picture for each step, painted when first drawn: a run that draws nothing paints
    // nothing, and the renderer's copies of the last step go with it.
    const float a = static_cast<float>(high) / 混合级数, b = static_cast<float>(dusk) / 混合级数,
                c = static_cast<float>(night) / 混合级数;
    auto tex = std::make_shared<Texture>(
        混合宽, 混合高, "sky_mix",
        [town = 城镇图, hi = 高空图, du = 黄昏图, ni = 夜空图, a, b, c](std::vector<uint32_t>& out) {
            Paint(out, town.get(), hi.get(), du.get(), ni.get(), a, b, c);
        });
    mix_ = Sprite::Create(tex, "sky_mix");
}

}  // namespace hs::game
