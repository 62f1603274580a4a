// The overlay text pass: labels drawn from OnOverlayText (Engine::RunOverlayTextPass, called by the "ui"
// draw hook after the canvases, so they show on top). OverlayText coordinates are screen pixels with the
// origin at the top-left, y down. Call only from OnOverlayText.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace hs {

class DrawList;
class Font;

struct OverlayTextStyle {
    int fontSize = 14;
    Color textColor = Color::white();
    /// Lines longer than the rectangle wrap.
    bool wordWrap = false;
};

struct OverlayText {
    /// Tint of everything drawn after it in this pass.
    static inline Color color = Color::white();
    /// nullptr: Font::Default().
    static inline Font* font = nullptr;
    static void Label(Rect position, const std::string& text);
    static void Label(Rect position, const std::string& text, const OverlayTextStyle& style);
    /// Engine use: draws the labels of this pass into `out` and starts the next pass afresh.
    static void Flush(DrawList& out);
    /// Labels queued in the current pass (tests).
    static int queued();
};

/// Labels stacked top to bottom from the top-left corner of the screen.
struct OverlayTextStack {
    static void Label(const std::string& text);
    static void Label(const std::string& text, const OverlayTextStyle& style);
};

}  // namespace hs
