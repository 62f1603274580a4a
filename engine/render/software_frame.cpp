/*
 * Draws a DrawList with SDL's software renderer into a pixel vector it owns, and can encode that
 * vector as PNG in memory. The constructor builds the buffer, the surface over it, the renderer on
 * that surface and then the draw-list renderer, since each needs the one before. Render fills the
 * buffer; pixels() and EncodePng read whatever it last held. The two free functions build a frame
 * for a single use and turn exceptions into an error string.
 */
#include "engine/render/software_frame.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <new>
#include <stdexcept>

#include "engine/render/sdl_draw.h"

namespace hs {

namespace {
// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
Uint8 To8(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

struct SoftwareFrameRenderer::Impl {
    std::vector<uint32_t> pixels;  // the surface's memory: declared first, freed last
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawListRenderer> draw;
    // Also runs when the SoftwareFrameRenderer constructor throws half way, because impl_ is
    // already built by then; the null checks cover the parts not made yet.
    ~Impl() {
        draw.reset();  // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

SoftwareFrameRenderer::SoftwareFrameRenderer(int width, int height) : impl_(std::make_unique<Impl>()) {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("off-screen frame: size must be positive, got " + std::to_string(width) + "x" +
                                 std::to_string(height));
    // The surface draws straight into `pixels`, so a frame needs no copy to be read.
    impl_->pixels.assign(static_cast<size_t>(width) * height, 0);
    // The surface keeps the raw pointer, so `pixels` must not be resized or reassigned while it
    // lives. The pitch is in bytes: a width of 100 gives 400.
    impl_->surface =
        SDL_CreateRGBSurfaceWithFormatFrom(impl_->pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!impl_->surface)
        throw std::runtime_error(std::string("off-screen frame: cannot create a surface: ") + SDL_GetError());
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer)
        throw std::runtime_error(std::string("off-screen frame: cannot create the software renderer: ") +
                                 SDL_GetError());
    impl_->draw = std::make_unique<SdlDrawListRenderer>(impl_->renderer);
}

// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
SoftwareFrameRenderer::~SoftwareFrameRenderer() = default;

int SoftwareFrameRenderer::width() const { return impl_->surface->w; }
int SoftwareFrameRenderer::height() const { return impl_->surface->h; }
const std::vector<uint32_t>& SoftwareFrameRenderer::pixels() const { return impl_->pixels; }

const std::vector<uint32_t>& SoftwareFrameRenderer::Render(const DrawList& list, Color clear) {
    SDL_Renderer* r = impl_->renderer;
    // The renderer outlives the frame, so clip and blend state would carry over from the previous
    // one.
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    // A full-screen opaque background overwrites every pixel: no clear needed under it.
    if (!impl_->draw->FirstBatchCoversOpaquely(list, impl_->surface->w, impl_->surface->h)) {
        SDL_SetRenderDrawColor(r, To8(clear.r), To8(clear.g), To8(clear.b), To8(clear.a));
        SDL_RenderClear(r);
    }
    impl_->draw->Render(list);
    // The renderer queues commands; they reach the surface only when flushed.
    SDL_RenderFlush(r);
    // The same buffer is returned every time: the next Render overwrites it, so a caller that
    // wants to keep a frame must copy it.
    return impl_->pixels;
}

namespace {
// A write-only stream that appends to a byte vector: the encoder never touches a file.
size_t AppendBytes(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    try {
        out->insert(out->end(), bytes, bytes + size * count);
    } catch (const std::bad_alloc&) {
        SDL_SetError("PNG stream: out of memory");
        return 0;  // no exception may cross the encoder's C code
    }
    // The write callback answers in items, not bytes; fewer than `count` signals failure.
    return count;
}
Sint64 AppendedSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}
Sint64 SeekAppended(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only "where am I" is meaningful for an append-only stream.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return AppendedSize(rw);
    // SDL_SetError returns -1, which is also how a seek reports failure.
    return SDL_SetError("PNG stream: cannot seek while encoding");
}
size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }
int CloseAppended(SDL_RWops* rw) {
    // Frees the stream object only; the byte vector belongs to EncodePng's caller.
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

bool SoftwareFrameRenderer::EncodePng(std::vector<uint8_t>& png, std::string* error) const {
    png.clear();
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        if (error) *error = std::string("cannot encode PNG: ") + SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    rw->size = AppendedSize;
    rw->seek = SeekAppended;
    rw->read = ReadNothing;
    rw->write = AppendBytes;
    rw->close = CloseAppended;
    // With freedst set, the save call closes the stream through CloseAppended, so `rw` must not be
    // used or freed after this. Empty output counts as failure too.
    if (IMG_SavePNG_RW(impl_->surface, rw, /*freedst=*/1) != 0 || png.empty()) {
        if (error) *error = std::string("cannot encode PNG: ") + IMG_GetError();
        // Drops bytes appended before the failure, so a caller never sees a truncated image.
        png.clear();
        return false;
    }
    return true;
}

std::vector<uint32_t> RenderDrawListToPixels(const DrawList& list, int width, int height, Color clear,
                                             std::string* error) {
    try {
        SoftwareFrameRenderer frame(width, height);
        // The return by value copies the pixels out before `frame` and its buffer are destroyed.
        return frame.Render(list, clear);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return {};
    }
}

bool RenderDrawListToPng(const DrawList& list, int width, int height, Color clear, std::vector<uint8_t>& png,
                         std::string* error) {
    // Cleared before anything can throw, so a failed construction does not leave old bytes behind.
    png.clear();
    try {
        SoftwareFrameRenderer frame(width, height);
        frame.Render(list, clear);
        return frame.EncodePng(png, error);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

Color FramePixel(const std::vector<uint32_t>& pixels, int width, int x, int y) {
    // A negative coordinate can wrap this to a huge index, but the checks below reject it before
    // use. With width 4, (1, 2) is index 9; x = 4 must be refused, or it would read the first
    // pixel of the next row.
    size_t i = static_cast<size_t>(y) * width + x;
    if (x < 0 || y < 0 || x >= width || i >= pixels.size()) return Color::transparent();
    uint32_t p = pixels[i];
    return {(p & 255) / 255.f, ((p >> 8) & 255) / 255.f, ((p >> 16) & 255) / 255.f, ((p >> 24) & 255) / 255.f};
}

}  // namespace hs
