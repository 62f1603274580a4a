// The small widgets page: value bars (a plain value and a percentage with its bar), looping
// interface animations of transparency, rotation and scale, cover-fit pictures centred and hung
// from the bottom edge of their frames, and item slots that cycle through qualities on a click.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "scenes/gallery/GalleryKit.h"
#include "scenes/gallery/GalleryPages.h"
#include "toolkit/SmallWidgets.h"
#include "toolkit/UIButtonBase.h"
#include "toolkit/UiBuild.h"

using namespace hs;
using namespace hs::toolkit;

namespace hs::scenes::gallery {

namespace {

// A square frame of the quality's colour around a transparent middle.
std::shared_ptr<Sprite> FrameSprite(Color c, const std::string& name) {
    // The border takes pixels 0–5 and 58–63 on each axis, leaving a 52 × 52 middle.
    constexpr int n = 64, edge = 6;
    auto tex = std::make_shared<Texture>(n, n, name);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool border = x < edge || y < edge || x >= n - edge || y >= n - edge;
            // The middle keeps the quality's colour at a low alpha, so the slot is faintly tinted
            // inside its frame.
            tex->SetPixel(x, y, border ? c : Color{c.r, c.g, c.b, 0.18f});
        }
    return Sprite::Create(tex, name);
}

// A 2:1 landscape: sky fading into a horizon, green ground, a sun; wide enough that a frame of
// another shape shows the cover fit.
std::shared_ptr<Sprite> Landscape() {
    constexpr int w = 160, h = 80;
    auto tex = std::make_shared<Texture>(w, h, "gallery_landscape");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows run from the top.
            int up = h - 1 - y;
            // Height above the bottom row as a fraction: row 0 gives up = 79 and fy = 0.9875, the
            // last row gives 0.
            float fy = static_cast<float>(up) / h;
            // The lowest 20 rows are ground. Above them red and green grow with height, red from
            // 0.55 at up = 20 to about 0.85 at the top, so the sky is palest there.
            Color c =
                up < h / 4 ? Color{0.30f, 0.62f, 0.25f, 1} : Color{0.45f + 0.4f * fy, 0.65f + 0.2f * fy, 0.95f, 1};
            float dx = static_cast<float>(x - 120), dy = static_cast<float>(up - 55);
            // A disc of radius 10 centred on column 120, 55 rows above the bottom. It is tested
            // last so that it replaces the sky colour already chosen.
            if (dx * dx + dy * dy < 100) c = Color{1, 0.85f, 0.3f, 1};
            tex->SetPixel(x, y, c);
        }
    return Sprite::Create(tex, "gallery_landscape");
}

// Builds one row of name, bar and value, and hands back the Attritem that drives them, so a caller
// can change the value later.
Attritem* ValueRow(Transform* card, const std::string& name, float top, bool ratio, int value, Color color) {
    UiRect* row = kit::TopLeft(name, card, {24, top}, {632, 48});
    auto* layout = row->sceneObject()->Add<RowLayout>();
    // Two gaps of 16 plus cells of 120, 360 and 120 add up to the row's 632 exactly; widening a
    // cell needs room taken from another.
    layout->spacing = 16;
    layout->expandWidth = false;
    layout->controlWidth = true;
    UiRect* nameRt = UiBuild::Element("Name", row, {0, 0.5f}, {0, 0}, {120, 48});
    UiBuild::Sized(nameRt, 120, 48, 0);
    Text* caption = UiBuild::AddText(nameRt, name, 24, kit::kDimInk, Alignment::MiddleLeft);
    UiRect* sliderRt = UiBuild::Element("Bar", row, {0, 0.5f}, {0, 0}, {360, 28});
    UiBuild::Sized(sliderRt, 360, 28, 0);
    UiBuild::AddImage(sliderRt, "Sprite/UI/slider_bg");
    auto* slider = sliderRt->sceneObject()->Add<Slider>();
    UiRect* fill = UiBuild::Stretch("Fill", sliderRt);
    UiBuild::AddImage(fill, "Sprite/UI/slider_fill");
    slider->fillRect = hs::Ref(fill);
    // The same upper limit that the step buttons in ValueBars clamp to; change both together.
    slider->set_maxValue(100);
    // The bar only displays the value; the user cannot drag it.
    slider->set_interactable(false);
    UiRect* valueRt = UiBuild::Element("Value", row, {0, 0.5f}, {0, 0}, {120, 48});
    UiBuild::Sized(valueRt, 120, 48);
    Text* valueText = UiBuild::AddText(valueRt, "", 26, kit::kPageInk, Alignment::MiddleLeft);
    // The references and Ratio are set before SetColor and SetValue, so both calls find the
    // widgets and the display mode in place.
    auto* item = row->sceneObject()->Add<Attritem>();
    item->text = hs::Ref(caption);
    item->ValueText = hs::Ref(valueText);
    item->Slider = hs::Ref(slider);
    item->Ratio = ratio;
    item->SetColor(color);
    item->SetValue(value);
    return item;
}

