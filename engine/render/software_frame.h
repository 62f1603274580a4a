// Off-screen frames: a DrawList drawn by SDL's software renderer into a memory surface, handed
// back as pixels or saved as PNG. Needs no display (works with SDL_VIDEODRIVER=dummy). The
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
    /// Writes the last rendered frame as PNG. False with a message in `error` on failure.
    bool SavePng(const std::string& path, std::string* error) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// One frame, as pixels (see SoftwareFrameRenderer::Render). Empty with a message in `error`
/// when the size is not positive or SDL fails.
std::vector<uint32_t> RenderDrawListToPixels(const DrawList& list, int width, int height, Color clear,
                                             std::string* error = nullptr);

/// One frame saved as PNG at `path`. False with a message in `error` on failure.
bool RenderDrawListToPng(const DrawList& list, int width, int height, Color clear, const std::string& path,
                         std::string* error);

/// A pixel of a frame buffer as a colour (row y from the top).
Color FramePixel(const std::vector<uint32_t>& pixels, int width, int x, int y);

}  // namespace hs
