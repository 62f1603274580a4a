// Building blocks shared by the gallery's own pages: a titled card, captions that wrap, and the
// page's colours, so every page reads alike on the 720 × 1280 design.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/text.h"

namespace hs { class Transform; class UiRect; class Text; class Image; }

namespace scenes::gallery::kit {

inline constexpr hs::Color kPageInk{0.95f, 0.93f, 0.88f, 1};
inline constexpr hs::Color kDimInk{0.75f, 0.78f, 0.82f, 1};
inline constexpr hs::Color kCard{0.20f, 0.24f, 0.31f, 1};
inline constexpr hs::Color kAccent{1.0f, 0.76f, 0.25f, 1};

/// A card anchored at the top of `page`, `top` pixels down, `height` tall, with a title line.
/// Returns the card; its content goes below the title (40 px).
hs::UiRect* Card(hs::Transform* page, const std::string& title, float top, float height);
/// A text in `parent` at (x, y) from its top-left corner, `size` wide.
hs::Text* Label(hs::Transform* parent, const std::string& s, hs::Vector2 topLeft, hs::Vector2 size, int fontSize = 24,
                hs::Color color = kPageInk, hs::Alignment align = hs::Alignment::MiddleLeft);
/// An element in `parent` placed by its top-left corner.
hs::UiRect* TopLeft(const std::string& name, hs::Transform* parent, hs::Vector2 topLeft, hs::Vector2 size);

}  // namespace scenes::gallery::kit
