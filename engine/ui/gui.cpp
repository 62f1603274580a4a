/*
 * Queues text labels while a pass runs and draws them together at its end. Each Label call appends
 * an entry holding a copy of its text and the tint of that moment, and GUILayout picks the
 * rectangle from a running vertical cursor. Flush takes the queue, resets the cursor and turns
 * each non-empty text line into a textured quad.
 */
#include "engine/ui/gui.h"

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/font.h"

namespace hs {

namespace {
struct QueuedLabel {
    Rect rect;
    std::string text;
    GUIStyle style;
    Color tint;
};
std::vector<QueuedLabel> g_labels;
float g_layoutY = 0;

Font& UsedFont() { return GUI::font ? *GUI::font : Font::Default(); }
}  // namespace

void GUI::Label(Rect position, const std::string& text) { Label(position, text, GUIStyle{}); }
void GUI::Label(Rect position, const std::string& text, const GUIStyle& style) {
    g_labels.push_back({position, text, style, color});
}
int GUI::queuedLabels() { return static_cast<int>(g_labels.size()); }

void GUILayout::Label(const std::string& text) { Label(text, GUIStyle{}); }
void GUILayout::Label(const std::string& text, const GUIStyle& style) {
    Font& f = UsedFont();
    float h = f.LineHeight(style.fontSize);
    float w = f.MeasureWidth(text, style.fontSize);
    GUI::Label({0, g_layoutY, w, h}, text, style);
    // The cursor is shared by the whole pass, so the next stacked label starts where this one
    // ends.
    g_layoutY += h;
}

void GUI::Flush(DrawList& out) {
    // Queue and cursor are reset before the early return, so every pass starts from zero.
    auto labels = std::move(g_labels);
    g_labels.clear();
    g_layoutY = 0;
    if (labels.empty()) return;
    Font& f = UsedFont();
    for (auto& l : labels) {
        if (l.text.empty()) continue;
        float y = l.rect.y;
        float lh = f.LineHeight(l.style.fontSize);
        size_t start = 0;
        // The bound includes size(), so "a\n" ends with one empty line. Empty lines draw nothing
        // but still move y.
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
