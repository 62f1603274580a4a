// The hit-testing page: a hover highlight driven by the screen-space tests. The star lights up
// only over its opaque pixels; the circle does too, unless the card laid over part of it is in
// front of the pointer; the zone follows the plain rectangle test; the bottom line lists the
// elements under the pointer, front-most first.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "scenes/gallery/GalleryKit.h"
#include "scenes/gallery/GalleryPages.h"
#include "toolkit/UiBuild.h"
#include "util/scene/ScreenHitTest.h"

using namespace hs;
using namespace hs::util;
using namespace hs::toolkit;

namespace hs::scenes::gallery {

namespace {

constexpr Color kIdle{0.55f, 0.60f, 0.68f, 1};
constexpr Color kLit = kit::kAccent;

// Polls the pointer each frame rather than waiting for enter and leave events. Build fills the
// references after Add has returned, so the targets are tested before use.
class HoverProbe : public Component {
public:
    Ref<Image> star, circle, zone;
    Ref<Text> starState, circleState, zoneState, under;
    Ref<Canvas> canvas;

    void OnFrame() override {
        if (star) Show(star.get(), starState.get(), ImageExtensions::IsMouseOverNonTransparentArea(star.get()));
        // The same pixel test as the star's, but with the last argument true, so the card lying
        // over the circle can block the hit.
        if (circle)
            Show(circle.get(), circleState.get(),
                 ImageExtensions::IsMouseOverNonTransparentArea(circle.get(), nullptr, true));
        // The rectangle test gets only the canvas and the zone's rectangle, so both must be
        // present and the image's pixels play no part.
        if (zone && canvas)
            Show(zone.get(), zoneState.get(), CanvasExtensions::IsMouseOverUI(canvas.get(), zone->uiRect()));
        if (under) {
            std::string names;
            // Names are joined in the order the list arrives: A followed by B reads "A > B". An
            // empty list leaves the string empty, which shows as (无).
            for (SceneObject* go : ImageExtensions::GetUIElementsAtMousePosition(canvas.get())) {
                if (!names.empty()) names += " > ";
                names += go->name();
            }
            under->set_text("指针下: " + (names.empty() ? std::string("(无)") : names));
        }
    }

private:
    // Callers must pass a live image; only the text may be null. The colour is rewritten every
    // frame, so a tint set elsewhere on a target does not last.
    static void Show(Image* img, Text* state, bool on) {
        img->color = on ? kLit : kIdle;
        if (state) state->set_text(on ? "命中" : "未命中");
    }
};

Image* Target(Transform* parent, const std::string& name, const std::string& sprite, Vector2 topLeft, Vector2 size) {
    UiRect* rt = kit::TopLeft(name, parent, topLeft, size);
    return UiBuild::AddImage(rt, sprite, kIdle, true);
}

void Build(Scene&, UiRect* page) {
    auto* probe = page->sceneObject()->Add<HoverProbe>();
    // The page must already hang under its canvas here, because the lookup walks up the parents
    // once and the result is kept.
    probe->canvas = hs::Ref(page->sceneObject()->FindInParents<Canvas>());

    // Card tops are worked out by hand with 12 pixels between cards: 20 + 300 + 12 = 332, then
    // 644, then 876. A taller card means moving those below it.
    UiRect* pixels = kit::Card(page, "不透明像素检测", 20, 300);
    probe->star = hs::Ref(Target(pixels, "星星", "Sprite/UI/star", {40, 60}, {220, 220}));
    probe->starState = hs::Ref(kit::Label(pixels, "未命中", {300, 70}, {356, 40}, 28, kit::kPageInk));
    // The 0.1 is caption text only; this page passes no threshold to the test.
    kit::Label(pixels, "只在星星的不透明部分 (alpha ≥ 0.1) 命中, 星角之间的空白不算。", {300, 120}, {356, 150}, 22,
               kit::kDimInk, Alignment::TopLeft);

    UiRect* occl = kit::Card(page, "遮挡检测", 332, 300);
    probe->circle = hs::Ref(Target(occl, "圆", "Sprite/UI/circle", {40, 60}, {220, 220}));
    // The circle spans 40–260 across and 60–280 down, the cover 170–320 and 150–260. They overlap
    // in a 90 × 110 patch at the circle's lower right, which is where the blocking can be seen.
    UiRect* cover = kit::TopLeft("遮挡卡片", occl, {170, 150}, {150, 110});
    UiBuild::AddImage(cover, "Sprite/UI/panel", Color{0.95f, 0.92f, 0.84f, 1}, true);
    UiBuild::AddText(UiBuild::Stretch("Text", cover), "盖在上面", 22, UiBuild::kInk);
    probe->circleState = hs::Ref(kit::Label(occl, "未命中", {340, 70}, {316, 40}, 28, kit::kPageInk));
    kit::Label(occl, "被上面的卡片挡住的部分不算命中。", {340, 120}, {316, 150}, 22, kit::kDimInk, Alignment::TopLeft);

    UiRect* rect = kit::Card(page, "矩形检测", 644, 220);
    probe->zone = hs::Ref(Target(rect, "区域", "", {40, 60}, {300, 130}));
    // Target makes every image a hit target; the zone opts out, since its highlight comes from the
    // rectangle alone.
    probe->zone->hitTarget = false;
    probe->zoneState = hs::Ref(kit::Label(rect, "未命中", {370, 70}, {286, 40}, 28, kit::kPageInk));
    kit::Label(rect, "指针在矩形内即命中。", {370, 120}, {286, 60}, 22, kit::kDimInk, Alignment::TopLeft);

    UiRect* list = kit::Card(page, "指针下的元素", 876, 150);
    probe->under =
        hs::Ref(kit::Label(list, "指针下: (无)", {24, 56}, {632, 80}, 22, kit::kPageInk, Alignment::TopLeft));
}

}  // namespace

GalleryPage HitTestPage() { return {"点击检测", Build}; }

}  // namespace hs::scenes::gallery
