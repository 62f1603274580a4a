// Text: a label drawn with a Font (the default CJK-capable font unless one is set), with
// rich-text colour/bold/italic/size tags, nine alignments, wrapping, truncation, line spacing,
// best fit, and the resulting line layout (each line's first character and height), which
// layout groups and fitters read as its preferred size. The layout is computed lazily and
// cached until the text, its settings or its rectangle change. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/ui/graphic.h"

namespace hs {

enum class Alignment {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    Center = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
};
enum class LineWrap { Wrap = 0, Overflow = 1 };
enum class LineClip { Truncate = 0, Overflow = 1 };

class Text : public Graphic, public LayoutSizes {
public:
    Text() : Graphic(true) {}
    const std::string& text() const { return text_; }
    void set_text(std::string t) {
        if (t == text_) return;
        text_ = std::move(t);
        ++textChanges_;
    }
    /// How many times any text's string has changed (diagnostics and benchmarks).
    static uint64_t textChanges() { return textChanges_; }

    /// nullptr: Font::Default().
    Font* font = nullptr;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Alignment alignment = Alignment::TopLeft;
    LineWrap lineWrap = LineWrap::Wrap;
    LineClip lineClip = LineClip::Truncate;
    /// Multiplies the font's line height.
    float lineSpacing = 1;
    /// Interprets <color>, <b>, <i>, <size> tags; off: tags show as written.
    bool richText = true;
    /// Shrinks or grows the size within [bestFitMin, bestFitMax] to fit the rectangle.
    bool bestFit = false;
    int bestFitMin = 10;
    int bestFitMax = 40;
    /// 0: lines are rasterised at their on-screen size (in steps of 2 px). Above 0: each piece
    /// is rasterised once at its font size × rasterScale pixels and drawn scaled to whatever size
    /// it shows at; for text whose size animates, set it to the most screen pixels per local unit
    /// it will reach, so the animation rasterises nothing.
    float rasterScale = 0;

    /// One laid-out line. firstByte is the byte offset in text() of the line's first character.
    struct LineInfo {
        int firstByte = 0;
        float height = 0;
        /// Top of the line in the rectangle's local space (y up).
        float topY = 0;
    };
    /// Lines laid out in the current rectangle (after wrapping and truncation).
    const std::vector<LineInfo>& lines();
    /// The size used after best fit (fontSize without it).
    int fittedFontSize();
    /// Width of the widest line without wrapping.
    float preferredWidth() const override;
    /// Height of all lines wrapped at the current width.
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }

    void Populate(UiMesh& mesh, Color multiplier) override;
    /// The rectangle grown to hold every laid-out line (text may overflow its rectangle).
    bool LocalBounds(Rect& out) const override;
    /// Screen pixels per local unit where this text is drawn now (1 without a canvas).
    float ScreenPixelsPerUnit() const;

    /// A piece of one line drawn with one style.
    struct Piece {
        std::string text;
        Color color;
        FontStyle style = FontStyle::Normal;
        int size = 0;
        float x = 0;  ///< from the line's left end
    };
    struct Line {
        LineInfo info;
        float width = 0;
        float left = 0;    ///< x of the line's left end in local space
        float ascent = 0;  ///< largest ascent on the line
        std::vector<Piece> pieces;
    };
    struct Layout {
        std::vector<Line> lines;
        std::vector<LineInfo> infos;
        int size = 0;
        float width = 0, height = 0;
    };
    /// The full layout (for drawing and tests).
    const Layout& layout();

private:
    struct Glyph {
        std::string utf8;
        int offset;
        Color color;
        FontStyle style;
        int size;
        float advance;
        bool breakAfter;   // a line may end after this glyph
        bool breakBefore;  // ... or before it (CJK)
        bool space;
        bool newline;
    };
    Font& UsedFont() const;
    std::vector<Glyph> Shape(int size) const;
    Layout Arrange(const std::vector<Glyph>& glyphs, int size, Rect r, bool wrap, bool truncate) const;

    // Everything the layout depends on; the layout is redone only when one of these changed.
    struct LayoutInputs {
        std::string text;
        Font* font = nullptr;
        int fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        Alignment alignment = Alignment::TopLeft;
        LineWrap lineWrap = LineWrap::Wrap;
        LineClip lineClip = LineClip::Truncate;
        float lineSpacing = 0;
        bool richText = false, bestFit = false;
        int bestFitMin = 0, bestFitMax = 0;
        float x = 0, y = 0, width = 0, height = 0;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs CurrentInputs() const;

    std::string text_;
    Layout cache_;
    LayoutInputs cacheInputs_;
    bool cacheValid_ = false;
    uint64_t layoutGeneration_ = 0;
    // The textures of the laid-out pieces at the pixel size they were last drawn at.
    struct PieceTexture {
        int shown = 0;
        std::shared_ptr<Texture> texture;
    };
    std::vector<PieceTexture> pieceTextures_;
    uint64_t pieceGeneration_ = 0;
    static inline uint64_t textChanges_ = 0;
};

}  // namespace hs
