// The gallery's display page: the screen's unsafe bands drawn to scale on a miniature screen
// beside the numbers the safe area works from, how each named resolution scales a 1920 × 1080
// layout, and the three diagnostic readouts live (shown or hidden with the button or F2).
#include <algorithm>
#include <cstdio>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pressable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "scenes/SceneKit.h"
#include "scenes/gallery/GalleryPages.h"
#include "shell/Diagnostics.h"
#include "shell/DisplaySettings.h"

using namespace hs;
using namespace hs::shell;
using namespace hs::scenes::kit;

namespace hs::scenes::gallery {
namespace {

const Color kInk{0.20f, 0.16f, 0.12f, 1};
const Color kCard{1, 0.97f, 0.90f, 1};

/// Redraws the miniature screen whenever the screen or its safe area changes.
class SafeAreaPreview : public Component {
public:
    // Filled in by BuildSafeAreaCard right after the component is added. Only frame is tested
    // before drawing, so the first four must be set together; numbers may be empty.
    Ref<UiRect> frame, top, bottom, safe;
    Ref<Text> numbers;
    // Works only when Screen::version differs from the one last drawn, so an unchanged screen
    // costs one comparison per frame. version_ is stored only once frame is set, so a preview
    // without its frame does not miss the first drawing.
    void OnFrame() override {
        if (version_ == Screen::version || !frame) return;
        version_ = Screen::version;
        const SafeArea::Bands b = SafeArea::ScreenBands();
        // Sizes of at least 1 keep the division below from meeting zero when the window has no
        // area.
        const float w = std::max(1, Screen::width), h = std::max(1, Screen::height);
        // The miniature keeps the screen's shape inside a 300 × 300 square.
        const float k = 300.0f / std::max(w, h);
        frame->set_extraSize({w * k, h * k});
        top->set_extraSize({w * k, b.top * k});
        bottom->set_extraSize({w * k, b.bottom * k});
        // The safe area is stretched over the frame, so its extra size is what is taken away and
        // must be negative. With bands of 120 at the top and 60 at the bottom and a scale of
        // 0.15625, it loses 28.125 of its height.
        safe->set_extraSize({-b.left * k - b.right * k, -(b.top + b.bottom) * k});
        // Shrinking alone would leave the area centred, so it moves by half the difference of
        // opposite bands. In the same example that is (60 - 120) × 0.15625 / 2 = -4.6875,
        // downwards, which leaves gaps of 18.75 above and 9.375 below, the bands' own heights.
        safe->set_offset({(b.left - b.right) * k * 0.5f, (b.bottom - b.top) * k * 0.5f});
        char buf[256];
        // Prints the true screen size, not the one raised to 1 for the scale.
        std::snprintf(buf, sizeof buf, "屏幕 %d × %d\n顶部 %g 像素  底部 %g 像素\n左侧 %g 像素  右侧 %g 像素",
                      Screen::width, Screen::height, b.top, b.bottom, b.left, b.right);
        if (numbers) numbers->set_text(buf);
    }

private:
    int version_ = -1;
};

// Makes a titled card 680 wide. top is the positive distance from the parent's upper edge to the
// card's, and height grows downwards from there, so the next card's top must be at least top +
// height.
UiRect* Card(const std::string& name, Transform* parent, float top, float height, const std::string& title) {
    UiRect* card = UiObject(name, parent, {0.5f, 1}, {0, -top}, {680, height}, {0.5f, 1});
    AddImage(card, "", kCard);
    AddText(UiObject("Title", card, {0, 1}, {20, -12}, {640, 40}, {0, 1}), title, 28, kInk, Alignment::TopLeft)
        ->fontStyle = FontStyle::Bold;
    return card;
}

// The sizes given here last only until the preview's first drawing: the bands start with no
// height. Each band is pinned to its own edge of the frame and so grows inwards, and the safe area
// is made after them to lie on top.
void BuildSafeAreaCard(Transform* page) {
    UiRect* card = Card("SafeAreaCard", page, 84, 360, "安全区域 SafeArea");
    UiRect* frame = UiObject("Screen", card, {0, 0.5f}, {180, -20}, {169, 300});
    AddImage(frame, "", Color{0.25f, 0.45f, 0.75f, 1});
    UiRect* top = UiObject("TopBand", frame, {0.5f, 1}, {0, 0}, {169, 0}, {0.5f, 1});
    AddImage(top, "", Color{0.85f, 0.25f, 0.20f, 1});
    UiRect* bottom = UiObject("BottomBand", frame, {0.5f, 0}, {0, 0}, {169, 0}, {0.5f, 0});
    AddImage(bottom, "", Color{0.85f, 0.25f, 0.20f, 1});
    UiRect* safe = Stretch("Safe", frame, 0);
    AddImage(safe, "", Color{0.45f, 0.80f, 0.45f, 1});
    AddText(Stretch("Label", safe), "安全", 22, Color::white());
    Text* numbers = AddText(UiObject("Numbers", card, {0, 0.5f}, {350, -20}, {320, 160}, {0, 0.5f}), "", 22, kInk,
                            Alignment::MiddleLeft);
    auto* preview = card->sceneObject()->Add<SafeAreaPreview>();
    preview->frame = hs::Ref(frame);
    preview->top = hs::Ref(top);
    preview->bottom = hs::Ref(bottom);
    preview->safe = hs::Ref(safe);
    preview->numbers = hs::Ref(numbers);
}

// One row per resolution, 48 apart from -70, so the third runs from -166 to -206 and fits the
// card's 230. A fourth would need a taller card and the diagnostics card moved down.
void BuildResolutionCard(Transform* page) {
    UiRect* card = Card("ConfigCard", page, 470, 230, "分辨率适配 Config（设计 1920 × 1080）");
    const ResolutionType all[] = {ResolutionType::Size_1920x1080, ResolutionType::Size_1600x720,
                                  ResolutionType::Size_2560x1440};
    float y = -70;
    for (ResolutionType r : all) {
        const float ratio = Config::Ratio(ResolutionType::Size_1920x1080, r);
        char buf[160];
        // The temporary name lives until the end of this call, so its c_str() is still valid while
        // the line is formatted. A ratio of exactly 1 counts as applied but keeps the ordinary
        // ink; only ratios below 1 are coloured.
        std::snprintf(buf, sizeof buf, "%s  →  比例 %.2f  %s", ResolutionTypeName(r).c_str(), ratio,
                      ratio <= 1 ? "应用" : "保持原比例");
        AddText(UiObject(ResolutionTypeName(r), card, {0, 1}, {30, y}, {620, 40}, {0, 1}), buf, 24,
                ratio < 1 ? Color{0.75f, 0.35f, 0.10f, 1} : kInk, Alignment::MiddleLeft);
        y -= 48;
    }
}

// Lays the readouts out by fixed numbers: the frame rate, button and hint share a left column from
// 20 to 270, the touch box runs from 290 to 660, and the client line sits at the bottom, 464 to
// 500 from the top, just below the touch box's end at 444.
void BuildDiagnosticsCard(Transform* page) {
    UiRect* card = Card("DiagnosticsCard", page, 720, 520, "诊断信息（F2 显示/隐藏）");
    UiRect* fpsRt = UiObject("FPS", card, {0, 1}, {20, -64}, {250, 96}, {0, 1});
    AddImage(fpsRt, "", Color{0, 0, 0, 0.75f});
    auto* fps = fpsRt->sceneObject()->Add<FPSController>();
    fps->fpsText = hs::Ref(AddText(Stretch("Text", fpsRt, 8), "", 20, Color::white(), Alignment::TopLeft));

    UiRect* touchRt = UiObject("TouchInfo", card, {0, 1}, {290, -64}, {370, 380}, {0, 1});
    AddImage(touchRt, "", Color{0, 0, 0, 0.75f});
    auto* touch = touchRt->sceneObject()->Add<TouchInfoDisplay>();
    touch->panel = hs::Ref(touchRt);
    touch->showDeviceInfo = false;
    touch->showTouchHistory = true;
    touch->maxHistoryCount = 5;
    touch->displayText = hs::Ref(AddText(Stretch("Text", touchRt, 8), "", 16, Color::white(), Alignment::TopLeft));
    // Set through displayText, so it has to follow the assignment above. Wrapping and cutting keep
    // a long touch history inside the box.
    touch->displayText->lineWrap = LineWrap::Wrap;
    touch->displayText->lineClip = LineClip::Truncate;

    UiRect* clientRt = UiObject("ClientInfo", card, {0.5f, 0}, {0, 20}, {640, 36}, {0.5f, 0});
    AddImage(clientRt, "", Color{0, 0, 0, 0.75f});
    auto* client = clientRt->sceneObject()->Add<ClientInfo>();
    client->text = hs::Ref(AddText(Stretch("Text", clientRt, 2), "", 20, Color::white()));

    UiRect* buttonRt = UiObject("Toggle", card, {0, 1}, {20, -180}, {250, 72}, {0, 1});
    AddImage(buttonRt, "Sprite/UI/button", Color::white(), true);
    AddText(Stretch("Text", buttonRt), "显示/隐藏", 28, kInk);
    auto* button = buttonRt->sceneObject()->Add<Button>();

    // The switch sits on the card and the button is not among the targets, so hiding the readouts
    // leaves the means to bring them back.
    auto* sw = card->sceneObject()->Add<DiagnosticsSwitch>();
    sw->targets = {Ref<SceneObject>(fpsRt->sceneObject()), Ref<SceneObject>(touchRt->sceneObject()),
                   Ref<SceneObject>(clientRt->sceneObject())};
    // The click goes through a checked reference, so it does nothing once the switch is gone.
    Ref<DiagnosticsSwitch> ref(sw);
    button->onClick.Add([ref] {
        if (ref) ref->Toggle();
    });
    AddText(UiObject("Hint", card, {0, 1}, {20, -270}, {250, 160}, {0, 1}),
            "帧率在正式环境中隐藏；\n按 F2 或上面的按钮\n随时显示。\n触摸或按住鼠标\n看触点变化。", 20,
            Color{0.40f, 0.33f, 0.26f, 1}, Alignment::TopLeft);
}

// The cards are placed by fixed tops, not by a layout: they span 84 to 444, 470 to 700 and 720 to
// 1240, so a change of one height means moving the cards after it.
void Build(Scene&, UiRect* page) {
    Transform* root = page;
    AddText(UiObject("Heading", root, {0.5f, 1}, {0, -8}, {680, 70}, {0.5f, 1}), "显示与帧率设置", 40, Color::white())
        ->fontStyle = FontStyle::Bold;
    BuildSafeAreaCard(root);
    BuildResolutionCard(root);
    BuildDiagnosticsCard(root);
}

}  // namespace

// Seventh and last in the gallery's list, so key 7 opens it.
GalleryPage DisplayPage() { return {"显示", &Build}; }

}  // namespace hs::scenes::gallery