// The caption also names the element. The button does nothing until the caller sets ClickFun on
// the result.
UIButtonBase* SmallButton(Transform* parent, const std::string& caption, Vector2 topLeft, Vector2 size) {
    UiRect* rt = kit::TopLeft(caption, parent, topLeft, size);
    UiBuild::AddImage(rt, "Sprite/UI/button", Color::white(), true);
    auto* b = rt->sceneObject()->Add<UIButtonBase>();
    b->Mode = UIButtonTriggerMode::动画开始;
    b->ButtonText = hs::Ref(UiBuild::AddText(UiBuild::Stretch("Text", rt), caption, 24, UiBuild::kInk));
    return b;
}

void ValueBars(UiRect* page) {
    UiRect* card = kit::Card(page, "数值条", 20, 230);
    ValueRow(card, "攻击", 56, false, 999, Color::white());
    Attritem* ratio = ValueRow(card, "进度", 112, true, 45, Color{0.35f, 0.85f, 0.45f, 1});
    Ref<Attritem> ref(ratio);
    // Both buttons keep a copy of this lambda, and with it a Ref that is tested in case the row
    // has gone. Clamping holds the value in 0–100: from 45, six steps up give 55, 65, 75, 85, 95
    // and 100, and a step down from there gives 90.
    auto step = [ref](int d) {
        if (ref) ref->SetValue(std::clamp(ref->Value + d, 0, 100));
    };
    SmallButton(card, "-10", {24, 170}, {140, 48})->ClickFun = [step] { step(-10); };
    SmallButton(card, "+10", {180, 170}, {140, 48})->ClickFun = [step] { step(10); };
}

void Loops(UiRect* page) {
    UiRect* card = kit::Card(page, "循环动画", 262, 200);
    struct Demo {
        const char* caption;
        VemlaAnimationInfo info;
    };
    const Demo demos[] = {
        {"透明度", {VemlaAnimationType::透明度, 0.6f, 1, 0.2f, 2, 0, true}},
        {"旋转", {VemlaAnimationType::旋转, 2, 0, -360, 0, 0, false}},
        {"缩放", {VemlaAnimationType::缩放, 0.4f, 1, 1.3f, 1, 0, true}},
    };
    for (int i = 0; i < 3; ++i) {
        // Columns start at 60, 270 and 480. Star and caption share the centre line x + 65: the
        // star is 90 wide from x + 20, the caption 130 wide from x.
        float x = 60 + static_cast<float>(i) * 210;
        UiRect* star = kit::TopLeft(demos[i].caption, card, {x + 20, 54}, {90, 90});
        UiBuild::AddImage(star, "Sprite/UI/star", kit::kAccent);
        // Turn and grow about the middle.
        star->set_pivot({0.5f, 0.5f});
        // The offset places the pivot, so moving the pivot from the top-left corner to the middle
        // needs a new offset to keep the star in place: x + 20 + 45 across and -(54 + 45) = -99
        // down.
        star->set_offset({x + 65, -99});
        star->sceneObject()->Add<VemlaAnimation>()->AnimationInfos = {demos[i].info};
        kit::Label(card, demos[i].caption, {x, 150}, {130, 36}, 22, kit::kDimInk, Alignment::Center);
    }
}

void CoverFit(UiRect* page, const std::shared_ptr<Sprite>& picture) {
    UiRect* card = kit::Card(page, "铺满背景图", 474, 370);
    struct Frame {
        ::定位 place;
        float top;
        const char* caption;
    };
    const Frame frames[] = {{::定位::中间, 90, "中间: 保持比例铺满画框, 上下各溢出一点"},
                            {::定位::正下方, 260, "正下方: 贴住下边, 溢出都在上方"}};
    for (const Frame& f : frames) {
        UiRect* frame = kit::TopLeft("Frame", card, {24, f.top}, {280, 90});
        // Each frame carries a canvas of its own, giving the picture an area of the frame's size
        // to cover instead of the whole page.
        frame->sceneObject()->Add<Canvas>();
        // The 50 × 50 size is only a start; the fitting component added below resizes the picture.
        UiRect* pic = UiBuild::Element("Picture", frame, {0.5f, 0.5f}, {0, 0}, {50, 50});
        auto* img = pic->sceneObject()->Add<Image>();
        img->sprite = picture;
        img->hitTarget = false;
        // Covering a 280 × 90 frame with a 2:1 picture takes 280 × 140, so 50 pixels spill over:
        // 25 above and 25 below when centred, all 50 above when hung from the bottom edge.
        pic->sceneObject()->Add<ImageAutoSizeToScene>()->定位 = f.place;
        // The frame's outline on top shows where the canvas ends.
        const Vector2 edges[4][3] = {
            {{0, 0}, {1, 0}, {0, 0}}, {{0, 1}, {1, 1}, {0, -3}}, {{0, 0}, {0, 1}, {0, 0}}, {{1, 0}, {1, 1}, {-3, 0}}};
        // Each entry holds the minimum anchor, the maximum anchor and the minimum edge of one
        // side, in the order bottom, top, left, right.
        for (const auto& e : edges) {
            UiRect* edge = UiBuild::Stretch("Edge", frame);
            edge->set_minAnchor(e[0]);
            edge->set_maxAnchor(e[1]);
            edge->set_minEdge(e[2]);
            // The strip gets 3 pixels of thickness on the axis where its anchors coincide and
            // stretches along the other. For the top side the minimum edge is (0, -3) and the
            // maximum (0, 0), which keeps the line inside the frame.
            edge->set_maxEdge({e[2].x + (e[0].x == e[1].x ? 3.f : 0.f), e[2].y + (e[0].y == e[1].y ? 3.f : 0.f)});
            UiBuild::AddImage(edge, "", Color{1, 0.3f, 0.3f, 1});
        }
        kit::Label(card, f.caption, {330, f.top}, {326, 90}, 22, kit::kDimInk);
    }
}

