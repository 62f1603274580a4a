/*
 * Turns a string into positioned, styled pieces and draws each as a textured quad. Shape splits
 * the source into measured glyphs, Arrange breaks them into lines and aligns these in the
 * rectangle, and layout() caches the result until an input differs. Populate draws from that cache
 * and keeps one texture per visible piece, dropping them when the layout generation moves on. The
 * preferred sizes run Shape and Arrange afresh and leave the cache alone.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/rich_text.h"
#include "engine/ui/ui_system.h"

namespace hs {

namespace {

// Continuation bytes and invalid lead bytes count as length 1, so malformed text still advances
// one byte at a time.
int Utf8Length(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 6) return 2;
    if ((c >> 4) == 14) return 3;
    if ((c >> 3) == 30) return 4;
    return 1;
}

// Takes the bytes of one character. A sequence cut short yields its lead byte unchanged instead of
// reading past the end. The bytes E4 B8 AD give 4, then 0x138, then 0x4E2D.
uint32_t DecodeUtf8(const std::string& s) {
    unsigned char c = s[0];
    int n = Utf8Length(c);
    if (n == 1 || static_cast<int>(s.size()) < n) return c;
    uint32_t cp = c & (0x7F >> n);
    for (int i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

// Ideographs, kana and full-width forms may break anywhere.
bool BreaksFreely(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Advances are measured once per (font, glyph, size, style).
float Advance(Font& f, const std::string& g, int size, FontStyle st) {
    // The whole cache is dropped once it passes 20000 entries, which bounds its memory. The width
    // is already held in w by then, so the current call is unaffected.
    static std::map<std::tuple<Font*, std::string, int, int>, float> cache;
    auto key = std::make_tuple(&f, g, size, static_cast<int>(st));
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    float w = f.MeasureWidth(g, size, st);
    if (cache.size() > 20000) cache.clear();
    cache.emplace(key, w);
    return w;
}

// Pieces in the text's own colour carry this marker and take `color` when drawn, so a colour
// change (a fade) does not lay the text out again.
constexpr Color kBaseColour{-1, -1, -1, -1};

// Treats the style as bit flags, bold 1 and italic 2. Tags can only add to the base style; a bold
// label stays bold throughout.
FontStyle StyleOf(FontStyle base, bool bold, bool italic) {
    int b = static_cast<int>(base);
    if (bold) b |= 1;
    if (italic) b |= 2;
    return static_cast<FontStyle>(b);
}

}  // namespace

Font& Text::UsedFont() const { return font ? *font : Font::Default(); }

std::vector<Text::Glyph> Text::Shape(int size) const {
    std::vector<TextRun> runs;
    std::vector<int> offsets;
    if (richText) {
        runs = ParseRichText(text_, kBaseColour);
        // Runs are the source with recognised tags cut out: find each run's place in the source
        // by skipping the tags before it.
        size_t cur = 0;
        for (auto& r : runs) {
            // For the source "a<b>b</b>" with runs "a" and "b", the first run sits at byte 0. The
            // second meets '<' at byte 1, skips past '>' at byte 3 and lands on byte 4.
            while (cur < text_.size() && text_.compare(cur, r.text.size(), r.text) != 0 && text_[cur] == '<') {
                size_t close = text_.find('>', cur);
                if (close == std::string::npos) break;
                cur = close + 1;
            }
            if (text_.compare(cur, r.text.size(), r.text) != 0) {
                size_t f = text_.find(r.text, cur);
                cur = f == std::string::npos ? cur : f;
            }
            offsets.push_back(static_cast<int>(cur));
            cur += r.text.size();
        }
    } else if (!text_.empty()) {
        runs.push_back({text_, kBaseColour, false, false, 0});
        offsets.push_back(0);
    }
    Font& f = UsedFont();
    std::vector<Glyph> out;
    for (size_t ri = 0; ri < runs.size(); ++ri) {
        const TextRun& r = runs[ri];
        FontStyle st = StyleOf(fontStyle, r.bold, r.italic);
        // A run with its own size ignores the size passed in, so best fit does not scale it.
        int sz = r.size > 0 ? r.size : size;
        for (size_t i = 0; i < r.text.size();) {
            // Clamped to the bytes left in the run, so a character truncated at the end cannot
            // step past it.
            int n =
                std::min<int>(Utf8Length(static_cast<unsigned char>(r.text[i])), static_cast<int>(r.text.size() - i));
            std::string g = r.text.substr(i, n);
            uint32_t cp = DecodeUtf8(g);
            Glyph gl{g,     offsets[ri] + static_cast<int>(i), r.color,   st, sz, 0, false,
                     false, cp == ' ' || cp == '\t',           cp == '\n'};
            // Newlines and carriage returns keep an advance of 0; they take part in the glyph list
            // but add no width.
            if (!gl.newline && cp != '\r') gl.advance = Advance(f, g, sz, st);
            gl.breakAfter = gl.space || BreaksFreely(cp);
            gl.breakBefore = BreaksFreely(cp);
            out.push_back(std::move(gl));
            i += n;
        }
    }
    return out;
}

// Works in three passes: split the glyphs into index spans, measure each span into a line of
// pieces, then shift the lines into place. It touches no cached state, so best fit can call it
// repeatedly with trial sizes.
Text::Layout Text::Arrange(const std::vector<Glyph>& gs, int size, Rect r, bool wrap, bool truncate) const {
    Font& f = UsedFont();
    Layout L;
    L.size = size;
    struct Span {
        size_t begin, end;
    };
    std::vector<Span> spans;
    // Break into lines: paragraphs at '\n', then greedy wrapping at break opportunities.
    size_t i = 0, n = gs.size();
    size_t paraStart = 0;
    // Emits the lines of one paragraph as half-open ranges [b, e), leaving the newline glyph out.
    // A rectangle without positive width turns wrapping off for the paragraph.
    auto flushPara = [&](size_t b, size_t e) {
        if (!wrap || r.width <= 0) {
            spans.push_back({b, e});
            return;
        }
        size_t lineStart = b;
        while (true) {
            float w = 0;
            size_t lastBreak = lineStart;  // line may end before this index
            size_t k = lineStart;
            bool broke = false;
            for (; k < e; ++k) {
                const Glyph& g = gs[k];
                if (g.breakBefore && k > lineStart) lastBreak = k;
                // Spaces add to the width but do not trigger a break, so they may hang over the
                // edge. With width 30 and advances of 10, "ab cd" overflows at 'c' and cuts after
                // the space, while "abcd" has no break opportunity and cuts before 'd'. Requiring
                // k > lineStart puts at least one glyph on every wrapped line; without it a glyph
                // wider than the rectangle would loop forever.
                if (!g.space && w + g.advance > r.width + 0.01f && k > lineStart) {
                    size_t cut = lastBreak > lineStart ? lastBreak : k;
                    spans.push_back({lineStart, cut});
                    lineStart = cut;
                    while (lineStart < e && gs[lineStart].space) ++lineStart;
                    broke = true;
                    break;
                }
                w += g.advance;
                if (g.breakAfter) lastBreak = k + 1;
            }
            if (!broke) {
                spans.push_back({lineStart, e});
                return;
            }
            if (lineStart >= e) return;
        }
    };
    for (; i < n; ++i)
        if (gs[i].newline) {
            flushPara(paraStart, i);
            paraStart = i + 1;
        }
    // The last paragraph is flushed even when empty, so "a\n" gives two lines. A source made only
    // of tags gives one empty line, and an empty string gives none.
    if (n > 0 || !text_.empty()) flushPara(paraStart, n);

    float y = 0;
    for (size_t li = 0; li < spans.size(); ++li) {
        auto [b, e] = spans[li];
        Line line;
        // Starting from the base size gives an empty line its height and stops small tagged text
        // from shrinking the line.
        int maxSize = size;
        for (size_t k = b; k < e; ++k) maxSize = std::max(maxSize, gs[k].size);
        float lh = f.LineHeight(maxSize) * lineSpacing;
        line.ascent = f.Ascent(maxSize);
        line.info.height = lh;
        if (b < e) line.info.firstByte = gs[b].offset;
        else if (b < n) line.info.firstByte = gs[b].offset;
        else line.info.firstByte = static_cast<int>(text_.size());
        // A line that starts right after a newline begins behind it.
        if (b == e && b > 0 && b <= n && gs[b - 1].newline) line.info.firstByte = gs[b - 1].offset + 1;
        // The first line owns any tags in front of its first character.
        if (li == 0) line.info.firstByte = 0;
        // x counts every glyph, visible stops after the last one that is not a space. Trailing
        // spaces therefore do not push centred or right-aligned lines to the left.
        float x = 0, visible = 0;
        Piece cur;
        bool open = false;
        for (size_t k = b; k < e; ++k) {
            const Glyph& g = gs[k];
            if (g.newline || g.utf8 == "\r") continue;
            // A change of colour, style or size closes the current piece and opens another at the
            // present x, since a piece is rendered as a single texture in one style.
            if (!open || cur.color != g.color || cur.style != g.style || cur.size != g.size) {
                if (open && !cur.text.empty()) line.pieces.push_back(cur);
                cur = Piece{"", g.color, g.style, g.size, x};
                open = true;
            }
            cur.text += g.utf8;
            x += g.advance;
            if (!g.space) visible = x;
        }
        if (open && !cur.text.empty()) line.pieces.push_back(cur);
        line.width = visible;
        // The first line whose bottom passes the rectangle ends the layout, later ones included.
        // This can be the very first line, which leaves no lines and height 0. The check comes
        // before y grows, so L.height counts kept lines only.
        if (truncate && y + lh > r.height + 0.01f) break;
        line.info.topY = -y;  // relative; moved into place below
        y += lh;
        L.width = std::max(L.width, line.width);
        L.lines.push_back(std::move(line));
    }
    L.height = y;
    // Alignment inside the rectangle.
    int a = static_cast<int>(alignment);
    // The enum runs row by row, three columns each: MiddleRight is 5, giving column 2 and row 1.
    int col = a % 3, row = a / 3;
    float top = row == 0 ? r.maxY() : row == 1 ? r.center().y + L.height * 0.5f : r.minY() + L.height;
    for (auto& line : L.lines) {
        line.info.topY += top;
        line.left = col == 0 ? r.minX() : col == 1 ? r.center().x - line.width * 0.5f : r.maxX() - line.width;
        L.infos.push_back(line.info);
    }
    return L;
}

// The values must follow the member order of LayoutInputs. A new setting that affects the layout
// has to be added in both places, or changing it would keep showing the old layout.
Text::LayoutInputs Text::CurrentInputs() const {
    Rect r = uiRect() ? uiRect()->rect() : Rect{};
    return {text_,    font,    fontSize,   fontStyle,  alignment, lineWrap, lineClip, lineSpacing,
            richText, bestFit, bestFitMin, bestFitMax, r.x,       r.y,      r.width,  r.height};
}

// The returned reference points at the cache, whose contents are replaced by the next call that
// finds a changed input.
const Text::Layout& Text::layout() {
    Rect r = uiRect() ? uiRect()->rect() : Rect{};
    LayoutInputs in = CurrentInputs();
    if (cacheValid_ && in == cacheInputs_) return cache_;
    bool wrap = lineWrap == LineWrap::Wrap;
    bool truncate = lineClip == LineClip::Truncate;
    int size = fontSize;
    if (bestFit) {
        // The largest size whose whole text fits the rectangle.
        int lo = std::min(bestFitMin, bestFitMax), hi = std::max(bestFitMin, bestFitMax);
        // Binary search, which relies on larger sizes not fitting once a smaller one fails. For 10
        // to 40 it tries 25 first, then 33 if that fits or 17 if not. When nothing fits, the
        // smaller bound is used.
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            // Truncation is off for the trial, otherwise the dropped lines would be missing from
            // the height and too large a size would seem to fit.
            Layout t = Arrange(Shape(mid), mid, r, wrap, false);
            bool fits = t.height <= r.height + 0.01f && (wrap || t.width <= r.width + 0.01f);
            // Wrapping alone does not guarantee the width: a single glyph can be wider than the
            // rectangle.
            if (wrap)
                for (auto& l : t.lines) fits = fits && l.width <= r.width + 0.01f;
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else hi = mid - 1;
        }
        size = best;
    }
    cache_ = Arrange(Shape(size), size, r, wrap, truncate);
    cacheInputs_ = std::move(in);
    cacheValid_ = true;
    // Tells Populate that its kept textures belong to pieces that no longer exist.
    ++layoutGeneration_;
    return cache_;
}

const std::vector<Text::LineInfo>& Text::lines() { return layout().infos; }
int Text::fittedFontSize() { return layout().size; }

// Measures at fontSize even when best fit is on. Explicit newlines still split the text, so this
// is the widest paragraph.
float Text::preferredWidth() const {
    auto L = Arrange(Shape(fontSize), fontSize, Rect{}, false, false);
    return L.width;
}

float Text::preferredHeight() const {
    Rect r = uiRect() ? uiRect()->rect() : Rect{};
    auto L = Arrange(Shape(fontSize), fontSize, r, lineWrap == LineWrap::Wrap, false);
    return L.height;
}

// Screen pixels per local unit of this element, so glyphs are rasterised at the size they
// appear at (a scaled canvas, a world canvas seen by a camera) instead of being stretched.
float Text::ScreenPixelsPerUnit() const {
    const UiRect* rt = uiRect();
    if (!rt) return 1;
    const Canvas* c = canvas();
    // Projects two points one local unit apart along x and takes their distance on screen, so
    // rotation does not matter but only the horizontal scale is seen. A zero or non-finite
    // distance falls back to 1.
    Vector3 a = UiSystem::Project(c, rt->LocalToWorld({0, 0, 0}));
    Vector3 b = UiSystem::Project(c, rt->LocalToWorld({1, 0, 0}));
    float dx = b.x - a.x, dy = b.y - a.y;
    float k = std::sqrt(dx * dx + dy * dy);
    return std::isfinite(k) && k > 0 ? k : 1;
}

bool Text::LocalBounds(Rect& out) const {
    // The cast is needed because layout() may refill the cache, although the bounds query itself
    // is const.
    const Layout& L = const_cast<Text*>(this)->layout();
    Rect r = uiRect() ? uiRect()->rect() : Rect{};
    float x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    for (const Line& line : L.lines) {
        int biggest = 0;
        for (const Piece& p : line.pieces) biggest = std::max(biggest, p.size);
        // A glyph may reach past its advance and the line's box by a fraction of its size.
        const float m = static_cast<float>(biggest);
        x0 = std::min(x0, line.left - m);
        x1 = std::max(x1, line.left + line.width + m);
        y1 = std::max(y1, line.info.topY + m);
        y0 = std::min(y0, line.info.topY - line.info.height - m);
    }
    out = Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

void Text::Populate(UiMesh& mesh, Color multiplier) {
    const Layout& L = layout();
    Font& f = UsedFont();
    const float pixelScale = rasterScale > 0 ? rasterScale : ScreenPixelsPerUnit();
    if (pieceGeneration_ != layoutGeneration_) {
        pieceTextures_.clear();
        pieceGeneration_ = layoutGeneration_;
    }
    // Numbers the pieces that are not blank. The same layout skips the same blanks on every pass,
    // so a number keeps meaning the same piece until the generation changes.
    size_t n = 0;
    for (const Line& line : L.lines) {
        for (const Piece& p : line.pieces) {
            bool blank = p.text.find_first_not_of(" \t\r") == std::string::npos;
            if (blank) continue;
            // Rasterise at the on-screen size, in steps of 2 px so an animated scale does not
            // render a new texture every frame; the quad keeps the layout's size.
            int shown = static_cast<int>(std::lround(p.size * pixelScale / 2.0f)) * 2;
            // Size 14 at scale 1.5 is 21 pixels, which rounds to 22. The clamp then limits the
            // texture's font size at both ends.
            shown = std::clamp(shown, 6, 512);
            if (pieceTextures_.size() <= n) pieceTextures_.resize(n + 1);
            PieceTexture& kept = pieceTextures_[n++];
            // A failed render leaves the texture null, so it is tried again on the next call.
            if (!kept.texture || kept.shown != shown) {
                kept.texture = f.RenderLine(p.text, shown, p.style);
                kept.shown = shown;
            }
            const auto& tex = kept.texture;
            if (!tex) continue;
            // Dividing by k brings the texture's pixels back to layout units, so rounding the
            // raster size does not change how large the text appears.
            const float k = static_cast<float>(shown) / static_cast<float>(p.size);
            const float w = static_cast<float>(tex->width()) / k, h = static_cast<float>(tex->height()) / k;
            // Lowers smaller pieces so that all baselines on the line meet: with a line ascent of
            // 20 and a piece ascent of 12, the piece starts 8 units lower.
            float top = line.info.topY - (line.ascent - f.Ascent(p.size));
            Rect q{line.left + p.x, top - h, w, h};
            const Color c = p.color == kBaseColour ? color : p.color;
            mesh.AddQuad(tex, q, {0, 1}, {1, 0}, c * multiplier);
        }
    }
}

}  // namespace hs
