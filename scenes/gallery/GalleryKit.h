// Building blocks shared by the gallery's own pages: a titled card, captions that wrap, and the
// page's colours, so every page reads alike on the 720 × 1280 design.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/text.h"

namespace hs {
class Transform;
class UiRect;
class Text;
class Image;
}  // namespace hs

namespace hs::scenes::gallery::kit {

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

/// A page that scrolls up and down when its content is taller than the page: with the wheel
/// while the pointer is over it, or by dragging it (a drag that starts on a control that drags
/// on its own, a slider, stays that control's). The content is `content`, an element the size
/// of the page that the scroll moves up; its height is measured every frame from the children
/// placed from its top (cards, labels), the ones anchored elsewhere (centred windows,
/// world-anchored markers) keeping to the page. A thin bar at the right shows where the view is.
class PageScroll : public hs::Component, public hs::DragHandler, public hs::DragBeginHandler {
public:
    hs::Ref<hs::UiRect> content;
    hs::Ref<hs::UiRect> bar;
    /// Design pixels per wheel notch.
    float wheelStep = 80;
    /// Room left below the lowest child.
    float bottomMargin = 24;

    /// Design pixels the content is moved up by, 0 at the top.
    float scroll() const { return scroll_; }
    /// The largest scroll: how much taller the content is than the page.
    float maxScroll() const { return maxScroll_; }
    void ScrollBy(float pixels);

    void OnActivate() override { Apply(); }
    void OnFrame() override;
    void OnDragBegin(hs::PointerEvent&) override {}
    void OnDrag(hs::PointerEvent& e) override;

    /// Makes the page template's tree: the page (a stretched, draggable element), its content
    /// and the bar. Returns the page.
    static hs::UiRect* Build(hs::Transform* parent);

private:
    void Measure();
    void Apply();
    float scroll_ = 0, maxScroll_ = 0;
};

}  // namespace hs::scenes::gallery::kit