void Slots(UiRect* page) {
    // Tall enough for the slots (60 to 170) to sit inside the card's rim, not on it.
    UiRect* card = kit::Card(page, "物品格 (点击切换品质)", 856, 196);
    // The index is the quality number. The click handler below wraps after 4, so adding a frame
    // here means raising that limit too.
    std::vector<std::shared_ptr<Sprite>> qualities = {
        FrameSprite({0.75f, 0.75f, 0.75f, 1}, "quality_0"), FrameSprite({0.35f, 0.85f, 0.40f, 1}, "quality_1"),
        FrameSprite({0.30f, 0.55f, 1.00f, 1}, "quality_2"), FrameSprite({0.75f, 0.40f, 0.95f, 1}, "quality_3"),
        FrameSprite({1.00f, 0.70f, 0.20f, 1}, "quality_4")};
    auto unknownFrame = FrameSprite({0.45f, 0.45f, 0.50f, 1}, "quality_unknown");
    for (int i = 0; i < 5; ++i) {
        // Slots stand 130 apart and are 110 wide, so the fifth ends at 654 of the card's 680.
        UiRect* slot = kit::TopLeft("Slot", card, {24 + static_cast<float>(i) * 130, 60}, {110, 110});
        Image* frame = UiBuild::AddImage(slot, "", Color::white(), true);
        UiRect* itemRt = UiBuild::Element("Item", slot, {0.5f, 0.5f}, {0, 0}, {76, 76});
        Image* item = UiBuild::AddImage(itemRt, "");
        item->preserveAspect = true;
        UiRect* unknownRt = UiBuild::Stretch("Unknown", slot);
        // The overlay's own image is fully transparent; what can be seen of it is the question
        // mark beneath it.
        Image* unknown = UiBuild::AddImage(unknownRt, "", Color{0, 0, 0, 0});
        UiBuild::AddText(UiBuild::Stretch("Mark", unknownRt), "?", 56, kit::kPageInk)->fontStyle = FontStyle::Bold;
        auto* prop = slot->sceneObject()->Add<UI_Prop>();
        prop->品质image = hs::Ref(frame);
        prop->物品image = hs::Ref(item);
        prop->物品品质 = qualities;
        prop->未知物品 = hs::Ref(unknown);
        prop->未知品质 = unknownFrame;
        // Slot i starts at quality i; the last one starts unidentified. A click moves on by one.
        auto state = std::make_shared<int>(i == 4 ? -1 : i);
        // Loaded once per slot and kept by the lambda, so a click changes the quality but never
        // the picture.
        auto house = Resources::Load<Sprite>("Sprite/House/house_" + std::to_string(i));
        // The plain pointer to prop is held by a button on the same slot object, so the two belong
        // to one owner.
        auto apply = [prop, state, house] {
            if (*state < 0) prop->未知();
            else prop->设置物品(house, *state);
        };
        // Shows the starting state, which would otherwise wait for the first click.
        apply();
        auto* b = slot->sceneObject()->Add<UIButtonBase>();
        b->Mode = UIButtonTriggerMode::动画开始;
        // Six states in a ring: slot 2 runs 2, 3, 4, -1, 0, 1 and back to 2. The number must
        // change before apply reads it.
        b->ClickFun = [apply, state] {
            *state = *state >= 4 ? -1 : *state + 1;
            apply();
        };
    }
}

// The cards' tops are fixed by hand in each function, 12 pixels apart: 20 + 230 + 12 = 262, then
// 474, then 856, ending at 1052. Changing one height means shifting the cards after it.
void Build(Scene&, UiRect* page) {
    ValueBars(page);
    Loops(page);
    // The landscape is painted once, and both frames share the one sprite.
    CoverFit(page, Landscape());
    Slots(page);
}

}  // namespace

GalleryPage WidgetsPage() { return {"小部件", Build}; }

}  // namespace hs::scenes::gallery
