#include "scenes/gallery/GalleryKit.h"

#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "ui/UiBuild.h"

using namespace hs;

namespace scenes::gallery::kit {

UiRect* TopLeft(const std::string& name, Transform* parent, Vector2 topLeft, Vector2 size) {
    return UiBuild::Element(name, parent, {0, 1}, {topLeft.x, -topLeft.y}, size, {0, 1});
}

UiRect* Card(Transform* page, const std::string& title, float top, float height) {
    UiRect* card = UiBuild::Element(title, page, {0.5f, 1}, {0, -top}, {680, height}, {0.5f, 1});
    UiBuild::AddImage(card, "Sprite/UI/panel", kCard);
    Label(card, title, {24, 8}, {632, 40}, 26, kAccent);
    return card;
}

Text* Label(Transform* parent, const std::string& s, Vector2 topLeft, Vector2 size, int fontSize, Color color,
            Alignment align) {
    Text* t = UiBuild::AddText(TopLeft("Label", parent, topLeft, size), s, fontSize, color, align);
    t->lineWrap = LineWrap::Wrap;
    return t;
}

}  // namespace scenes::gallery::kit
