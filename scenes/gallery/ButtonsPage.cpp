// The pointer buttons page: one button per trigger moment, each telling how often and how long
// after the press its action ran, and a three-layer button that can be disabled.
#include <cstdio>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_rect.h"
#include "scenes/gallery/GalleryKit.h"
#include "scenes/gallery/GalleryPages.h"
#include "toolkit/UIButtonBase.h"
#include "toolkit/UiBuild.h"

using namespace hs;
using namespace hs::toolkit;

namespace hs::scenes::gallery {

namespace {

// Notes when the button was pressed, so the page can show how late each mode fires.
class PressClock : public Component, public PointerDownHandler {
public:
    // Holds Time::now of the latest press and stays 0 until the first one. Each new press
    // overwrites it, so the delay shown is measured from the most recent press: a press at 12.00
    // whose action runs at 12.05 reads as 0.05.
    double pressedAt = 0;
    void OnPointerDown(PointerEvent&) override { pressedAt = Time::now; }
};

struct ModeRow {
    UIButtonTriggerMode mode;
    const char* caption;
    const char* hint;
};

// The hints state their timings as plain text, while the line under each button shows the measured
// delay, so the two can be compared by eye.
constexpr ModeRow kModes[] = {
    {UIButtonTriggerMode::动画开始, "动画开始", "按下即触发, 再播放缩小动画"},
    {UIButtonTriggerMode::动画中间, "动画中间", "缩到一半 (约 0.05 秒) 时触发"},
    {UIButtonTriggerMode::动画结束, "动画结束", "0.2 秒动画播完后触发"},
    {UIButtonTriggerMode::精准按下, "精准按下", "按下后不移动, 松开时才触发"},
};

// Makes one button for a row of kModes and leaves a PressClock on the same object, which Build
// fetches to measure the delay. DefaultStr and DisableStr both get the caption, so the two states
// share one text.
UIButtonBase* ModeButton(Transform* parent, const ModeRow& row, Vector2 topLeft) {
    UiRect* rt = kit::TopLeft(row.caption, parent, topLeft, {300, 84});
    UiBuild::AddImage(rt, "Sprite/UI/button", Color::white(), true);
    // The clock goes first: the handlers on one object hear a press in the order they were
    // added, and the press-start mode fires inside the button's own handler.
    rt->sceneObject()->Add<PressClock>();
    auto* b = rt->sceneObject()->Add<UIButtonBase>();
    b->Mode = row.mode;
    b->ButtonText = hs::Ref(UiBuild::AddText(UiBuild::Stretch("Text", rt), row.caption, 30, UiBuild::kInk));
    b->DefaultStr = b->DisableStr = row.caption;
    return b;
}

void Build(Scene&, UiRect* page) {
    UiRect* modes = kit::Card(page, "指针按钮: 触发时机", 20, 700);
    // The bound repeats the number of rows in kModes, so a row added there needs this bound raised
    // too. The tops are 60, 218, 376 and 534; the last counter ends at 534 + 92 + 40 = 666, inside
    // the card's 700, and a fifth row would start at 692 and need a taller card.
    for (int i = 0; i < 4; ++i) {
        const ModeRow& row = kModes[i];
        float top = 60 + static_cast<float>(i) * 158;
        UIButtonBase* b = ModeButton(modes, row, {24, top});
        kit::Label(modes, row.hint, {340, top}, {320, 84}, 22, kit::kDimInk);
        Text* count = kit::Label(modes, "尚未触发", {24, top + 92}, {632, 40}, 22, kit::kPageInk);
        // ModeButton put the clock on this object. The action keeps it as a plain pointer because
        // the clock shares the object with the button that holds the action.
        auto* clock = b->sceneObject()->Get<PressClock>();
        Ref<Text> countRef(count);
        // The count is shared, so copies of the action still add to one number, and it outlives
        // this pass of the loop.
        auto fired = std::make_shared<int>(0);
        b->ClickFun = [countRef, clock, fired] {
            ++*fired;
            // The fixed words take 30 bytes in UTF-8, which leaves ample room for both numbers;
            // snprintf cuts a longer line instead of writing past the end.
            char line[96];
            std::snprintf(line, sizeof line, "已触发 %d 次, 按下后 %.2f 秒", *fired, Time::now - clock->pressedAt);
            if (countRef) countRef->set_text(line);
        };
    }

    UiRect* layers = kit::Card(page, "三层颜色按钮", 740, 300);
    UiRect* rt = kit::TopLeft("LayeredButton", layers, {24, 64}, {300, 96});
    auto* box = UiBuild::AddImage(rt, "Sprite/UI/button", Color::white(), true);
    // Back, Line and Text are made in this order because later siblings are drawn over earlier
    // ones.
    auto* back = UiBuild::AddImage(UiBuild::Stretch("Back", rt), "", Color::white());
    // The insets leave a border of the box picture visible: 14 at the left, right and bottom and
    // 18 at the top, so a 300 × 96 button gets a 272 × 64 face.
    back->uiRect()->set_minEdge({14, 14});
    back->uiRect()->set_maxEdge({-14, -18});
    UiRect* lineRt = UiBuild::Element("Line", rt, {0.5f, 0}, {0, 20}, {220, 6});
    auto* line = UiBuild::AddImage(lineRt, "", Color::white());
    auto* layered = rt->sceneObject()->Add<UIButton>();
    // The group sits on the button's own object, above all three layers and the text, so one
    // opacity covers them together.
    layered->Group = hs::Ref(rt->sceneObject()->Add<UiGroup>());
    // Each layer pairs its image with three colours of its own, the last of them a grey, so the
    // layers change together but not to the same shade.
    layered->BoxImage = {hs::Ref(box), Color{0.85f, 0.88f, 0.95f, 1}, Color{1, 0.92f, 0.6f, 1},
                         Color{0.5f, 0.5f, 0.5f, 1}};
    layered->BackImage = {hs::Ref(back), Color{0.30f, 0.45f, 0.75f, 1}, Color{0.95f, 0.55f, 0.20f, 1},
                          Color{0.35f, 0.35f, 0.35f, 1}};
    layered->LineImage = {hs::Ref(line), Color{0.9f, 0.9f, 0.9f, 1}, Color{1, 1, 1, 1}, Color{0.6f, 0.6f, 0.6f, 1}};
    layered->ButtonText = hs::Ref(UiBuild::AddText(UiBuild::Stretch("Text", rt), "悬停变色", 30, kit::kPageInk));
    layered->DefaultStr = "悬停变色";
    layered->DisableStr = "已禁用";
    // Comes after the images, colours and both strings are set, so the call finds everything it
    // may have to show.
    layered->Disable(false);
    Text* state = kit::Label(layers, "点击次数: 0", {24, 176}, {300, 40}, 22, kit::kDimInk);
    Ref<Text> stateRef(state);
    auto clicks = std::make_shared<int>(0);
    layered->ClickFun = [stateRef, clicks] {
        if (stateRef) stateRef->set_text("点击次数: " + std::to_string(++*clicks));
    };

    UiRect* toggleRt = kit::TopLeft("DisableSwitch", layers, {356, 64}, {300, 96});
    UiBuild::AddImage(toggleRt, "Sprite/UI/button", Color::white(), true);
    auto* toggle = toggleRt->sceneObject()->Add<UIButtonBase>();
    toggle->Mode = UIButtonTriggerMode::动画开始;
    toggle->ButtonText = hs::Ref(UiBuild::AddText(UiBuild::Stretch("Text", toggleRt), "禁用左边", 30, UiBuild::kInk));
    Ref<UIButton> layeredRef(layered);
    // Disable() is called without a value, so the caption is chosen from IsDisable as it stands
    // afterwards, not from a flag kept here. It names what the next press will do: once the left
    // button is disabled, it offers to enable it.
    toggle->ClickFun = [layeredRef, toggle] {
        if (!layeredRef) return;
        layeredRef->Disable();
        toggle->SetTextStr(layeredRef->IsDisable ? "启用左边" : "禁用左边");
    };
    kit::Label(layers, "禁用时整组透明度 0.2, 三层换成禁用色", {24, 220}, {632, 60}, 22, kit::kDimInk);
}

}  // namespace

// Nothing is built here: the gallery uses the title as the tab's caption and calls the builder
// with the page's content. This page comes first in the gallery's list, so it is the one shown
// when no valid start page is asked for.
GalleryPage ButtonsPage() { return {"指针按钮", Build}; }

}  // namespace hs::scenes::gallery
