#include "engine/render/sdl_draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace hs {

namespace {
Uint8 To8(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

struct SdlDrawListRenderer::Scratch {
    std::vector<SDL_Vertex> vertices;
    struct RectCopy {
        SDL_Rect src;
        SDL_FRect dst;
        Color color;
    };
    std::vector<RectCopy> rects;
};

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), scratch_(std::make_unique<Scratch>()) {}

SdlDrawListRenderer::~SdlDrawListRenderer() {
    for (auto& [id, u] : uploads_)
        if (u.texture) SDL_DestroyTexture(u.texture);
}

SdlDrawListRenderer::Upload* SdlDrawListRenderer::Prepare(const std::shared_ptr<Texture>& tex) {
    Upload& u = uploads_[tex->id()];
    if (u.texture && (u.width != tex->width() || u.height != tex->height())) {
        SDL_DestroyTexture(u.texture);
        u.texture = nullptr;
    }
    if (!u.texture) {
        u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tex->width(), tex->height());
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
        u.opaque = std::all_of(tex->pixels().begin(), tex->pixels().end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
        ++uploadCount_;
    }
    if (u.filter != tex->filter) {
        SDL_SetTextureScaleMode(u.texture, tex->filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        u.filter = tex->filter;
    }
    return &u;
}

void SdlDrawListRenderer::EvictDead() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.source.expired()) {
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
        if (ix[0] != base || ix[1] != base + 1 || ix[2] != base + 2 || ix[3] != base || ix[4] != base + 2 || ix[5] != base + 3)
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
        Scratch::RectCopy r;
        r.src = {static_cast<int>(std::lround(u0 * static_cast<float>(tw))), static_cast<int>(std::lround(t0 * static_cast<float>(th))),
                 0, 0};
        r.src.w = static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - r.src.x;
        r.src.h = static_cast<int>(std::lround(t1 * static_cast<float>(th))) - r.src.y;
        if (r.src.w <= 0 || r.src.h <= 0) return false;
        r.dst = {x0, y0, x1 - x0, y1 - y0};
        r.color = v[0].color;
        rects.push_back(r);
    }
    for (const auto& r : rects) {
        SDL_SetTextureColorMod(tex, To8(r.color.r), To8(r.color.g), To8(r.color.b));
        SDL_SetTextureAlphaMod(tex, To8(r.color.a));
        if (SDL_RenderCopyF(renderer_, tex, &r.src, &r.dst) != 0)
            Log::Error(std::string("SDL_RenderCopyF failed: ") + SDL_GetError());
    }
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

void SdlDrawListRenderer::Render(const DrawList& list) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawBatch& b : list.batches()) {
        if (b.indices.empty()) continue;
        SDL_Texture* tex = nullptr;
        if (b.texture) {
            Upload* u = Prepare(b.texture);
            if (!u) continue;
            tex = u->texture;
            // An opaque picture drawn at full alpha (the backgrounds) needs no blending, which
            // the software renderer does at a fraction of the cost.
            const bool blend = !u->opaque || std::any_of(b.vertices.begin(), b.vertices.end(),
                                                         [](const DrawVertex& v) { return v.color.a < 1; });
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
        for (size_t i = 0; i < b.vertices.size(); ++i) {
            const DrawVertex& v = b.vertices[i];
            scratch_->vertices[i] = SDL_Vertex{{v.position.x, v.position.y},
                                      {To8(v.color.r), To8(v.color.g), To8(v.color.b), To8(v.color.a)},
                                      {v.uv.x, v.uv.y}};
        }
        if (SDL_RenderGeometry(renderer_, tex, scratch_->vertices.data(), static_cast<int>(scratch_->vertices.size()), b.indices.data(),
                               static_cast<int>(b.indices.size())) != 0)
            Log::Error(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const DrawList::Line& l : list.lines()) {
        SDL_SetRenderDrawColor(renderer_, To8(l.color.r), To8(l.color.g), To8(l.color.b), To8(l.color.a));
        SDL_RenderDrawLineF(renderer_, l.a.x, l.a.y, l.b.x, l.b.y);
    }
    EvictDead();
}

}  // namespace hs
