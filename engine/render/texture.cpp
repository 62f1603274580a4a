/*
 * Holds an image as packed 32-bit pixels, red in the lowest byte and alpha in the highest, and
 * builds sprites that cover a whole texture. A texture given a pixel source stays empty until
 * GetPixel or SetPixel first needs its contents; MakePixels then runs the source and checks the
 * size of the result.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <stdexcept>

namespace hs {

namespace {
uint64_t g_nextTextureId = 1;
uint8_t To8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height, std::string name) : Texture(width, height, std::move(name), nullptr) {}

// The size is checked after the members are set, so the message can use name_; a rejected texture
// still uses up an id.
Texture::Texture(int width, int height, std::string name, PixelSource source)
    : width_(width), height_(height), name_(std::move(name)), source_(std::move(source)), id_(g_nextTextureId++) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Texture '" + name_ + "': size must be positive, got " + std::to_string(width) +
                                    "x" + std::to_string(height));
    if (!source_) pixels_.assign(static_cast<size_t>(width) * height, 0);
}

void Texture::MakePixels() const {
    // Taken out and cleared before the call, so the source runs once; a moved-from std::function
    // is not guaranteed to be empty.
    PixelSource source = std::move(source_);
    source_ = nullptr;
    const size_t n = static_cast<size_t>(width_) * height_;
    pixels_.clear();
    source(pixels_);
    if (pixels_.size() != n) {
        // A source that got the size wrong must not leave a texture that reads out of bounds.
        const size_t made = pixels_.size();
        // The source is already gone, so later accesses do not throw again but see transparent
        // black.
        pixels_.assign(n, 0);
        throw std::logic_error("Texture '" + name_ + "': its pixel source made " + std::to_string(made) +
                               " pixels for a " + std::to_string(width_) + "x" + std::to_string(height_) + " texture");
    }
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // The source must run before the write; run later, it would replace the edited pixel.
    if (source_) MakePixels();
    // Colour (1, 0.5, 0, 1) becomes bytes 255, 128, 0, 255, packed as 0xFF0080FF.
    pixels_[static_cast<size_t>(y) * width_ + x] =
        uint32_t(To8(c.r)) | (uint32_t(To8(c.g)) << 8) | (uint32_t(To8(c.b)) << 16) | (uint32_t(To8(c.a)) << 24);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::transparent();
    if (source_) MakePixels();
    uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
    return {(p & 255) / 255.f, ((p >> 8) & 255) / 255.f, ((p >> 16) & 255) / 255.f, ((p >> 24) & 255) / 255.f};
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> tex, std::string name, Vector4 border, float ppu) {
    auto s = std::make_shared<Sprite>();
    if (name.empty()) s->name = tex->name();
    else s->name = std::move(name);
    s->rect = Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
    // Moved only after the name and size have been read from it; `tex` must not be null.
    s->texture = std::move(tex);
    s->border = border;
    s->pixelsPerUnit = ppu;
    return s;
}

}  // namespace hs
