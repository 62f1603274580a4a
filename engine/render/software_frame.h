// Off-screen frames: a DrawList drawn by SDL's software renderer into a memory surface, handed
// back as pixels or encoded as PNG. Needs no display (works with SDL_VIDEODRIVER=dummy). The
// headless backend uses it for screenshots; tests and benchmarks read the pixels. Draw phase or
// after it, main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace hs {

/// Keeps the surface, the renderer and the texture uploads between frames of the same size, so
/// repeated frames upload only the textures that changed.
class SoftwareFrameRenderer {
public:
    /// Throws std::runtime_error when the surface or the renderer cannot be made.
    SoftwareFrameRenderer(int width, int height);
    ~SoftwareFrameRenderer();
    SoftwareFrameRenderer(const SoftwareFrameRenderer&) = delete;
    SoftwareFrameRenderer& operator=(const SoftwareFrameRenderer&) = delete;

    int width() const;
    int height() const;
    /// Clears to `clear`, draws the list, and returns the frame: width × height pixels, rows from
    /// the top, each in memory order R, G, B, A (the layout of Texture::pixels()).
    const std::vector<uint32_t>& Render(const DrawList& list, Color clear);
    /// The last rendered frame.
    const std::vector<uint32_t>& pixels() const;
    /// The last rendered frame encoded as PNG into `png` (replacing its contents). False with a
    /// message in `error` on failure. Writing the bytes to a file is the caller's business.
    bool EncodePng(std::vector<uint8_t>& png, std::string* error) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// One frame, as pixels (see SoftwareFrameRenderer::Render). Empty with a message in `error`
/// when the size is not positive or SDL fails.
std::vector<uint32_t> RenderDrawListToPixels(const DrawList& list, int width, int height, Color clear,
                                             std::string* error = nullptr);

/// One frame encoded as PNG into `png`. False with a message in `error` on failure.
bool RenderDrawListToPng(const DrawList& list, int width, int height, Color clear, std::vector<uint8_t>& png,
                         std::string* error);

/// A pixel of a frame buffer as a colour (row y from the top).
Color FramePixel(const std::vector<uint32_t>& pixels, int width, int x, int y);

}  // namespace hs
