// Text rendering with SDL2_ttf and a CJK-capable font found through fontconfig, or the game's
// own cut of it when fontconfig finds none. Measuring and rendering take UTF-8 and a pixel size;
// rendered lines are cached per (string, size, style) within a byte budget, the least recently
// used going first, and rendered again only when asked for a line not in the cache. Main thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace hs {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

class Font {
public:
    /// The default font: a CJK-capable sans found through fontconfig, else (with a warning) the
    /// game's own font that the build cut from the same font. Throws std::runtime_error saying
    /// what was tried and naming the Debian package to install when no usable font is found.
    static Font& Default();
    /// Path of the font file in use.
    virtual const std::string& path() const = 0;
    /// Width in pixels of one line of text at `size` pixels.
    virtual float MeasureWidth(const std::string& utf8, int size, FontStyle style = FontStyle::Normal) = 0;
    /// Distance between baselines of successive lines at `size`.
    virtual float LineHeight(int size) = 0;
    virtual float Ascent(int size) = 0;
    /// A white-on-transparent texture of one line (tint it with the vertex colour); cached.
    virtual std::shared_ptr<Texture> RenderLine(const std::string& utf8, int size,
                                                FontStyle style = FontStyle::Normal) = 0;
    virtual ~Font() = default;

    /// How many lines have been rasterised by any font (the cache's misses; benchmarks read it).
    static uint64_t linesRendered() { return linesRendered_; }

protected:
    static inline uint64_t linesRendered_ = 0;
};

}  // namespace hs
