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
};

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), scratch_(std::make_unique<Scratch>()) {}

SdlDrawListRenderer::~SdlDrawListRenderer() {
    for (auto& [id, u] : uploads_)
        if (u.texture) SDL_DestroyTexture(u.texture);
}

SDL_Texture* SdlDrawListRenderer::Prepare(const std::shared_ptr<Texture>& tex) {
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
        u.source = tex;
        u.width = tex->width();
        u.height = tex->height();
        u.version = 0;
        u.filter = !tex->filter;  // forces the scale mode below
    }
    if (u.version != tex->version()) {
        SDL_UpdateTexture(u.texture, nullptr, tex->pixels().data(), tex->width() * 4);
        u.version = tex->version();
        ++uploadCount_;
    }
    if (u.filter != tex->filter) {
        SDL_SetTextureScaleMode(u.texture, tex->filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        u.filter = tex->filter;
    }
    return u.texture;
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

void SdlDrawListRenderer::Render(const DrawList& list) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawBatch& b : list.batches()) {
        if (b.indices.empty()) continue;
        SDL_Texture* tex = nullptr;
        if (b.texture) {
            tex = Prepare(b.texture);
            if (!tex) continue;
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
