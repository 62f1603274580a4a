/*
 * Builds the opening scene and the long-lived objects that it and the loading screen rely on.
 * Building the scene first makes sure one Global object exists, with its configuration, loading
 * screen and high overlay canvas, and then lays out a camera, a notice and a logo display on one
 * canvas. The two displays are handed as groups to LoginCanvas, while a small component keeps the
 * caption in step with whichever logo sprite is showing. The picture list at the end is fixed
 * text, independent of the design values.
 */
#include "scenes/StartScene.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "scenes/SceneKit.h"
#include "shell/BasicConfig.h"
#include "shell/DisplaySettings.h"
#include "shell/Ellipsis.h"
#include "shell/GameDataSystem.h"
#include "shell/Global.h"
#include "shell/LoadPlane.h"
#include "shell/LoginCanvas.h"

using namespace hs;
using namespace hs::shell;
using namespace hs::scenes::kit;

namespace hs::scenes {
namespace {

/// Shows the name of the logo on screen under it (the pictures carry no lettering).
class LogoCaption : public Component {
public:
    Ref<Image> image;
    Ref<Text> text;
    // Paired by index with names: the sprite at position i is captioned by the name at position i.
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<std::string> names;
    void OnFrame() override {
        if (!image || !text) return;
        // Sprites are compared by pointer, so the image must hold the very object stored here, not
        // a second load of the same picture. The loop ends at the shorter list, and the text is
        // set only when it differs, which spares a needless update each frame.
        for (size_t i = 0; i < sprites.size() && i < names.size(); ++i)
            if (image->sprite == sprites[i] && text->text() != names[i]) text->set_text(names[i]);
    }
};

// Needs a live Global: the canvas is parented to its transform, and the finished plane is stored
// in its LoadPlane. Children are added back to front.
void BuildLoadingScreen(Global* global, const LoadingScreenDesign& d) {
    SceneObject* go = OverlayCanvas(nullptr, global->transform(), "LoadPlane", d.canvasOrder);
    Transform* root = go->transform();
    auto* plane = go->Add<LoadPlane>();
    // The picture covers the screen and takes every tap, so nothing under it is pressed while
    // the next scene wakes behind it.
    Image* back = AddImage(Stretch("Back", root), "", d.backColor, true);
    AddImage(Stretch("Sky", root), "Sprite/Scene/sky", Color{1, 1, 1, 0.35f});
    plane->加载图 = hs::Ref(back);
    // With the default two copies a side, neighbours sit 3000 - 6 = 2994 pixels apart, so the band
    // reaches 2 * 2994 + 1500 = 7488 pixels either way from the centre.
    AddSceneryBand(UiObject("City", root, {0.5f, 0}, {0, 0}, {3000, 240}, {0.5f, 0}), "Sprite/Scene/city",
                   Color{1, 1, 1, 0.6f});
    AddImage(UiObject("Logo", root, {0.5f, 0.5f}, {0, 160}, {360, 360}), "Sprite/Logo/game");

    // Both this and the bar are placed by their centres from the bottom edge. The hint is 60 tall,
    // so it spans barY + 40 to barY + 100 and clears a bar up to 80 tall.
    UiRect* hintRt = UiObject("Hint", root, {0.5f, 0}, {0, d.barY + 70}, {680, 60});
    Text* hintText = AddText(hintRt, "", d.lineFontSize);
    auto* ellipsis = hintRt->sceneObject()->Add<Ellipsis>();
    ellipsis->Text = hs::Ref(hintText);
    plane->加载提示 = hs::Ref(ellipsis);

    UiRect* bar = UiObject("Bar", root, {0.5f, 0}, {0, d.barY}, {d.barWidth, d.barHeight});
    AddImage(bar, "Sprite/UI/slider_bg");
    // An inset of 4 leaves the fill area 8 pixels narrower and lower than the bar, so the
    // background shows as a rim.
    UiRect* area = Stretch("FillArea", bar, 4);
    UiRect* fill = Stretch("Fill", area);
    AddImage(fill, "Sprite/UI/slider_fill");
    auto* slider = bar->sceneObject()->Add<Slider>();
    slider->fillRect = hs::Ref(fill);
    slider->set_interactable(false);
    slider->tinting = Pressable::Tinting::None;
    // Progress is in whole steps from 0 to 100, so a fraction such as 0.5 has to be scaled to 50
    // before it is set.
    slider->set_minValue(0);
    slider->set_maxValue(100);
    slider->set_integersOnly(true);
    slider->SetValueQuietly(0);
    plane->加载进度条 = hs::Ref(slider);
    global->LoadPlane = hs::Ref(plane);
    // Sky and City are looked up by name, so these strings must match the names given above.
    AdaptCanvasToScreen(go, {back->sceneObject(), root->Find("Sky")->sceneObject(), root->Find("City")->sceneObject()},
                        true);
}

}  // namespace

// Can be called repeatedly: once a Global is found it is returned as it is, and both arguments are
// ignored. A null config is replaced by a loaded one only when the objects are really created.
Global* EnsureGlobalObjects(std::shared_ptr<const BasicConfig> config, const LoadingScreenDesign& d) {
    if (Global* existing = Global::Existing()) return existing;
    if (Global* found = FindFirst<Global>(true)) return found;
    if (!config) config = std::make_shared<BasicConfig>(BasicConfig::Load());
    SceneObject* go = SceneObject::Create("Global");
    // The configuration first: the global object reads the input mode from it at creation.
    go->Add<GameDataSystem>()->BasicConfig = config;
    auto* global = go->Add<Global>();
    BuildLoadingScreen(global, d);
    SceneObject* ui = SceneObject::Create("UI", go->transform());
    AdaptCanvasToScreen(OverlayCanvas(nullptr, ui->transform(), "High", d.highCanvasOrder));
    return global;
}

void BuildStartScene(Scene& scene, const StartSceneDesign& d) {
    EnsureGlobalObjects();
    SceneObject* camGo = SceneObject::CreateIn(scene, "MainCamera");
    auto* cam = camGo->Add<Camera>();
    cam->orthographic = true;
    cam->clearColor = d.backColor;
    camGo->transform()->set_position({0, 0, -10});

    SceneObject* canvasGo = OverlayCanvas(&scene, nullptr, "LoginCanvas", 0);
    Transform* root = canvasGo->transform();
    AddImage(Stretch("Back", root), "", d.backColor);

    // The notice.
    UiRect* notice = Stretch("Notice", root);
    auto* noticeGroup = notice->sceneObject()->Add<UiGroup>();
    noticeGroup->blocksPointer = false;
    UiRect* title = UiObject("Title", notice, {0.5f, 0.5f}, {0, 190}, {640, 80});
    Text* titleText = AddText(title, d.noticeTitle, 54, Color{0.30f, 0.22f, 0.16f, 1});
    titleText->fontStyle = FontStyle::Bold;
    for (size_t i = 0; i < d.noticeLines.size(); ++i) {
        // Lines are 60 tall and step down by 70, leaving gaps of 10: their centres sit at 80, 10,
        // -60 and so on.
        UiRect* line = UiObject("Line" + std::to_string(i), notice, {0.5f, 0.5f},
                                {0, 80 - 70.0f * static_cast<float>(i)}, {660, 60});
        AddText(line, d.noticeLines[i], 36, Color{0.36f, 0.28f, 0.22f, 1});
    }

    // The logo display: the picture starts with the first logo, the group invisible.
    std::vector<std::shared_ptr<Sprite>> logos;
    // A path that yields no sprite is left out, so the list may end up empty; the check before
    // front() covers that.
    for (const std::string& path : d.logos)
        if (auto s = Resources::Load<Sprite>(path)) logos.push_back(s);
    UiRect* logoRt = UiObject("Logo", root, {0.5f, 0.5f}, {0, 60}, d.logoSize);
    Image* logoImage = AddImage(logoRt, "");
    logoImage->preserveAspect = true;
    if (!logos.empty()) logoImage->sprite = logos.front();
    auto* logoGroup = logoRt->sceneObject()->Add<UiGroup>();
    logoGroup->alpha = 0;
    logoGroup->blocksPointer = false;
    // A child of the logo, so it moves with it. Its centre is 60 below the logo's lower edge and
    // it is 70 tall, which leaves a gap of 25.
    UiRect* nameRt = UiObject("Name", logoRt, {0.5f, 0}, {0, -60}, {640, 70});
    Text* nameText = AddText(nameRt, d.logoNames.empty() ? "" : d.logoNames.front(), 44, Color{0.30f, 0.22f, 0.16f, 1});
    auto* caption = logoRt->sceneObject()->Add<LogoCaption>();
    caption->image = hs::Ref(logoImage);
    caption->text = hs::Ref(nameText);
    // Copies the pointers, not the pictures, which is what lets the caption recognise a logo by
    // identity.
    caption->sprites = logos;
    caption->names = d.logoNames;

    UiRect* skip = UiObject("SkipHint", root, {0.5f, 0}, {0, 90}, {600, 50});
    AddText(skip, d.skipHint, 28, Color{0.45f, 0.40f, 0.36f, 0.7f});

    auto* login = canvasGo->Add<LoginCanvas>();
    login->Group = hs::Ref(noticeGroup);
    login->Logos = logos;
    login->LogoGroup = hs::Ref(logoGroup);
    AdaptCanvasToScreen(canvasGo, {root->Find("Back")->sceneObject()}, true);
}

const std::vector<std::string>& StartScenePictures() {
    // Built once, on the first call, so the returned reference stays valid afterwards.
    static const std::vector<std::string> pictures = {
        "Sprite/Logo/studio", "Sprite/Logo/game",    "Sprite/Logo/engine",   "Sprite/Scene/sky",
        "Sprite/Scene/city",  "Sprite/UI/slider_bg", "Sprite/UI/slider_fill"};
    return pictures;
}

}  // namespace hs::scenes
