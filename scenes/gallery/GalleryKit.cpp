#include "scenes/gallery/GalleryKit.h"

#include <algorithm>
#include <limits>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "toolkit/UiBuild.h"

using namespace hs;
using namespace hs::toolkit;

namespace hs::scenes::gallery::kit {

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

// ------------------------------------------------------------------------------- PageScroll

namespace {
constexpr float kBarX = 348;
}  // namespace

UiRect* PageScroll::Build(Transform* parent) {
    UiRect* page = UiBuild::Stretch("GalleryPage", parent);
    // An invisible backdrop, so that a drag on the page's empty parts reaches the page.
    UiBuild::AddImage(page, "", Color{0, 0, 0, 0}, true);
    UiRect* content = UiBuild::Stretch("Content", page);
    // The bar stands just right of the page's 680-pixel column (a landscape page is wider).
    UiRect* bar = UiBuild::Element("ScrollBar", page, {0.5f, 1}, {kBarX, 0}, {6, 0}, {0, 1});
    UiBuild::AddImage(bar, "", Color{1, 1, 1, 0.35f});
    auto* scroll = page->sceneObject()->Add<PageScroll>();
    scroll->content = hs::Ref(content);
    scroll->bar = hs::Ref(bar);
    return page;
}

void PageScroll::ScrollBy(float pixels) {
    scroll_ = std::clamp(scroll_ + pixels, 0.f, maxScroll_);
    Apply();
}

void PageScroll::OnFrame() {
    Measure();
    auto* page = dynamic_cast<UiRect*>(transform());
    const Vector2 wheel = Input::wheel();
    if (page && wheel.y != 0) {
        const Vector3 p = Input::pointer();
        // Forward (away from the user) shows what lies above.
        if (UiRectScreen::ContainsScreenPoint(page, {p.x, p.y})) scroll_ -= wheel.y * wheelStep;
    }
    scroll_ = std::clamp(scroll_, 0.f, maxScroll_);
    Apply();
}

void PageScroll::OnDrag(PointerEvent& e) {
    const Canvas* canvas = sceneObject()->FindInParents<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    // Moving the finger up moves the content up with it.
    ScrollBy(e.delta.y / (scale > 0 ? scale : 1.f));
}

void PageScroll::Measure() {
    UiRect* c = content.get();
    if (!c) return;
    const float top = c->rect().maxY();
    float lowest = std::numeric_limits<float>::max();
    for (auto& ch : c->sceneObject()->children()) {
        auto* rt = dynamic_cast<UiRect*>(ch->transform());
        if (!rt || !ch->activeInTree() || rt->minAnchor().y != 1 || rt->maxAnchor().y != 1) continue;
        Vector3 k[4];
        rt->WorldCorners(k);
        for (const Vector3& w : k) lowest = std::min(lowest, c->WorldToLocal(w).y);
    }
    const float height = c->rect().height;
    const float extent = lowest == std::numeric_limits<float>::max() ? 0 : top - lowest + bottomMargin;
    maxScroll_ = std::max(0.f, extent - height);
}

void PageScroll::Apply() {
    if (UiRect* c = content.get()) {
        // The content is laid out against the page; the scroll only lifts it.
        if (c->offset().y != scroll_) c->set_offset({0, scroll_});
    }
    if (UiRect* b = bar.get()) {
        const float view = content ? content->rect().height : 0;
        const bool shown = maxScroll_ > 0 && view > 0;
        b->sceneObject()->SetActive(shown);
        if (shown) {
            // Set only on a change: a still page moves nothing, so nothing is laid out again.
            const float total = view + maxScroll_;
            const Vector2 size{6, view * view / total}, at{kBarX, -view * scroll_ / total};
            if (b->extraSize() != size) b->set_extraSize(size);
            if (b->offset() != at) b->set_offset(at);
        }
    }
}

}  // namespace hs::scenes::gallery::kit
