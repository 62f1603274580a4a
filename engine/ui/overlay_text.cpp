/*
 * Gathers the labels of one overlay pass and draws them in a single step. Label stores a copy of
 * the text, the style and the current tint, so later changes to the color affect only later
 * labels. OverlayTextStack chooses positions through a vertical cursor that all its calls share.
 * Flush consumes the queue, rewinds the cursor and emits one quad per non-empty line.
 */
#include "engine/ui/overlay_text.h"

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/font.h"

namespace hs {

namespace {
struct QueuedLabel {
    Rect rect;
    std::string text;
    OverlayTextStyle style;
    Color tint;
};
std::vector<QueuedLabel> g_labels;
float g_layoutY = 0;

Font& UsedFont() { return OverlayText::font ? *OverlayText::font : Font::Default(); }
}  // namespace

void OverlayText::Label(Rect position, const std::string& text) { Label(position, text, OverlayTextStyle{}); }
void OverlayText::Label(Rect position, const std::string& text, const OverlayTextStyle& style) {
    g_labels.push_back({position, text, style, color});
}
int OverlayText::queued() { return static_cast<int>(g_labels.size()); }

void OverlayTextStack::Label(const std::string& text) { Label(text, OverlayTextStyle{}); }
void OverlayTextStack::Label(const std::string& text, const OverlayTextStyle& style) {
    Font& f = UsedFont();
    float h = f.LineHeight(style.fontSize);
    float w = f.MeasureWidth(text, style.fontSize);
    // Stacked labels start at x = 0, with the measured text width as their own width.
    OverlayText::Label({0, g_layoutY, w, h}, text, style);
    g_layoutY += h;
}

void OverlayText::Flush(DrawList& out) {
    auto labels = std::move(g_labels);
    // A moved-from vector has no guaranteed content, so clear() makes it certain that the next
    // pass starts empty.
    g_labels.clear();
    g_layoutY = 0;
    if (labels.empty()) return;
    Font& f = UsedFont();
    for (auto& l : labels) {
        if (l.text.empty()) continue;
        float y = l.rect.y;
        float lh = f.LineHeight(l.style.fontSize);
        size_t start = 0;
        // Splits at line breaks. In "a\n\nb" the middle line draws nothing but still advances y,
        // so b lands two line heights below a.
        while (start <= l.text.size()) {
            size_t nl = l.text.find('\n', start);
            std::string line = l.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!line.empty()) {
                auto tex = f.RenderLine(line, l.style.fontSize);
                if (tex) {
                    Vector2 c[4] = {{l.rect.x, y},
                                    {l.rect.x + tex->width(), y},
                                    {l.rect.x + tex->width(), y + tex->height()},
                                    {l.rect.x, y + tex->height()}};
                    out.AddQuad(tex, c, l.style.textColor * l.tint);
                }
            }
            y += lh;
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
}

}  // namespace hs
