// Building blocks for interfaces made in code (the toolkit's templates, the settings window,
// the game scene): anchored and stretched elements, images, texts and effect buttons with a
// caption. Each returns what it made; designer values are set by the caller afterwards.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/text.h"

namespace hs {
class Transform;
class UiRect;
class Image;
class Button;
class LayoutItem;
}  // namespace hs

namespace hs::toolkit {

class UI_Button;

struct UiBuild {
    /// The ink colour of captions on the light buttons.
    static constexpr hs::Color kInk{0.22f, 0.16f, 0.10f, 1};

    /// An element under `parent` anchored at `anchor` (both corners), placed at `pos` with `size`.
    static hs::UiRect* Element(const std::string& name, hs::Transform* parent, hs::Vector2 anchor, hs::Vector2 pos,
                               hs::Vector2 size, hs::Vector2 pivot = {0.5f, 0.5f});
    /// An element that fills its parent.
    static hs::UiRect* Stretch(const std::string& name, hs::Transform* parent);
    /// An image on `rt`; a picture with borders is drawn nine-sliced.
    static hs::Image* AddImage(hs::UiRect* rt, const std::string& sprite, hs::Color color = hs::Color::white(),
                               bool hitTarget = false);
    static hs::Text* AddText(hs::UiRect* rt, const std::string& s, int size, hs::Color color = hs::Color::white(),
                             hs::Alignment align = hs::Alignment::Center);
    /// Fixed sizes for a layout group: preferred (and min) width and height, -1 leaves one free.
    static hs::LayoutItem* Sized(hs::UiRect* rt, float width, float height, float flexibleWidth = -1);
    /// An engine button with a UI_Button beside it (hover grow, click punch and sound), its
    /// picture, and a caption child "Text" when `caption` is not empty.
    static UI_Button* EffectButton(const std::string& name, hs::Transform* parent, hs::Vector2 anchor, hs::Vector2 pos,
                                   hs::Vector2 size, const std::string& caption,
                                   const std::string& sprite = "Sprite/UI/button", int fontSize = 36);
};

}  // namespace hs::toolkit
