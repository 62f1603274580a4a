#include "engine/render/sdl_draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "engine/core/log.h"

namespace hs {

namespace {
Uint8 To8(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
/// The pixel an edge at `v` falls on. Edges a few millionths either side of a half (the same
/// edge reached by two sums, at scales such as 0.5625 that put many edges on halves) round the
/// same way.
int PixelEdge(float v) { return static_cast<int>(std::floor(v + 0.5f + 1e-3f)); }
}  // namespace

struct SdlDrawListRenderer::RectCopy {
    SDL_Rect src;
    SDL_Rect dst;  ///< whole pixels, from edges rounded alike (see PixelEdge)
    Color color;
    SDL_Texture* from = nullptr;  ///< the texture it is copied from (the picture or a resampled copy)
};

struct SdlDrawListRenderer::Scratch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<RectCopy> rects;
};

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), scratch_(std::make_unique<Scratch>()) {
    SDL_RendererInfo info{};
    accelerated_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    targets_ = SDL_RenderTargetSupported(renderer) == SDL_TRUE;
}

SdlDrawListRenderer::~SdlDrawListRenderer() {
    if (backdrop_.texture) SDL_DestroyTexture(backdrop_.texture);
    for (auto& [key, c] : resampled_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    for (auto& [id, u] : uploads_)
        if (u.texture) SDL_DestroyTexture(u.texture);
}

SdlDrawListRenderer::Upload* SdlDrawListRenderer::Prepare(const std::shared_ptr<Texture>& tex) {
    Upload& u = uploads_[tex->id()];
    if (u.texture && (u.width != tex->width() || u.height != tex->height())) {
        tints_.erase(u.texture);
        SDL_DestroyTexture(u.texture);
        u.texture = nullptr;
    }
    if (!u.texture) {
        u.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tex->width(), tex->height());
        if (!u.texture) {
            Log::Error("cannot create a texture for '" + tex->name() + "': " + SDL_GetError());
            uploads_.erase(tex->id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
        u.blending = true;
        u.source = tex;
        u.width = tex->width();
        u.height = tex->height();
        u.version = 0;
        u.filter = !tex->filter;  // forces the scale mode below
    }
    if (u.version != tex->version()) {
        SDL_UpdateTexture(u.texture, nullptr, tex->pixels().data(), tex->width() * 4);
        u.version = tex->version();
        // Pixels are R, G, B, A in memory order: alpha is the top byte of each word.
        u.opaque =
            std::all_of(tex->pixels().begin(), tex->pixels().end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
        ++uploadCount_;
    }
    if (u.filter != tex->filter) {
        SDL_SetTextureScaleMode(u.texture, tex->filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        u.filter = tex->filter;
    }
    return &u;
}

void SdlDrawListRenderer::EvictDead() {
    // Resampled copies not drawn in the last two frames go (a moving or animated picture asks
    // for a new size every frame and never gets one made).
    for (auto it = resampled_.begin(); it != resampled_.end();) {
        if (it->second.lastFrame + 2 < frame_) {
            tints_.erase(it->second.texture);
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = resampled_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.source.expired()) {
            tints_.erase(it->second.texture);
            SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

// A batch made only of axis-aligned, evenly coloured textured quads (the pictures and texts of
// an interface) is drawn as rectangle copies: SDL copies and stretches rectangles far faster
// than it fills triangles, above all in the software renderer.
bool SdlDrawListRenderer::DrawAsRects(const DrawBatch& b, SDL_Texture* tex) {
    const size_t quads = b.indices.size() / 6;
    if (quads == 0 || b.indices.size() % 6 != 0 || b.vertices.size() != quads * 4) return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return false;
    auto& rects = scratch_->rects;
    rects.clear();
    for (size_t q = 0; q < quads; ++q) {
        const int* ix = &b.indices[q * 6];
        const int base = static_cast<int>(q * 4);
        if (ix[0] != base || ix[1] != base + 1 || ix[2] != base + 2 || ix[3] != base || ix[4] != base + 2 ||
            ix[5] != base + 3)
            return false;
        const DrawVertex* v = &b.vertices[q * 4];  // top-left, top-right, bottom-right, bottom-left
        // A quad whose corners are within ¾ pixel of axis-aligned (a resting house tilted by a
        // fraction of a degree) is copied as the rectangle between them: the tilt it loses is
        // below a pixel at every corner.
        auto near = [](float a, float b, float tol) { return std::fabs(a - b) <= tol; };
        constexpr float kPx = 0.75f, kUv = 1e-5f;
        if (!near(v[0].position.y, v[1].position.y, kPx) || !near(v[2].position.y, v[3].position.y, kPx) ||
            !near(v[0].position.x, v[3].position.x, kPx) || !near(v[1].position.x, v[2].position.x, kPx))
            return false;
        if (!near(v[0].uv.y, v[1].uv.y, kUv) || !near(v[2].uv.y, v[3].uv.y, kUv) || !near(v[0].uv.x, v[3].uv.x, kUv) ||
            !near(v[1].uv.x, v[2].uv.x, kUv))
            return false;
        if (!(v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color)) return false;
        const float u0 = v[0].uv.x, u1 = v[1].uv.x, t0 = v[0].uv.y, t1 = v[3].uv.y;
        const float x0 = 0.5f * (v[0].position.x + v[3].position.x), x1 = 0.5f * (v[1].position.x + v[2].position.x);
        const float y0 = 0.5f * (v[0].position.y + v[1].position.y), y1 = 0.5f * (v[2].position.y + v[3].position.y);
        // Mirrored quads (a flipped picture) keep the triangle path.
        if (!(u1 > u0) || !(t1 > t0) || !(x1 > x0) || !(y1 > y0)) return false;
        RectCopy r;
        r.src = {static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                 static_cast<int>(std::lround(t0 * static_cast<float>(th))), 0, 0};
        r.src.w = static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - r.src.x;
        r.src.h = static_cast<int>(std::lround(t1 * static_cast<float>(th))) - r.src.y;
        if (r.src.w <= 0 || r.src.h <= 0) return false;
        // Each edge is rounded on its own, so two quads that share an edge (the pieces of a
        // sliced picture) meet on the same pixel and leave no seam between them.
        const int px0 = PixelEdge(x0), px1 = PixelEdge(x1), py0 = PixelEdge(y0), py1 = PixelEdge(y1);
        r.dst = {px0, py0, px1 - px0, py1 - py0};
        r.color = v[0].color;
        rects.push_back(r);
    }
    // Each rectangle's source: a stretched picture that stays put is drawn from a copy made at
    // its drawn size, so each frame is a plain copy instead of a resampling.
    for (auto& r : rects) {
        r.from = tex;
        const int w = r.dst.w, h = r.dst.h;
        if (w <= 0 || h <= 0) {
            r.from = nullptr;
            continue;
        }  // narrower than half a pixel: nothing to copy
        if (w != r.src.w || h != r.src.h) {
            if (SDL_Texture* copy = Resampled(*b.texture, r.src.x, r.src.y, r.src.w, r.src.h, w, h, r.dst.x, r.dst.y)) {
                r.from = copy;
                r.src = {0, 0, w, h};
                SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
                SDL_GetTextureBlendMode(tex, &mode);
                SDL_SetTextureBlendMode(copy, mode);
            }
        }
    }
    for (size_t i = 0; i < rects.size();) {
        SDL_Texture* from = rects[i].from;
        size_t j = i + 1;
        while (j < rects.size() && rects[j].from == from) ++j;
        if (from) DrawRun(from, &rects[i], j - i);
        i = j;
    }
    return true;
}

void SdlDrawListRenderer::Tint(SDL_Texture* t, Color c) {
    const uint32_t mod = static_cast<uint32_t>(To8(c.r)) | static_cast<uint32_t>(To8(c.g)) << 8 |
        static_cast<uint32_t>(To8(c.b)) << 16 | static_cast<uint32_t>(To8(c.a)) << 24;
    auto [it, fresh] = tints_.try_emplace(t, 0xFFFFFFFFu);
    if (!fresh && it->second == mod) return;
    if (fresh && mod == 0xFFFFFFFFu) return;  // a texture starts untinted
    it->second = mod;
    SDL_SetTextureColorMod(t, mod & 255, (mod >> 8) & 255, (mod >> 16) & 255);
    SDL_SetTextureAlphaMod(t, mod >> 24);
}

void SdlDrawListRenderer::DrawRun(SDL_Texture* from, const RectCopy* r, size_t n) {
    if (n > 1 && accelerated_) {
        // One draw for the run, each rectangle's colour in its corners: a hardware renderer
        // pays per draw and per colour change, not per rectangle.
        int tw = 0, th = 0;
        SDL_QueryTexture(from, nullptr, nullptr, &tw, &th);
        auto& v = scratch_->vertices;
        auto& ix = scratch_->indices;
        v.clear();
        ix.clear();
        const float iw = 1.0f / static_cast<float>(tw), ih = 1.0f / static_cast<float>(th);
        for (size_t k = 0; k < n; ++k) {
            const SDL_Rect& d = r[k].dst;
            const SDL_Rect& s = r[k].src;
            const SDL_Color c{To8(r[k].color.r), To8(r[k].color.g), To8(r[k].color.b), To8(r[k].color.a)};
            const float x0 = static_cast<float>(d.x), y0 = static_cast<float>(d.y);
            const float x1 = static_cast<float>(d.x + d.w), y1 = static_cast<float>(d.y + d.h);
            const float u0 = static_cast<float>(s.x) * iw, v0 = static_cast<float>(s.y) * ih;
            const float u1 = static_cast<float>(s.x + s.w) * iw, v1 = static_cast<float>(s.y + s.h) * ih;
            const int base = static_cast<int>(v.size());
            v.push_back({{x0, y0}, c, {u0, v0}});
            v.push_back({{x1, y0}, c, {u1, v0}});
            v.push_back({{x1, y1}, c, {u1, v1}});
            v.push_back({{x0, y1}, c, {u0, v1}});
            for (int o : {0, 1, 2, 0, 2, 3}) ix.push_back(base + o);
        }
        Tint(from, Color::white());
        if (SDL_RenderGeometry(renderer_, from, v.data(), static_cast<int>(v.size()), ix.data(),
                               static_cast<int>(ix.size())) != 0)
            Log::Error(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
        return;
    }
    for (size_t k = 0; k < n; ++k) {
        Tint(from, r[k].color);
        if (SDL_RenderCopy(renderer_, from, &r[k].src, &r[k].dst) != 0)
            Log::Error(std::string("SDL_RenderCopy failed: ") + SDL_GetError());
    }
}

bool SdlDrawListRenderer::ResampleKey::operator<(const ResampleKey& o) const {
    return std::tie(texture, version, sx, sy, sw, sh, w, h) <
        std::tie(o.texture, o.version, o.sx, o.sy, o.sw, o.sh, o.w, o.h);
}

SDL_Texture* SdlDrawListRenderer::Resampled(const Texture& t, int sx, int sy, int sw, int sh, int w, int h, int x,
                                            int y) {
    if (sx < 0 || sy < 0 || sx + sw > t.width() || sy + sh > t.height()) return nullptr;
    ResampledCopy& c = resampled_[{t.id(), t.version(), sx, sy, sw, sh, w, h}];
    if (!c.seen || c.lastFrame != frame_) {
        // The first draw of this stretch in this frame: the places of the frame before are kept.
        c.running = c.seen && c.lastFrame + 1 == frame_ ? c.running + 1 : 1;
        c.lastPlaces = c.places;
        c.places = 0x243F6A8885A308D3ull;
        c.lastFrame = frame_;
        c.seen = true;
    }
    c.source = &t;
    c.places = (c.places ^ (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(y))) *
        1099511628211ull;
    return c.texture;
}

size_t SdlDrawListRenderer::resampledCopyCount() const {
    return static_cast<size_t>(
        std::count_if(resampled_.begin(), resampled_.end(), [](const auto& e) { return e.second.texture != nullptr; }));
}

void SdlDrawListRenderer::MakeResampled() {
    // A stretch is worth a copy once it rests (drawn at the same places two frames running) or
    // keeps its size while it moves (drawn in three frames running: a house as the camera
    // scrolls). One that changes size as it moves (a particle, a growing text) would be
    // resampled and thrown away frame after frame.
    constexpr int kMovingFrames = 3;
    for (auto& [key, c] : resampled_) {
        if (c.texture || !c.source || c.lastFrame != frame_) continue;
        if (c.running < kMovingFrames && !(c.running >= 2 && c.places == c.lastPlaces)) continue;
        const Texture& t = *c.source;
        const int sx = key.sx, sy = key.sy, sw = key.sw, sh = key.sh, w = key.w, h = key.h;
        // Each target pixel averages the source pixels under it, weighted by their alpha so that
        // transparent edges do not darken the colour.
        std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
        const auto& px = t.pixels();
        const float kx = static_cast<float>(sw) / static_cast<float>(w),
                    ky = static_cast<float>(sh) / static_cast<float>(h);
        for (int y = 0; y < h; ++y) {
            const int y0 = sy + static_cast<int>(std::floor(static_cast<float>(y) * ky));
            const int y1 = std::max(y0 + 1, sy + static_cast<int>(std::floor(static_cast<float>(y + 1) * ky)));
            for (int x = 0; x < w; ++x) {
                const int x0 = sx + static_cast<int>(std::floor(static_cast<float>(x) * kx));
                const int x1 = std::max(x0 + 1, sx + static_cast<int>(std::floor(static_cast<float>(x + 1) * kx)));
                uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
                for (int yy = y0; yy < std::min(y1, sy + sh); ++yy)
                    for (int xx = x0; xx < std::min(x1, sx + sw); ++xx) {
                        const uint32_t p =
                            px[static_cast<size_t>(yy) * static_cast<size_t>(t.width()) + static_cast<size_t>(xx)];
                        const uint32_t pa = p >> 24;
                        r += (p & 255) * pa;
                        g += ((p >> 8) & 255) * pa;
                        b += ((p >> 16) & 255) * pa;
                        a += pa;
                        ++n;
                    }
                uint32_t o = 0;
                if (a > 0 && n > 0)
                    o = static_cast<uint32_t>(r / a) | (static_cast<uint32_t>(g / a) << 8) |
                        (static_cast<uint32_t>(b / a) << 16) | (static_cast<uint32_t>((a + n / 2) / n) << 24);
                out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = o;
            }
        }
        c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (c.texture) SDL_UpdateTexture(c.texture, nullptr, out.data(), w * 4);
    }
    for (auto& [key, c] : resampled_) c.source = nullptr;  // the pictures are the frame's
}

bool SdlDrawListRenderer::FirstBatchCoversOpaquely(const DrawList& list, int width, int height) {
    if (list.batches().empty()) return false;
    const DrawBatch& b = list.batches().front();
    if (!b.texture || b.hasClip || b.vertices.size() != 4 || b.indices.size() != 6) return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const DrawVertex& v : b.vertices) {
        if (v.color.a < 1) return false;
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    const DrawVertex* v = b.vertices.data();
    const bool axisAligned = v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
        v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x;
    if (!axisAligned || x0 > 0 || y0 > 0 || x1 < static_cast<float>(width) || y1 < static_cast<float>(height))
        return false;
    Upload* u = Prepare(b.texture);
    return u && u->opaque;
}

void SdlDrawListRenderer::PrepareWindow(const DrawList& list, int x, int y, int w, int h, Color background) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) ow = oh = 0;
    const SDL_Rect vp{x, y, w, h};
    const bool covered = FirstBatchCoversOpaquely(list, w, h);
    windowCovered_ = covered;
    windowW_ = w;
    windowH_ = h;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (!covered) {
        SDL_RenderClear(renderer_);
    } else if (x > 0 || y > 0 || x + w < ow || y + h < oh) {
        // Only the bars: above, below, left and right of the viewport.
        const SDL_Rect bars[] = {
            {0, 0, ow, y}, {0, y + h, ow, oh - (y + h)}, {0, y, x, h}, {x + w, y, ow - (x + w), h}};
        for (const SDL_Rect& b : bars)
            if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);
    }
    SDL_RenderSetViewport(renderer_, &vp);
    if (!covered) {
        SDL_SetRenderDrawColor(renderer_, To8(background.r), To8(background.g), To8(background.b), 255);
        SDL_RenderFillRect(renderer_, nullptr);
    }
}

namespace {
// Every corner at zero alpha blends nothing in: a faded-out layer (a full-screen flash at rest)
// would otherwise cost a blend of every pixel it covers.
bool Invisible(const DrawBatch& b) {
    return b.indices.empty() ||
        std::all_of(b.vertices.begin(), b.vertices.end(), [](const DrawVertex& v) { return To8(v.color.a) == 0; });
}

// A batch's picture, geometry, colours and clip: equal digests draw the same pixels.
uint64_t DigestBatch(const DrawBatch& b) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return static_cast<uint64_t>(u);
    };
    add(b.texture ? b.texture->id() : 0);
    add(b.texture ? b.texture->version() : 0);
    add(b.texture ? static_cast<uint64_t>(b.texture->filter) : 0);
    add(b.hasClip ? bits(b.clip.x) << 32 ^ bits(b.clip.y) ^ bits(b.clip.width) << 16 ^ bits(b.clip.height) << 48 : 7);
    for (const DrawVertex& v : b.vertices) {
        add(bits(v.position.x) << 32 | bits(v.position.y));
        add(bits(v.uv.x) << 32 | bits(v.uv.y));
        add(bits(v.color.r) << 32 | bits(v.color.g));
        add(bits(v.color.b) << 32 | bits(v.color.a));
    }
    for (int i : b.indices) add(static_cast<uint64_t>(i));
    return h;
}
}  // namespace

SdlDrawListRenderer::PixelBox SdlDrawListRenderer::BoxOf(const DrawBatch& b) {
    if (Invisible(b)) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const DrawVertex& v : b.vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    if (b.hasClip) {
        x0 = std::max(x0, b.clip.x);
        y0 = std::max(y0, b.clip.y);
        x1 = std::min(x1, b.clip.maxX());
        y1 = std::min(y1, b.clip.maxY());
    }
    // A pixel of margin on each side: the rounding of the copies and the rasteriser's edges stay
    // inside it. Far-off or broken coordinates count as the whole plane.
    constexpr float kFar = 1e7f;
    if (!(x0 > -kFar && y0 > -kFar && x1 < kFar && y1 < kFar)) return {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    if (x1 < x0 || y1 < y0) return {};
    return {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
            static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
}

void SdlDrawListRenderer::DrawBatches(const DrawList& list, const std::vector<uint8_t>& pick, uint8_t want) {
    const auto& batches = list.batches();
    for (size_t i = 0; i < batches.size(); ++i) {
        if (!pick.empty() && (i >= pick.size() || pick[i] != want)) continue;
        const DrawBatch& b = batches[i];
        if (Invisible(b)) continue;
        SDL_Texture* tex = nullptr;
        if (b.texture) {
            Upload* u = Prepare(b.texture);
            if (!u) continue;
            tex = u->texture;
            // An opaque picture drawn at full alpha (the backgrounds) needs no blending, which
            // the software renderer does at a fraction of the cost.
            const bool blend = !u->opaque ||
                std::any_of(b.vertices.begin(), b.vertices.end(), [](const DrawVertex& v) { return v.color.a < 1; });
            if (blend != u->blending) {
                SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                u->blending = blend;
            }
        }
        if (b.hasClip) {
            // Whole pixels that the clip rect covers at least partly.
            int x0 = static_cast<int>(std::floor(b.clip.x)), y0 = static_cast<int>(std::floor(b.clip.y));
            int x1 = static_cast<int>(std::ceil(b.clip.maxX())), y1 = static_cast<int>(std::ceil(b.clip.maxY()));
            if (x1 <= x0 || y1 <= y0) continue;  // an empty clip shows nothing (SDL would read it as "no clip")
            SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderSetClipRect(renderer_, &r);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        if (tex && DrawAsRects(b, tex)) continue;
        scratch_->vertices.resize(b.vertices.size());
        for (size_t k = 0; k < b.vertices.size(); ++k) {
            const DrawVertex& v = b.vertices[k];
            scratch_->vertices[k] = SDL_Vertex{{v.position.x, v.position.y},
                                               {To8(v.color.r), To8(v.color.g), To8(v.color.b), To8(v.color.a)},
                                               {v.uv.x, v.uv.y}};
        }
        if (tex) Tint(tex, Color::white());  // the vertices carry the colours
        if (SDL_RenderGeometry(renderer_, tex, scratch_->vertices.data(), static_cast<int>(scratch_->vertices.size()),
                               b.indices.data(), static_cast<int>(b.indices.size())) != 0)
            Log::Error(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlDrawListRenderer::DrawBackdrop(const DrawList& list) {
    // Only for a window whose first batch paints the whole viewport opaquely: what lies on it
    // and stays the same from frame to frame (the sky, the city, the ground, the houses at rest,
    // the interface) is drawn once into a picture of the viewport's size, and each later frame
    // copies that picture and draws only the rest. A batch that stays the same may join the
    // picture although batches before it move, as long as none of those can touch its pixels:
    // two draws that share no pixel come out the same in either order.
    Backdrop& bd = backdrop_;
    const auto& batches = list.batches();
    const size_t n = batches.size();
    held_.assign(n, 0);
    std::swap(bd.runs, bd.lastRuns);
    bd.runs.clear();
    if (!targets_ || !windowCovered_ || n == 0) return false;
    bd.digests.resize(n);
    bd.boxes.resize(n);
    for (size_t i = 0; i < n; ++i) {
        bd.digests[i] = DigestBatch(batches[i]);
        bd.boxes[i] = BoxOf(batches[i]);
        const auto last = bd.lastRuns.find(bd.digests[i]);
        bd.runs[bd.digests[i]] = last == bd.lastRuns.end() ? 0 : last->second + 1;
    }
    const int w = windowW_, h = windowH_;

    // The batches the picture can stand for: the first one, then in order each that may move
    // before everything drawn after the picture so far. `take` says which may join.
    auto mark = [&](std::vector<uint8_t>& into, auto&& take) {
        bd.passed.clear();
        size_t count = 0;
        for (size_t i = 0; i < n; ++i) {
            const bool clear = std::none_of(bd.passed.begin(), bd.passed.end(),
                                            [&](const PixelBox& p) { return p.overlaps(bd.boxes[i]); });
            if ((i == 0 || clear) && take(i)) {
                into[i] = 1;
                ++count;
            } else {
                into[i] = 0;
                if (i == 0) return count;  // the picture always starts with the covering batch
                bd.passed.push_back(bd.boxes[i]);
            }
        }
        return count;
    };
    // The picture made earlier, when this frame still has its batches where it may use them.
    size_t heldCount = 0;
    bool reuse = false;
    if (bd.texture && bd.w == w && bd.h == h && !bd.held.empty()) {
        size_t next = 0;
        heldCount = mark(held_, [&](size_t i) {
            if (next < bd.held.size() && bd.digests[i] == bd.held[next]) {
                ++next;
                return true;
            }
            return false;
        });
        reuse = next == bd.held.size();
    }
    // A layer joins once it has stayed the same for this many frames.
    constexpr int kSettleFrames = 4;
    std::vector<uint8_t>& settled = bd.settled;
    settled.assign(n, 0);
    const size_t settledCount = mark(settled, [&](size_t i) { return bd.runs[bd.digests[i]] >= kSettleFrames; });
    if (!reuse || settledCount > heldCount) {
        // Worth a picture once at least two layers have stayed put.
        if (settledCount < 2) {
            if (!reuse) return false;
        } else {
            if (!bd.texture || bd.w != w || bd.h != h) {
                if (bd.texture) SDL_DestroyTexture(bd.texture);
                bd.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
                bd.w = w;
                bd.h = h;
                bd.held.clear();
                if (!bd.texture) {
                    targets_ = false;  // this renderer cannot draw into pictures: draw every layer
                    return false;
                }
                SDL_SetTextureBlendMode(bd.texture, SDL_BLENDMODE_NONE);
            }
            SDL_Rect viewport;
            SDL_RenderGetViewport(renderer_, &viewport);
            if (SDL_SetRenderTarget(renderer_, bd.texture) != 0) {
                targets_ = false;
                bd.held.clear();
                return false;
            }
            SDL_RenderSetViewport(renderer_, nullptr);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            DrawBatches(list, settled, 1);
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderSetViewport(renderer_, &viewport);
            bd.held.clear();
            for (size_t i = 0; i < n; ++i)
                if (settled[i]) bd.held.push_back(bd.digests[i]);
            held_.swap(settled);
        }
    }
    return Copy(bd);
}

bool SdlDrawListRenderer::Copy(const Backdrop& bd) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Rect dst{0, 0, bd.w, bd.h};
    return SDL_RenderCopy(renderer_, bd.texture, nullptr, &dst) == 0;
}

void SdlDrawListRenderer::Render(const DrawList& list) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const bool fromPicture = DrawBackdrop(list);
    windowCovered_ = false;
    if (!fromPicture) held_.clear();
    fromPicture_ = static_cast<size_t>(std::count(held_.begin(), held_.end(), uint8_t{1}));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawBatches(list, held_, 0);
    for (const DrawList::Line& l : list.lines()) {
        SDL_SetRenderDrawColor(renderer_, To8(l.color.r), To8(l.color.g), To8(l.color.b), To8(l.color.a));
        SDL_RenderDrawLineF(renderer_, l.a.x, l.a.y, l.b.x, l.b.y);
    }
    MakeResampled();
    EvictDead();
}

}  // namespace hs
